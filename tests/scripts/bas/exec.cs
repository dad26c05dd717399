// A "bas" script runs through exec like a "cs" one.  Its syntax errors print
// one line without context and leave $ScriptError and $ScriptErrorHash alone.
echo("exec: ", exec("./helper.bas"), " ", basHelper(2));
$ScriptError = "earlier";
$ScriptErrorHash = 7;
echo("broken: ", exec("./broken.bas"));
echo("ScriptError: ", $ScriptError, " ", $ScriptErrorHash);
echo("before the error: ", $brokenRan);
