// trace(1) prints each script call's entry and exit.
function Greeter::hello(%this, %who) { return "hello " @ %who; }
function twice(%x) { return %x * 2; }
new ScriptObject(G) { class = "Greeter"; };
package Extra { function twice(%x) { return Parent::twice(%x) + 1; } };
activatePackage(Extra);
trace(true);
twice(4);
G.hello("you");
trace(false);
deactivatePackage(Extra);
G.delete();
