// Numbers passed straight to a script function (a sum, a loop counter, an
// integer or a parameter passed on) reach it as the texts they stand for:
// every way of reading the parameter must see "%d" of the number, or the
// "%g" text where that is no plain integer (1e6 and above, fractions,
// negative zero), and the variable must act as a text variable does.

function show(%label, %n)
{
   echo(%label, ": [", %n, "] length ", strlen(%n), " joined [", %n @ "|" @ %n, "] plus one ",
        %n + 1, " as integer ", %n | 0);
}
for (%i = 0; %i < 12; %i++)
{
   %value = getWord("0 7 -7 999999 1000000 -999999 -1000000 0.5 123456.5 -0.25 1e6 1e-3", %i);
   show("float " @ %value, %value * 1);
}
show("negative zero", -0.0 * 1);
show("int 999999999", 999999999 | 0);
show("int -999999999", -999999999 | 0);
show("int 1000000000", 1000000000 | 0);
show("int -2147483648", -2147483648 | 0);
%int = 5 | 0;
show("integer variable", %int);
%float = 6;
%float++;
show("float variable", %float);

// Passed on: a parameter bound to a number passed as a number again, and
// through a global parameter.
function passOn(%n, %depth)
{
   if (%depth > 0)
      return passOn(%n + 0, %depth - 1) @ "<" @ %n;
   return "[" @ %n @ "]";
}
echo("passed on: ", passOn(41 + 1, 3));
function toGlobal($number, %n) { echo("global: [", $number, "] [", %n, "]"); }
toGlobal(3 + 4, 8 - 1);
echo("global afterwards: [", $number, "]");
export("$number");

// Read back after being changed, compared as text and used as an array index.
function changes(%n)
{
   %a[%n] = "element " @ %n;
   echo("index: ", %a5, " ", %a[5], " compare: ", %n $= "5", " ", %n $= "05", " ", %n == 5);
   %n = %n @ "x";
   echo("changed: ", %n);
   %n = 12;
   %n++;
   echo("counted: ", %n);
}
changes(2 + 3);

// The same parameter bound from numbers and texts on alternate calls, in a
// frame kept between calls.
function keep(%n) { return %n @ "/" @ strlen(%n); }
echo("kept: ", keep(1 + 0), " ", keep("1"), " ", keep("01"), " ", keep(1 + 0), " ", keep(" 1"),
     " ", keep(10 - 9), " ", keep("+1"), " ", keep(2 - 1));

// Natives and unknown functions get the texts.
echo("natives: ", getWord("a b c d", 1 + 1), " ", mAbs(-3 + 0), " ", getSubStr("abcdef", 1 + 0, 2 + 1),
     " ", strlen(123 + 0));
unknownFunction(1 + 1, 2);

// An object named by a number: found by its id, a negative one by name.
%object = new ScriptObject(NumberNamed) { class = "NumberClass"; };
function NumberClass::describe(%this, %n) { return %this.getName() @ " " @ %n; }
%id = %object.getId();
echo("method on id: ", (%id + 0).describe(%id - %id + 3));
(0 - 1).describe(1 + 1);
(999999999 | 0).describe();
%object.delete();

// Recursion to a depth of 200 with numbers.
function depth(%n) { if (%n <= 0) return 0; return depth(%n - 1) + 1; }
echo("depth: ", depth(200));

// Tracing prints the arguments' texts.
function traced(%a, %b) { return %a + %b; }
trace(1);
%sum = traced(2 + 3, 1000000 * 1);
trace(0);
echo("traced: ", %sum);

// Recursion that reaches the depth limit with number arguments unwinds and
// leaves nothing behind.
function endless(%n) { return endless(%n + 1) @ %n; }
function tryEndless() { echo("endless: [", endless(0 + 0), "]"); }
function afterEndless() { echo("after: ", keep(4 + 4), " ", passOn(5 + 5, 2)); }
schedule(1, 0, "tryEndless");
schedule(2, 0, "afterEndless");
