// Float arithmetic and comparisons on a function's locals, as loops and
// counters write them (%i++, %sum += %i, %x = %x / 2, %i < %n, %x != 1),
// beside the same statements on what is no plain local value: globals,
// array elements, top-level locals, texts, undefined variables, values
// past 2^24, fractions and NaN.

function counters()
{
   %i = 0;
   %i++;
   %i += 2.5;
   %i -= 0.25;
   %i *= 4;
   %i /= 3;
   %j = %i;
   %j += %i;
   %j -= %i;
   %j *= %i;
   %j /= %i;
   %k = %j * 3;
   %m = %k - %i;
   %q = %m / %k;
   echo("counters: ", %i, " ", %j, " ", %k, " ", %m, " ", %q);
   // Integer variables count on as floats.
   %bits = 6 | 1;
   %bits++;
   %mask = 12 & 10;
   %mask *= %bits;
   %shifted = 1 << 31;
   %shifted += 0;
   echo("integers: ", %bits, " ", %mask, " ", %shifted);
}
counters();

// Single precision: 2^24 + 1 is not a float, fractions keep 7 digits,
// large values become infinities and tiny ones 0.
function precision()
{
   %big = 16777216;
   %big++;
   %big += 1;
   %odd = 16777215;
   %odd++;
   %odd++;
   %f = 0.1;
   %f += 0.2;
   %g = 1 / 3;
   %g *= 3;
   %huge = 1e38;
   %huge *= 10;
   %negHuge = -1e38;
   %negHuge = %negHuge * 10;
   %tiny = 1e-38;
   %tiny /= 1e10;
   %zero = 0;
   %inf = 1 / %zero;
   %ninf = -1 / %zero;
   echo("precision: ", %big, " ", %odd, " ", %f, " ", %g, " ", %huge, " ", %negHuge, " ",
        %tiny, " ", %inf, " ", %ninf);
   // The integer view of a float variable: truncated, 0 below zero, all
   // ones from 2^32 up.
   %neg = -7.5;
   %neg += 0;
   %frac = 7.75;
   %frac += 0;
   %past = 5e9;
   %past += 0;
   echo("integer views: ", %neg | 0, " ", %frac | 0, " ", %past | 0, " ", %huge | 0);
}
precision();

// Texts, text variables that read as numbers, and numbers that became texts.
function texts(%p)
{
   %t = "abc";
   %t += 1;
   %u = "12abc";
   %u++;
   %v = "  7";
   %v *= 2;
   %w = "3" @ "4";
   %w -= 1;
   %x = "1e3";
   %x /= 10;
   %p += 1;
   %s = "word";
   %n = 5;
   %n = %s + %n;
   echo("texts: ", %t, " ", %u, " ", %v, " ", %w, " ", %x, " ", %p, " ", %n);
   %after = 2;
   %after += 1;
   %after = %after @ "x";
   %after += 1;
   echo("text again: ", %after);
}
texts(41);
texts("4.5");
texts("");

// Undefined variables read as 0, counted up they start from it.
function undefinedLocals()
{
   %never++;
   %other += %missing;
   %sum = %absent + %nothing;
   if (%notSet < 1)
      echo("undefined below one");
   if (%nope == %neither)
      echo("undefined equal");
   echo("undefined: ", %never, " ", %other, " ", %sum);
}
undefinedLocals();
$Con::warnUndefinedVariables = true;
undefinedLocals();
$Con::warnUndefinedVariables = false;

// Globals, array elements and top-level locals run the same statements.
function others()
{
   $g = 1;
   $g++;
   $g += $g;
   %a[1] = 2;
   %a[1]++;
   %a[1] += %a[1];
   %i = 1;
   %a[%i] *= 10;
   %b = %a[1] + $g;
   if ($g < 5)
      echo("global below five");
   if (%a[1] > $g)
      echo("element above global");
   echo("others: ", $g, " ", %a[1], " ", %b);
}
others();
%top = 3;
%top++;
%top += %top;
if (%top == 8)
   echo("top-level: ", %top);

