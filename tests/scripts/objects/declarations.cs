// Object and datablock declarations.
%unknown = new NoSuchClass(Nothing);
echo("unknown class gives ", %unknown);

%group = new SimGroup(Outer)
{
   new ScriptObject(InGroup);
   new SimSet(InnerSet)
   {
      new ScriptObject(InSet);
   };
};
echo("group members: ", Outer.getCount(), " ", InGroup.getGroup().getName(), " ", InnerSet.getGroup().getName());
echo("set member: ", InnerSet.isMember(InSet), " in the root group: ", InSet.getGroup() == RootGroup.getId());
InSet.delete();
echo("result is the id: ", %group == Outer.getId());

// $instantGroup decides where unplaced objects go.
new SimGroup(Holder);
$instantGroup = Holder;
new ScriptObject(Placed);
$instantGroup = "";
echo("instantGroup: ", Placed.getGroup().getName());

// Copying fields from a parent object.
new ScriptObject(Template) { colour = "red"; size = 2; };
new ScriptObject(Copy : Template) { size = 5; };
echo("copied: ", Copy.colour, " ", Copy.size);
new ScriptObject(BadCopy : NoTemplate);
echo("bad parent still made: ", isObject(BadCopy));

// A new object inside a field value does not take the remaining fields.
new ScriptObject(Owner)
{
   child = new ScriptObject(Child) { tag = "child"; };
   after = "owner's";
};
echo("nested new: ", Owner.child == Child.getId(), " [", Owner.after, "] [", Child.after, "] ", isObject(Owner));

// Datablocks: declared again with the same class they are updated in place.
datablock SimDataBlock(Block) { speed = 1; };
%first = Block.getId();
datablock SimDataBlock(Block) { speed = 2; };
echo("datablock: ", Block.speed, " same id: ", Block.getId() == %first, " in range: ", %first < 4099);
datablock ScriptObject(Block) { speed = 3; };
echo("after bad redeclaration: ", Block.speed);
datablock ScriptObject(NotABlock) { speed = 1; };
echo("non-datablock class: ", isObject(NotABlock));

// Constructor arguments the class does not take refuse the object.
%refused = new ScriptObject(Refused, "extra");
echo("refused: ", %refused, " ", isObject(Refused));
Outer.delete();
Holder.delete();
