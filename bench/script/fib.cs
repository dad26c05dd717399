function fib(%n)
{
   if (%n < 2)
      return %n;
   return fib(%n - 1) + fib(%n - 2);
}
// fib(30) is the largest whose results all stay below 1e6, which "%g"
// prints exactly; it runs three times so that the time is long enough to measure.
for (%round = 0; %round < 3; %round++)
   %result = fib(30);
echo(%result);
