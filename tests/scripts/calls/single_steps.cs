// Arithmetic on a function's locals that runs as one step agrees with the
// instructions at the ends of single precision: a sum just past the
// largest value, which the variable keeps as infinity, products and
// quotients that round, infinities and NaN on either side, signed zeros,
// and constants that single precision holds or does not.

function sums(%a, %b)
{
   %s = %d = %p = %q = 0;
   %s = %a + %b;
   %d = %a - %b;
   %p = %a * %b;
   %q = %a / %b;
   return %s SPC %d SPC %p SPC %q;
}
// Arguments come as texts of six digits: the ends are made in the body.
// 3.4028234e38 is the largest value and 5.0706024e30 is about 2^102, half
// of its last step: the exact sum rounds to the largest value in single
// precision but is kept as infinity.  The long constant is 2^102 exactly,
// a value single precision holds.
function inBody(%sign)
{
   // Each target made first: an operation into a local not made yet runs
   // its instructions.
   %s = %d = %p = %i = %n = %m = %z = %w = %c = %e = 0;
   %x = 3.4028234e38;
   %y = 5.0706024e30;
   %x *= %sign;
   %y *= %sign;
   %s = %x + %y;
   %d = %y - %x;
   %p = %x * %y;
   %i = %x * 10;
   %n = %i - %i;
   %m = %n + %n;
   %z = 0 * %sign;
   %w = %z + %z;
   %c = %x + 5.070602400912917605986812821504e30;
   %e = %x - 5.070602400912917605986812821504e30;
   return %s SPC %d SPC %p SPC %i SPC %n SPC %m SPC %w SPC %c SPC %e;
}
echo("in body: ", inBody(1), " / ", inBody(-1));
echo("rounding: ", sums(16777216, 1), " ", sums(0.1, 0.2), " ", sums(1, 3));
echo("small: ", sums(1e-38, 1e-7), " ", sums(1.4e-45, 0.5));

function constants(%x)
{
   %a = %b = %c = %d = %e = 0;
   %a = %x + 0.1;
   %b = %x * 0.5;
   %c = %x - 1e39;
   %d = %x / 3;
   %e = %x + 5.0706024e30;
   return %a SPC %b SPC %c SPC %d SPC %e;
}
echo("constants: ", constants(1), " ", constants(16777217), " ", constants(3.4028234e38));

// A counter past 2^24 stops counting by one.
function counter(%from, %steps)
{
   %i = %from;
   for (%n = 0; %n < %steps; %n++)
      %i += 1;
   return %i;
}
echo("counter: ", counter(16777214, 4));
