// The party follows the character the player controls: companions near an
// idle leader stand, companions left behind walk to a place beside it and
// end within the formation's reach, one whose follow mode is switched off
// stays where it is until it is switched on again, one cut off by a wall
// walks round it, and with no controlled character left every companion
// stands.  The leader's walks here come from script, so its own navigator is
// parked (its mouse would otherwise call it back).
$timeAdvance = 32;
setRandomSeed(5);

datablock PlayerData(HeroData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 1 2";
   maxForwardSpeed = 5;
};
function HeroData::onReachDestination(%data, %obj)
{
   if (%obj.getName() $= "Oskel")
      schedule($wait, 0, nextStep);
}

exec("./floorWorld.cs");

function hero(%name, %at)
{
   %obj = character(%name, HeroData, %at);
   Heroes.addMember(%obj);
   return %obj;
}

new CombatDirector(Director);
new Party(Heroes);
new Party(Enemies);
Director.setParties(Heroes, Enemies);
hero(Oskel, "0 0 0").setAsPC();
Oskel.disableAIFollowMode();
hero(Prane, "-2 1 0").setAsComrade();
hero(Vorn, "-2 -1 0").setAsComrade();

function flat(%a, %b) { return VectorLen(getWords(VectorSub(%a, %b), 0, 1) SPC 0); }
function report(%what)
{
   echo(%what @ ":");
   for (%i = 0; %i < 2; %i++)
   {
      %name = getWord("Prane Vorn", %i);
      echo("  " @ %name @ " " @ %name.getState() @ ", " @ mFloor(flat(%name.getPosition(), Oskel.getPosition()) * 10) / 10 @
           " from Oskel, moved " @ mFloor(flat(%name.getPosition(), $was[%name]) * 10) / 10);
   }
}
function remember()
{
   for (%i = 0; %i < 2; %i++)
      $was[getWord("Prane Vorn", %i)] = getWord("Prane Vorn", %i).getPosition();
}
function lead(%to)
{
   remember();
   echo("Oskel walks to " @ %to @ ": " @ Oskel.setDestination(%to));
}

// Vorn's farthest step to the side while it passes the pillar.
function watchVorn()
{
   %at = Vorn.getPosition();
   if (getWord(%at, 1) > 8 && getWord(%at, 1) < 14 && getWord(%at, 0) > $aside)
      $aside = getWord(%at, 0);
   if ($step == 3)
      schedule(100, 0, watchVorn);
}
$step = 0;
$wait = 1500;
function nextStep()
{
   $step++;
   if ($step == 1)
   {
      report("the leader stands, the companions within reach stand");
      lead("20 0 0");
   }
   else if ($step == 2)
   {
      report("they caught up");
      Vorn.disableAIFollowMode();
      lead("20 20 0");
   }
   else if ($step == 3)
   {
      report("Vorn's follow mode is off");
      Vorn.enableAIFollowMode();
      Vorn.setSpeed(10);
      // A pillar on Vorn's way to the leader's next stop: Vorn steps round it.
      new TSStatic(Pillar) { shapeName = "shapes/pillar.dts"; position = "18.4 11 0"; };
      $wait = 5000;
      lead("24 40 0");
      $aside = 0;
      watchVorn();
   }
   else if ($step == 4)
   {
      report("Vorn's follow mode is on again");
      echo("  Vorn stepped round the pillar: " @ ($aside > 20));
      remember();
      Oskel.delete();
      schedule(1000, 0, nextStep);
   }
   else if ($step == 5)
   {
      for (%i = 0; %i < 2; %i++)
         echo((%name = getWord("Prane Vorn", %i)) @ " with no leader: " @ %name.getState() @ ", moved " @
              mFloor(flat(%name.getPosition(), $was[%name]) * 10) / 10);
      echo("done");
   }
}
remember();
schedule(1000, 0, nextStep);
schedule(40000, 0, eval, "echo(\"the end, step \" @ $step);");
