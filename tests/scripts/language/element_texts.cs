// What an activation gives back when it ends without a value right after
// selecting an array element: the element's name, as the site spells it, is
// then the current text.  Where the code that follows replaces that text
// before reading it, the selection need not write it; these are the edges
// where it must still be written.

// Ends right after a store of a number: the name is the result.
function storeLast(%i) { %cell[%i] = 7; }
// Ends right after a test of the element, taken or not.
function testLast(%i)
{
   if (!%flag[%i])
      %n = 1;
}
function testPlainLast(%i)
{
   if (%flag[%i])
      %n = 1;
}
// A store of a text leaves the stored text current.
function storeTextLast(%i) { $word[%i] = "stored"; }
// A loop whose last step is an element store ends in the name of the last
// element stored, or the text before the loop when it never ran.
function fillLast(%n)
{
   for (%i = 0; %i < %n; %i++)
      %box[%i] = 1;
}
// The site's spelling, not the entry's: the entry is made as %Mixed3 and
// read back as %mixed3 and %MIXED3.
function spelledLast(%i)
{
   %Mixed[%i] = 1;
   %x = %mixed[%i] + 1;
   %MIXED[%i] = 2;
}
for (%pass = 0; %pass < 2; %pass++)
{
   // The second pass finds every element by array and index.
   echo("pass " @ %pass);
   echo("  storeLast: [" @ storeLast(3) @ "]");
   echo("  testLast: [" @ testLast(4) @ "] [" @ testPlainLast(4) @ "]");
   echo("  storeTextLast: [" @ storeTextLast(5) @ "] " @ $word5);
   echo("  fillLast: [" @ fillLast(5) @ "] [" @ fillLast(0) @ "]");
   echo("  spelledLast: [" @ spelledLast(3) @ "]");
}

// A test of an element jumps as a load, a not and a jump would: every kind
// of value, in both senses, in if and while, an element never set, and a
// global array.
function truthOf(%value)
{
   %e[1] = %value;
   %r = "";
   for (%k = 0; %k < 2; %k++)
   {
      %i = 1;
      if (%e[%i])
         %r = %r @ "T";
      else
         %r = %r @ "F";
      if (!%e[%i])
         %r = %r @ "!";
   }
   return %r;
}
%kinds = "0 1 -1 0.5 2.5 abc 0x10 1e3";
for (%w = 0; %w < getWordCount(%kinds); %w++)
   %line = %line SPC getWord(%kinds, %w) @ "=" @ truthOf(getWord(%kinds, %w));
echo("truth:" @ %line @ " empty=" @ truthOf("") @ " float=" @ truthOf(0.25 * 2)
     @ " int=" @ truthOf(3 | 0) @ " zero-int=" @ truthOf(2 & 1 - 1));
function countUnset(%n)
{
   %count = 0;
   for (%i = 0; %i < %n; %i++)
   {
      if (!%seen[%i])
         %count++;
      if (%i % 2 == 0)
         %seen[%i] = true;
   }
   for (%i = 0; %i < %n; %i++)
      if (!%seen[%i])
         %count++;
   return %count;
}
echo("unset: " @ countUnset(10));
function firstFree()
{
   %i = 0;
   while ($taken[%i])
      %i++;
   return %i;
}
$taken0 = 1;
$taken1 = "yes";
$taken[2] = 5;
echo("first free: " @ firstFree());
deleteVariables("$taken1");
echo("after delete: " @ firstFree());
