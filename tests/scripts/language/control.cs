// Loops, branches and switches.
for (%i = 0; %i < 5; %i++)
{
   if (%i == 1)
      continue;
   if (%i == 4)
      break;
   %seen = %seen @ %i;
}
echo("for: ", %seen);

%n = 3;
while (%n > 0)
   %down = %down SPC %n--;
echo("while:", %down);

%k = 10;
do
{
   %k++;
} while (%k < 5)
echo("do runs once: ", %k);

function classify(%value)
{
   switch (%value)
   {
   case 1:
      return "one";
   case 2 or 3:
      return "two or three";
   default:
      return "other";
   }
}
echo("switch: ", classify(1), ", ", classify(3), ", ", classify(9));

function name(%text)
{
   switch$ (%text)
   {
   case "apple":
      return "fruit";
   case "CARROT" or "leek":
      return "vegetable";
   }
   return "unknown";
}
echo("switch$: ", name("Apple"), ", ", name("carrot"), ", ", name("stone"));

// Both sides of && and || run only as far as needed.
function side(%tag, %value) { echo("  ran ", %tag); return %value; }
echo("and: ", side("a", 0) && side("b", 1));
echo("or: ", side("c", 7) || side("d", 1));

// Nested loops break out of the inner one only.
for (%a = 0; %a < 2; %a++)
   for (%b = 0; %b < 5; %b++)
   {
      if (%b == 2)
         break;
      %pairs = %pairs @ %a @ %b @ " ";
   }
echo("nested: ", %pairs);

// A value-less return gives whatever text is current.
function early(%x) { if (%x) return; return "late"; }
echo("return: [", early(1), "] [", early(0), "]");
