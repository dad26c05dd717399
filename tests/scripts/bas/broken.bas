rem Loaded by exec.cs: the ";" after "end" is a syntax error.
$brokenRan = "yes"
if 1 then echo("never") end;
