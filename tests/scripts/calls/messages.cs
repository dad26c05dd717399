// The warnings of calls that cannot be made.
noSuchFunction(1, 2);
Foo::noSuchFunction();
echo("after missing function: [", noSuchFunction(), "]");

MissingObject.doThing();
echo("after missing object");

new ScriptObject(Thing) { class = "ThingClass"; };
Thing.noSuchMethod();
echo("unknown method gives: [", Thing.noSuchMethod(), "]");

function plain() { return Parent::plain(); }
echo("parent without namespace: [", plain(), "]");

// Argument counts are checked against the native's limits.
echo("too many: [", strlen("a", "b"), "]");
echo("too few: [", getWord("a b"), "]");

// A native with no result used as a value.
%x = echo("void call");
echo("x is [", %x, "]");

// Calls by name.
function add(%a, %b) { return %a + %b; }
echo("call: ", call("add", 2, 3), " ", call("strlen", "four"));
echo("call missing: [", call("nothingHere"), "]");
echo("isFunction: ", isFunction("add"), isFunction("strlen"), isFunction("nothingHere"));
Thing.delete();
