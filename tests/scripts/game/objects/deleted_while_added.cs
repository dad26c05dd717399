// Game objects that script deletes while they are being added: from the
// datablock's "onNewDataBlock" or "onAdd", from the object's own "onAdd", and
// from its group placement.  Each declaration gives 0, the object is gone and
// the game goes on; an object deleted again from its own "onRemove" is
// freed once.

function report(%what, %made, %name)
{
   echo(%what @ ": [" @ %made @ "] " @ isObject(%name));
}

// The datablock's binding deletes the object, for each kind of object.
datablock StaticShapeData(DropShape) { shapeFile = "shapes/box.dts"; };
datablock TriggerData(DropTrigger) { tickPeriodMS = 100; };
datablock PathCameraData(DropPathCamera) { category = "cameras"; };
datablock MissionMarkerData(DropMarker) { shapeFile = "shapes/box.dts"; };
datablock PlayerData(DropPlayer) { shapeFile = "shapes/box.dts"; };
datablock DebrisData(DropDebris) { lifetime = 10; };
function dropIt(%data, %obj)
{
   echo("  " @ %data.getName() @ "::onNewDataBlock deletes its " @ %obj.getClassName());
   %obj.delete();
}
function DropShape::onNewDataBlock(%data, %obj) { dropIt(%data, %obj); }
function DropTrigger::onNewDataBlock(%data, %obj) { dropIt(%data, %obj); }
function DropPathCamera::onNewDataBlock(%data, %obj) { dropIt(%data, %obj); }
function DropMarker::onNewDataBlock(%data, %obj) { dropIt(%data, %obj); }
function DropPlayer::onNewDataBlock(%data, %obj) { dropIt(%data, %obj); }
function DropDebris::onNewDataBlock(%data, %obj) { dropIt(%data, %obj); }
function DropShape::onAdd(%data, %obj) { echo("  never raised: onAdd of a deleted object"); }

report("StaticShape", new StaticShape(S1) { dataBlock = DropShape; }, S1);
report("Trigger", new Trigger(T1) { dataBlock = DropTrigger; polyhedron = "0 0 0 1 0 0 0 1 0 0 0 1"; }, T1);
report("PathCamera", new PathCamera(C1) { dataBlock = DropPathCamera; }, C1);
report("MissionMarker", new MissionMarker(M1) { dataBlock = DropMarker; }, M1);
report("Player", new Player(P1) { dataBlock = DropPlayer; }, P1);

// The datablock's "onAdd" deletes its character.
datablock PlayerData(ShortLife) { shapeFile = "shapes/box.dts"; };
function ShortLife::onAdd(%data, %obj) { echo("  ShortLife::onAdd deletes its character"); %obj.delete(); }
function ShortLife::onRemove(%data, %obj) { echo("  ShortLife::onRemove"); }
report("Player deleted in onAdd", new Player(P2) { dataBlock = ShortLife; }, P2);

// A trigger's own "onAdd" deletes it, and its "onRemove" deletes it again.
datablock TriggerData(Gate) { tickPeriodMS = 100; };
function Trigger::onAdd(%this) { echo("  Trigger::onAdd deletes the trigger"); %this.delete(); }
function Trigger::onRemove(%this) { echo("  Trigger::onRemove deletes it again"); %this.delete(); }
report("Trigger deleted in its onAdd", new Trigger(T2) { dataBlock = Gate; polyhedron = "0 0 0 1 0 0 0 1 0 0 0 1"; }, T2);

// A datablock of the wrong kind fails the add, whose undoing raises the
// datablock's "onRemove", which deletes the object once more.
datablock DebrisData(NotAShape) { lifetime = 10; };
function NotAShape::onRemove(%data, %obj) { echo("  NotAShape::onRemove deletes its " @ %obj.getClassName()); %obj.delete(); }
report("StaticShape on a debris datablock", new StaticShape(S2) { dataBlock = NotAShape; }, S2);

// An object deleted from its own "onRemove" while its group is removed.
datablock StaticShapeData(Crate) { shapeFile = "shapes/box.dts"; };
function Crate::onRemove(%data, %obj) { echo("  Crate::onRemove deletes " @ %obj.getName() @ " again"); %obj.delete(); }
new SimGroup(Stack) { new StaticShape(Lower) { dataBlock = Crate; }; new StaticShape(Upper) { dataBlock = Crate; }; };
Stack.delete();
echo("the group and its crates are gone: " @ isObject(Stack) @ isObject(Lower) @ isObject(Upper));

// A spawn marker that deletes itself when it is placed in its group.
function NPCSpawnMarker::onGroupPlacement(%this) { echo("  onGroupPlacement deletes the marker"); %this.delete(); }
report("NPCSpawnMarker", new NPCSpawnMarker(Spawn1) { PlayerDatablock = DropPlayer; }, Spawn1);
new SimGroup(Camp) { new NPCSpawnMarker(Spawn2) { PlayerDatablock = DropPlayer; }; };
echo("a marker inside a group: the group holds " @ Camp.getCount());

// Debris exists on the client only.
new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
report("Debris", new Debris(D1) { dataBlock = DropDebris; }, D1);

// Left for the shutdown: a crate that deletes itself again as the root
// group is removed, and a lever whose removal takes a character out of the
// group while a pathfinder there gathers its targets anew.
datablock BehaviourBaseData(Walking) { activeOnStartup = true; };
datablock StaticShapeData(Lever) { shapeFile = "shapes/box.dts"; };
function Lever::onRemove(%data, %obj) { echo("  Lever::onRemove deletes the walker"); if (isObject(Walker)) Walker.delete(); }
new SimGroup(Yard);
Yard.add(new Pathfinder(Finder) { dataBlock = Walking; });
datablock PlayerData(WalkerData) { shapeFile = "shapes/box.dts"; };
Yard.add(new Player(Walker) { dataBlock = WalkerData; });
Yard.add(new StaticShape(Handle) { dataBlock = Lever; });
Yard.add(new StaticShape(Last) { dataBlock = Crate; });
echo("still running, the yard holds " @ Yard.getCount());
