// Takeuchi's function: a recursion passing three arguments on every call,
// most of them the results of other calls.
function tak(%x, %y, %z)
{
   if (%y < %x)
      return tak(tak(%x - 1, %y, %z), tak(%y - 1, %z, %x), tak(%z - 1, %x, %y));
   return %z;
}
// tak(22, 16, 8) makes 905,685 calls; it runs four times.
for (%round = 0; %round < 4; %round++)
   %result = tak(22, 16, 8);
echo(%result);
