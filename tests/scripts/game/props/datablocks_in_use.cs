// State-prop datablocks that an instance uses are not deleted: the delete
// is refused with one error naming the users' count, the instance goes on
// running its states and events, and once nothing uses them they go.
exec("./setup.cs");

datablock StatePropState(WaitState) { name = "wait"; lifeTime = 200; nextStateName = "done"; };
datablock StatePropState(DoneState) { name = "done"; lifeTime = 200; nextStateName = "wait"; };
datablock StatePropScriptEvent(Tick) { stateName = "done"; triggerTime = 0; funcName = "note"; userData = "done"; };
datablock StateProp(Timer) { shapeName = "shapes/crate.dts"; states[0] = WaitState; states[1] = DoneState; events[0] = Tick; };

$start = getSimTime();
new StatePropInstance(Clock) { prop = Timer; stateName = "wait"; };
WaitState.delete();
DoneState.delete();
Tick.delete();
Timer.delete();
echo("all still there: " @ isObject(WaitState) @ isObject(DoneState) @ isObject(Tick) @ isObject(Timer));

schedule(500, 0, afterwards);
function afterwards()
{
   echo("the clock ran on, in state " @ Clock.stateName);
   Clock.delete();
   // The copy on the client lets go with its ghost.
   schedule(200, 0, unused);
}
function unused()
{
   Timer.delete();
   WaitState.delete();
   DoneState.delete();
   Tick.delete();
   echo("gone once unused: " @ isObject(WaitState) @ isObject(DoneState) @ isObject(Tick) @ isObject(Timer));
}
