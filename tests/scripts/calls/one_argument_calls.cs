// A call in a function body whose one argument is computed from its locals
// (f(%n - 1), f(%a * %b)) goes to a script function with the number as its
// argument, without opening a call frame on the string stack.  Whatever the
// argument's value and wherever the site goes, the callee must see what the
// instructions one by one would give it.

function show(%x) { return "[" @ %x @ "]"; }
function both(%x, %y) { return "[" @ %x @ "|" @ %y @ "]"; }
function none() { return "none"; }
function toGlobal($oneArgumentGlobal) { return "global " @ $oneArgumentGlobal; }

// The argument's text for values around the edge of whole numbers that
// "%g" prints as they are.
function values(%n, %d)
{
   return show(%n - 1) @ show(%n + 999994) @ show(%n + 999995) @ show(%n * %d) @ show(%n / %d)
      @ show(%n - 6) @ show(%n * -1) @ show(%d - %d) @ show(%n + 0.5) @ show(%n / 0)
      @ show(%d / %d) @ show(%n * 1e9);
}
echo("values: ", values(5, 2));
echo("negative zero: ", values(-0.0, -2));
function zeroSites(%d) { return show(%d * 0) @ show(0 / %d) @ show(%d - %d); }
echo("zero signs: ", zeroSites(-3), zeroSites(3));

// The callee takes the argument as it declares its parameters: none, more
// than one, a global, its text read and joined.
function shapes(%n)
{
   return none(%n + 1) SPC both(%n + 2) SPC toGlobal(%n + 3) SPC $oneArgumentGlobal SPC
      strlen(%n * 111) SPC getWord("a b c d e f g h", %n - 1);
}
echo("callees: ", shapes(4));

// Locals that are not plain numbers: a text, a text that reads as a
// number, a variable never assigned (warned of, as any read of one is).
function locals(%t)
{
   %u = "12abc";
   return show(%t + 1) @ show(%u + 1) @ show(%never + 1);
}
echo("locals: ", locals("text"));

// Recursion through the site, and a function of several sites.
function fib(%n)
{
   if (%n < 2)
      return %n;
   return fib(%n - 1) + fib(%n - 2);
}
echo("fib(20): ", fib(20));
function countDown(%n, %list)
{
   if (%n <= 0)
      return %list;
   return countDown(%n - 1, %list @ %n);
}
echo("count down: ", countDown(5, ""));
function down(%n) { if (%n <= 0) return "0"; return %n @ down(%n - 1); }
echo("down: ", down(9));

// The same site after its function is redefined, inside a package, outside
// it again, and the site reaching a function that is missing.
function again(%x) { return "first " @ %x; }
function callAgain(%x) { return again(%x + 1); }
echo(callAgain(1));
function again(%x) { return "second " @ %x; }
echo(callAgain(2));
package OneArgumentPackage
{
   function again(%x) { return "packaged " @ %x @ " " @ Parent::again(%x + 10); }
};
activatePackage(OneArgumentPackage);
echo(callAgain(3));
deactivatePackage(OneArgumentPackage);
echo(callAgain(4));
function callMissing(%x) { return "<" @ missingOneArgument(%x + 1) @ ">"; }
echo(callMissing(1), callMissing(2));
function missingOneArgument(%x) { return "found " @ %x; }
echo(callMissing(3));

// A function that redefines the one it is about to call, between two
// calls from one site.
function swap(%x) { return "before " @ %x; }
function swapping(%x)
{
   %first = swap(%x + 1);
   eval("function swap(%x) { return \"after \" @ %x; }");
   %second = swap(%x + 2);
   return %first @ ", " @ %second;
}
echo(swapping(0));

// Traced, the call prints its argument's text.
trace(1);
echo(callAgain(5));
trace(0);

// A recursion without end stops the script at the depth limit, reported at
// the site.
function endless(%n) { return endless(%n + 1); }
echo("endless: [", endless(0), "]");
