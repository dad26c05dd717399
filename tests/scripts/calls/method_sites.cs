// A method call site on objects named by their ids (numbers, not texts):
// every call must reach what a fresh lookup would, whatever the site found
// the time before.

function A::name(%this) { return "A " @ %this.tag; }
function B::name(%this) { return "B " @ %this.tag; }
function nameOf(%id) { return %id.name(); }

%a = new ScriptObject(IdA) { class = "A"; tag = 1; };
%b = new ScriptObject(IdB) { class = "B"; tag = 2; };
%c = new ScriptObject(IdC) { class = "C"; tag = 3; };
for (%i = 0; %i < 2; %i++)
   echo("classes: ", nameOf(%a), ", ", nameOf(%b), ", ", nameOf(%a), ", ", nameOf(%a));
echo("no such method: [", nameOf(%c), "]");
function C::name(%this) { return "C " @ %this.tag; }
echo("defined later: ", nameOf(%c), ", ", nameOf(%c));
function A::name(%this) { return "A2 " @ %this.tag; }
echo("redefined: ", nameOf(%a));

package Loud
{
   function A::name(%this) { return "A! " @ %this.tag; }
};
echo("before package: ", nameOf(%a));
activatePackage(Loud);
echo("package active: ", nameOf(%a), ", ", nameOf(%b));
deactivatePackage(Loud);
echo("package inactive: ", nameOf(%a));

// Ids computed at the call, passed as texts, and of no object.
echo("computed: ", nameOf(%a + 0), ", ", nameOf(%b * 1));
echo("text: ", nameOf(%a @ ""), ", ", nameOf("" @ %b));
echo("none: [", nameOf(0), "] [", nameOf(-1), "] [", nameOf(999999), "]");

// A script method and a native method at one site; a parent call in between.
function B::getName(%this) { return "script " @ Parent::getName(%this); }
function nativeName(%id) { return %id.getName(); }
echo("native: ", nativeName(%a), ", ", nativeName(%b), ", ", nativeName(%a), ", ", nativeName(%b));

// The object deleted between two calls of the site, then the site again.
%gone = %b;
echo("before delete: ", nameOf(%gone));
%b.delete();
echo("deleted: [", nameOf(%gone), "]");
echo("after: ", nameOf(%a));

// The method changes the fields it reads, and calls the site again itself.
function A::count(%this, %n)
{
   %this.tag = %this.tag + %n;
   if (%n > 0)
      %this.count(%n - 1);
   return %this.tag;
}
echo("nested: ", %a.count(3), " ", %a.count(0), " ", %a.tag);

// Traced calls of the same site.
trace(1);
echo(nameOf(%a));
trace(0);
echo("untraced: ", nameOf(%a));
