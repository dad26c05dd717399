// Loops whose step runs straight into the test of the local it stepped
// against another local: the limit may be missing, a text, NaN, or change
// while the loop runs, and the test must read it as the plain comparison
// would each time round.

function nanOf(%zero) { return %zero / %zero; }

// The limit is never made: the first test (0 <= "") holds, the stepped one
// finds no limit at all.
function missingLimit()
{
   %n = 0;
   for (%i = 0; %i <= %never; %i++)
      %n++;
   %m = 0;
   for (%i = 0; %i < %never; %i++)
      %m++;
   return %n SPC %m SPC %i;
}

// The limit is made by the body on its first pass.
function limitMadeInside()
{
   %n = 0;
   for (%i = 0; %i <= %late; %i++)
   {
      %late = 3;
      %n++;
   }
   return %n SPC %i SPC %late;
}

// Texts as limits, read as numbers.
function textLimits(%a, %b)
{
   %n = 0;
   for (%i = 0; %i < %a; %i++)
      %n++;
   %m = 0;
   for (%i = 0.5; %i <= %b; %i += 1)
      %m++;
   return %n SPC %m SPC %i;
}

// The limit changes kind and value inside the loop.
function movingLimit()
{
   %lim = 10;
   %n = 0;
   for (%i = 0; %i < %lim; %i++)
   {
      %n++;
      if (%i == 2)
         %lim = "5";
      if (%i == 3)
         %lim = %lim @ "";
      if (%i == 4)
         %lim = 7.5;
   }
   %m = 0;
   %step = 2;
   for (%j = 1; %j <= %lim; %j += %step)
   {
      %m++;
      %step = %step + 1;
   }
   return %n SPC %i SPC %m SPC %j;
}

// A NaN limit: both tests hold, being the negations of >= and >.
function nanLimit()
{
   %nan = nanOf(0);
   %n = 0;
   for (%i = 0; %i < %nan; %i++)
   {
      %n++;
      if (%n >= 4)
         break;
   }
   %m = 0;
   for (%i = 0; %i <= %nan; %i++)
   {
      %m++;
      if (%m >= 3)
         break;
   }
   return %n SPC %m SPC %i;
}

// Nested steps, the inner limit the outer counter; counters up to 2^24
// (past it single precision no longer counts by one) and below zero.
function nested()
{
   %sum = 0;
   for (%i = 0; %i < 6; %i++)
      for (%j = 0; %j <= %i; %j++)
         %sum += %j;
   %big = 16777216;
   %n = 0;
   for (%k = %big - 3; %k < %big; %k++)
      %n++;
   %neg = -3;
   %m = 0;
   for (%k = -6.5; %k < %neg; %k++)
      %m++;
   return %sum SPC %n SPC %m SPC %k;
}

for (%round = 0; %round < 2; %round++)
{
   echo("missing: " @ missingLimit());
   echo("made inside: " @ limitMadeInside());
   echo("texts: " @ textLimits("3", "2.5") SPC textLimits("x", "-1") SPC textLimits("03", " 2"));
   echo("moving: " @ movingLimit());
   echo("nan: " @ nanLimit());
   echo("nested: " @ nested());
}
