// Objects made and deleted again and again: their callbacks as they are
// defined, redefined, packaged and linked between one object and the next,
// deletion from inside the callbacks, the groups they join and leave.
function groupOf(%object)
{
   %group = %object.getGroup();
   return %group == RootGroup.getId() ? "the root group" : %group.getName();
}

function make(%label)
{
   %o = new ScriptObject() { tag = %label; };
   if (!isObject(%o))
   {
      echo(%label, ": no object [", %o, "]");
      return;
   }
   echo(%label, ": ", %o.tag, " in ", groupOf(%o));
   %o.delete();
}

make("no callbacks");
function ScriptObject::onAdd(%this) { echo("  onAdd A ", %this.tag, " ", %this == %this.getId()); }
make("onAdd defined");
make("onAdd again");
function ScriptObject::onAdd(%this) { echo("  onAdd B ", %this.tag); }
make("onAdd redefined");
function ScriptObject::onRemove(%this) { echo("  onRemove ", %this.tag, " alive ", isObject(%this)); }
make("onRemove defined");

package Loud
{
   function ScriptObject::onAdd(%this)
   {
      echo("  packaged onAdd ", %this.tag);
      Parent::onAdd(%this);
   }
};
activatePackage(Loud);
make("package active");
deactivatePackage(Loud);
make("package gone");

// A class, a superclass or a name links another namespace under the
// object's; the next plain object links none of them.
function Potion::onAdd(%this) { echo("  Potion::onAdd ", %this.tag); }
function Potion::onRemove(%this) { echo("  Potion::onRemove ", %this.tag); }
function Stock::onAdd(%this) { echo("  Stock::onAdd ", %this.tag); }
function Named::onAdd(%this) { echo("  Named::onAdd ", %this.tag); }
%o = new ScriptObject() { class = "Potion"; tag = "with a class"; };
%o.delete();
make("plain after a class");
%o = new ScriptObject() { superClass = "Stock"; tag = "with a superclass"; };
%o.delete();
%o = new ScriptObject(Named) { tag = "with a name"; };
%o.delete();
make("plain after a name");
%o = new ScriptObject() { class = "Potion"; tag = "classed again"; };
%o.delete();

// Deleted from inside its own callbacks.
function Doomed::onAdd(%this) { echo("  Doomed::onAdd deletes ", %this.tag); %this.delete(); }
%o = new ScriptObject() { class = "Doomed"; tag = "doomed"; };
echo("deleted in onAdd: [", %o, "] ", isObject(%o));
function Twice::onRemove(%this) { echo("  Twice::onRemove ", %this.tag); %this.delete(); }
%o = new ScriptObject() { class = "Twice"; tag = "twice"; };
%o.delete();
echo("deleted in onRemove: ", isObject(%o));

// $instantGroup: a group, a name of none, an object that is no group, a set.
new SimGroup(Box);
new SimSet(Bag);
new ScriptObject(Loner);
$instantGroup = Box;
make("into a group");
$instantGroup = "NoSuchGroup";
make("no such group");
$instantGroup = Loner;
make("not a group");
$instantGroup = Bag;
make("a set");
$instantGroup = Box.getId();
make("a group by id");
$instantGroup = "";
new ScriptObject(Shell) { new ScriptObject(Pearl) { tag = "inside"; }; };
echo("inside an object: ", groupOf(Pearl));
Loner.delete();
Shell.delete();
Pearl.delete();

// A group deleted while it holds objects, one of which deletes another
// member from its onRemove.
function Item::onRemove(%this)
{
   echo("  Item::onRemove ", %this.tag);
   if (isObject(%this.victim))
      %this.victim.delete();
}
$instantGroup = Box;
for (%i = 0; %i < 4; %i++)
   %item[%i] = new ScriptObject() { class = "Item"; tag = "item" @ %i; };
%item[3].victim = %item[1];
$instantGroup = "";
echo("box holds ", Box.getCount());
Box.delete();
echo("after the box: ", isObject(%item[0]), isObject(%item[1]), isObject(%item[2]), isObject(%item[3]));
Bag.delete();

// Classes by name, one after another: a class that makes no object, a
// datablock of a class that is none.
%o = new SimDataBlockEvent();
echo("not an object class: [", %o, "]");
%o = new SimSet() { tag = "a set"; };
echo("set: ", %o.getClassName(), " ", %o.tag);
%o.delete();
datablock ScriptObject(NotABlock) { tag = "no"; };
echo("datablock of an object class: ", isObject(NotABlock));
make("script object again");

// Functions looked up by their text: one missing, then defined.
echo("missing: [", call("q"), "] [", call("lateFunction"), "]");
eval("function q() { return \"q now\"; } function lateFunction() { return \"late now\"; }");
echo("defined: [", call("q"), "] [", call("lateFunction"), "]");
