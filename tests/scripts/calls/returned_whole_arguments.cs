// A function that returns a local holding a whole number, `return %n;`, to
// a caller that passes the result on as an argument hands back the number
// alone.  Whatever text the function made before it returned must not show
// in that argument, nor in the text of what the caller goes on to build.

// Each leaves a current text of its own, longer than any number's, before
// it returns its parameter.
function joined(%n) { %s = "a text longer than any number" @ %n; return %n; }
function measured(%n) { %len = strlen("another text, made by a native"); return %n; }
function echoed(%n) { echo("  inside with ", %n); return %n; }
function nested(%n) { %s = three(%n, "in", %n); return %n; }
// The result of a call made last, returned as it is.
function passedOn(%n) { %s = "passed on" @ %n; return joined(%n); }
function twice(%n) { return passedOn(%n); }

function show(%v) { return "<" @ %v @ "|" @ strlen(%v) @ ">"; }
function three(%a, %b, %c) { return "[" @ %a @ "," @ %b @ "," @ %c @ "]"; }
function sum(%a, %b, %c) { return %a + %b * 10 + %c * 100; }

function inside(%n)
{
   echo("script: ", show(joined(%n)), show(measured(%n)), show(echoed(%n)), show(nested(%n)));
   echo("passed on: ", show(passedOn(%n)), show(twice(%n)));
   echo("three: ", three(joined(%n), measured(%n + 1), nested(%n - 1)));
   echo("sum: ", sum(joined(%n), measured(1), passedOn(2)));
   echo("native: ", joined(%n), " ", strlen(measured(%n)), " ", getWordCount(twice(%n) SPC "x"));
   // The result as the first of several arguments, with texts after it.
   echo("first: ", three(joined(%n), "b" @ %n, "c"), three(twice(%n), %n @ "", ""));
   // Joined into a text, not an argument: the text is made there.
   %t = "(" @ joined(%n) @ ")" @ measured(%n);
   echo("joined: ", %t, " ", strlen(%t));
}
inside(7);
inside(-40);
inside(0);
inside(123456);

// The same from top-level code, and through a native that calls script.
echo("top: ", show(joined(5)), three(joined(6), measured(7), twice(8)));
echo("call: ", show(call("joined", 9)), " ", call("twice", -3));

// A recursion whose every level returns its parameter or a call's result.
function down(%n)
{
   %s = "level " @ %n;
   if (%n <= 0)
      return %n;
   return show(down(%n - 1)) @ %n;
}
echo("down: ", down(4));
