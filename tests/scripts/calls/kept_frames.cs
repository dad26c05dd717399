// Functions called one after another at the same depth reuse its frame and
// its cells.  Where every argument is a number the cells take the numbers
// at once; these are the calls that must take the longer way, or whose
// other locals must start empty.

// Two parameters, then one under another name at the same depth, then one
// under the first name with a second local: that local starts empty, though
// its cell held a value two calls ago.
function pair(%p, %q) { return %p @ "+" @ %q; }
function single(%x) { return %x; }
function withLocal(%x) { %before = "[" @ %y @ "]"; %y = %x * 2; return %before @ %y; }
function sameDepth()
{
   echo("pair: ", pair(1, 2), " single: ", single(3), " local: ", withLocal(4));
   echo("again: ", withLocal(5), " ", withLocal(6), " ", single(7), " ", withLocal(8));
}
sameDepth();

// The same function with texts, a mix of texts and numbers, numbers of many
// digits, negative numbers and floats.
function echoBack(%a, %b) { return %a @ "|" @ %b; }
function kinds()
{
   for (%i = 0; %i < 2; %i++)
   {
      echo("numbers: ", echoBack(%i, %i + 1));
      echo("texts: ", echoBack("a" @ %i, "b"));
      echo("mixed: ", echoBack(%i, "t"), " ", echoBack("t", %i));
      echo("wide: ", echoBack(123456789, -987654321), " ", echoBack(1e6 + %i, 0.5 + %i));
      echo("empty: ", echoBack(), " ", echoBack(%i));
   }
}
kinds();

// A parameter the function writes as text, then called again with a number;
// one that the function deletes; one that eval adds a variable beside.
function overwrite(%v) { %v = %v @ "!"; return %v; }
function scratch(%v) { eval("%extra = 1;"); return %v @ %extra; }
function turns()
{
   echo("overwrite: ", overwrite(1), " ", overwrite(2), " ", overwrite("x"), " ", overwrite(3));
   echo("scratch: ", scratch(1), " ", scratch(2), " ", single(9), " ", scratch(3));
}
turns();

// Recursion: every depth keeps its own frame.
function depthSum(%n) { if (%n <= 0) return 0; return %n + depthSum(%n - 1); }
echo("recursion: ", depthSum(10), " ", depthSum(3), " ", depthSum(10));
