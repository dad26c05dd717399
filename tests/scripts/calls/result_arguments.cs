// A script function's result passed straight on as an argument, f(g(x)),
// comes back as a number when it is a whole number whose text is its "%d";
// `return g(x);` hands on whatever its own caller asked for.  These are the
// results that must keep their texts, and the callers that read them.

function same(%v) { return %v; }
function plus(%a, %b) { return %a + %b; }
function join(%a, %b, %c) { return %a @ "|" @ %b @ "|" @ %c; }
function through(%v) { return same(%v); }
function twice(%v) { return through(through(%v)); }
function empty() {}

// Whole numbers up to six digits and past them, fractions, negative zero,
// numbers of more digits than "%g" keeps, and texts that read as numbers.
echo("wholes: ", join(plus(2, 3), plus(-4, 0), plus(999998, 1)));
echo("past six digits: ", join(plus(999999, 1), plus(-999999, -1), plus(16777216, 1)));
echo("fractions: ", join(plus(1.5, 0), plus(0.1, 0.2), plus(-0, 0)));
echo("negative zero: ", join(same(-0), plus(-0, -0), through(-0 * 1)));
echo("texts: ", join(same("007"), same(" 5"), same("5.0")));
echo("text words: ", join(same("abc"), same(""), empty()));
echo("integers: ", join(same(7 | 0), same(-1 & 15), same(4294967295 | 0)));

// Through one and two functions that return a call's result, to callers
// that read the text, take a number, or pass an argument on.
echo("through: ", join(through(12), twice(34), twice(5.25)));
echo("through to a number: ", through(40) + 2, " ", twice(1e6) * 1, " ", twice("8x") + 0);
echo("through as text: ", through(56) @ twice(78));
echo("natives: ", strlen(plus(100, 23)), " ", getWord(same(plus(2, 2)) SPC "x", 0));

// A local parameter made from such an argument keeps what the text would:
// compared as text, joined, and used as an array index.
function inspect(%v)
{
   %a[%v] = "element";
   return (%v $= "9") @ "/" @ strlen(%v) @ "/" @ %a9 @ "/" @ (%v @ "z");
}
echo("inspect: ", inspect(plus(4, 5)));

// A method, a parent call and a native method between.
function Counter::value(%this, %v) { return %v * 2; }
new ScriptObject(Counts) { class = "Counter"; };
echo("methods: ", join(Counts.value(21), same(Counts.value(plus(1, 1))), Counts.getId() > 0));

// Tracing prints every result's text, including the ones passed on.
trace(true);
echo("traced: ", join(plus(1, 1), through(3), same(4.5)));
trace(false);

// Deep nesting of results passed on: more pending numbers than the string
// stack keeps at once.
function deep(%n) { if (%n <= 0) return 0; return plus(deep(%n - 1), 1); }
echo("deep: ", deep(80), " ", join(deep(3), deep(70), deep(0)));

// A recursion that runs into the depth limit while its results are passed on.
function runaway(%n) { return plus(runaway(%n + 1), 1); }
echo("runaway: [", runaway(0), "]");
