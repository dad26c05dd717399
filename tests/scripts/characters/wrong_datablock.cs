// A character given a datablock of another class keeps what it had:
// setDataBlock answers false, and its datablock, its action and its footing
// on the floor stay, so it goes on walking; its own datablock again changes
// nothing.
$timeAdvance = 32;

datablock PlayerData(WalkerData) { shapeFile = "shapes/man.dts"; boundingBox = "1 1 2"; maxForwardSpeed = 5; };
datablock StaticShapeData(NotACharacter) { category = "shapes"; };
datablock TriggerData(NotAShapeEither) { tickPeriodMS = 100; };
exec("./floorWorld.cs");

character(Walker, WalkerData, "0 0 0");
schedule(500, 0, swap);
function standing() { return mAbs(getWord(Walker.getPosition(), 2)) < 0.1; }
function swap()
{
   echo("on the floor: " @ standing() @ ", " @ Walker.getState());
   echo("a shape's datablock: " @ Walker.setDataBlock(NotACharacter));
   echo("a trigger's datablock: " @ Walker.setDataBlock(NotAShapeEither));
   echo("kept its own: " @ (Walker.getDataBlock() == WalkerData.getId()) @ ", " @ Walker.getState());
   echo("its own again: " @ Walker.setDataBlock(WalkerData));
   echo("walks to 4 0 0: " @ Walker.setDestination("4 0 0"));
   schedule(1500, 0, after);
}
function after()
{
   echo("after 1.5 s: on the floor " @ standing() @ ", moved on " @ (getWord(Walker.getPosition(), 0) > 1));
}
