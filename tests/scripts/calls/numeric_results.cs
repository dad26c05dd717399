// Results of script functions used as numbers straight away: each must be
// what reading the result's text would give.

function fromFloat(%x) { return %x * 1; }
function fromText(%t) { return %t; }
function fromInt(%x) { return %x | 0; }
function fromIntVariable(%x) { %v = %x | 0; return %v; }
function fromFloatVariable(%x) { %v = %x; %v++; %v--; return %v; }
function nothing() { return; }

for (%i = 0; %i < 7; %i++)
{
   %value = getWord("3 -3 1.5 -0.25 999999 1000000 -1000000", %i);
   echo("float ", %value, ": ", fromFloat(%value) + 0, " ", fromFloat(%value) | 0, " ",
        fromFloatVariable(%value) + 0, " ", fromFloatVariable(%value) | 0);
}
%negativeZero = -0.0 * 1;
echo("negative zero: ", fromFloat(%negativeZero) + 0, " ", fromFloat(%negativeZero) @ "");

for (%i = 0; %i < 6; %i++)
{
   %text = getField("12abc\t-7\t+8\t0x10\t 42\t", %i);
   echo("text [", %text, "]: ", fromText(%text) + 0, " ", fromText(%text) | 0);
}
for (%i = 0; %i < 300; %i++)
   %long = %long @ " ";
%long = "7" @ %long;
echo("long text: ", fromText(%long) + 0, " ", fromText(%long) | 0);

echo("int: ", fromInt(-5) + 0, " ", fromInt(-5) | 0, " ", fromInt(16777217) + 0, " ",
     fromIntVariable(-5) + 0, " ", fromIntVariable(-5) | 0, " ", fromIntVariable(16777217) + 0);
echo("nothing: ", nothing() + 1, " ", nothing() | 1);

// Tracing shows each result as text.
trace(1);
%traced = fromFloat(2) + fromText("3");
trace(0);
echo("traced: ", %traced);
