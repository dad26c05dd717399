// Object fields: static, dynamic, indexed, compound assignment.
new ScriptObject(Box)
{
   size = 3;
   label = "crate";
};
Box.size += 2;
Box.items[2] = "lamp";
Box.items["x", 1] = "rope";
echo("fields: ", Box.size, " ", Box.label, " ", Box.items2, " ", Box.itemsx_1, " ", Box.items[2]);
echo("static field: ", Box.class, "|", Box.superClass, "|", Box.canSaveDynamicFields);
echo("missing: [", Box.nothing, "] [", NoSuchObject.size, "]");
NoSuchObject.size = 4;

// A field holding -1 read as an integer is its 32-bit pattern.
Box.flag = -1;
echo("widened: ", (Box.flag | 0) - 65536 * 65536, " ", Box.flag + 0);

%obj = Box;
%obj.count = 1;
%obj.count++;
%obj.count *= 10;
echo("through a variable: ", %obj.count, " ", Box.getId() == %obj.getId());

// Fields of an object found by id.
%id = Box.getId();
%id.viaId = "yes";
echo("by id: ", Box.viaId);
Box.delete();
