// 10,000 random creations, moves, scales, hides, deletions and queries
// through the script interface, with numbers that are no numbers, scales of
// zero and below, inverted boxes and ids that name nothing among them.  What
// the queries answer depends on every step before, so only the work done
// is printed: the run must end without a fault (the test build checks
// memory and undefined behaviour).  The counts below keep the branches
// alive.
setRandomSeed(2024);
$live = 0;

function randomCoordinate()
{
   %roll = getRandom(0, 49);
   if (%roll == 0)
      return "nan";
   if (%roll == 1)
      return "-inf";
   if (%roll < 5)
      return getRandom(-6000, 6000);
   return getRandom(-1500, 1500) + getRandom();
}

function randomVector()
{
   return randomCoordinate() SPC randomCoordinate() SPC getRandom(-50, 50);
}

function randomBox()
{
   %x = getRandom(1, 40);
   %y = getRandom(1, 40);
   %z = getRandom(1, 10);
   if (getRandom(0, 29) == 0)
      return %x SPC %y SPC %z SPC -%x SPC -%y SPC -%z;
   if (getRandom(0, 49) == 0)
      return "-700 -700 -1 700 700 1";
   return -%x SPC -%y SPC -%z SPC %x SPC %y SPC %z;
}

function randomObject()
{
   if ($live == 0)
      return 0;
   return $object[getRandom(0, $live - 1)];
}

function forget(%obj)
{
   for (%i = 0; %i < $live; %i++)
      if ($object[%i] == %obj)
      {
         $live--;
         $object[%i] = $object[$live];
         return;
      }
}

function create()
{
   %obj = new TestBoxObject("Box" @ $made++)
   {
      position = randomVector();
      objectBox = randomBox();
      typeMask = 1 << getRandom(0, 3);
      clientCopy = getRandom(0, 9) == 0;
   };
   $object[$live] = %obj;
   $live++;
}

for (%i = 0; %i < 200; %i++)
   create();

for (%step = 0; %step < 10000; %step++)
{
   %op = getRandom(0, 11);
   $done[%op]++;
   %obj = randomObject();
   if (%op <= 1 || %obj == 0)
      create();
   else if (%op == 2)
      %obj.setTransform(randomVector() SPC getRandom() SPC getRandom() SPC getRandom() SPC
                        getRandom(-7, 7));
   else if (%op == 3)
      %obj.setScale(getRandom(-3, 3) SPC getRandom(0, 3) SPC (getRandom(0, 9) == 0 ? "nan" : 1));
   else if (%op == 4)
      %obj.setHidden(!%obj.isHidden());
   else if (%op == 5)
   {
      forget(%obj);
      %obj.delete();
   }
   else if (%op == 6)
   {
      %exempt = getRandom(0, 3) == 0 ? getRandom(0, 20000) : randomObject();
      $hits += containerRayCast(randomVector(), randomVector(), -1, %exempt) !$= "0";
   }
   else if (%op == 7)
      $empty += containerBoxEmpty(1 << getRandom(0, 3), randomVector(), getRandom(0, 200),
                                  getRandom(0, 200));
   else if (%op == 8)
   {
      initContainerRadiusSearch(randomVector(), getRandom(0, 3000), -1);
      for (%n = 0; %n < 20 && (%id = containerSearchNext()) != 0; %n++)
      {
         $distances += containerSearchCurrDist() >= containerSearchCurrRadiusDist();
         if (getRandom(0, 9) == 0)
         {
            forget(%id);
            %id.delete();
            $distances += containerSearchCurrDist() == 0;
         }
      }
   }
   else if (%op == 9)
      %obj.setPosition(randomVector());
   else if (%op == 10)
      %obj.orientTowardsObjectNoZ(randomObject());
   else
      %obj.setTransformOnGround(randomVector());
}

for (%i = 0; %i < $live; %i++)
   $object[%i].delete();
echo(%step, " steps done");
