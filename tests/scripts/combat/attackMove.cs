// Melee moves: the hero walks to a point two units in front of the guard,
// its current attack hears "onAnticipateStart" once on the first tick it
// stands, and after finishMeleeAttack it walks back and its datablock hears
// "onAttackComplete".  Then the edge cases: a second start, a summon's
// restart from its return marker, distance 0, a dead fighter's return, a
// reset, an approach without a current attack, a positioned move, and bad
// arguments.
exec("./setup.cs");
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };

function at(%obj)
{
   %p = %obj.getPosition();
   return mFloor(getWord(%p, 0) + 0.5) SPC mFloor(getWord(%p, 1) + 0.5);
}
function HeroData::onReachDestination(%data, %obj) { echo("  " @ %obj.getName() @ " arrives at " @ at(%obj)); }
function Player::onDestinationChange(%this) { echo("  " @ %this.getName() @ " walks to " @ %this.getMoveDestination()); }
function Punch::onAnticipateStart(%this, %id)
{
   echo("  onAnticipateStart(" @ nameOf(%id) @ ") at " @ at(%id) @ ", tick " @ (getSimTime() - $t0) / 32);
   if ($finishOnArrival)
      %id.finishMeleeAttack(500);
}
function HeroData::onAttackComplete(%data, %id)
{
   echo("  onAttackComplete(" @ nameOf(%id) @ ") at " @ at(%id) @ ", tick " @ (getSimTime() - $t0) / 32);
   if (%id.getName() $= "Doomed2")
   {
      echo("  deleted");
      %id.delete();
   }
   schedule(100, 0, step);
}

new Player(Hero) { dataBlock = HeroData; position = "10 0 0"; };
Hero.setHitPoints(10);
Hero.setCurrentAttack(Punch);
new Player(Guard) { dataBlock = GuardData; position = "0 0 0"; };
new Marker(GuardPost) { position = "0 5 0"; };
Guard.setReturnMarker(GuardPost);

echo("approach points:");
echo("  2 before the guard: " @ Hero.getBasicAttackPosition(2, Guard, false));
echo("  2 before its return marker: " @ Hero.getBasicAttackPosition(2, Guard));
echo("  distance 0: " @ Hero.getBasicAttackPosition(0, Guard, false));
echo("  no such target: [" @ Hero.getBasicAttackPosition(2, NoSuchGuard) @ "] a datablock: [" @
     Hero.getBasicAttackPosition(2, HeroData) @ "]");

$step = 0;
function step()
{
   $step++;
   $t0 = getSimTime();
   $finishOnArrival = false;
   if ($step == 1)
   {
      echo("one exchange:");
      $finishOnArrival = true;
      Hero.doAttackMove(500, 2, true, Guard, false);
      Hero.doAttackMove(500, 3, true, Guard, false);
      echo("  a second start does nothing: still to " @ Hero.getMoveDestination());
   }
   else if ($step == 2)
   {
      echo("a summon starts again, from its return marker:");
      new Marker(HeroPost) { position = "10 -4 0"; };
      Hero.setReturnMarker(HeroPost);
      Hero.setIsSummon(true);
      $finishOnArrival = true;
      Hero.doAttackMove(500, 2, true, Guard, false);
      Hero.doAttackMove(500, 4, true, Guard, false);
   }
   else if ($step == 3)
   {
      echo("distance 0: no walk, the next tick ends the approach:");
      Hero.setIsSummon(false);
      $finishOnArrival = true;
      Hero.doAttackMove(500, 0, false, Guard, false);
      echo("  state " @ Hero.getState());
   }
   else if ($step == 4)
   {
      echo("a dead fighter does not walk back:");
      Hero.setTransform("10 0 0 0 0 1 0");
      Hero.doAttackMove(0, 2, true, Guard, false);
      schedule(3000, 0, eval, "$t0 = getSimTime(); Hero.setHitPoints(0); Hero.finishMeleeAttack(500);" @
                              "echo(\"  finished, state \" @ Hero.getState());");
   }
   else if ($step == 5)
   {
      echo("a reset ends the approach without a callback:");
      Hero.setHitPoints(10);
      Hero.setTransform("10 0 0 0 0 1 0");
      Hero.doAttackMove(500, 2, true, Guard, false);
      schedule(96, 0, eval, "Hero.resetCombatMovement(); Hero.stop();");
      schedule(600, 0, eval, "echo(\"  a finish after the reset does nothing\"); Hero.finishMeleeAttack(100);");
      schedule(1200, 0, step);
   }
   else if ($step == 6)
   {
      echo("without a current attack the approach ends silently:");
      Hero.setCurrentAttack("");
      Hero.setTransform("10 0 0 0 0 1 0");
      Hero.doPositionedAttackMove("4 -4 0", "0 1 0", 500, true);
      schedule(2000, 0, eval, "echo(\"  at \" @ at(Hero)); $t0 = getSimTime(); Hero.finishMeleeAttack(500);");
   }
   else if ($step == 7)
   {
      echo("bad arguments leave the move idle:");
      Hero.setCurrentAttack(Punch);
      Hero.doAttackMove(500, 2, true, NoSuchGuard);
      Hero.doAttackMove(500, "nan", true, Guard);
      Hero.doPositionedAttackMove("inf 0 0", "0 1 0", 500, true);
      Hero.doPositionedAttackMove("4 -4 0", "0 1 0", "-nan", true);
      Hero.finishMeleeAttack(500);
      Hero.doAttackMove(500, 2, true);
      Hero.resetCombatMovement(1);
      schedule(500, 0, eval, "echo(\"  at \" @ at(Hero) @ \", state \" @ Hero.getState()); step();");
   }
   else if ($step == 8)
   {
      echo("a fighter deleted by its callbacks:");
      new Player(Doomed) { dataBlock = HeroData; position = "20 0 0"; };
      Doomed.setHitPoints(10);
      Doomed.setCurrentAttack(Kick);
      Doomed.doAttackMove(500, 0, false, Guard, false);
      new Player(Doomed2) { dataBlock = HeroData; position = "20 5 0"; };
      Doomed2.setHitPoints(10);
      Doomed2.doAttackMove(500, 0, false, Guard, false);
      Doomed2.finishMeleeAttack(500);
   }
   else if ($step == 9)
      echo("done, Doomed " @ isObject(Doomed) @ ", Doomed2 " @ isObject(Doomed2));
}
function Kick::onAnticipateStart(%this, %id)
{
   echo("  onAnticipateStart(" @ nameOf(%id) @ "), deleted");
   %id.delete();
}
schedule(100, 0, step);
// The walks run inside the physics steps of the frames until then.
schedule(30000, 0, eval, "echo(\"the end, step \" @ $step);");
