// Characters walk on the generated floor: a walk of 10 units at speed 5
// arrives after about two seconds, a destination within reach or straight
// above arrives early, a walker pressed against a wall arrives where it
// stands, a slower walker takes twice as long, a locked character refuses
// unforced destinations and one in combat walks twice as fast.
$timeAdvance = 32;
setRandomSeed(1);

datablock PlayerData(WalkerData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 1 2";
   maxForwardSpeed = 5;
};

function WalkerData::onReachDestination(%data, %obj)
{
   %t = getSimTime() - $start[%obj];
   echo(%obj.getName() @ " onReachDestination, state " @ %obj.getState() @ ", in time: " @
        (%t >= $earliest[%obj] && %t <= $latest[%obj]));
   if (%obj.getName() $= "Wall")
      echo("  stopped before the wall: " @ (getWord(%obj.getPosition(), 0) < 4.5));
   %obj.delete();
   walkNext();
}
function WalkerData::onReachDestinationEarly(%data, %obj) { echo(%obj.getName() @ " onReachDestinationEarly"); }
function Player::onDestinationChange(%this) { echo(%this.getName() @ " onDestinationChange"); }

function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };
new TSStatic(Block) { shapeName = "shapes/wall.dts"; position = "5 20 0"; };

function walker(%name, %at)
{
   %obj = new Player(%name) { dataBlock = WalkerData; position = %at; };
   %obj.setHitPoints(10);
   return %obj;
}

function walk(%obj, %to, %earliest, %latest)
{
   $start[%obj] = getSimTime();
   $earliest[%obj] = %earliest;
   $latest[%obj] = %latest;
   echo(%obj.getName() @ " setDestination: " @ %obj.setDestination(%to) @ ", state " @ %obj.getState());
}

// The capsule of a 1 x 1 x 2 box.
%probe = walker(Probe, "0 0 0");
echo("capsule height " @ %probe.getPlayerCapsuleFullHeight());
echo("near: " @ %probe.setDestination("0.2 0 0") @ ", state " @ %probe.getState());
echo("above: " @ %probe.setDestination("0 0 3") @ ", ETA " @ %probe.getETA());
%probe.ignoreMovement(true);
echo("locked: " @ %probe.setDestination("5 0 0") @ ", isPlayerMovementLocked " @ %probe.isPlayerMovementLocked() @
     ", forced: " @ %probe.setDestination("5 0 0", true));
%probe.ignoreMovement(false);
%probe.setDestination("6 0 0");
echo("ETA " @ %probe.getETA());
%probe.setSpeed(2.5);
echo("ETA at speed 2.5: " @ %probe.getETA());
%probe.delete();

$step = 0;
function walkNext()
{
   $step++;
   if ($step == 1)
      walk(walker(Plain, "0 0 0"), "10 0 0", 1800, 2200);
   else if ($step == 2)
   {
      %obj = walker(Slow, "0 -10 0");
      %obj.setSpeed(2.5);
      walk(%obj, "10 -10 0", 3600, 4400);
   }
   else if ($step == 3)
      walk(walker(Wall, "0 20 0"), "10 20 0", 500, 2000);
   else if ($step == 4)
   {
      // A pedestrian picks a spot it can see: the one behind the wall is not.
      new SimGroup(PedSpots) {
         new Marker(BehindWall) { position = "10 20 0"; };
         new Marker(InTheOpen) { position = "0 30 0"; };
      };
      new SimGroup(HiddenSpots) { new Marker() { position = "10 21 0"; }; };
      %ped = walker(Ped, "0 20 0");
      echo("no spot in sight: " @ %ped.gotoRandomPedDestination(HiddenSpots) @ ", no group: " @
           %ped.gotoRandomPedDestination(NoSuchGroup));
      echo("a spot in sight: " @ %ped.gotoRandomPedDestination(PedSpots) @ ", toward " @ %ped.getMoveDestination());
      %ped.delete();
      echo("done");
   }
}
// The walks run inside the physics steps of the frames until then.
schedule(12000, 0, eval, "echo(\"the end, step \" @ $step);");
schedule(200, 0, walkNext);
