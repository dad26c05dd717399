// Exec'd by exec.cs: a function and an object, both skipped with no calls.
function notedFunction() { return "defined"; }
new ScriptObject(NotedObject);
echo("noted.cs ran");
