// Calls whose arguments are all numbers go into the cells of the frame the
// function's last activation at that depth left: the frame must then hold
// what a fresh one would, whichever function the call reaches.

// One method site reaching script methods of two classes, of other
// parameter and local counts, and a native one, with number arguments.
function P::area(%this, %w, %h) { %scale = %this.scale; return %w * %h * %scale; }
function Q::area(%this, %w) { return "Q " @ %w @ " [" @ %h @ "] [" @ %scale @ "]"; }
function areaOf(%id, %w, %h) { return %id.area(%w, %h); }
function idOf(%id, %n) { return %id.getId() - %id; }
%p = new ScriptObject(BoundP) { class = "P"; scale = 2; };
%q = new ScriptObject(BoundQ) { class = "Q"; };
for (%i = 1; %i <= 2; %i++)
   echo("sites: ", areaOf(%p, %i, 3), " ", areaOf(%q, %i, 3), " ", areaOf(%p, %i + 1, 3),
        " ", idOf(%p, %i), " ", areaOf(%p, 4, %i));
// A parent call with numbers, between calls of the child's method.
function R::area(%this, %w, %h) { return "R(" @ Parent::area(%this, %w, %h) @ ")"; }
%r = new ScriptObject(BoundR) { class = "R"; superClass = "P"; scale = 10; };
echo("parent: ", areaOf(%r, 2, 3), " ", areaOf(%p, 2, 3), " ", areaOf(%r, 1, 1));

// Fewer arguments than parameters (the rest empty, though their cells held
// numbers the call before), as many, and more (the extra ones dropped).
function three(%a, %b, %c) { return %a @ "," @ %b @ "," @ %c; }
function counts(%x, %y, %z)
{
   return three(%x, %y, %z) @ " " @ three(%x, %y) @ " " @ three(%x) @ " " @ three() @ " " @
          three(%x, %y, %z, %x + 1) @ " " @ three(%z, %y, %x);
}
echo("counts: ", counts(1, 2, 3));
echo("again: ", counts(-4, 0, 999999999));

// Every slot a parameter, then a second local under the same frame: the
// local starts empty.
function onlyParams(%a, %b) { return %a - %b; }
function withLocals(%a, %b) { %d = "[" @ %d @ "]"; %e = %a + %b; return %d @ %e; }
function mix(%n)
{
   return onlyParams(%n, 1) @ " " @ withLocals(%n, 2) @ " " @ onlyParams(%n, %n) @ " " @
          withLocals(%n - 1, 2);
}
echo("locals: ", mix(5), " ", mix(6));

// Numbers read back as texts, as the parameter would have them.
function texts(%a, %b) { return strlen(%a) @ ":" @ %a @ " " @ getSubStr(%b, 0, 2); }
function showTexts(%n) { return texts(%n, %n * 100) @ " " @ texts(%n - 10, -%n); }
echo("texts: ", showTexts(7), " ", showTexts(12));

// A call that defines the function it is about to call again: the next
// call reaches the new definition with a frame of its own.
function grow(%n) { return "old " @ %n; }
function redefine(%n)
{
   eval("function grow(%m, %k) { %t = \"[\" @ %t @ \"]\"; return \"new \" @ %m @ %k @ %t; }");
   return %n;
}
function callsGrow(%n) { return grow(%n, 1) @ " " @ redefine(%n) @ " " @ grow(%n, 2) @ " " @ grow(%n + 1, 3); }
echo("defined: ", callsGrow(1));
echo("defined again: ", callsGrow(2));

// Traced: the arguments as texts.
trace(1);
echo(counts(1, 2, 3));
trace(0);
%p.delete();
%q.delete();
%r.delete();

// Too deep: the call is refused where it is made, and the script stops.
function deeper(%n, %m) { return deeper(%n + 1, %m); }
function startDeep() { return "[" @ deeper(0, 1) @ "]"; }
echo("deep: ", startDeep());
echo("after deep: ", counts(7, 8, 9));
