// Namespaces, methods, parent calls and packages.
function Animal::speak(%this) { return "..."; }
function Animal::describe(%this) { return %this.getName() @ " says " @ %this.speak(); }
function Dog::speak(%this) { return "woof (" @ Parent::speak(%this) @ ")"; }

new ScriptObject(Rex) { class = "Dog"; superClass = "Animal"; };
echo(Rex.describe());
echo("qualified: ", Animal::speak(Rex), " ", Dog::speak(Rex));

// A native method called as a namespace function acts on its first argument.
echo("native as function: ", SimObject::getName(Rex), " ", ScriptObject::getId(Rex) == Rex.getId());
echo("native without object: [", SimObject::getName("NoSuchThing"), "]");
// Nor on an object of another class: its body would misread the object.
echo("native of another class: [", SimSet::getCount(Rex), "]");

// A call site found once keeps its entry until functions or packages change.
function greet() { return "hello"; }
function callGreet() { return greet(); }
echo("before package: ", callGreet());
package Loud
{
   function greet() { return "HELLO (over " @ Parent::greet() @ ")"; }
};
activatePackage(Loud);
echo("package active: ", callGreet());
deactivatePackage(Loud);
echo("package inactive: ", callGreet());

// Redefining a function reaches call sites that already ran.
function greet() { return "hi"; }
echo("redefined: ", callGreet());

// Natives' numbers go straight to the value stacks when converted.
echo("folded: ", strlen("abcd") * 2, " ", getWordCount("a b c") + 0.5, " ", (isObject(Rex) ? "obj" : "none"));
Rex.delete();
