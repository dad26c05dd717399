// Fields assigned in an object's declaration from constants and computed
// whole numbers: each field holds the text the assignment gives it, read
// back as text and as a number, for dynamic and declared fields alike, and
// the declaration's own value is the new object.

// Anonymous objects join a group of records.
$instantGroup = new SimGroup(Records);

function show(%o)
{
   return "[" @ %o.word @ "] [" @ %o.small @ "] [" @ %o.negative @ "] [" @ %o.long @ "] [" @
          %o.signed @ "] [" @ %o.zeros @ "] [" @ %o.empty @ "] [" @ %o.computed @ "] [" @
          %o.big @ "] " @ (%o.small + %o.negative + %o.signed + %o.zeros + %o.computed);
}

function make(%i)
{
   %o = new ScriptObject()
   {
      word = "potion";
      small = "42";
      negative = -7;
      long = 1234567890;
      signed = "+5";
      zeros = "007";
      empty = "";
      computed = %i % 5;
      big = %i * 1000000;
      class = "Record";
   };
   %out = show(%o) SPC %o.class SPC %o.describe();
   %o.delete();
   return %out;
}
function Record::describe(%this) { return "record " @ %this.small; }
echo(make(3));
echo(make(2999));

// The declaration's value and the fields' texts when nothing but the
// declaration follows.
function last(%i)
{
   return new ScriptObject(LastOne) { kind = "last"; count = %i % 7; };
}
%id = last(12);
echo(isObject(%id), " ", %id == LastOne.getId(), " ", LastOne.kind, " ", LastOne.count,
     " ", LastOne.class);

// A store through a local holding the id as an integer or as its digits,
// the function's last statement: its value is the function's result.
function bumpInt(%name) { %o = %name.getId() | 0; %o.count = %o.count + 1; }
function bumpText(%name) { %o = "" @ %name.getId(); %o.count = %o.count * 2; }
echo(bumpInt(LastOne), " ", bumpText(LastOne));
bumpInt(LastOne);
bumpText(LastOne);
trace(true);
bumpInt(LastOne);
trace(false);
echo(LastOne.count);
LastOne.delete();

// A traced call shows the same texts.
trace(true);
%t = new ScriptObject(Traced) { class = "Record"; small = 9; };
echo(Traced.describe());
trace(false);
Traced.delete();

// Objects counted in a loop, as a script keeps its records.
function count(%n)
{
   %total = 0;
   for (%i = 0; %i < %n; %i++)
   {
      %item = new ScriptObject() { kind = "potion"; count = %i % 5; };
      %item.count = %item.count + 1;
      %total += %item.count;
      %item.delete();
   }
   return %total;
}
echo("count: ", count(20), " ", count(7));

// Names written as identifiers and as quoted texts, a number among them.
%a = new ScriptObject(Plain) { tag = 1; };
%b = new ScriptObject("Quoted") { tag = 2; };
%c = new ScriptObject("7seven") { tag = 3; };
%d = new ScriptObject("") { tag = 4; };
echo("names: ", %a.getName(), " ", %b.getName(), " ", %c.getName(), " [", %d.getName(), "] ",
     nameToID(Plain) == %a, " ", nameToID("Quoted") == %b, " ", Plain.tag + Quoted.tag);
%a.delete();
%b.delete();
%c.delete();
%d.delete();

// A class that is no object class makes nothing: its fields go nowhere.
%none = new NoSuchClass() { word = "lost"; count = %id % 3; };
echo("none: [", %none, "]");

// Texts that are no short integer, stored as texts: read back as texts
// and as numbers, one past the room an entry holds itself, one stored twice
// (the second longer), and one over a number copied from a parent object.
new ScriptObject(Numbered) { n = "5"; m = 8; };
%t = new ScriptObject(Texts : Numbered)
{
   ten = "1234567890";
   mixed = "12abc";
   sign = "-";
   spaced = " 5";
   float = "2.5";
   long = "a text longer than the thirty-six bytes an entry holds";
   twice = "short";
   twice = "then a good deal longer than the room the short one left";
   n = "5x";
   class = "Record";
};
echo("[" @ %t.ten @ "] [" @ %t.mixed @ "] [" @ %t.sign @ "] [" @ %t.spaced @ "] [" @ %t.float @
     "] [" @ %t.n @ "] " @ Texts.describe());
echo(%t.ten + 1, " ", %t.mixed + 1, " ", %t.sign + 1, " ", %t.spaced + 1, " ", %t.float + 1, " ",
     %t.n + 1, " ", %t.m + 1);
echo(%t.long);
echo(%t.twice);
%t.n = %t.n + 1;
echo(%t.n, " ", Numbered.n);
Texts.delete();
Numbered.delete();
