// Elements found again by array and index after what forgets them: a
// removal, a new call of the function, more arrays than are kept track of,
// and arrays that grow past the room their elements had.

// Two global arrays read in turn; removing elements of either one forgets
// both, and what is gone reads empty while the rest reads back.
function twoArrays(%n)
{
   for (%i = 0; %i < %n; %i++)
   {
      $first[%i] = "f" @ %i;
      $second[%i] = "s" @ %i;
   }
   %before = $first[%n - 1] SPC $second[%n - 1];
   deleteVariables("$second1*");
   %after = "";
   for (%i = 0; %i < %n; %i++)
      %after = %after @ $first[%i] @ "/" @ $second[%i] @ " ";
   // The array read first now, then the other.
   $first[10] = "again";
   %last = $second[10] @ "|" @ $first[10] @ "|" @ $second[2];
   $second[10] = "made";
   return %before @ ": " @ %after @ %last SPC $second10;
}
echo("two arrays: ", twoArrays(13));
// One variable removed by name from an array the index keeps behind others.
function behind()
{
   for (%i = 0; %i < 5; %i++)
   {
      $behindA[%i] = %i;
      $behindB[%i] = %i * 10;
      $behindC[%i] = %i * 100;
   }
   deleteVariables("$behindA3");
   // (A new variable may take the removed one's memory.)
   $behindNew = "taken";
   %i = 3;
   return "[" @ $behindA[%i] @ "] " @ $behindA[%i + 1] SPC $behindB[%i] SPC $behindC[%i];
}
echo("behind: ", behind());

// A local array that grows on each call: the next call makes its elements
// again under the names the last one found, case variants of the array's
// name among them.  A function that ends on an element gives its joined
// text, spelled as the element's array was first written.
function grow(%n)
{
   %seen = "[" @ %Grown[0] @ "]";
   for (%i = 0; %i < %n; %i++)
      %Grown[%i] = %i * 2;
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum += %GROWN[%i];
   return %seen SPC %sum SPC %grown[%n - 1] SPC %gRoWn7;
}
echo("grow: ", grow(10), "; ", grow(100), "; ", grow(40), "; ", grow(1000));
function endsOnElement(%i)
{
   for (%k = 0; %k < 4; %k++)
      %EndS[%k] = %k;
   %ends[%i] = 1;
}
echo("ends on element: [", endsOnElement(2), "] [", endsOnElement(3), "]");
function endsOnStore(%i) { %Store[%i] = 5; }
echo("ends on store: [", endsOnStore(1), "] [", endsOnStore(1), "]");

// Nine global arrays, one more than are kept track of, each grown, then
// read after every one of them: the array pushed out reads back by name.
for (%a = 0; %a < 9; %a++)
   for (%i = 0; %i < 70; %i++)
      eval("$nine" @ %a @ "x[" @ %i @ "] = " @ %a * 1000 + %i @ ";");
function nineArrays()
{
   %sum = 0;
   for (%i = 0; %i < 70; %i++)
      %sum += $nine0x[%i] + $nine1x[%i] + $nine2x[%i] + $nine3x[%i] + $nine4x[%i] +
              $nine5x[%i] + $nine6x[%i] + $nine7x[%i] + $nine8x[%i];
   for (%i = 0; %i < 70; %i++)
      $nine0x[%i] = $nine8x[%i] - 8000;
   return %sum SPC $nine0x[69] SPC $nine8x[69] SPC $nine0x69;
}
echo("nine arrays: ", nineArrays(), "; ", nineArrays());

// Numbers stored into elements print as the numbers they are, and a
// local array's elements are seen by name by eval, export and the
// console's variable functions once they exist.
function stored(%n)
{
   for (%i = 0; %i < %n; %i++)
      %v[%i] = 0;
   for (%i = 1; %i < %n; %i += 2)
      %v[%i] = 1;
   %v[%n] = %n / 4;
   %text = "";
   for (%i = 0; %i <= %n; %i++)
      %text = %text @ %v[%i];
   eval("%fromEval = %v3 @ %v" @ %n @ ";");
   return %text SPC %fromEval SPC !%v[2] SPC !%v[3];
}
echo("stored: ", stored(6), "; ", stored(9));
function exported(%n)
{
   for (%i = 0; %i < %n; %i++)
      $exp[%i] = %i * 1.5;
   $exp[%n] = true;
   export("$exp*");
   deleteVariables("$exp*");
   return "[" @ $exp[1] @ "]";
}
echo("exported: ", exported(4));
