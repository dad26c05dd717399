// The fly camera as the control object of an AI connection: pitch limits,
// flying along the view (twice as fast with a trigger), orbiting an object
// down to the minimum distance, and the orbited object's deletion.

datablock FlyCameraData(FlyData) { category = "cameras"; };
datablock StaticShapeData(TallData) { shapeFile = "shapes/tall.dts"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

new FlyCamera(Fly) { dataBlock = FlyData; };
echo("new at " @ Fly.getPosition() @ ", rotation " @ testCameraRotation(Fly) @ ", movementSpeed " @
     $Camera::movementSpeed);
$bot = aiConnect("bot");
$bot.setControlObject(Fly);

// Whole ticks of a move: the move is set, then cleared after the ticks.
function moveFor(%field, %value, %ticks, %next)
{
   $bot.setMove(%field, %value);
   schedule(%ticks * 32, 0, endMove, %field, %next);
}

function endMove(%field, %next)
{
   $bot.setMove(%field, 0);
   schedule(64, 0, %next);
}

$start = "";
schedule(32, 0, pitchUp);

function pitchUp()
{
   moveFor("pitch", 1, 3, afterPitch);
}

function afterPitch()
{
   echo("pitch up stops at " @ testCameraRotation(Fly));
   // The AI connection keeps its angles in 0..2pi; a tick from code goes down.
   testCameraTick(Fly, "0 0 0 0 -5 0");
   echo("pitch down stops at " @ testCameraRotation(Fly));
   testCameraTick(Fly, "0 0 0 4 1.3962 0");
   testCameraTick(Fly, "0 0 0 4 0 0");
   echo("yaw accumulates: " @ testCameraRotation(Fly));
   testCameraTick(Fly, "0 0 0 -8 0 0");
   // A move that is no number moves nothing.
   testCameraTick(Fly, "nan nan 0 nan nan 0");
   echo("after nan moves: " @ Fly.getPosition() @ ", rotation " @ testCameraRotation(Fly));
   $start = Fly.getPosition();
   moveFor("y", 1, 1, afterForward);
}

function afterForward()
{
   echo("one tick forward: from " @ $start @ " to " @ Fly.getPosition());
   $start = Fly.getPosition();
   $bot.setTrigger(0, true);
   moveFor("y", 1, 1, afterFast);
}

function afterFast()
{
   $bot.setTrigger(0, false);
   echo("one tick with a trigger: from " @ $start @ " to " @ Fly.getPosition());
   echo("ghost shows the server pose: " @ (ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Fly)).getTransform() $= Fly.getTransform()));

   new StaticShape(Tall) { dataBlock = TallData; position = "0 20 0"; };
   Fly.setOrbitMode(Tall, 1);
   echo("orbit: distance " @ testCameraOrbitDistance(Fly) @ ", rotation " @ testCameraRotation(Fly));
   moveFor("y", 1, 1, afterOrbitTick);
}

function afterOrbitTick()
{
   echo("one tick in: distance " @ testCameraOrbitDistance(Fly) @ ", at " @ Fly.getPosition());
   moveFor("y", 1, 4, afterOrbitIn);
}

function afterOrbitIn()
{
   echo("stops at the minimum: " @ testCameraOrbitDistance(Fly) @ ", at " @ Fly.getPosition());
   moveFor("y", -1, 2, afterOrbitOut);
}

function afterOrbitOut()
{
   echo("backs out: " @ testCameraOrbitDistance(Fly));
   Tall.delete();
   $start = Fly.getPosition();
   moveFor("y", 1, 1, afterDelete);
}

function afterDelete()
{
   echo("fly mode again after the deletion: from " @ $start @ " to " @ Fly.getPosition());
   Fly.setOrbitMode(NoSuchThing, 1);
   echo("ghost ignores setOrbitMode");
   %ghost = ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Fly));
   %ghost.setOrbitMode(Fly, 1);
   $bot.delete();
   ServerConnection.delete();
   Fly.delete();
}
