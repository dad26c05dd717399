// A call whose arguments are all simple (locals, sums of a local and a
// constant, constants) binds each into the cell of the callee's next frame
// as it is made.  One found part way not to be a whole number leaves the
// call to the instructions: the function must still see every argument as
// it was passed, and so must the next call that binds into the same frame.

// Each kind of number argument, read back as a float and as a text.
function views(%a, %b, %c, %d)
{
   return (%a * 1.5) @ "," @ (%b + 0.25) @ "," @ (%c / 4) @ "," @ (%d - 0.5) @ " " @
          %a @ %b @ %c @ %d;
}
function kinds(%n, %t)
{
   return views(%n, %t, %n - 3, 7) @ " | " @ views(%n % 5, %n, %t, %n * 2) @ " | " @
          views(-%n, %n + %n, 0, %t - 20);
}
echo("kinds: ", kinds(9, "12"));
echo("kinds: ", kinds(-6, "-3"));

// Numbers first, then an argument that is a word, a fraction, an empty
// text, a number too long to stay one, or a number written with a sign or
// spaces; each time a call of numbers alone after it.
function three(%a, %b, %c) { return "[" @ %a @ "|" @ %b @ "|" @ %c @ "]" @ (%a + %b); }
function partly(%n, %word, %empty, %big, %signed, %spaced)
{
   return three(%n, %n + 1, %n + 2) @ " " @ three(%n, %n + 1, %word) @ " " @
          three(%n, %n + 1, %n + 2) @ " " @ three(%n, %n - 0.5, %n) @ " " @
          three(%n, %empty, %n) @ " " @ three(%n + 1, %big, 2) @ " " @
          three(%n, %signed, 3) @ " " @ three(%n, %spaced, 4) @ " " @ three(%n, %n, %n);
}
echo("partly: ", partly(5, "abc", "", "1234567890", "+7", " 8"));
echo("partly: ", partly(-1, "x", "", "-1000000000", "007", "9 "));

// After a fallback, fewer arguments than parameters (the rest empty,
// though their cells held a text and numbers) and more (dropped).
function counts(%n, %word)
{
   return three(%n, %word, %n) @ " " @ three(%n, %n) @ " " @ three(%n) @ " " @ three() @ " " @
          three(%n, %n, %word, %n) @ " " @ three(%n, %n, %n, %n);
}
echo("counts: ", counts(3, "w"));
echo("counts: ", counts(4, ""));

// An object named by its name (a text: the instructions) and by its id (a
// number, bound): both must reach the object.
new ScriptObject(PartlyBound) { kind = "crate"; };
function kindOf(%a, %o) { return %a @ ":" @ %o.kind @ ":" @ %o.getName(); }
function objects(%n, %name, %id)
{
   return kindOf(%n, %id) @ " " @ kindOf(%n, %name) @ " " @ kindOf(%n + 1, %id) @ " " @
          kindOf(%n, %n);
}
echo("objects: ", objects(1, "PartlyBound", PartlyBound.getId() + 0));

// A recursion where every level binds the same way, one level given a
// word: each level's frame is the one the level below prepared.
function depth(%n, %k, %w)
{
   if (%n <= 0)
      return %k @ %w;
   if (%n == 2)
      return depth(%n - 1, %k, "word") @ "<" @ %n;
   return depth(%n - 1, %k + %n, %w) @ "<" @ %n;
}
echo("depth: ", depth(4, 0, 1), " ", depth(4, 0, 1), " ", depth(3, 10, ""));
