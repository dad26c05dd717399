// A text constant written as a call argument that is exactly "%d" of a
// whole number below 1e9 in magnitude goes as that number; every other
// constant stays the text it is.  Either way the callee, a native, a
// method and an object named by it see the same texts.

function show(%a, %b)
{
   return "[" @ %a @ "] length " @ strlen(%a) @ " as number " @ (%a + 0) @ " same " @ (%a $= %b);
}
echo("0: ", show(0, "0"));
echo("7: ", show(7, "7"));
echo("-7: ", show(-7, "-7"));
echo("999999999: ", show(999999999, "999999999"));
echo("-999999999: ", show(-999999999, "-999999999"));
echo("quoted -999999999: ", show("-999999999", "-999999999"));
echo("quoted -45: ", show("-45", "-45"));
echo("1000000000: ", show(1000000000, "1000000000"));
echo("quoted 12: ", show("12", "12"));
echo("02: ", show("02", "02"));
echo("+2: ", show("+2", "+2"));
echo("-0: ", show("-0", "-0"));
echo(" 2: ", show(" 2", " 2"));
echo("2 : ", show("2 ", "2 "));
echo("2.0: ", show(2.0, "2"));
echo("1e3: ", show("1e3", "1e3"));
echo("empty: ", show("", ""));

// Not the last argument, to a native, to a global parameter, to a method
// on an object named by a constant id, and changed in the callee.
function first(%a, %b) { return %a @ "/" @ %b; }
echo("first: ", first(5, "x"), " ", first(5, 6));
echo("native: ", getWord("a b c d", 2), " ", getSubStr("abcdef", 1, 3), " ", strlen(12345));
function toGlobal($constantNumber) { return $constantNumber; }
echo("global: ", toGlobal(42), " ", $constantNumber);
%object = new ScriptObject(ConstantNamed) { class = "ConstantClass"; };
function ConstantClass::add(%this, %x) { %this.sum = %this.sum + %x; return %this.sum; }
%object.add(3);
echo("method: ", %object.add(4), " ", %object.sum);
%id = %object.getId();
eval("echo(\"by id: \", " @ %id @ ".add(5));");
%object.delete();
function change(%n) { %n = %n @ "!"; return %n; }
echo("changed: ", change(8), " ", change(-8));
