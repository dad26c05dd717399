// Function bodies and top-level code run as different activations: a
// function has a frame of its own with its parameters bound; a file's top
// level gets an empty frame; text evaluated without a file (eval) works on
// the frame of the code that runs it.  Each kind starting the other:

// The file's own top level keeps locals.
%top = "file";
echo("top level: ", %top);

// eval inside a function reads and writes the function's locals and
// parameters, declares a function and calls it, and nests.
function evalInside(%p)
{
   %q = %p * 2;
   eval("%r = %p + %q; %p = \"changed\";");
   eval("function declaredInEval(%a) { return \"[\" @ %a @ \"]\"; } %s = declaredInEval(%r);");
   eval("eval(\"%t = %s @ %s;\");");
   return %p SPC %q SPC %r SPC %s SPC %t;
}
echo("eval in a function: ", evalInside(3));
echo("declared in eval, called later: ", declaredInEval(7));

// eval at top level works on the file's frame; its result is the last
// statement's.
eval("%top = %top @ \"+eval\";");
echo("eval at top level: ", %top);

// A function called from eval text gets a frame of its own: it does not
// see the locals of the function that runs the eval.
function seesOwn(%x) { return "x=" @ %x @ " q=" @ %q; }
function callsThroughEval(%q)
{
   eval("%got = seesOwn(%q + 1);");
   return %got;
}
echo("called from eval: ", callsThroughEval(10));

// Recursion through eval: every level is a function body again.
function countDown(%n)
{
   if (%n <= 0)
      return "done";
   eval("%rest = countDown(" @ %n - 1 @ ");");
   return %n @ "," @ %rest;
}
echo("recursion through eval: ", countDown(4));

// A function body that returns nothing, and one called with more and
// fewer arguments than it has parameters.
function nothing() { }
function three(%a, %b, %c) { return "a=" @ %a @ " b=" @ %b @ " c=" @ %c; }
echo("nothing: [", nothing(), "]");
echo("fewer: ", three(1), " | more: ", three(1, 2, 3, 4, 5));

// A recursion of a file's function that runs that file again halfway: the
// levels below and above it go on in the code they started in, and the
// next call reaches the new one.
exec("activations_reload.cs");
echo("reloaded while running: ", reloadingDepth(0));
echo("after: ", reloadingDepth(3));

// A function that redefines itself, and one that redefines its caller,
// while they run; each call after them reaches the new definitions.
function changesItself(%n)
{
   eval("function changesItself(%n) { return \"new \" @ %n; }");
   return "old " @ %n @ " then " @ changesItself(%n + 1);
}
function inner() { eval("function outer() { return \"new outer\"; }"); return "inner"; }
function outer() { return "old outer, " @ inner() @ ", " @ outer2(); }
function outer2() { return "still running"; }
echo("redefined itself: ", changesItself(1), " | ", changesItself(5));
echo("redefined its caller: ", outer(), " | ", outer());

// A top-level eval whose text recurses past the depth limit: every
// activation unwinds, function bodies and top-level code alike, and the
// file stops there.
function tooDeep(%n) { return tooDeep(%n + 1); }
eval("%deep = tooDeep(0);");
echo("not reached: ", %deep);
