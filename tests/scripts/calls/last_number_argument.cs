// A call whose last argument is a whole number made just before the call
// (f(%n - 1)) takes that number without the argument's text being written:
// every other call around it must still see its arguments as texts in
// their places, whatever comes before the number and wherever the call
// goes.

function show(%a, %b, %c) { return "[" @ %a @ "|" @ %b @ "|" @ %c @ "]"; }
%n = 5;
echo("alone: ", show(%n + 1));
echo("after a text: ", show("t", %n * 2));
echo("after numbers and a text: ", show(%n - 5, "m", %n - 6));
echo("after a call: ", show(show(%n + 2), %n + 3));
echo("nested: ", show(show(show(%n - 1))));
echo("too many for the parameters: ", show(1, 2, 3, %n + 4));
echo("fraction and a million stay texts: ", show(%n / 2, 1000000 * 1, %n + 0.25));

// Twenty-one arguments are the most a call takes: a number in the last
// place arrives, one past it is dropped as any argument there is.
function many(%a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13, %a14, %a15,
              %a16, %a17, %a18, %a19, %a20, %a21, %a22)
{
   return %a1 @ " " @ %a20 @ " " @ %a21 @ " [" @ %a22 @ "]";
}
echo("21 arguments: ", many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                            %n + 16));
echo("22 arguments: ", many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                            21, %n + 17));

// Numbers still pending in outer calls fill the room numbers wait in; past
// it they are written at once, and every one still arrives.
function sum4(%a, %b, %c, %d) { return %a + %b + %c + %d; }
function deep(%d)
{
   if (%d <= 0)
      return 0;
   return sum4(%d + 0, %d + 1, %d + 2, deep(%d - 1));
}
echo("deep: ", deep(30));

// The same call site after its function is redefined, and reaching a
// native, a missing function, a method and a parent function.
function again(%x) { return "first " @ %x; }
function callAgain(%x) { return again(%x + 1); }
echo(callAgain(1));
function again(%x) { return "second " @ %x; }
echo(callAgain(2));
package AgainPackage { function again(%x) { return "packaged " @ %x @ " " @ Parent::again(%x + 10); } };
activatePackage(AgainPackage);
echo(callAgain(3));
deactivatePackage(AgainPackage);
echo(callAgain(4));
echo("native: ", getWord("a b c d e", %n - 3), " ", strlen(%n * 111));
missingFunction("m", %n + 1);
%object = new ScriptObject(LastNumberObject) { class = "LastNumberClass"; };
function LastNumberClass::add(%this, %x) { return %this.getName() @ " " @ %x; }
echo("method: ", %object.add(%n + 1));
%object.delete();

// Tracing prints the number's text.
trace(1);
show("traced", %n + 5);
trace(0);
