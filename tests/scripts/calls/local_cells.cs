// A function's locals that have slots live in cells of its frame until
// something asks the frame for a variable by name; these are the ways by
// name, before and after the locals are made.

// nextToken sets a local of the calling function by name: one the function
// has not made yet, then one it has.
function tokens(%text)
{
   %text = nextToken(%text, "word", " ");
   %first = %word;
   %text = nextToken(%text, "word", " ");
   return %first @ "|" @ %word @ "|" @ %text;
}
echo("tokens: ", tokens("alpha beta gamma"), " ", tokens("one"));

// An array element named like a parameter or a local is that variable,
// whichever way it is reached first.
function elementOfParameter(%a5) { %before = %a[5]; %a[5] = "set"; return %before SPC %a5; }
function elementBeforeLocal() { %b[2] = "e"; %seen = %b2; %b2 = "l"; return %seen SPC %b[2]; }
function localBeforeElement(%i) { %c7 = "l"; %seen = %c[%i]; %c[%i] = "e"; return %seen SPC %c7; }
echo("elements: ", elementOfParameter("p"), " / ", elementBeforeLocal(), " / ", localBeforeElement(7),
     " / ", localBeforeElement(8));

// eval works on the function's own locals: one made before, one eval makes
// and the function then changes, and one the function makes after.
function evalCells(%n)
{
   %made = %n;
   eval("%made = %made + 1; %fromEval = 10;");
   %fromEval = %fromEval + %n;
   %after = eval("return %made + %fromEval;");
   %late = 3;
   return %made SPC %fromEval SPC %after SPC %late SPC eval("return %late;");
}
echo("eval: ", evalCells(1), " / ", evalCells(2));

// Long texts in cells, given back as each call ends, and a cell reused by
// the next function at the same depth, which must find it empty.
function longText(%n)
{
   %t = "a text longer than the cell holds itself " @ %n;
   %u = %t @ %t;
   return strlen(%u);
}
function fresh() { %v = %w @ "|"; %w = "set"; return %v; }
echo("long: ", longText(1), " ", longText(22), " fresh: ", fresh(), fresh());
for (%i = 0; %i < 3; %i++)
   echo("again: ", longText(%i), " ", fresh());

// A recursion whose frames go by name at some depths only.
function mixedDepth(%n)
{
   %own = %n * 2;
   if (%n % 2)
      eval("%own = %own + 1;");
   if (%n <= 0)
      return %own;
   return %own @ "," @ mixedDepth(%n - 1);
}
echo("depths: ", mixedDepth(5));

// Parent calls keep their function for the parent namespace they ran
// under: a package that replaces the parent's function, and one deactivated.
function Base::who(%this) { return "base"; }
function Child::who(%this) { return "child>" @ Parent::who(%this); }
package Swap { function Base::who(%this) { return "swapped"; } };
%c = new ScriptObject(ParentCase) { class = "Child"; superClass = "Base"; };
%r = "";
for (%i = 0; %i < 4; %i++)
{
   if (%i == 1)
      activatePackage(Swap);
   if (%i == 3)
      deactivatePackage(Swap);
   %r = %r SPC %c.who();
}
echo("parents:", %r);
%c.delete();

// A method call gives the object back to the caller's this as it returns,
// also when the method calls another.
function Outer::run(%this, %other) { %got = %other.inner(); return %this.getName() SPC %got SPC getWordCount(%got); }
function Inner::inner(%this) { return %this.getName(); }
%o = new ScriptObject(OuterCase) { class = "Outer"; };
%p = new ScriptObject(InnerCase) { class = "Inner"; };
echo("methods: ", %o.run(%p), " / ", %o.run(%p));
%o.delete();
%p.delete();
