// A constant on the right of a local's value (%n < 2, %n - 1) is read with
// the local in one step when the local is already found by its number.
// These are the places where that step does not apply or must agree with
// the ordinary one.

function compare(%n)
{
   // The first use finds the local by name, later ones by its number.
   return (%n < 2) @ (%n - 1) @ (%n * 3) @ (%n / 4) @ (%n == 5) @ (%n >= 6) @ (%n + 0.5);
}
echo("numbers: ", compare(1), " ", compare(5), " ", compare(7));
echo("texts: ", compare("abc"), " ", compare("3x"), " ", compare(""), " ", compare("  8"));
echo("floats: ", compare(1.25), " ", compare(-0), " ", compare(1e7), " ", compare(16777217));

// A local not yet assigned, a global and an array element: no number, or
// none found, so the ordinary load reads them.
function unassigned() { return (%never < 2) @ (%never - 1); }
echo("unassigned: ", unassigned());
$glob = 4;
function global() { return ($glob < 5) @ ($glob - 1); }
echo("global: ", global());
function element() { %a[1] = 3; return (%a[1] < 5) @ (%a[1] - 1); }
echo("element: ", element());

// The constant and the local in a loop's test, counting past six digits.
function count(%limit)
{
   for (%i = 0; %i < %limit; %i++)
      %sum = %sum + 2.5;
   for (%j = 0; 3 < %j; %j++)
      %sum = -1;
   return %i SPC %sum;
}
echo("loop: ", count(10), " ", count(1000001));

// A local selected this way stays the selected variable: an assignment
// that follows uses the variable it names, not the one compared.
function chain(%x) { %y = %x - 1; %z = %y; return %x SPC %y SPC %z; }
echo("chain: ", chain(3), " ", chain(4));

// Increments select or create their local: the first one here creates it,
// later ones find it by its number.
function increments(%n) { %k++; %k += %n; %n++; %n -= 0.5; %k++; return %k SPC %n; }
echo("increments: ", increments(2), " ", increments("x"), " ", increments(""));
