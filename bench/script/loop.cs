function loop()
{
   %sum = 0;
   for (%i = 0; %i < 10000000; %i++)
      %sum += %i;
   return %sum;
}
// Counting stays below 2^24, where single precision still counts by one;
// the loop runs three times so that the time is long enough to measure.
for (%round = 0; %round < 3; %round++)
   %result = loop();
echo(%result);
