// yield posts a call of a global function as script text, run after the
// current script; the arguments arrive as they were, quotes and all.
function later(%a, %b) { echo("later(", %a, ", ", %b, ")"); }
function noArgs() { echo("noArgs()"); }
yield(later, 1, 2);
yield(later, "say \"hi\"", "back\\slash");
yield(later, "a\", \"b", "c");
yield(noArgs);
yield();
echo("posted");
