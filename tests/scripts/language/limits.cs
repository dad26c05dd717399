// Bad input stops cleanly: a fatal script error unwinds everything that
// runs at the time, so each case runs as an event of its own.

// Runaway recursion.
function forever(%n) { return forever(%n + 1) @ "x"; }
function runForever() { echo("recursion result: [", forever(0), "]"); }
schedule(1, 0, "runForever");

// Recursion through native code (eval) unwinds it too.
function viaEval(%n) { return eval("return viaEval(" @ %n + 1 @ ");"); }
function runViaEval() { echo("through eval: [", viaEval(0), "]"); }
schedule(2, 0, "runViaEval");

// An expression nested too deeply for the value stacks.
function deepExpression()
{
   %text = "1";
   for (%i = 0; %i < 1100; %i++)
      %text = "(" @ %text @ ") + 1";
   echo("deep expression: [", eval("return " @ %text @ ";"), "]");
}
schedule(3, 0, "deepExpression");

function afterwards() { echo("scripts run again: ", 1 + 1); }
schedule(4, 0, "afterwards");

// 25 arguments: the function gets the first 21.
function many(%a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13, %a14, %a15,
              %a16, %a17, %a18, %a19, %a20, %a21)
{
   return %a1 @ "," @ %a20 @ "," @ %a21 @ ".";
}
echo("many: ", many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25));
echo("echo of 25: ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24);

// Results longer than the 512-byte result room.
for (%i = 0; %i < 70; %i++)
   %long = %long @ "abcdefghij";
%trimmed = trim("  " @ %long @ "  ");
echo("long result: ", strlen(%trimmed), " ", getSubStr(%trimmed, 690, 10), " ", strlen(strupr(%long)));

// The tag operator yields no value: what it takes is 0.
%tag = *5;
echo("tag operator: [", 1 + *%tag, "]");
