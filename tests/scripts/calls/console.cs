// The console functions of the script library.
$Export::b = "two";
$Export::a = 1;
$Export::c = "line\nbreak";
$Other = 3;
export("$Export::*");
echo("getVariable: ", getVariable("$Export::b"), " ", getVariable("Other"));
deleteVariables("$Export::*");
echo("after deleteVariables: [", $Export::a, "] [", $Export::b, "] ", $Other);

warn("a warning ", 1, 2);
error("an error ", "joined");
echoSpew("nothing");
SetExportEnabled(true);
echo("echo ", "joins ", "its ", "arguments");
