// Global variables read and written over and over: deleted, made again,
// many at once, set by eval and by natives, bound to engine settings,
// undefined, and as array elements.

function countUp(%n)
{
   $count = 0;
   $total = 0;
   for (%i = 0; %i < %n; %i++)
   {
      $count++;
      $total = $total + %i;
      if (%i == 2)
      {
         // Deleted while the loop uses it: the next reads find nothing,
         // the next write makes it again.
         deleteVariables("$tot*");
         echo("deleted: [", $total, "]");
      }
   }
   return $count SPC $total;
}
echo("count up: ", countUp(5));
echo("count up again: ", countUp(4));

// More globals than the cache holds, read and written in turn.
function many()
{
   for (%round = 0; %round < 3; %round++)
   {
      $g0++; $g1++; $g2++; $g3++; $g4++; $g5++; $g6++; $g7++; $g8++; $g9++;
      $g10++; $g11++; $g12++; $g13++; $g14++; $g15++; $g16++; $g17++; $g18++; $g19++;
      $h0 = $g0 + $g19; $h1 = $g1 + $g18; $h2 = $g2 + $g17; $h3 = $g3 + $g16;
   }
   return $g0 + $g5 + $g10 + $g15 + $g19 SPC $h0 + $h1 + $h2 + $h3;
}
echo("many: ", many());
deleteVariables("$g1*");
echo("after deleting $g1*: ", many(), " [", $g1, "] [", $g12, "] ", $g2);
deleteVariables("$g*");
deleteVariables("$h*");
deleteVariables("$count");
echo("after deleting them all: [", $g0, "] [", $h0, "] [", $count, "] ", many());

// Changed by eval, by natives and by the console in between reads.
function changed()
{
   $changed = 1;
   %seen = $changed;
   eval("$changed = 7;");
   %seen = %seen SPC $changed;
   setGlobal("$changed", 9);
   %seen = %seen SPC $changed;
   $changed += 1;
   deleteVariables("$changed");
   %seen = %seen SPC "[" @ $changed @ "]";
   $changed++;
   return %seen SPC $changed;
}
function setGlobal(%name, %value) { eval(%name @ " = " @ %value @ ";"); }
echo("changed: ", changed());

// A global bound to an engine setting is read and written through it.
function bound()
{
   %r = "";
   for (%i = 0; %i < 3; %i++)
   {
      $Con::warnUndefinedVariables = %i % 2;
      %r = %r @ $Con::warnUndefinedVariables;
   }
   $Con::warnUndefinedVariables = false;
   return %r;
}
echo("bound: ", bound());

// Undefined globals warn on every read while the warning is on.
function undefinedGlobals()
{
   for (%i = 0; %i < 2; %i++)
      %sum = %sum + $neverSet;
   return %sum;
}
$Con::warnUndefinedVariables = true;
echo("undefined: [", undefinedGlobals(), "]");
$Con::warnUndefinedVariables = false;

// Array elements are globals of their own names.
function elements()
{
   for (%i = 0; %i < 4; %i++)
      $element[%i] = %i * %i;
   deleteVariables("$element2");
   $element[3]++;
   return $element0 SPC $element[1] SPC "[" @ $element[2] @ "]" SPC $element3;
}
echo("elements: ", elements());

// The top level reads them too.
$top = 1;
$top++;
echo("top level: ", $top);
deleteVariables("$top");
echo("top level deleted: [", $top, "]");
