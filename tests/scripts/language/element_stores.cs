// A value stored into an array element indexed by a local ($a[%i] = %v;):
// the element then holds the value's text, however it is read back (by
// index, by its joined name, as a number, exported), whatever the value
// is and whatever the element held before.  The statement leaves the
// value's text current: a function that ends right after it gives it back.
// Each function runs twice: the second time finds its elements by array
// and index.

// Values of every kind, one to an element, from a local that holds each
// as its last assignment made it.
function storeKinds(%pass)
{
   %k = 0;
   %v = 7;            $kind[%k] = %v; %k++;  // a whole number as a text
   %v = 6 + 1;        $kind[%k] = %v; %k++;  // a whole number as a float
   %v = 3 | 4;        $kind[%k] = %v; %k++;  // an integer
   %v = 0 - 5;        $kind[%k] = %v; %k++;  // a negative number
   %v = 0 * -1;       $kind[%k] = %v; %k++;  // minus zero
   %v = 2.5;          $kind[%k] = %v; %k++;  // a fraction
   %v = 999998 + 1;   $kind[%k] = %v; %k++;  // the last short whole number
   %v = 999999 + 1;   $kind[%k] = %v; %k++;  // past it: written as "%g"
   %v = 3000000000 | 0; $kind[%k] = %v; %k++;  // an integer past 31 bits
   %v = "word";       $kind[%k] = %v; %k++;
   %v = "";           $kind[%k] = %v; %k++;
   %v = " 12";        $kind[%k] = %v; %k++;
   %v = "012";        $kind[%k] = %v; %k++;
   %v = %pass * 10;   $kind[%k] = %v; %k++;  // a number made from a parameter
   %v = %k + 1;       $kind[%k] = %v + 1; %k++;  // a result stored at once
   %v = %k;           $kind[%k] = %v | 0; %k++;  // an integer result stored at once
   %out = "";
   for (%i = 0; %i < %k; %i++)
      %out = %out @ "[" @ $kind[%i] @ "]";
   return %out;
}
for (%pass = 0; %pass < 2; %pass++)
{
   echo("kinds " @ %pass @ ": " @ storeKinds(%pass));
   echo("  by name: [" @ $kind0 @ "][" @ $kind1 @ "][" @ $kind3 @ "][" @ $kind6 @ "][" @ $kind13 @ "]");
   echo("  as numbers: " @ $kind1 + 1 SPC $kind3 * 2 SPC $kind6 - 1 SPC $kind[14] / 2);
   echo("  compared: " @ ($kind1 $= "7") SPC ($kind3 $= "-5") SPC ($kind1 == 7) SPC
        strlen($kind6) SPC strlen($kind3));
}
export("$kind*");

// An element that held a long text, a number or a text of its own before.
function overwrite(%i, %n)
{
   $held[%i] = "a text too long to be held in the element itself";
   %before = $held[%i];
   %x = %n + 0;
   $held[%i] = %x;
   %after = $held[%i];
   %y = "back to a long text once more, as it was";
   $held[%i] = %y;
   %x = %n * 2;
   $held[%i] = %x;
   %twice = $held[%i];
   %x = 0.25;
   $held[%i] = %x;
   return strlen(%before) SPC %after SPC %twice SPC $held[%i];
}
echo("overwrite: " @ overwrite(2, 41) @ "; " @ overwrite(2, -8) @ "; " @ $held2);

// A local array: its elements live in the function's frame, made again on
// every call; read back by index and by the joined name through eval.
function localArray(%n)
{
   for (%i = 0; %i < %n; %i++)
   {
      %x = %i * %i;
      %sq[%i] = %x;
   }
   %out = "";
   for (%i = 0; %i < %n; %i++)
      %out = %out SPC %sq[%i];
   %named = eval("return %sq3;");
   return %out @ " /" @ %sq3 @ "/" @ %named;
}
echo("local:" @ localArray(5) @ ";" @ localArray(5));

// The index: a text, a negative number, a fraction, a word, none.
function indexes()
{
   %x = 4 + 0;
   %i = "3";  $at[%i] = %x;
   %i = "03"; $at[%i] = %x + 1;
   %i = -1;   $at[%i] = %x + 2;
   %i = 1.5;  $at[%i] = %x + 3;
   %i = "b";  $at[%i] = %x + 4;
   $at[%none] = %x + 5;
   return $at3 SPC $at03 SPC $at[-1] SPC getVariable("$at1.5") SPC $atb SPC $at;
}
echo("indexes: " @ indexes() @ "; " @ indexes());

// The stored value's text stays current: a function that ends with the
// store gives it back, as a text or as a number.
function storeLast(%i, %n)
{
   %x = %n + 1;
   $last[%i] = %x;
}
function storeLastInLoop(%n)
{
   for (%i = 0; %i < %n; %i++)
   {
      %x = %i * 3;
      $loop[%i] = %x;
   }
}
function storeThenEmpty(%i)
{
   %x = %i + 100;
   $last[%i] = %x;
   %y = %x + 1;
}
for (%pass = 0; %pass < 2; %pass++)
   echo("last: [" @ storeLast(1, 4) @ "] " @ storeLast(2, 9) + 1 SPC
        "[" @ storeLastInLoop(4) @ "] [" @ storeThenEmpty(6) @ "] " @ $last1 SPC $last2 SPC
        $loop3 SPC $last6);

// Used as a value, the store gives the text stored.
function storeUsed(%i)
{
   %x = %i + 20;
   %y = ($used[%i] = %x);
   echo("  argument: " @ ($used[%i + 1] = %x + 1));
   return %y SPC $used[%i] SPC $used[%i + 1];
}
echo("used: " @ storeUsed(1) @ "; " @ storeUsed(1));

// At the top level, with a local index.
for (%t = 0; %t < 3; %t++)
{
   %x = %t * 7;
   $top[%t] = %x;
}
echo("top: " @ $top0 SPC $top1 SPC $top[2]);

// Tracing prints the text a function that ends with the store gives back.
function tracedStore(%i)
{
   %x = %i * 5;
   $traced[%i] = %x;
}
trace(1);
tracedStore(3);
trace(0);
echo("traced: " @ $traced3);
