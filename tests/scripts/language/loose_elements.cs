// A function's local array elements and its other locals are one set of
// variables by name, however many elements it makes, whichever of an
// element and a plainly named local comes first, and whatever reads the
// frame by name.

// An element and a local of its name, each made first.
function elementFirst(%i)
{
   %a[%i] = "element";
   %before = %a3;
   %a3 = "plain";
   return %before SPC %a[%i];
}
function plainFirst(%i)
{
   %b3 = "plain";
   %b[%i] = "element";
   return %b3 SPC %b[%i];
}
function plainRead(%i)
{
   %c[%i] = "element";
   return %c3 @ "|" @ %c4;
}
echo("element first: ", elementFirst(3), "; plain first: ", plainFirst(3), "; plain read: ",
     plainRead(3));

// Two arrays whose elements share names: %p[12] and %p1[2] are %p12,
// and %Q[7] is %q7.
function meeting(%i, %j)
{
   %p[%i] = "p";
   %p1[%j] = "p1";
   %q[7] = "lower";
   %Q[%j * 3 + 1] = "upper";
   return %p[%i] SPC %p12 SPC %q7;
}
echo("meeting: ", meeting(12, 2));

// Many elements of long texts over several calls: each call starts empty,
// and what one call stored is read back whole.
function many(%n, %tag)
{
   %seen = %long[1] @ %long[%n - 1];
   for (%i = 0; %i < %n; %i++)
      %long[%i] = %tag @ " element number " @ %i @ " of a long text";
   %count = 0;
   for (%i = 0; %i < %n; %i++)
      if (%long[%i] $= (%tag @ " element number " @ %i @ " of a long text"))
         %count++;
   return "[" @ %seen @ "] " @ %count SPC %long[%n - 1];
}
echo("many: ", many(700, "first"));
echo("many again: ", many(300, "second"));

// Code that reads the frame by name (eval) sees every element made before it.
function evaluated(%n)
{
   for (%i = 0; %i < %n; %i++)
      %e[%i] = %i * %i;
   eval("%r = %e[5] + %e5 + %e" @ (%n - 1) @ ";");
   %e[%n] = "after";
   return %r SPC %e[%n] SPC %e[2];
}
echo("evaluated: ", evaluated(10));

// Six arrays at once, read back after the last is made.
function six(%n)
{
   for (%i = 0; %i < %n; %i++)
   {
      %s0[%i] = %i;
      %s1[%i] = %i + 1;
      %s2[%i] = %i + 2;
      %s3[%i] = %i + 3;
      %s4[%i] = %i + 4;
      %s5[%i] = %i + 5;
   }
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      %sum += %s0[%i] + %s1[%i] + %s2[%i] + %s3[%i] + %s4[%i] + %s5[%i];
   return %sum SPC %s5[%n - 1] SPC %s00 SPC %s51;
}
echo("six: ", six(20), " ", six(3));

// An element read before it is made, then made: the read warns.
$Con::warnUndefinedVariables = true;
function readFirst(%i)
{
   %x = %r[%i];
   %r[%i] = "made";
   %r[%i + 1] = "next";
   return "[" @ %x @ "] " @ %r[%i] SPC %r[%i + 1];
}
echo("read first: ", readFirst(2));
$Con::warnUndefinedVariables = false;

// A recursion: each depth has its own elements, the caller's still there.
function nested(%n)
{
   for (%i = 0; %i < 300; %i++)
      %d[%i] = %n * 1000 + %i;
   %inner = %n > 0 ? nested(%n - 1) : "";
   return %d[0] + %d[299] @ (%inner $= "" ? "" : "," @ %inner);
}
echo("nested: ", nested(3));
