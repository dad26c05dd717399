// Objects made in turn, as a game makes its records: where $instantGroup
// sends them for each way of naming a group, the callbacks of two kinds of
// objects made alternately, and the order of many dynamic fields.
function placed(%label)
{
   %o = new ScriptObject() { tag = %label; };
   %group = %o.getGroup();
   %where = %group == RootGroup.getId() ? "the root group" : %group.getName();
   echo(%label, ": ", %where);
   %o.delete();
}

new SimGroup(Box) { new SimGroup(Inner); };
new ScriptObject(Loner);
%box = Box.getId();
%gone = new SimGroup(Gone);
%gone.delete();

$instantGroup = %box;
placed("a number");
$instantGroup = Box.getId();
placed("an id text");
$instantGroup = "0" @ %box;
placed("a leading zero");
$instantGroup = %box @ " ";
placed("a trailing space");
$instantGroup = "+" @ %box;
placed("a plus sign");
$instantGroup = %box * 1.0;
placed("a float");
$instantGroup = %box + 0.5;
placed("a fraction");
$instantGroup = %box @ "/Inner";
placed("a path");
$instantGroup = -1;
placed("minus one");
$instantGroup = 0;
placed("zero");
$instantGroup = %gone;
placed("a deleted group");
$instantGroup = Loner.getId();
placed("an object that is no group");
$instantGroup = "Box";
placed("a name");
$instantGroup = %box;
deleteVariables("$instantGroup");
placed("the variable deleted");
$instantGroup = %box;

// A script group and a script object made alternately, the callbacks
// defined on one kind, then on the other, then removed by a package's end.
function kinds(%label)
{
   for (%i = 0; %i < 2; %i++)
   {
      %g = new ScriptGroup() { tag = %label @ " group" @ %i; };
      %o = new ScriptObject() { tag = %label @ " object" @ %i; };
      %g.delete();
      %o.delete();
   }
}
kinds("none");
function ScriptGroup::onAdd(%this) { echo("  group onAdd ", %this.tag, " ", %this == %this.getId()); }
kinds("groups");
function ScriptObject::onRemove(%this) { echo("  object onRemove ", %this.tag, " ", isObject(%this)); }
kinds("both");
package Quiet
{
   function ScriptObject::onAdd(%this) { echo("  packaged object onAdd ", %this.tag); }
};
activatePackage(Quiet);
kinds("packaged");
deactivatePackage(Quiet);
kinds("unpackaged");

// Many fields, more names than objects usually have: the walk order is
// the same whatever order they were set in, a field removed and set again
// goes last in its bucket.
function listFields(%o)
{
   %line = "";
   %count = %o.getDynamicFieldCount();
   for (%i = 0; %i < %count; %i++)
      %line = %line @ getField(%o.getDynamicField(%i), 0) @ " ";
   echo(%count, ": ", %line);
}
%a = new ScriptObject();
%b = new ScriptObject();
for (%i = 0; %i < 70; %i++)
{
   %a.setFieldValue("f" @ %i, %i);
   %b.setFieldValue("f" @ (69 - %i), %i);
}
listFields(%a);
listFields(%b);
%a.f3 = "";
%a.f22 = "";
listFields(%a);
%a.f3 = "back";
listFields(%a);
echo(%a.f3, " ", %a.f22, " ", %a.f69, " ", %b.f0);
%a.delete();
%b.delete();
$instantGroup = "";
for (%round = 0; %round < 3; %round++)
{
   %c = new ScriptObject() { zeta = 1; alpha = 2; mid = 3; };
   %c.omega = %round;
   %c.alpha = "";
   listFields(%c);
   %c.delete();
}
