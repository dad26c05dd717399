// Integer constants (true, false, whole numbers) stored into array elements
// indexed by a local, as statements: the element is the variable of its
// name whatever way it was made, in local and global arrays, on every call.

// A local array made with constants on each call, read back by index and
// by name; a local that has an element's name before the array exists is
// that element.
function marks(%n, %set)
{
   %m7 = "before";
   for (%i = 0; %i < %n; %i++)
      %m[%i] = false;
   for (%i = 1; %i < %n; %i += %set)
      %m[%i] = true;
   %out = "";
   for (%i = 0; %i < %n; %i++)
      %out = %out @ %m[%i];
   return %out SPC %m7 SPC %m3;
}
echo("marks: ", marks(10, 3));
echo("marks again: ", marks(12, 2));
echo("marks short: ", marks(3, 1));
// Without such a local: the elements of the next call are made by index.
function flags(%n)
{
   %seen = %f[0] @ %f1;
   for (%i = 0; %i < %n; %i++)
      %f[%i] = 1;
   %f[1] = 0;
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum += %f[%i];
   %f[%n] = "last";
   return "[" @ %seen @ "] " @ %sum SPC %f1 SPC %f2 SPC %f[%n];
}
echo("flags: ", flags(5), " / ", flags(300), " / ", flags(2));

// A global array: new elements, elements that exist, and one bound to the
// plain name first.
$g2 = "plain";
function fillGlobal(%n)
{
   for (%i = 0; %i < %n; %i++)
      $g[%i] = 4294967295;
   $g[%n] = -7;
   return $g0 SPC $g2 SPC $g[%n] SPC $g[%n - 1];
}
echo("global: ", fillGlobal(4), " / ", fillGlobal(6));

// Indices that are no plain whole number, or negative, name the element
// their text spells.
function oddIndex()
{
   %x = 1.5;
   %a[%x] = 1;
   %x = -2;
   %a[%x] = 2;
   %x = "07";
   %a[%x] = 3;
   %x = 1e7;
   %a[%x] = 4;
   return %a["1.5"] SPC %a["-2"] SPC %a07 SPC %a["1e+07"] SPC %a7 SPC %a10000000;
}
echo("odd index: ", oddIndex());

// A store whose value is used, and one at top level: the value goes on.
function chained(%i)
{
   %b = %a[%i] = 9;
   %d = (%c[%i] = 3) + 1;
   return %b SPC %a[%i] SPC %d SPC %c2;
}
echo("chained: ", chained(2));
for (%k = 0; %k < 3; %k++)
   %top[%k] = 5;
echo("top level: ", %top0 @ %top1 @ %top2);

// A text that was long before the store gives way to the number.
function overwrite(%i)
{
   %t[%i] = "a text long enough to live outside the variable itself";
   %t[%i] = 12;
   return %t[%i] + 1;
}
echo("overwrite: ", overwrite(1));
