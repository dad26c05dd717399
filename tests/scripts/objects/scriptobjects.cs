// Script objects: the namespace chain name -> class -> superclass -> engine class.
function Bar::greet(%this) { return "Bar"; }
function Foo::greet(%this) { return "Foo>" @ Parent::greet(%this); }
function Bob::greet(%this) { return "Bob>" @ Parent::greet(%this); }
function Bar::onAdd(%this) { echo("Bar::onAdd ", %this.getName()); }
function Foo::onRemove(%this) { echo("Foo::onRemove ", %this.getName()); }

new ScriptObject(Bob) { class = "Foo"; superClass = "Bar"; };
echo(Bob.greet(), " ", Bob.getClassName());

// A second object cannot move Foo under another superclass.
function Baz::greet(%this) { return "Baz"; }
new ScriptObject(Other) { class = "Foo"; superClass = "Baz"; };
echo("other: ", Other.greet());
Other.delete();
echo("Bob still: ", Bob.greet());

// Without name, class or superclass the object is a plain ScriptObject.
%plain = new ScriptObject();
echo("plain: ", %plain.getClassName(), " ", %plain.isMethod("greet"));
%plain.delete();

// The links go with the last object that made them.
new ScriptObject(Second) { class = "Foo"; superClass = "Bar"; };
Bob.delete();
echo("second: ", Second.greet());
Second.delete();
new ScriptObject(Fresh) { class = "Foo"; superClass = "Baz"; };
echo("relinked: ", Fresh.greet());
Fresh.delete();

// Script groups link the same way and hold members.
function Crowd::size(%this) { return %this.getCount(); }
new ScriptGroup(Troupe) { class = "Crowd"; internalName = "dynamic"; };
Troupe.add(new ScriptObject(Member));
echo("group: ", Troupe.size(), " internal name [", Troupe.getInternalName(), "] field [", Troupe.internalName, "]");
Troupe.delete();

// Script classes file themselves into libraries.
new ScriptClass(ClassA) { libraryName = "Lib"; };
new ScriptClass(ClassB) { libraryName = "Lib"; };
new ScriptClass(Loose);
%lib = ScriptClassGroup.findObjectByInternalName("Lib");
echo("library: ", ClassA.getGroup() == %lib, " ", ClassB.getGroup() == %lib, " ", Loose.getGroup() == ScriptClassGroup.getId());

// Without the class group no script class can be added.
ScriptClassGroup.delete();
%orphan = new ScriptClass(Orphan);
echo("without ScriptClassGroup: ", %orphan, " ", isObject(Orphan));
