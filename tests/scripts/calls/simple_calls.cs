// A call whose arguments are all locals, a local with a constant or
// another local, a remainder of a local, or constants of whole numbers
// passes them as numbers in one step; where a value is no short whole
// number or the site reaches no script function, the arguments are made
// as usual.
function show(%a, %b, %c) { return "[" @ %a @ "|" @ %b @ "|" @ %c @ "]"; }
function count() { return "none"; }
function kinds(%x, %y)
{
   %text = "t" @ %x;
   %none = "";
   echo("locals: ", show(%x, %y, %x));
   echo("arithmetic: ", show(%x - 1, %x * %y, %y / 2));
   echo("remainders: ", show(%x % 3, %y % 0, %x % 4294967295));
   echo("constants: ", show(7, 999999999, -12));
   echo("texts: ", show(%text, %x, %none), " ", show(%unset, %y, 1));
   echo("fractions: ", show(%x / 3, %x + 0.5, %y - %y * 1.5));
   echo("big: ", show(%x * 1000000, %y * 100000000, 999999999 + %x));
   echo("signs: ", show(%x * 0, 0 * -%x, -1 * %y));
   echo("no arguments: ", count(), " fewer: ", show(%x), " more: ", show(%x, %y, 3, 4, 5));
}
kinds(5, 9);
kinds(-4, 2.5);
kinds("12", "0x1f");
kinds(2000000000, -2147483648);

// Eight arguments go in one step, nine take the usual way.
function eight(%a, %b, %c, %d, %e, %f, %g, %h) { return %a + %b + %c + %d + %e + %f + %g + %h; }
function nine(%a, %b, %c, %d, %e, %f, %g, %h, %i) { return %a + %b + %c + %d + %e + %f + %g + %h + %i; }
function wide(%v) { return eight(%v, %v, %v, %v, %v, %v, %v, %v) SPC nine(%v, %v, %v, %v, %v, %v, %v, %v, %v); }
echo("wide: ", wide(1), " ", wide(-3));

// Natives, methods and parent calls from the same kinds of arguments.
function Shape::area(%this, %w, %h) { return %this.getName() @ ":" @ %w * %h; }
function Square::area(%this, %w, %h) { return "square>" @ Parent::area(%this, %w, %w); }
function Square::plain(%this, %a) { return %a; }
function sites(%obj, %n)
{
   echo("native: ", getWord("a b c d", %n - 1), " ", strlen(%n * 100));
   echo("method: ", %obj.area(%n, %n + 1), " ", %obj.area(%n / 2, 3));
   // A native method with a text argument right after a method call made
   // in one step.
   echo("then native: ", %obj.plain(%n), " ", %obj.isMethod("area"), " ", %obj.isMethod("no" @ %n));
   %name = %obj.getName();
   echo("by name: ", %name.area(%n, 2));
   echo("missing: ", %obj.noSuchMethod(%n, 1), "|", noSuchFunction(%n));
}
%sq = new ScriptObject(SquareCase) { class = "Square"; superClass = "Shape"; };
sites(%sq, 2);
sites(%sq, 3);
%sq.delete();
sites(12345678, 4);

// A function defined after the site first ran, then redefined; a traced call.
function later(%n) { return notYet(%n, %n + 1); }
echo("before: ", later(1));
function notYet(%a, %b) { return %a * %b; }
echo("defined: ", later(2));
function notYet(%a, %b) { return %a - %b; }
echo("redefined: ", later(3));
trace(true);
echo("traced: ", later(4));
trace(false);
