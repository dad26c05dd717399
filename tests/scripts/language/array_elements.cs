// Array elements indexed by a variable: the element is the variable named by
// the array's name joined with the index's text, however that text came
// about, and whatever made or removed the variable by its plain name.

// An element made by its plain name is read through an index and the
// reverse, in a global and a local array.
function plainAndIndexed(%i)
{
   %cell5 = "plain";
   %read = %cell[%i];
   %cell[%i] = "indexed";
   return %read SPC %cell5;
}
echo("plain/indexed: ", plainAndIndexed(5));
$slot7 = "g-plain";
%k = 7;
echo("global plain/indexed: ", $slot[%k], " ", $SLOT[%k]);
$slot[%k] = "g-indexed";
echo("global indexed/plain: ", $slot7);

// The index's text as each kind of value spells it.  Texts that are not
// the plain digits of a number name other elements than the number does.
for (%n = -2; %n <= 12; %n++)
   $box[%n] = "n" @ %n;
$box["05"] = "t05";
$box["+5"] = "t+5";
$box["-0"] = "t-0";
$box["1.5"] = "t1.5";
$box["1e3"] = "t1e3";
$box["1e+06"] = "t1e+06";
$box[1000] = "n1000";
$box[123456789] = "n123456789";
$box[1000000] = "n1000000";
// A parameter bound to a number argument holds it unwritten.
function byParameter(%index) { return $box[%index]; }
function indexTexts(%list)
{
   %out = "";
   for (%w = 0; %w < getWordCount(%list); %w++)
   {
      // Each index as a text, a float, an integer and a parameter.
      %text = getWord(%list, %w);
      %float = %text + 0;
      %int = %text | 0;
      %out = %out @ %text @ ":" @ $box[%text] @ "/" @ $box[%float] @ "/" @ $box[%int] @ "/"
             @ byParameter(%text + 0) @ " ";
   }
   return %out;
}
echo("index texts: ", indexTexts("5 05 +5 -0 0 -1 -2 1.5 1e3 1000 123456789 1000000"));
function oddIndices()
{
   %negativeZero = -0.0 * 1;
   %space = " 5";
   %big = 1e6;
   %fraction = 2.5 - 1;
   %huge = 123456789 * 1;
   return "-0.0:" @ $box[%negativeZero] @ " space:[" @ $box[%space] @ "] 1e6:" @ $box[%big]
          @ " 1.5:" @ $box[%fraction] @ " float 123456789:[" @ $box[%huge] @ "]";
}
echo("odd indices: ", oddIndices());

// Two indices join with "_"; the element is found by the joined name.
function twoIndices(%i, %j)
{
   %grid[%i, %j] = "cell";
   return %grid[%i @ "_" @ %j] SPC %grid1_2 SPC %grid[%i];
}
echo("two indices: ", twoIndices(1, 2));

// Array names that run into their indices: %a1[12] and %a11[2] are both
// %a112.
function aliases(%i, %j)
{
   %a1[%i] = "one";
   %first = %a11[%j];
   %a11[%j] = "two";
   return %first SPC %a1[%i] SPC %a112;
}
echo("aliases: ", aliases(12, 2));

// More arrays at once than are kept track of: each element still reads back.
function tenArrays()
{
   for (%i = 0; %i < 40; %i++)
   {
      %b0[%i] = %i;
      %b1[%i] = %i * 2;
      %b2[%i] = %i * 3;
      %b3[%i] = %i * 4;
      %b4[%i] = %i * 5;
      %b5[%i] = %i * 6;
      %b6[%i] = %i * 7;
      %b7[%i] = %i * 8;
      %b8[%i] = %i * 9;
      %b9[%i] = %i * 10;
   }
   %sum = 0;
   for (%i = 0; %i < 40; %i++)
      %sum += %b0[%i] + %b1[%i] + %b2[%i] + %b3[%i] + %b4[%i] + %b5[%i] + %b6[%i] + %b7[%i] +
              %b8[%i] + %b9[%i] - %i * 55;
   return %sum SPC %b9[39] SPC %b0[39] SPC %b5[0];
}
echo("ten arrays: ", tenArrays());

// Case variants of the array's name are one array, and a function that
// ends without a value gives the joined text as the site spells it.
function caseVariants()
{
   for (%i = 0; %i < 3; %i++)
      %Mixed[%i] = %i * 10;
   return %MIXED[1] + %mixed[2] SPC %mIxEd2;
}
echo("case variants: ", caseVariants());
$lowname5 = "first spelling";
function leftText(%i) { $LowName[%i] = 1; }
function leftTextRead(%i) { %x = $LowName[%i] + 1; }
echo("left text: [", leftText(5), "] [", leftTextRead(5), "]");

// A global element deleted between two reads is gone, and made again it
// is the new variable.
function readTwice(%i)
{
   $gone[%i] = "before";
   %first = $gone[%i];
   deleteVariables("$gone*");
   %second = $gone[%i];
   %byName = getVariable("$gone" @ %i);
   $gone[%i] = "after";
   return %first SPC "[" @ %second @ "][" @ %byName @ "]" SPC $gone[%i] SPC $gone3;
}
echo("deleted: ", readTwice(3));
echo("deleted again: ", readTwice(3));
// Many elements, then some removed by pattern: the rest stay found.
for (%i = 0; %i < 300; %i++)
   $many[%i] = %i;
deleteVariables("$many1*");
%sum = 0;
%missing = 0;
for (%i = 0; %i < 300; %i++)
{
   if ($many[%i] $= "")
      %missing++;
   %sum += $many[%i];
}
echo("pattern removed: ", %missing, " ", %sum);
export("$many2?");

// Each activation of a recursive function has its own local array.
function depth(%n)
{
   for (%i = 0; %i < 4; %i++)
      %level[%i] = %n @ "." @ %i;
   %inner = %n > 0 ? depth(%n - 1) : "";
   %mine = "";
   for (%i = 0; %i < 4; %i++)
      %mine = %mine @ %level[%i] @ ",";
   return %mine @ "(" @ %inner @ ")";
}
echo("recursion: ", depth(3));
// A new activation at the same depth starts without the last one's elements.
function fresh(%set)
{
   if (%set)
      %trace[1] = "left over";
   %i = 1;
   return "[" @ %trace[%i] @ "]";
}
echo("fresh: ", fresh(1), fresh(0));

// A local array outside any function has nowhere to live.
%i = 2;
%top[%i] = "top";
echo("top level: [", %top[%i], "]");

// An element read before it exists warns when asked to.
$Con::warnUndefinedVariables = true;
function undefinedRead(%i) { return "[" @ %never[%i] @ "]"; }
echo("undefined: ", undefinedRead(4));
$Con::warnUndefinedVariables = false;
