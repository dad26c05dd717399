// Call sites keep what they found only while it still holds: each call here
// must reach what a fresh lookup would.

// One method call site reaching objects of several classes.
function A::name(%this) { return "A"; }
function B::name(%this) { return "B"; }
function nameOf(%obj) { return %obj.name(); }

new ScriptObject(ObjA) { class = "A"; };
new ScriptObject(ObjB) { class = "B"; };
new ScriptObject(ObjC) { class = "C"; };
for (%i = 0; %i < 2; %i++)
   echo("classes: ", nameOf(ObjA), " ", nameOf(ObjB), " ", nameOf(ObjA));
echo("no such method: [", nameOf(ObjC), "]");
function C::name(%this) { return "C"; }
echo("defined later: ", nameOf(ObjC), " ", nameOf(ObjC));
function A::name(%this) { return "A2"; }
echo("redefined: ", nameOf(ObjA));

package Shout
{
   function A::name(%this) { return "A!"; }
};
activatePackage(Shout);
echo("package active: ", nameOf(ObjA), " ", nameOf(ObjB));
deactivatePackage(Shout);
echo("package inactive: ", nameOf(ObjA));

// A native method and a script method at one site.
function B::getName(%this) { return "script " @ Parent::getName(%this); }
function nativeName(%obj) { return %obj.getName(); }
echo("native: ", nativeName(ObjA), ", ", nativeName(ObjB), ", ", nativeName(ObjA));

// The object gone, then another object of another class under its name.
ObjB.delete();
echo("deleted: [", nameOf(ObjB), "]");
new ScriptObject(ObjB) { class = "C"; };
echo("replaced: ", nameOf(ObjB));

// A global function redefined, and a package activated, between two calls of one site.
function value() { return 1; }
function twice() { return value() + value(); }
echo("global: ", twice());
function value() { return 10; }
echo("redefined global: ", twice());
package Bigger
{
   function value() { return 100; }
};
activatePackage(Bigger);
echo("package global: ", twice());
deactivatePackage(Bigger);
echo("package gone: ", twice());

// Arguments reach the callee as the text "%g" makes of them: whole numbers
// below 1e6 exactly, larger ones and long fractions as their text reads.
function passOn(%x) { return %x; }
function plusOne(%x) { return %x + 1; }
echo("arguments: ", passOn(999999), " ", passOn(999999 + 1), " ", passOn(1 / 3),
     " ", passOn(1 / 3) * 3, " ", passOn(-0.0 * 1), " ", passOn(16777217), " ", passOn(2.5e-7));
echo("results: ", plusOne(999998), " ", plusOne(999999), " ", plusOne(1234567), " ",
     plusOne(0.1) * 10, " ", plusOne(-1000000.5));

// Recursion right at the depth limit (the scheduled call is the first
// level), and one call beyond it.
function depth(%n)
{
   if (%n <= 1)
      return 1;
   return depth(%n - 1) + 1;
}
function runDepth(%n) { echo("depth ", %n, ": [", depth(%n), "]"); }
function afterLimit() { echo("after the limit: ", plusOne(41)); }
schedule(1, 0, "runDepth", 999);
schedule(2, 0, "runDepth", 1000);
schedule(3, 0, "afterLimit");
