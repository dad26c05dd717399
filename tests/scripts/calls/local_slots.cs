// A function's locals are numbered when its code is loaded, and a local
// found once is found again by its number.  These are the places where the
// number must not be trusted or where a local has none.

// Two parameters of one name are one variable: the last argument wins.
function twice(%a, %a) { return %a; }
echo("twice: ", twice(1, 2));

// A global parameter, and a parameter without an argument (no variable).
function mixed(%x, $g, %y) { return %x SPC $g SPC %y SPC (%y $= ""); }
echo("mixed: ", mixed(1, 2), " global: ", $g);

// A local made by eval in the function's own frame: undefined before it,
// found by name (then by number) after; eval reads the function's locals.
function evalMade()
{
   %before = %made;
   eval("%made = 5;");
   %seen = eval("return %before @ \"+\" @ %made;");
   return %before @ "/" @ %made @ "/" @ %seen;
}
echo("eval made: ", evalMade(), " ", evalMade());

// Functions using the same frame depth one after another, with other
// locals under the same numbers.
function first(%p) { %q = %p * 2; return %q; }
function second(%r) { %s = %r + 1; %t = %s; return %t; }
echo("in turn: ", first(3), " ", second(3), " ", first(4), " ", second(4));

// Recursion through two functions: each depth's frame serves both.
function downA(%n) { %la = %n; if (%n > 0) downB(%n - 1); return %la; }
function downB(%n) { %lb = %n * 10; if (%n > 0) downA(%n - 1); return %lb; }
echo("alternating: ", downA(4), " ", downB(3), " ", downA(1));

// An array element and a local of the same name are one variable.
function sameName() { %a = 1; %a[0] = 2; %b = %a0; %a0 = 3; return %a SPC %a[0] SPC %a0 SPC %b; }
echo("same name: ", sameName());

// More locals than numbers: the last ones are found by name alone.
%body = "";
for (%i = 0; %i < 70; %i++)
   %body = %body @ "%v" @ %i @ " = " @ %i @ ";";
eval("function many() {" @ %body @ " %v63++; return %v0 + %v62 + %v63 + %v69; }");
echo("many: ", many(), " ", many());

// More parameters than numbers: none of them has one.
%parameters = "%p0";
for (%i = 1; %i < 64; %i++)
   %parameters = %parameters @ ", %p" @ %i;
eval("function wide(" @ %parameters @ ") { %w = %p0 + %p1; return %w SPC %p2 SPC (%p63 $= \"\"); }");
echo("wide: ", wide(1, 2, 3));
