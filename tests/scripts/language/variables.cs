// Globals, locals, arrays and parameters.
$count = 5;
$count++;
$count += 2.5;
echo("global: ", $count, " ", $Count);

// Array names join the name and the indices with underscores.
$grid[1, 2] = "one-two";
$grid[3] = "three";
echo("arrays: ", $grid1_2, " ", $grid[1, 2], " ", $grid3, " ", $grid["3"]);
%i = 7;
$list[%i] = "seven";
echo("array by variable: ", $list7);

function params(%a, %b, %c)
{
   echo("params: [", %a, "] [", %b, "] [", %c, "]");
   %b = "changed";
   return %a;
}
params(1);
params(1, 2, 3, 4, 5);
%b = "outer";
params(1, 2);
echo("caller's local kept: ", %b);

// A parameter named with $ sets the global.
function setsGlobal($shared) { return $shared; }
setsGlobal("from parameter");
echo("global parameter: ", $shared);

// Locals of a function are its own.
function counter() { %n++; return %n; }
echo("fresh locals: ", counter(), counter());

// Numbers kept in variables read back as numbers or text.
%f = 2.5;
%f *= 2;
%g = 1 / 3;
%big = 5000000000.0;
echo("stored: ", %f, " ", %g, " ", %big, " ", %big + 0);
%intText = 3 | 4;
echo("integer store: ", %intText, " ", %intText * 1.5);

// An unset variable reads empty and as 0.
echo("unset: [", $neverSet, "] ", $neverSet + 1);

$Con::warnUndefinedVariables = 1;
echo("warned: [", $stillNotSet, "]");
$Con::warnUndefinedVariables = 0;
