// The sieve of Eratosthenes on array variables: the marks in a local array,
// the primes found in a global one.
function sieve(%limit)
{
   for (%i = 2; %i <= %limit; %i++)
      %composite[%i] = false;
   %count = 0;
   for (%i = 2; %i <= %limit; %i++)
   {
      if (!%composite[%i])
      {
         $prime[%count] = %i;
         %count++;
         for (%j = %i * %i; %j <= %limit; %j += %i)
            %composite[%j] = true;
      }
   }
   return %count;
}
for (%round = 0; %round < 200; %round++)
   %count = sieve(10000);
echo(%count SPC $prime[%count - 1]);
