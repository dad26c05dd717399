// Native code calling a script function or method by name (call, schedule)
// reuses what it found for the same name text while no function, namespace
// or package changed.  Each change below must take effect at the next call.

function target() { return "first"; }
echo("call: ", call("target"), " ", call("TARGET"), " ", call("Target"));
function target() { return "redefined"; }
echo("redefined: ", call("target"), " ", call("TARGET"));
package Layer { function target() { return "package"; } };
activatePackage(Layer);
echo("package: ", call("target"));
deactivatePackage(Layer);
echo("deactivated: ", call("target"));
echo("unknown: \"", call("noSuchTarget"), "\"");
function noSuchTarget() { return "now defined"; }
echo("defined: ", call("noSuchTarget"));

// A name too long to be kept, names whose first characters agree, and a
// native function.
function aFunctionNameLongerThanThirtyTwoCharacters() { return "long"; }
echo("long: ", call("aFunctionNameLongerThanThirtyTwoCharacters"), " ",
     call("aFunctionNameLongerThanThirtyTwoCharacters"));
function tab() { return "tab"; }
function taz() { return "taz"; }
echo("alike: ", call("tab"), call("taz"), call("TAB"), call("tab"));
echo("native: ", call("strlen", "four"), " ", call("strlen", "sixsix"));

// Methods found through the object's namespace: two classes with one
// method name, the method redefined and the class relinked between calls.
function First::hit(%this) { echo("First::hit ", %this.getName()); }
function Second::hit(%this) { echo("Second::hit ", %this.getName()); }
new ScriptObject(One) { class = First; };
new ScriptObject(Two) { class = Second; };
function redefine() { eval("function First::hit(%this) { echo(\"First::hit again \", %this.getName()); }"); }
function finish() { One.delete(); Two.delete(); echo("done"); }
One.schedule(10, "hit");
Two.schedule(20, "hit");
One.schedule(30, "HIT");
schedule(40, 0, "redefine");
One.schedule(50, "hit");
Two.schedule(60, "hit");
schedule(70, 0, "finish");
