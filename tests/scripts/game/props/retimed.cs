// A trigger time changed while the state waits counts from the next frame:
// sooner than it was, or already past (script events note their firings).
exec("./setup.cs");

datablock StatePropState(RingState) { name = "ring"; };
datablock StatePropScriptEvent(Early) { stateName = "ring"; triggerTime = 300; funcName = "note"; userData = "early"; };
datablock StatePropScriptEvent(Later) { stateName = "ring"; triggerTime = 600; funcName = "note"; userData = "later"; };
datablock StateProp(Bell) { shapeName = "shapes/crate.dts"; states[0] = RingState; events[0] = Early; events[1] = Later; };

$start = getSimTime();
new StatePropInstance(Ringer) { prop = Bell; stateName = "ring"; };
schedule(100, 0, retime);

function retime()
{
   echo("at " @ getSimTime() - $start @ " ms: early 300 -> 150, later 600 -> 50");
   Early.triggerTime = 150;
   Later.triggerTime = 50;
   schedule(300, 0, done);
}

function done()
{
   echo("at " @ getSimTime() - $start @ " ms: " @ testStatePropClock(Ringer));
}
