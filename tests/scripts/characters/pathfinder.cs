// Pathfinders walk the characters of their group round the group's path:
// an unbuilt path is built on the first tick, timed on the second and
// walked on the third; two walkers of a looping square start at its first
// two corners and keep going round; at the end of a path that does not
// loop a walker stays; a third walker on a path of two knots is dropped; a
// walker off the path heads for the first point ahead more than a unit
// away; disable stops everyone at once; a path without knots walks no one,
// one of no length sends its walker to its start;
// a walker deleted on the way leaves the others walking; a walk's callback
// may delete the pathfinder, its path and the walker.
$timeAdvance = 32;
setRandomSeed(3);

datablock PlayerData(WalkerData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 1 2";
   maxForwardSpeed = 5;
};
datablock BehaviourBaseData(PathBehaviour) { activeOnStartup = false; };
datablock BehaviourBaseData(PathBehaviourOnStartup) { activeOnStartup = true; };

exec("./floorWorld.cs");

function walker(%name, %at) { return character(%name, WalkerData, %at); }
function corner(%name, %x, %y, %ms) { return new Marker(%name) { position = %x SPC %y SPC 0; smoothingType = "Linear"; msToNext = %ms; }; }
function rounded(%v) { return mFloor(getWord(%v, 0) + 0.5) SPC mFloor(getWord(%v, 1) + 0.5); }
function near(%a, %b) { return VectorLen(VectorSub(%a, %b)) < 1.5; }

// -- a looping square of four corners, not built until the walk begins
// Corners 2 s apart; a path that does not loop ends at its last corner (a
// last travel time above 0 would take it back towards the first).
function path(%name, %looping, %corners)
{
   %path = new Path(%name) { isLooping = %looping; };
   %count = getWordCount(%corners);
   for (%i = 0; %i < %count; %i += 2)
      %path.add(corner(%name @ %i / 2, getWord(%corners, %i), getWord(%corners, %i + 1),
                       %looping || %i + 2 < %count ? 2000 : 0));
   return %path;
}
new SimGroup(Square);
Square.add(path(SquarePath, true, "0 0 10 0 10 10 0 10"));
Square.add(walker(First, "0 0 0"));
Square.add(walker(Second, "10 0 0"));
Square.add(new Pathfinder(SquareWalk) { dataBlock = PathBehaviour; });
echo("built before it is enabled: " @ (SquarePath.getPathId() != -1));
SquareWalk.Enabled = true;

$tick = 0;
function everyTick()
{
   echo("after tick " @ $tick @ ": built " @ (SquarePath.getPathId() != -1) @ ", First " @ First.getState() @
        " to " @ rounded(First.getMoveDestination()) @ ", Second " @ Second.getState() @ " to " @
        rounded(Second.getMoveDestination()));
   $tick = $tick + 1;
   if ($tick < 4)
      schedule(32, 0, everyTick);
}
schedule(1, 0, everyTick);

function lapCheck(%lap)
{
   echo("after " @ %lap @ " s: First " @ First.getState() @ " near the path " @ onSquare(First) @ ", Second " @
        Second.getState() @ " near the path " @ onSquare(Second) @ ", apart " @
        (VectorLen(VectorSub(First.getPosition(), Second.getPosition())) > 5));
}
function onSquare(%obj)
{
   %x = getWord(%obj.getPosition(), 0);
   %y = getWord(%obj.getPosition(), 1);
   return (%x > -1.5 && %x < 11.5 && %y > -1.5 && %y < 11.5) && !(%x > 1.5 && %x < 8.5 && %y > 1.5 && %y < 8.5);
}
schedule(4000, 0, lapCheck, 4);
schedule(9000, 0, lapCheck, 9);
schedule(17000, 0, lapCheck, 17);

