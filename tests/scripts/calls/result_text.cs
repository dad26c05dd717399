// A script function's result that its caller reads as a number stays the
// caller's current text: a function that ends without a value of its own
// returns it, and so does one whose next call fails before anything else
// writes a text.  Where the code that follows replaces the text first, the
// result comes back as a number alone; the output is the same either way.

function whole(%n) { return %n; }
function sum(%a, %b) { return %a + %b; }
function text(%t) { return %t; }
function big() { return 1000000 * 3; }
function ScriptObject::twice(%this, %v) { return %v * 2; }

function endsAfterWhole() { %x = whole(3) * 2; }
function endsAfterSum() { %x = sum(2, 5) + 1; }
function endsAfterText() { %x = text("007") | 0; }
function endsAfterFraction() { %x = sum(0.5, 0.25) * 4; }
function endsAfterBig() { %x = big() + 0; }
function endsAfterNegative() { %x = whole(-12) - 1; }
function endsAfterMethod(%o) { %x = %o.twice(5) + 0; }
function endsAfterBareReturn() { %x = whole(9) + 0; return; }
echo("whole: ", endsAfterWhole());
echo("sum: ", endsAfterSum());
echo("text: ", endsAfterText());
echo("fraction: ", endsAfterFraction());
echo("big: ", endsAfterBig());
echo("negative: ", endsAfterNegative());
%object = new ScriptObject();
echo("method: ", endsAfterMethod(%object));
echo("bare return: ", endsAfterBareReturn());
echo("eval: ", eval("%z = whole(11) * 1;"));

// A call that fails (no such function, wrong argument count) leaves the
// earlier result current, and its own conversion reads it (the right operand
// is worked out first).  An unknown method gives the empty text instead.
function thenMissing() { %x = noSuchFunction(1) + whole(4); $sum = %x; }
function thenWrongCount() { %x = getWordCount() + whole(5); $sum = %x; }
function thenUnknownMethod(%o) { %x = %o.noSuchMethod() + whole(6); $sum = %x; }
echo("then missing: ", thenMissing(), " ", $sum);
echo("then wrong count: ", thenWrongCount(), " ", $sum);
echo("then unknown method: ", thenUnknownMethod(%object), " ", $sum);

// Replaced before anything reads it.
function replacedByText() { %x = whole(7) * 2; %y = "after"; }
function replacedByValue() { %x = whole(7) * 2; return %x; }
function fib(%n)
{
   if (%n < 2)
      return %n;
   return fib(%n - 1) + fib(%n - 2);
}
echo("replaced by text: ", replacedByText());
echo("replaced by value: ", replacedByValue());
echo("fib: ", fib(15), " ", fib(1), " ", fib(0));
%object.delete();
