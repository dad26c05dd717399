// Integer constants stored into a function's local array elements: each
// element is then the variable the store made, however it is read next,
// by index or by name, and whatever else the function's frame goes
// through.  Each function runs more than once: a later call makes its
// elements under the names the first one found.

// Read back as a test, as a number, as a text, and changed by other stores.
function uses(%n)
{
   for (%i = 0; %i < %n; %i++)
      %mark[%i] = 0;
   for (%i = 0; %i < %n; %i += 3)
      %mark[%i] = 1;
   %tests = "";
   for (%i = 0; %i < %n; %i++)
   {
      if (%mark[%i])
         %tests = %tests @ "+";
      if (!%mark[%i])
         %tests = %tests @ "-";
   }
   %k = 3;
   %sum = %mark[%k] + %mark[%k + 1] * 10;
   %text = %mark[%k] @ "|" @ %mark[%k + 1];
   %mark[%k]++;
   %mark[%k + 1] += 2.5;
   %x = "word";
   %mark[%k + 2] = %x;
   %same = %mark[%k + 6] $= "1";
   return %tests SPC %sum SPC %text SPC %mark[%k] SPC %mark[%k + 1] SPC %mark[%k + 2] SPC %same;
}
echo("uses: ", uses(10), "; ", uses(10), "; ", uses(4));

// Constants of every size print as the numbers they are, and test as true
// or false as those numbers.
function sizes()
{
   %constants = "0 7 2147483647 2147483648 4294967295 4294967296 16777217 -3";
   %i = 0; %c[%i] = 0;
   %i = 1; %c[%i] = 7;
   %i = 2; %c[%i] = 2147483647;
   %i = 3; %c[%i] = 2147483648;
   %i = 4; %c[%i] = 4294967295;
   %i = 5; %c[%i] = 4294967296;
   %i = 6; %c[%i] = 16777217;
   %i = 7; %c[%i] = -3;
   %out = "";
   for (%i = 0; %i < 8; %i++)
   {
      if (%c[%i])
         %out = %out @ "t";
      else
         %out = %out @ "f";
   }
   for (%i = 0; %i < 8; %i++)
      %out = %out SPC %c[%i] @ ":" @ (%c[%i] + 1) @ ":" @ (%c[%i] | 0);
   return %out;
}
echo("sizes: ", sizes());
echo("sizes again: ", sizes());

// The frame read by name: eval, a plain name read, a plain name written
// and then read by index.
function byName(%n)
{
   for (%i = 0; %i < %n; %i++)
      %v[%i] = 1;
   %i = 2;
   %v[%i] = 5;
   %plain = %v2 + %v3;
   %v4 = 9;
   eval("%e = %v1 + %v" @ (%n - 1) @ ";");
   %i = 4;
   return %plain SPC %v[%i] SPC %e SPC %v[%n - 1];
}
echo("by name: ", byName(6), "; ", byName(6));
function plainFirst(%n)
{
   for (%i = 0; %i < %n; %i++)
      %w[%i] = 1;
   %seen = %w3;
   %w[%n] = 0;
   return %seen SPC %w[%n] SPC %w5;
}
echo("plain first: ", plainFirst(5), "; ", plainFirst(5));

// Nine more arrays after one of constants: its elements still read back.
function pushedOut(%n)
{
   for (%i = 0; %i < %n; %i++)
      %h[%i] = 1;
   %k = 0;
   %o1[%k] = "a";
   %o2[%k] = "b";
   %o3[%k] = "c";
   %o4[%k] = "d";
   %o5[%k] = "e";
   %o6[%k] = "f";
   %o7[%k] = "g";
   %o8[%k] = "h";
   %o9[%k] = "i";
   %sum = 0;
   for (%i = 0; %i < %n; %i++)
      if (%h[%i])
         %sum++;
   return %sum SPC %o1[%k] @ %o9[%k] SPC %h[%n - 1];
}
echo("pushed out: ", pushedOut(20), "; ", pushedOut(20));

// Each depth of a recursion has its own marks, the caller's kept.
function marks(%depth)
{
   for (%i = 0; %i < 50; %i++)
      %m[%i] = 0;
   for (%i = %depth; %i < 50; %i += %depth + 1)
      %m[%i] = 1;
   %inner = %depth > 0 ? marks(%depth - 1) : "";
   %count = 0;
   for (%i = 0; %i < 50; %i++)
      if (%m[%i])
         %count++;
   return %count @ (%inner $= "" ? "" : "," @ %inner);
}
echo("marks: ", marks(4), "; ", marks(4), "; ", marks(2));

// A function that ends on a store of a constant, or on a test, gives the
// element's joined text; the next call starts without its elements.
function endsOnConstant(%i)
{
   %k = 0;
   %last[%k] = 1;
   %last[%i] = 5;
}
function endsOnTest(%i)
{
   %k = 0;
   %cond[%k] = 1;
   %cond[%i] = 0;
   if (%cond[%i])
      %never = 1;
}
function leftOver(%i)
{
   %k = 0;
   %last[%k] = 1;
   return "[" @ %last[%i] @ "]";
}
for (%round = 0; %round < 2; %round++)
   echo("ends: [", endsOnConstant(3), "] [", endsOnTest(2), "] ", leftOver(3));
