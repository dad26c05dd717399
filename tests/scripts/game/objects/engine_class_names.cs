// A datablock whose className names a class of objects: the class keeps its
// own parent, and the datablock's name links under the class's namespace,
// so the class's methods lie in the datablock's way.  They refuse it, called
// on it, as functions or scheduled, instead of reading it as an object of
// the class; its own methods and its name's script functions still answer.
datablock TriggerData(Pad) { className = "Trigger"; tickPeriodMS = 100; };
function Pad::describe(%this) { return "pad " @ %this.getName(); }

echo("own method: " @ Pad.getName() @ ", script function: " @ Pad.describe());
echo("the class's method: [" @ Pad.getPosition() @ "]");
echo("as a function: [" @ Trigger::getPosition(Pad) @ "]");
Pad.schedule(10, "setPosition", "1 2 3");

function later()
{
   echo("after the scheduled call: " @ Pad.getClassName() @ " " @ Pad.tickPeriodMS);
   Pad.delete();
}
schedule(50, 0, later);
