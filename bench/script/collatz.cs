// Collatz sequences: a while loop around an if/else on a remainder.  Below
// 1000 no sequence climbs past 250,504, which single precision holds.
function longest(%limit)
{
   %best = 0;
   %start = 0;
   for (%n = 1; %n < %limit; %n++)
   {
      %x = %n;
      %steps = 0;
      while (%x != 1)
      {
         if (%x % 2 == 0)
            %x = %x / 2;
         else
            %x = 3 * %x + 1;
         %steps++;
      }
      if (%steps > %best)
      {
         %best = %steps;
         %start = %n;
      }
   }
   return %start SPC %best;
}
for (%round = 0; %round < 200; %round++)
   %result = longest(1000);
echo(%result);
