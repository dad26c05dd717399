// The path camera: its window of 20 knots, moving to places and targets,
// "onNode" for the last whole knot passed in a tick, and reset.

datablock PathCameraData(PathData) { category = "cameras"; };
function PathData::onNode(%data, %cam, %node)
{
   echo("onNode " @ %node @ " at " @ testPathCameraState(%cam));
}
function PathData::onNewDataBlock(%data, %cam) { echo("onNewDataBlock " @ %cam.getClassName()); }

new PathCamera(Cam) { dataBlock = PathData; };
echo("new: " @ testPathCameraState(Cam) @ ", at " @ Cam.getTransform());

// The knots lie 10 apart along x.
function knot(%i) { return %i * 10 @ " 0 0 0 0 1 0"; }

Cam.setState("stop");
for (%i = 1; %i < 20; %i++)
   Cam.pushBack(knot(%i), 10, "Normal", "Linear");
echo("20 knots: " @ testPathCameraState(Cam));
Cam.pushBack(knot(20), 10, "Normal", "Linear");
echo("21st at the back: " @ testPathCameraState(Cam));
Cam.setPosition(25);
echo("setPosition(25): " @ testPathCameraState(Cam) @ ", at " @ Cam.getTransform());
Cam.pushFront(knot(0), 10, "kink", "spline");
echo("at the front of a full window: " @ testPathCameraState(Cam));
Cam.setPosition(-4);
echo("setPosition before the window: " @ testPathCameraState(Cam));
Cam.setPosition(3);
Cam.setPosition("nan");
echo("setPosition(3) then of no number: " @ testPathCameraState(Cam));
Cam.setTarget(0);
echo("setTarget of the current place: " @ testPathCameraState(Cam));
Cam.popFront();
echo("popFront: " @ testPathCameraState(Cam));

// Forward to a target: 10 units a second over knots 10 apart.
Cam.setTarget(2);
echo("setTarget(2): " @ testPathCameraState(Cam));
schedule(2200, 0, fast);

function fast()
{
   echo("arrived: " @ testPathCameraState(Cam));
   Cam.reset();
   echo("reset(): " @ testPathCameraState(Cam) @ ", at " @ Cam.getPosition());
   Cam.popFront();
   echo("popFront of one knot: " @ testPathCameraState(Cam));
   // Knots 1 apart at 100 units a second: a tick passes three of them.
   Cam.reset(100);
   for (%i = 1; %i < 20; %i++)
      Cam.pushBack(30 + %i @ " 0 0 0 0 1 0", 100, "Normal", "Linear");
   Cam.setState("FORWARD");
   schedule(100, 0, afterFast);
}

function afterFast()
{
   echo("forward: " @ testPathCameraState(Cam));
   Cam.setState("backward");
   schedule(100, 0, back);
}

function back()
{
   echo("backward: " @ testPathCameraState(Cam));
   Cam.setState("sideways");
   echo("setState(sideways): " @ testPathCameraState(Cam));
   Cam.setPosition(1.5);
   Cam.reset(0);
   echo("reset(0): " @ testPathCameraState(Cam));
   Cam.delete();
}
