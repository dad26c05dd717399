// Objects that go away while script still refers to them.
new ScriptObject(Gone);
%id = Gone.getId();
Gone.delete();
%id.getName();
echo("field of a deleted object: [", %id.someField, "]");

// An object that deletes itself in a method: later calls on it fail cleanly.
function Fragile::breakApart(%this)
{
   %this.delete();
   echo("still running, object exists: ", isObject(%this));
   %this.getName();
   echo("native reached as a function: [", SimObject::getName(%this), "]");
   return "done";
}
new ScriptObject(Vase) { class = "Fragile"; };
echo(Vase.breakApart());

// onAdd deletes the object: the declaration gives 0 and goes on.
function SelfDestruct::onAdd(%this) { %this.delete(); }
%made = new ScriptObject(Shortlived) { class = "SelfDestruct"; };
echo("deleted in onAdd: ", %made, " ", isObject(Shortlived));

// A datablock deleted while it is declared again.
datablock SimDataBlock(Fleeting) { a = 1; };
datablock SimDataBlock(Fleeting) { a = Fleeting.delete(); b = 2; };
echo("datablock deleted during its declaration: ", isObject(Fleeting));

// A datablock deleted from inside a declaration nested in its own: the
// enclosing declaration, not the innermost, lets go of it; both go on.
datablock SimDataBlock(Enclosing) { a = 1; };
datablock SimDataBlock(Enclosing)
{
   inner = new ScriptObject(Nested) { x = Enclosing.delete(); y = 2; };
   b = 2;
};
echo("enclosing datablock deleted from a nested declaration: ", isObject(Enclosing), " nested: ",
     isObject(Nested), " ", Nested.y);
