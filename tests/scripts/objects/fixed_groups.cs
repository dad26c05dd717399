// The sets and groups the simulation holds live as long as it runs: deleting
// one is refused with one error, and no other group can take one (and so
// free it with itself); the datablocks keep their group.
datablock SimDataBlock(Before) { a = 1; };
DataBlockGroup.delete();
RootGroup.delete();
LightSet.delete();
echo("still there: " @ isObject(DataBlockGroup) @ isObject(RootGroup) @ isObject(LightSet));

new SimGroup(Holder);
Holder.add(DataBlockGroup);
Holder.add(GuiGroup);
Holder.delete();
echo("still in the root group: " @ (DataBlockGroup.getGroup() == RootGroup.getId()) @
     (GuiGroup.getGroup() == RootGroup.getId()));

datablock SimDataBlock(After) { a = 2; };
echo("datablocks join it as before: " @ DataBlockGroup.getCount() @ " " @ (After.getGroup() == DataBlockGroup.getId()));
