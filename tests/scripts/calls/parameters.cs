// A function's parameters are fresh variables on every call, whatever the
// call before left in its frame: no value, text or variable of an earlier
// activation of this or another function may show through.

function show(%a, %b)
{
   echo("show: [", %a, "] [", %b, "] [", %c, "]");
   return %a;
}
show(1, 2);
show("a text well beyond fifteen characters", 3);
show(4);
show();
show(5, 6, 7);

// A function that sets a local of its own and one that only reads its parameters.
function setsLocal(%a) { %c = %a * 2; echo("setsLocal: ", %a, " ", %c); }
function readsLocal(%a) { echo("readsLocal: ", %a, " [", %c, "]"); }
setsLocal(3);
readsLocal(4);
setsLocal(5);
readsLocal(6);

// Other names in the same frame position, and the same names in another order.
function other(%x, %y) { echo("other: [", %x, "] [", %y, "] [", %a, "] [", %b, "]"); }
function swapped(%b, %a) { echo("swapped: ", %a, " ", %b); }
show(1, 2);
other(8, 9);
show(1, 2);
swapped(1, 2);
show(1, 2);

// A parameter changed to a number, then a text, inside the call.
function bump(%n) { %n = %n + 0.5; echo("bump: ", %n); %n = %n @ "x"; echo("bump: ", %n); }
bump(1);
bump(2);

// The same argument again, after the call before changed its variable to
// a number, to another text, or to the very text passed now.
function keep(%v) { echo("keep: ", %v, " ", %v + 1); %v = %v + 0.25; }
keep(5);
keep(5);
function retext(%v) { echo("retext: ", %v); %v = "7"; }
retext(7);
retext(7);
retext("007");
retext(" 7");
retext(7);
function obj(%o, %n) { echo("obj: ", %o.getName(), " ", %n); }
new ScriptObject(First);
new ScriptObject(Second);
obj(First, 1);
obj(First, 1);
obj(Second.getId(), 1);
obj(First.getId(), 1);
obj(First.getId(), 1);

// A name bound twice, and a global parameter.
function twice(%a, %a) { echo("twice: ", %a); }
twice(1, 2);
twice(3);
function global($param, %b) { echo("global: ", $param, " ", %b); }
global(1, 2);
global(3);
echo("after: ", $param);

// A variable that eval makes in the function's frame.
function evaluates(%a)
{
   echo("evaluates: ", %a, " [", %made, "]");
   eval("%made = %a + 1;");
}
evaluates(1);
evaluates(2);

// Deep and repeated recursion through the same frames.
function depth(%n, %sum)
{
   if (%n <= 0)
      return %sum;
   return depth(%n - 1, %sum + %n);
}
echo("depth: ", depth(50, 0), " ", depth(3, 0), " ", depth(100, 1));
function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }
echo("fib: ", fib(15));
