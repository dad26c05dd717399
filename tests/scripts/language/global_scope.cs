// Locals at the top level of a file run through exec live in the file's own
// frame; script text run with no script running has no locals at all.
%local = "file frame";
echo("top level local: ", %local);
eval("%x = 5; echo(\"eval shares the frame: \", %local);");
echo("eval set: ", %x);

function inFunction(%arg)
{
   %arg = %arg * 2;
   echo("eval in a function: ", eval("return %arg + 1;"));
}
inFunction(41);

// Run from the event queue, nothing is running: the local goes nowhere.
schedule(0, 0, "eval", "%y = 1; echo(\"global scope: [\", %y, \"]\");");
