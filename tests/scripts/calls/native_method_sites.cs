// Native methods called through one site on objects named by number
// arguments: each call reaches what a fresh lookup would, with its result
// taken as text or number, its argument count and the object's class
// checked, and a script method defined later in the way.

$instantGroup = new SimGroup(Kept);
%set = new SimSet(Members);
%a = new ScriptObject(NatA) { tag = 1; };
%b = new ScriptObject(NatB) { tag = 2; };
%set.add(%a);

function ask(%o, %set)
{
   // Integer, text and bool results; a number taken from one.
   %id = %o.getId();
   return %o.getName() SPC (%id == %o) SPC (%o.getId() + 1 - %o) SPC %set.isMember(%o) SPC
          %o.getClassName();
}
for (%i = 0; %i < 2; %i++)
   echo("ask: ", ask(%a + 0, %set + 0), " / ", ask(%b + 0, %set + 0));

// Too many arguments, a set's method on an object that is none, and a
// void method's result used.
function misuse(%o)
{
   %o.getId(1, 2, 3);
   %o.getCount();
   %r = %o.setName(%o.getName());
   return "[" @ %r @ "] " @ %o.getName();
}
echo("misuse: ", misuse(%a + 0));
echo("misuse again: ", misuse(%a + 0));

// A script method of the object's own namespace comes first once defined.
function ScriptObject::getName(%this) { return "script " @ %this.tag; }
echo("shadowed: ", ask(%a + 0, %set + 0));
echo("set still native: ", %set.getCount(), " ", Members.getName());

// The object gone: the site warns, as any call on a missing object.
%gone = %b + 0;
%b.delete();
echo("gone: [", ask(%gone, %set + 0), "]");
