// eval: results, and text with a syntax error.
echo("result: ", eval("return 6 * 7;"));
echo("last text: [", eval("%v = \"abc\" @ \"def\";"), "]");
echo("syntax error: [", eval("echo(\"before the error\"); $x = ; echo(\"after\");"), "]");
echo("empty: [", eval(""), "]");
function definedByEval() { return "no"; }
eval("function definedByEval() { return \"yes\"; }");
echo("redefined: ", definedByEval());
