// Building a list of numbers with SPC and reading it back word by word.
function run()
{
   %total = 0;
   for (%round = 0; %round < 4000; %round++)
   {
      %text = %round % 7;
      for (%i = 1; %i < 12; %i++)
         %text = %text SPC %i * 3;
      %count = getWordCount(%text);
      for (%i = 0; %i < %count; %i++)
         %total += getWord(%text, %i);
   }
   return %total;
}
// The total stays below 1e6, which "%g" prints exactly; it runs eight times
// so that the time is long enough to measure.
for (%repeat = 0; %repeat < 8; %repeat++)
   %result = run();
echo(%result);
