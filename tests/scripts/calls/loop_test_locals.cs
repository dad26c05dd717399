// A loop's step runs straight into its test.  The test's other local may
// never have been given a value: it is then found by name, as an empty
// text, and the loop goes on as its instructions would take it.

function untilAssigned()
{
   %count = 0;
   for (%i = 1; %i > %limit; %i++)
   {
      %count++;
      if (%count == 3)
         %limit = 10;
   }
   return %count SPC %i SPC %limit;
}
echo("assigned in the body: ", untilAssigned());

function neverAssigned()
{
   for (%i = -3; %i < %never; %i++)
      %steps = %steps + 1;
   return %steps SPC %i;
}
echo("never assigned: ", neverAssigned());

function downward(%from)
{
   for (%i = %from; %i >= %floor; %i--)
      %seen = %seen @ %i;
   return %seen;
}
echo("down to an empty floor: ", downward(3));
