// Paths of markers: knots numbered as they join, ids handed out breadth first
// when the mission has loaded, sampling through the server path manager.
new SimGroup(MissionGroup) {
   new Path(Line) {
      isLooping = false;
      new Marker(LineA) { position = "0 0 0"; seqNum = 9; smoothingType = "Linear"; };
      new Marker(LineB) { position = "10 0 0"; seqNum = 9; smoothingType = "Linear";
                          DelayTimeMS = 200; AnimationName = "look"; };
   };
   new SimGroup(Nested) {
      new Path(Curve) {
         new Marker() { position = "0 0 0"; };
         new Marker() { position = "10 0 0"; };
         new Marker() { position = "10 10 0"; };
         new Marker() { position = "0 10 0"; };
      };
   };
   new Path(Empty) {
      new ScriptObject(NotAKnot);
   };
};

echo("seqNums: ", LineA.seqNum, " ", LineB.seqNum, " ", Curve.getObject(2).seqNum);
echo("before the mission has loaded: ", Line.getPathId(), " ", Curve.getPathId(), " ",
     Empty.getPathId());
pathOnMissionLoadDone();
echo("ids: Line ", Line.getPathId(), ", Empty ", Empty.getPathId(), ", Curve ",
     Curve.getPathId());

echo("-- a line that waits 200 ms at its second knot and does not loop");
%times = "0 500 1000 1100 1200 1700 2200 5000";
for (%i = 0; %i < getWordCount(%times); %i++)
{
   %ms = getWord(%times, %i);
   echo(%ms, " ms: ", testPathPosition(Line.getPathId(), %ms), " [",
        testPathWaitAnimation(Line.getPathId(), %ms), "]");
}

echo("-- a looping spline through four corners (1000 ms each)");
%times = "0 250 500 1000 3500 4000";
for (%i = 0; %i < getWordCount(%times); %i++)
   echo(getWord(%times, %i), " ms: ", testPathPosition(Curve.getPathId(), getWord(%times, %i)));

echo("-- a path of no knots leaves its outputs as they were");
echo(testPathPosition(Empty.getPathId(), 100));

echo("-- a marker added later joins the built path under its id");
%id = Line.getPathId();
Line.add(new Marker(LineC) { position = "10 10 0"; smoothingType = "Linear"; });
echo("LineC seqNum ", LineC.seqNum, ", id kept: ", Line.getPathId() == %id);
echo("2700 ms: ", testPathPosition(Line.getPathId(), 2700));

echo("-- cleared paths take new ids when rebuilt");
clearServerPaths();
Curve.add(new Marker() { position = "5 5 5"; });
Line.add(new Marker() { position = "1 1 1"; });
echo("Curve ", Curve.getPathId(), ", Line ", Line.getPathId());

echo("-- a marker outside the editor is in no container");
initContainerRadiusSearch("0 0 0", 100, 64);
echo("found: ", containerSearchNext());

echo("-- a named marker answers the methods of its name");
function LineA::describe(%this) { return "knot " @ %this.seqNum; }
echo(LineA.describe(), " of class ", LineA.getClassName());

echo("-- no MissionGroup: nothing is built");
MissionGroup.delete();
pathOnMissionLoadDone();
echo("done");
