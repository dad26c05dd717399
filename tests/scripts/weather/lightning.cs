// Ground lightning over a local pair, 32 ms frames: the strike schedule (seen
// through the datablock's applyDamage on a target that is always found and
// always struck: 156 ticks, 4992 ms, apart), the
// switches, targeting, and what the client copy gets (the colours' alpha is
// not sent).

datablock LightningData(Storm) { strikeTextures[0] = "nosuch/strike"; };
datablock LightningData(Plain) { category = "plain"; };

function Storm::applyDamage(%data, %lightning, %target, %position, %normal)
{
   $strikes++;
   $lastTarget = %target;
   if ($printStrikes)
      echo("applyDamage " @ %data.getName() @ " " @ %lightning.getName() @ " " @ %target.getName() @
           " at [" @ %position @ "] normal [" @ %normal @ "], " @ getSimTime() - $last @ " ms after the last");
   $last = getSimTime();
}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

// A target the size of a person standing at the box's centre, seen from
// above: every strike point finds it.
new TestBoxObject(Target) { typeMask = 0x4000; objectBox = "-0.5 -0.5 0 0.5 0.5 2"; position = "0 0 0"; };

datablock StaticShapeData(NotLightning) { category = "shapes"; };
echo("not a LightningData: " @ isObject(new Lightning() { dataBlock = NotLightning; }));

new Lightning(Bolts)
{
   dataBlock = Storm;
   position = "0 0 100";
   strikeRadius = 10000;
   chanceToHitTarget = 1;
   strikeWidth = 4;
   color = "1 0.5 0.25 0.5";
   useFog = false;
};
$last = getSimTime();
echo("scale " @ Bolts.getScale() @ ", world box " @ Bolts.getWorldBox());
$printStrikes = true;

schedule(5100, 0, afterFirst);
function afterFirst()
{
   %ghost = ghostOf(Bolts);
   echo("ghost: strikeWidth " @ %ghost.strikeWidth @ ", color " @ %ghost.color @ ", useFog " @ %ghost.useFog @
        ", strikesPerMinute " @ %ghost.strikesPerMinute @ ", enabled " @ %ghost.enabled);
   echo("ghost datablock texture [" @ %ghost.getDataBlock().strikeTextures[0] @ "]");
   schedule(5100, 0, afterSecond);
}

function afterSecond()
{
   // Switched off: the timer runs, nothing strikes; a script strike still does.
   $printStrikes = false;
   $strikes = 0;
   Bolts.enabled = false;
   schedule(6000, 0, whileDisabled);
}

function whileDisabled()
{
   echo("strikes while disabled: " @ $strikes);
   Bolts.strikeRandomPoint();
   echo("strikeRandomPoint while disabled: " @ $strikes);
   Bolts.strikeObject(Target);
   echo("strikeObject: " @ $strikes);
   Bolts.warningFlashes();
   echo("warningFlashes: " @ $strikes);
   ghostOf(Bolts).strikeRandomPoint();
   echo("strikeRandomPoint on the ghost: " @ $strikes);

   // Above 60000 and below 0: a strike every tick.
   Bolts.enabled = true;
   Bolts.strikesPerMinute = 60001;
   $strikes = 0;
   schedule(320, 0, everyTick, 60001);
}

function everyTick(%rate)
{
   echo("strikesPerMinute " @ %rate @ ": " @ $strikes @ " strikes in 10 ticks");
   if (%rate == 60001)
   {
      Bolts.strikesPerMinute = -5;
      $strikes = 0;
      schedule(320, 0, everyTick, -5);
      return;
   }
   Bolts.strikesPerMinute = 0;
   $strikes = 0;
   schedule(10000, 0, targeting);
}

function targeting()
{
   echo("strikesPerMinute 0: " @ $strikes @ " strikes in 10 s");
   // Nobody seen from above: a roof over the target takes the ray.
   new TestBoxObject(Roof) { typeMask = 1; objectBox = "-1 -1 3 1 1 4"; position = "0 0 0"; };
   Bolts.strikeRandomPoint();
   echo("under a roof: " @ $strikes);
   Roof.delete();

   // The higher of two candidates wins.
   new TestBoxObject(High) { typeMask = 0x8000000; objectBox = "-0.5 -0.5 0 0.5 0.5 2"; position = "100 100 20"; };
   Bolts.strikeRandomPoint();
   echo("two candidates: struck " @ $lastTarget.getName() @ " " @ $strikes);
   High.delete();

   // Never struck with a chance of 0 (unless the draw is exactly 0).
   Bolts.chanceToHitTarget = 0;
   Bolts.strikeRandomPoint();
   echo("chanceToHitTarget 0: " @ $strikes);
   Bolts.chanceToHitTarget = 1;

   // A target outside the search square is not found.
   Bolts.strikeRadius = 0.001;
   Target.position = "1000 1000 0";
   Bolts.strikeRandomPoint();
   echo("no target in the square: " @ $strikes);
   Bolts.delete();
   echo("deleted");
}
