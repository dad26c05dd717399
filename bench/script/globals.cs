// Global variables read and written in a loop: every access goes through
// the global dictionary by name.
function run()
{
   $sum = 0;
   $count = 0;
   for (%i = 0; %i < 300000; %i++)
   {
      $sum = $sum + %i % 7;
      $count++;
   }
   return $sum SPC $count;
}
// Both stay below 1e6, which "%g" prints exactly; the loop runs 15 times
// so that the time is long enough to measure.
for (%round = 0; %round < 15; %round++)
   %result = run();
echo(%result);