// Every comparison, with constants and between locals, taken as a
// condition (jump when false) and as a loop test (jump when true); NaN
// makes ==, < and <= hold and != fail.
function compareLocals(%a, %b)
{
   %r = "";
   if (%a == %b) %r = %r @ "1"; else %r = %r @ "0";
   if (%a != %b) %r = %r @ "1"; else %r = %r @ "0";
   if (%a < %b) %r = %r @ "1"; else %r = %r @ "0";
   if (%a <= %b) %r = %r @ "1"; else %r = %r @ "0";
   if (%a > %b) %r = %r @ "1"; else %r = %r @ "0";
   if (%a >= %b) %r = %r @ "1"; else %r = %r @ "0";
   return %r;
}
function compareConstant(%a)
{
   %r = "";
   if (%a == 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%a != 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%a < 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%a <= 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%a > 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%a >= 2) %r = %r @ "1"; else %r = %r @ "0";
   return %r;
}
function loopCounts(%a, %b)
{
   %r = "";
   %n = 0;
   for (%i = %a; %i < %b; %i++)
      %n++;
   %r = %r @ %n;
   %n = 0;
   for (%i = %a; %i <= %b; %i += 1)
      %n++;
   %r = %r SPC %n;
   %n = 0;
   for (%i = %b; %i > %a; %i--)
      %n++;
   %r = %r SPC %n;
   %n = 0;
   for (%i = %b; %i >= %a; %i -= 1)
      %n++;
   %r = %r SPC %n;
   %n = 0;
   for (%i = %a; %i != %b && %n < 9; %i++)
      %n++;
   %r = %r SPC %n;
   %n = 0;
   for (%i = %a; %i < 3; %i++)
      %n++;
   %r = %r SPC %n;
   %n = 0;
   %x = %a;
   while (%x != 1 && %n < 20)
   {
      %x /= 2;
      %n++;
   }
   return %r SPC %n;
}
function nanOf(%zero) { return %zero / %zero; }
function compareNaN()
{
   %nan = nanOf(0);
   %n = %nan + 0;
   %one = 1;
   echo("nan: ", %n, " ", compareLocals(%n, %one), " ", compareLocals(%one, %n), " ",
        compareLocals(%n, %n), " ", compareConstant(%n));
   %c = 0;
   for (%i = 0; %i < 3; %i++)
   {
      %v = %n;
      if (%v < 2)
         %c++;
      if (%v != 2)
         %c += 10;
      if (%v == %v)
         %c += 100;
   }
   echo("nan counts: ", %c);
}
echo("compare 1 2: ", compareLocals(1, 2), " ", compareConstant(1));
echo("compare 2 2: ", compareLocals(2, 2), " ", compareConstant(2));
echo("compare 3 2: ", compareLocals(3, 2), " ", compareConstant(3));
echo("compare texts: ", compareLocals("b", "a"), " ", compareLocals("10", "9"), " ",
     compareConstant("2.0"), " ", compareConstant("x"));
echo("compare large: ", compareLocals(16777217, 16777216), " ", compareLocals(0.1, 0.1 + 0));
compareNaN();
echo("loops 0 5: ", loopCounts(0, 5));
echo("loops 5 0: ", loopCounts(5, 0));
echo("loops 2.5 4: ", loopCounts(2.5, 4));
echo("loops 64 64: ", loopCounts(64, 64));
echo("loops text: ", loopCounts("x", "3"));

// Remainders compared with a constant read the integer view: floats
// truncated (0 below zero, all ones past 2^32), texts as they read; a
// remainder by 0 is 0.
function remainders(%x)
{
   %r = "";
   if (%x % 2 == 0) %r = %r @ "e"; else %r = %r @ "o";
   if (%x % 3 != 1) %r = %r @ "1"; else %r = %r @ "0";
   if (%x % 4 < 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%x % 4 <= 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%x % 5 > 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%x % 5 >= 2) %r = %r @ "1"; else %r = %r @ "0";
   if (%x % 0 == 0) %r = %r @ "z"; else %r = %r @ "n";
   if (%x % 7 == -1) %r = %r @ "m"; else %r = %r @ "p";
   if (%x % 2 == 0.5) %r = %r @ "h"; else %r = %r @ "w";
   %f = %x * 1;
   if (%f % 7 == -1) %r = %r @ "m"; else %r = %r @ "p";
   if (%f % 2 == 0) %r = %r @ "e"; else %r = %r @ "o";
   %n = 0;
   for (%i = %x; %i % 5 != 0 && %n < 9; %i++)
      %n++;
   for (%j = 1; %j % 4 != 3; %j++)
      %n += 10;
   return %r SPC %n;
}
echo("remainders: ", remainders(6), " / ", remainders(7), " / ", remainders(-7), " / ",
     remainders(7.9), " / ", remainders(-2.5), " / ", remainders(5e9));
echo("remainders: ", remainders("9"), " / ", remainders("x"), " / ", remainders(16777217), " / ",
     remainders(1 << 31), " / ", remainders(1e10));
%g = 10;
if (%g % 3 == 1)
   echo("top-level remainder");

// A jump into the middle of such a statement: the conditional's first
// branch goes on at the selection of %s, with its own value pushed.
function middle(%c, %b)
{
   %s = 10;
   %s += %c ? 1 : %b;
   %t = 10;
   %t = (%c ? 2 : %b) * %t;
   %n = 0;
   if (%c ? 0 : %b < %n)
      %n = 5;
   return %s SPC %t SPC %n;
}
echo("middle: ", middle(1, 7), " / ", middle(0, 7), " / ", middle(0, -7));

// Near the top of the float stack: a fatal overflow deep in recursion stops
// the script at the statement that needs the room, counted or not.
function bottomAdd()
{
   %k = 1;
   %k += 2;
   return %k;
}
function bottomCompare()
{
   %k = 1;
   %two = 2;
   if (%k < %two)
      return "below";
   return "not below";
}
function bottomConstant()
{
   %k = 1;
   if (%k < 2)
      return "below two";
   return "not below two";
}
// Each call of deep holds one float while it calls the next, each of deeper two.
function deep(%n, %bottom)
{
   if (%n $= "0")
      return call(%bottom);
   %next = %n - 1;
   return deep(%next, %bottom) + %n;
}
function deeper(%m, %n, %bottom)
{
   if (%m $= "0")
      return deep(%n, %bottom);
   %next = %m - 1;
   return (deeper(%next, %n, %bottom) + %m) + %m;
}
function tryDepth(%n, %bottom) { echo(%bottom, " at depth ", %n, ": ", deeper(500, %n, %bottom)); }
%s = 1;
for (%n = 20; %n < 24; %n++)
{
   schedule(%s++, 0, "tryDepth", %n, "bottomAdd");
   schedule(%s++, 0, "tryDepth", %n, "bottomCompare");
   schedule(%s++, 0, "tryDepth", %n, "bottomConstant");
}
