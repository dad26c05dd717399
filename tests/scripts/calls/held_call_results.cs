// A call inside a function whose arguments are all calls of plain values,
// f(g(%x - 1), g(%y), g(2)), may take the numbers they give back without
// their texts ever being made.  An argument that comes back as anything but
// a whole number, a call that is not of a script function, or a call that
// takes its arguments as texts must see exactly what the arguments would
// have been as texts, closed one by one as they came back.

function same(%v) { return %v; }
function next(%v) { return %v + 1; }
function three(%a, %b, %c) { return "[" @ %a @ "|" @ %b @ "|" @ %c @ "]"; }
// Lengths tell an empty text from 0 and " 12" from 12.
function sized(%a, %b, %c)
{
   return "[" @ %a @ ":" @ strlen(%a) @ "|" @ %b @ ":" @ strlen(%b) @ "|" @ %c @ ":" @
          strlen(%c) @ "]";
}
function one(%a) { return "(" @ %a @ ")"; }
function two(%a, %b) { return "(" @ %a @ "," @ %b @ ")"; }
function four(%a, %b, %c, %d) { return "(" @ %a @ "," @ %b @ "," @ %c @ "," @ %d @ ":" @ strlen(%d) @ ")"; }

// Every argument a whole number, in each count the caller holds.
function numbers(%n)
{
   echo("numbers: ", three(same(%n), next(%n), same(%n - 1)), " ", two(next(%n), same(7)), " ",
        one(next(%n * 2)), " ", three(same(0), same(-%n), next(999999)));
}
numbers(5);
numbers(-12);

// Results that are no whole number's text, in each position: a fraction, a
// word, an empty text, texts that only look like numbers, a long text, an
// object's name and its id.
new ScriptObject(HeldObject);
function longText(%n)
{
   for (%i = 0; %i < 200; %i++)
      %s = %s @ "long" @ %n;
   return %s;
}
function text(%kind, %n)
{
   if (%kind $= "fraction")
      return %n / 4;
   if (%kind $= "word")
      return "w" @ %n;
   if (%kind $= "empty")
      return "";
   if (%kind $= "spaced")
      return " " @ %n;
   if (%kind $= "zeroed")
      return "0" @ %n;
   if (%kind $= "long")
      return longText(%n);
   if (%kind $= "name")
      return HeldObject.getName();
   return HeldObject.getId() - HeldObject.getId() + %n;
}
function texts(%kind, %n)
{
   %first = sized(text(%kind, %n), same(%n), next(%n));
   %middle = sized(same(%n), text(%kind, %n), next(%n));
   %last = sized(same(%n), next(%n), text(%kind, %n));
   %only = one(text(%kind, %n));
   echo(%kind, ": ", strlen(%first), " ", strlen(%middle), " ", strlen(%last), " ", strlen(%only));
   if (%kind !$= "long")
      echo("   ", %first, %middle, %last, %only);
   else
      echo("   ", getSubStr(%first, 0, 12), getSubStr(%middle, 0, 12), getSubStr(%last, 0, 12),
           getSubStr(%last, 1001, 14), getSubStr(%only, 998, 5));
}
%kinds = "fraction word empty spaced zeroed long name id";
for (%k = 0; %k < getWordCount(%kinds); %k++)
   texts(getWord(%kinds, %k), 3);
texts("fraction", 6);

// An argument's call that reaches a native: its result is a text.
function natives(%s, %n)
{
   echo("natives: ", three(strlen(%s), same(%n), next(%n)), three(same(%n), strlen(%s), getWordCount(%s)),
        three(same(%n), next(%n), strupr(%s)));
}
natives("a b c", 4);

// The outer call reaches a native, takes more or fewer arguments than it
// has parameters, or is not yet known when the arguments have run.
function outerOnes(%n)
{
   echo("native outer: ", strlen(same(%n * 1000)), " ", mPow(same(%n), next(%n)));
   echo("fewer: ", four(same(%n), next(%n), same(%n + 2)), " ", four(same(%n)));
   echo("more: ", one(same(%n), next(%n), same(%n + 2)), " ", two(same(%n), next(%n), next(%n)));
   echo("namespaced: ", Held::size(same(%n), next(%n)));
   echo("later: ", definedLater(same(%n), next(%n)));
}
function Held::size(%a, %b) { return %a * %b; }
outerOnes(2);
function definedLater(%a, %b) { return "later " @ %a @ %b; }
outerOnes(3);

// Recursion through the held call itself, and one whose arguments call
// the function that is called with them.
function tak(%x, %y, %z)
{
   if (%y < %x)
      return tak(tak(%x - 1, %y, %z), tak(%y - 1, %z, %x), tak(%z - 1, %x, %y));
   return %z;
}
function ackermann(%m, %n)
{
   if (%m == 0)
      return %n + 1;
   if (%n == 0)
      return ackermann(%m - 1, 1);
   return ackermann(same(%m - 1), ackermann(%m, %n - 1));
}
echo("recursion: ", tak(18, 12, 6), " ", tak(12, 6, 2), " ", ackermann(2, 3));

// A call among the arguments that turns tracing on, and one that turns it
// off: the rest of the call is traced.  Last, one called traced that turns
// it off before it returns a number.
function traceOn(%n) { trace(1); return %n; }
function traceOff(%n) { trace(0); return %n; }
function traced(%n)
{
   echo("traced: ", three(same(%n), traceOn(%n), next(%n)));
   echo("untraced: ", three(same(%n), traceOff(%n), next(%n)));
   echo("traced off: ", three(same(%n), traceOn(%n), traceOff(%n)));
}
traced(8);

// A method's result among the arguments; an argument defining the function
// that the outer call reaches.
function HeldObject::twice(%this, %v) { return %v * 2; }
function redefine(%v)
{
   eval("function redefined(%a, %b) { return \"new \" @ %a @ %b; }");
   return %v;
}
function redefined(%a, %b) { return "old " @ %a @ %b; }
function others(%n)
{
   echo("method: ", two(HeldObject.twice(%n), next(%n)));
   echo("redefined: ", redefined(same(%n), redefine(%n)), " ", redefined(same(%n), next(%n)));
}
others(4);

// An argument's call that stops the script.
function sink(%n) { return two(sink(%n + 1), same(%n)); }
echo("deep: ", sink(0));
echo("not reached");
