// Inside a function, a call whose arguments all came back from calls as
// numbers, f(g(), h()), goes into the cells of the frame its function's
// last activation left; the inner calls ran in that frame's place just
// before.  Whatever the arguments and the inner calls did, the function
// must see what a fresh frame bound from the texts would hold.

function tak(%x, %y, %z)
{
   if (%y < %x)
      return tak(tak(%x - 1, %y, %z), tak(%y - 1, %z, %x), tak(%z - 1, %x, %y));
   return %z;
}
function takOf(%x, %y, %z) { return tak(%x, %y, %z); }
echo("tak: ", takOf(12, 6, 2), " ", takOf(18, 12, 6), " ", takOf(3, 2, 1));

function same(%v) { return %v; }
function plus(%a, %b) { return %a + %b; }
function three(%a, %b, %c) { return "[" @ %a @ "," @ %b @ "," @ %c @ "]"; }
// An empty parameter reads as 0 but has no length.
function sum3(%a, %b, %c) { return %a + %b * 3 + %c * 5 + strlen(%c) * 1000; }
// A further local starts empty, though its cell held a number the call before.
function counted(%a, %b) { %t = %t + 1; return %a + %b * 3 + %t * 100 + strlen(%b) * 1000; }

// The inner calls reach the outer function (so the frame left is its own):
// every result a number; one a fraction, a text, or past what stays a number
// (each position once); fewer and more arguments than parameters; a number
// made by arithmetic, or a constant, beside the results.  Then results of
// other functions (the frame left is theirs).
function results(%n)
{
   return sum3(sum3(%n, 1, 2), sum3(3, %n, 4), sum3(5, 6, %n)) @ " " @
          sum3(sum3(%n, 1, 2), same(%n + 0.5), sum3(5, 6, %n)) @ " " @
          sum3(same("x" @ %n), sum3(%n, 1, 2), sum3(5, 6, %n)) @ " " @
          sum3(sum3(%n, 1, 2), sum3(5, 6, %n), sum3(99999, 0, %n)) @ " " @
          sum3(sum3(%n, 1, 2), sum3(5, 6, %n)) @ " " @
          sum3(sum3(%n, 1, 2), sum3(5, 6, %n), sum3(%n, 0, 0), sum3(1, 1, 1)) @ " " @
          sum3(%n + 5, sum3(%n, 1, 2), sum3(5, 6, %n)) @ " " @
          sum3(sum3(%n, 1, 2), 7, sum3(5, 6, %n)) @ " " @
          counted(counted(%n, 1), counted(%n, 2)) @ " " @ counted(counted(%n, 1)) @ " " @
          counted(counted(%n)) @ " " @
          three(same(%n), plus(%n, 1), same(%n * 2)) @ three(same(%n), same(-0));
}
echo("results: ", results(3));
echo("again: ", results(-40));

// The inner calls reach the outer function itself, then another one: the
// frame left at that depth is the outer function's only in the first case.
function pick(%a, %b) { return %a - %b; }
function mixed(%n)
{
   return pick(pick(%n, 1), pick(%n, 2)) @ " " @ pick(same(%n), pick(%n, 5)) @ " " @
          pick(pick(%n, 7), same(%n)) @ " " @ pick(plus(%n, 1), plus(%n, 2));
}
echo("mixed: ", mixed(10), " ", mixed(0));

// A method's and a parent call's results, and a method call made from results.
function Box::size(%this, %w) { return %w * %this.scale; }
function Crate::size(%this, %w) { return Parent::size(%this, %w) + 1; }
%box = new ScriptObject(ResultBox) { class = "Box"; scale = 3; };
%crate = new ScriptObject(ResultCrate) { class = "Crate"; superClass = "Box"; scale = 4; };
function sizes(%b, %c, %n)
{
   return pick(%b.size(%n), %c.size(%n)) @ " " @ %b.size(pick(%n, same(1))) @ " " @
          %c.size(plus(%n, %n));
}
echo("methods: ", sizes(%box, %crate, 5), " ", sizes(%crate, %box, 2));

// An inner call that defines the outer function anew: the call reaches the
// new definition, with a frame of its own.
function outer(%a, %b) { return "old " @ %a @ " " @ %b; }
function redefineOuter(%v)
{
   eval("function outer(%a, %b, %c) { %d = \"[\" @ %d @ \"]\"; return \"new \" @ %a @ %b @ %c @ %d; }");
   return %v;
}
function callsOuter(%n) { return outer(same(%n), plus(%n, 1)) @ " " @ outer(same(%n), redefineOuter(%n)) @ " " @ outer(same(%n), same(%n)); }
echo("redefined: ", callsOuter(1));
echo("redefined again: ", callsOuter(2));

// Traced: every result's text, and the arguments as texts.
trace(1);
echo(mixed(3));
trace(0);

%box.delete();
%crate.delete();

// An inner call that runs into the depth limit: the script stops there.
function sink(%n) { return pick(sink(%n + 1), same(%n)); }
function startSink() { return "[" @ sink(0) @ "]"; }
echo("deep: ", startSink());
echo("not reached: ", results(1));