// -- a line that does not loop, walked to its end
function lineWalk()
{
   new SimGroup(LineGroup);
   LineGroup.add(path(LinePath, false, "30 0 36 0"));
   LineGroup.add(new Pathfinder(LineWalk) { dataBlock = PathBehaviourOnStartup; });
   // The third walker has no knot of its own.
   LineGroup.add(walker(LineA, "30 0 0"));
   LineGroup.add(walker(LineB, "36 0 0"));
   LineGroup.add(walker(LineC, "33 4 0"));
   schedule(5000, 0, lineEnd);
}
function lineEnd()
{
   // LineA presses against LineB, who stands on the end.
   echo("line: LineA at the end " @ near(LineA.getPosition(), "36 0 0") @
        ", LineB " @ LineB.getState() @ " at the end " @ near(LineB.getPosition(), "36 0 0") @
        ", LineC " @ LineC.getState() @ " never moved " @ near(LineC.getPosition(), "33 4 0"));
   LineGroup.delete();
   offPath();
}
schedule(17500, 0, lineWalk);

// -- a walker 5 units off a line heads for the first point more than a unit away
function offPath()
{
   new SimGroup(OffGroup);
   OffGroup.add(path(OffPath, false, "40 0 48 0"));
   OffGroup.add(walker(Off, "40 5 0"));
   OffGroup.add(new Pathfinder(OffWalk) { dataBlock = PathBehaviourOnStartup; });
   schedule(100, 0, offPathCheck);
}
function offPathCheck()
{
   // The search steps 32, then 64 more ms, ...; at 4 units a second the
   // first point lies 0.128 along, already more than a unit away.
   echo("off the path: heads for " @ Off.getMoveDestination() @ ", " @ Off.getState());
   OffWalk.disable();
   echo("disabled: " @ Off.getState() @ ", enabled " @ OffWalk.Enabled);
   OffGroup.delete();
   noKnots();
}

// -- a path without knots walks no one; a walker deleted on the way
function noKnots()
{
   new SimGroup(EmptyGroup);
   EmptyGroup.add(path(EmptyPath, false, ""));
   EmptyGroup.add(new Pathfinder(EmptyWalk) { dataBlock = PathBehaviourOnStartup; });
   EmptyGroup.add(walker(Stray, "-30 0 0"));
   // A looping path of no length: its walker goes to its point at time 0.
   new SimGroup(ZeroGroup);
   ZeroGroup.add(%path = new Path(ZeroPath) { isLooping = true; });
   %path.add(corner(Zero0, -30, 20, 0));
   %path.add(corner(Zero1, -25, 20, 0));
   ZeroGroup.add(walker(Still, "-30 25 0"));
   ZeroGroup.add(new Pathfinder(ZeroWalk) { dataBlock = PathBehaviourOnStartup; });
   schedule(1500, 0, noKnotsCheck);
}
function noKnotsCheck()
{
   echo("no knots: Stray " @ Stray.getState() @ " at " @ rounded(Stray.getPosition()));
   echo("no length: Still " @ Still.getState() @ " at " @ rounded(Still.getPosition()));
   EmptyGroup.delete();
   ZeroGroup.delete();
   First.delete();
   schedule(2000, 0, afterDelete);
}
function afterDelete()
{
   echo("First deleted: Second " @ Second.getState() @ " near the path " @ onSquare(Second));
   SquareWalk.disable();
   deletedOnTheWay();
}

// -- a walk whose callback deletes the pathfinder, its path and the walker
function Player::onDestinationChange(%this)
{
   if (%this.getName() $= "Quitter")
   {
      QuitWalk.delete();
      QuitPath.delete();
      %this.delete();
      echo("the walk's callback deleted the pathfinder, its path and the walker");
   }
}
function deletedOnTheWay()
{
   new SimGroup(QuitGroup);
   QuitGroup.add(path(QuitPath, true, "-30 -20 -20 -20"));
   QuitGroup.add(walker(Quitter, "-30 -20 0"));
   QuitGroup.add(walker(Stayer, "-20 -20 0"));
   QuitGroup.add(new Pathfinder(QuitWalk) { dataBlock = PathBehaviourOnStartup; });
   schedule(500, 0, quitCheck);
}
function quitCheck()
{
   echo("after the deletions: " @ isObject(QuitWalk) @ isObject(QuitPath) @ isObject(Quitter) @
        ", Stayer " @ Stayer.getState());
   QuitGroup.delete();
   echo("done");
}
