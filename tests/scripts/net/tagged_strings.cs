// Tagged strings from script: one tag per text, reference counts of script
// and code, reading a tag back, and building a text from a tag's pattern.
function show(%label, %value) { echo(%label, " [", expandEscape(%value), "]"); }

// The same text twice gives the same tag; another text another tag.
%a = addTaggedString("north gate");
%b = addTaggedString("north gate");
%c = addTaggedString("North gate");
echo("a tag is byte 1 and the id: " @ (%a $= (collapseEscape("\\x01") @ getTag(%a))) @ ", id " @ getTag(%a));
echo("same text, same tag: " @ (%a $= %b) @ "; letter case counts: " @ (%a !$= %c));

// getTaggedString takes the tag with or without its first byte.
show("text of the tag", getTaggedString(%a));
show("text of the bare id", getTaggedString(getTag(%a)));

// Two script references: the first release leaves it live, the second frees
// it, and a third finds nothing to release (no code holds it either).
removeTaggedString(%a);
show("after one release", getTaggedString(%a));
removeTaggedString(%a);
show("after two releases", getTaggedString(%a));
removeTaggedString(%a);
echo("a third release is silent");

// A tagged constant is entered by the script itself, which holds on to it as
// code: its tag is the one addTaggedString gives, and releasing script
// references it never had is an error while the code's reference lives.
%constant = 'rat king';
%added = addTaggedString("rat king");
echo("constant and added text share a tag: " @ (%constant $= %added));
removeTaggedString(%added);
show("still live through the constant", getTaggedString(%constant));
removeTaggedString(%added);

// Ids that name nothing: no text, no effect.
show("id 0", getTaggedString(collapseEscape("\\x010")));
show("negative id", getTaggedString("-3"));
show("id beyond the table", getTaggedString("99999999"));
show("empty argument", getTaggedString(""));
removeTaggedString("");
removeTaggedString(collapseEscape("\\x01-3"));
removeTaggedString(collapseEscape("\\x0199999999999"));

// Building: "%1" to "%9" take the arguments after the tag; a missing one
// ends the text; "%" before anything else is a plain character.
%pattern = addTaggedString("%1 hits %2");
show("two arguments", buildTaggedString(%pattern, "guard", "rat"));
show("one argument", buildTaggedString(%pattern, "guard"));
show("no argument", buildTaggedString(%pattern));
show("percent signs", buildTaggedString(addTaggedString("100% of %0 and %%1"), "x"));
show("ninth argument", buildTaggedString(addTaggedString("%9%1"), 1, 2, 3, 4, 5, 6, 7, 8, 9));
show("not live", buildTaggedString("0", "x"));

// The result holds 511 characters: copying stops there, and an argument
// that does not fit ends it.
%long = "";
for (%i = 0; %i < 60; %i++)
   %long = %long @ "0123456789";
echo("600 characters give " @ strlen(buildTaggedString(addTaggedString(%long))));
%half = getSubStr(%long, 0, 300);
echo("300 and 300 give " @ strlen(buildTaggedString(addTaggedString("%1%2"), %half, %half)));
echo("300 and 211 give " @ strlen(buildTaggedString(addTaggedString("%1%2"), %half, getSubStr(%long, 0, 211))));

// Many strings: the table grows, and the first tag still reads back.
%first = addTaggedString("first of many");
for (%i = 0; %i < 100; %i++)
   %many[%i] = addTaggedString("string " @ %i);
show("first after growth", getTaggedString(%first));
show("last after growth", getTaggedString(%many[99]));
