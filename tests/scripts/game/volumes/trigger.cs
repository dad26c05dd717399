// Triggers over a local pair: the volume's text form, enters announced on
// the next tick (the latest first) and passed on to every member of the
// trigger's group, leaves found every (tickPeriodMS / 32 + 2)-th tick, a
// held object deleted, rays, and the ghost that exists only while the
// collision display is on.
FMODInit();

datablock TriggerData(Gate) { tickPeriodMS = 100; };
datablock TriggerData(Quick) { tickPeriodMS = 0; };
datablock StaticShapeData(BoxData) { shapeFile = "shapes/box.dts"; };
datablock PlayerData(HeroData) { shapeFile = "shapes/box.dts"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

function nameOf(%obj)
{
   return isObject(%obj) ? %obj.getName() : "(gone)";
}

function stamp()
{
   return getSimTime() - $start;
}

function Gate::onEnterTrigger(%this, %trigger, %obj)
{
   echo(stamp() @ " ms: " @ nameOf(%obj) @ " entered " @ nameOf(%trigger));
   Parent::onEnterTrigger(%this, %trigger, %obj);
}

function Gate::onLeaveTrigger(%this, %trigger, %obj)
{
   echo(stamp() @ " ms: " @ nameOf(%obj) @ " left " @ nameOf(%trigger));
   Parent::onLeaveTrigger(%this, %trigger, %obj);
}

// Client copies have no name.
function copyOf(%trigger)
{
   return %trigger.getName() $= "" ? "a client copy" : %trigger.getName();
}

function Trigger::onAdd(%this, %id)
{
   echo("Trigger onAdd on " @ copyOf(%this) @ " (" @ (%id == %this) @ ")");
}

function Trigger::onRemove(%this, %id)
{
   echo("Trigger onRemove on " @ copyOf(%this));
}

function Lamp::onTrigger(%this, %trigger, %obj, %entered)
{
   echo("  Lamp: " @ nameOf(%obj) @ " " @ (%entered ? "in" : "out"));
}

function Door::onTrigger(%this, %trigger, %obj, %entered)
{
   echo("  Door itself: " @ nameOf(%obj) @ " " @ %entered);
}

// --- the volume's text form -----------------------------------------------------------

new SimGroup(Room) {
   new Trigger(Door) {
      dataBlock = Gate;
      polyhedron = "-2 -2 0 4 0 0 0 4 0 0 0 4";
   };
   new ScriptObject(Lamp);
   new FMODEmitter(Chime) { FMOD_Event = "dovik_ep2/test/chime"; };
};
echo("polyhedron: " @ Door.polyhedron);
echo("world box: " @ Door.getWorldBox());
Door.polyhedron = "0 0 0 1 0 0 0 1 0 0 0 1";
echo("unit polyhedron: " @ Door.polyhedron);
Door.polyhedron = "0 0 0 1 0 0 0 1 0 0 0";
echo("eleven numbers keep it: " @ Door.polyhedron);
Door.polyhedron = "-2 -2 0 4 0 0 0 4 0 0 0 4";
echo("a field set takes effect when the object is added again: " @ Door.getWorldBox());

// The text of a volume whose vectors are not unit axes: origin, then the
// vectors as given.
new Trigger(Slanted) { dataBlock = Gate; polyhedron = "1 2 3 2 1 0 0 3 0 1 1 5"; };
echo("slanted: " @ Slanted.polyhedron);
echo("slanted world box: " @ Slanted.getWorldBox());
// Degenerate and not-a-number vectors: defined results.
Slanted.polyhedron = "0 0 0 0 0 0 0 0 0 0 0 0";
echo("flat: " @ Slanted.polyhedron);
Slanted.polyhedron = "nan 0 0 1 0 0 0 1 0 0 0 1";
echo("nan: " @ Slanted.polyhedron);
Slanted.delete();
echo("no datablock: " @ isObject(new Trigger()));
// Added with such volumes: defined boxes, no harm.
new Trigger(Flat) { dataBlock = Gate; polyhedron = "5 5 5 0 0 0 0 0 0 0 0 0"; };
echo("flat volume box: " @ Flat.getWorldBox());
new Trigger(NotANumber) { dataBlock = Gate; polyhedron = "nan 0 0 1 0 0 0 1 0 0 0 1"; };
echo("not-a-number volume box: " @ NotANumber.getWorldBox());
Flat.delete();
NotANumber.delete();

// --- enters, leaves and the group --------------------------------------------------------

new Player(Hero) { dataBlock = HeroData; position = "0 0 1"; };
new StaticShape(Crate) { dataBlock = BoxData; position = "1 1 1"; };
new StaticShape(Far) { dataBlock = BoxData; position = "20 20 1"; };
LocalClientConnection.setControlObject(Hero);
echo("touching: hero " @ testTriggerTouches(Door, Hero) @ ", far " @ testTriggerTouches(Door, Far));

// Prints the leave test's clock once a tick, before that frame's tick runs
// (a leave printed with the same time came from the tick after the print).  With $walkAfterTest set, the
// crate walks out at the first print that follows a leave test.
function clock()
{
   %clock = testTriggerClock(Door);
   echo(stamp() @ " ms: clock " @ %clock @ ", holds " @ Door.getNumObjects());
   if (%clock !$= "0 0")
      $ticking = true;
   else if ($walkAfterTest && $ticking)
   {
      $walkAfterTest = false;
      walkOut();
   }
}

function enterBoth()
{
   $start = getSimTime();
   testTriggerEnter(Door, Crate, false);
   testTriggerEnter(Door, Hero, false);
   testTriggerEnter(Door, Hero, false);
   testTriggerEnter(Door, Far, false);
   echo("held at once: " @ Door.getNumObjects() @ ": " @ nameOf(Door.getObject(0)) @ ", " @
        nameOf(Door.getObject(1)));
   echo("out of range: " @ Door.getObject(-1) @ " " @ Door.getObject(Door.getNumObjects()));
   for (%i = 0; %i < 12; %i++)
      schedule(%i * 32 + 17, 0, clock);
   schedule(40, 0, FMODDumpCurrentlyPlayingInfoToConsole);
   // After the first leave test (the fifth tick) the crate walks out: the
   // next test comes 5 ticks (160 ms) after that one.
   $walkAfterTest = true;
   $ticking = false;
   schedule(12 * 32, 0, deleteHero);
}

function walkOut()
{
   echo(stamp() @ " ms: the crate walks out");
   Crate.setTransform("10 10 1 0 0 1 0");
}

function deleteHero()
{
   echo("deleting the hero");
   Hero.delete();
   echo("deleted; holds " @ Door.getNumObjects());
   $start = getSimTime();
   schedule(1, 0, clock);
   schedule(100, 0, clock);
   schedule(101, 0, quickTrigger);
}

// --- a period of 0: a leave test every second tick ---------------------------------------

function Quick::onEnterTrigger(%this, %trigger, %obj)
{
   echo(stamp() @ " ms: " @ nameOf(%obj) @ " entered quickly");
}

function Quick::onLeaveTrigger(%this, %trigger, %obj)
{
   echo(stamp() @ " ms: " @ nameOf(%obj) @ " left quickly");
}

function quickTrigger()
{
   Door.setDataBlock(Quick);
   echo("period 0");
   Crate.setTransform("1 1 1 0 0 1 0");
   $start = getSimTime();
   testTriggerEnter(Door, Crate, false);
   for (%i = 0; %i < 8; %i++)
      schedule(%i * 32 + 17, 0, clock);
   $walkAfterTest = true;
   $ticking = false;
   schedule(300, 0, rays);
}

// --- rays --------------------------------------------------------------------------------

function rays()
{
   // 32: the trigger bit.  The volume is -2..2 x -2..2 x 0..4.
   echo("ray across: " @ containerRayCast("-5 0 1", "5 0 1", 32));
   echo("ray down from above: " @ containerRayCast("0 0 8", "0 0 -4", 32));
   echo("ray starting inside: " @ containerRayCast("0 0 1", "0 5 1", 32));
   echo("ray ending short: " @ containerRayCast("-5 0 1", "-3 0 1", 32));
   echo("ray passing beside: " @ containerRayCast("-5 3 1", "5 3 1", 32));
   echo("ray backwards: " @ containerRayCast("5 1 1", "-5 1 1", 32));
   schedule(1, 0, ghosts);
}

// --- the ghost follows the collision display ---------------------------------------------

function ghosts()
{
   echo("display off, ghost: " @ LocalClientConnection.getGhostID(Door));
   vodeToggleCollisionRender();
   schedule(200, 0, ghostsOn);
}

function ghostsOn()
{
   %id = LocalClientConnection.getGhostID(Door);
   %ghost = ServerConnection.resolveGhostID(%id);
   echo("display on, ghost: " @ (%id >= 0) @ ", its box " @ %ghost.getWorldBox());
   vodeToggleCollisionRender();
   schedule(200, 0, ghostsOff);
}

function ghostsOff()
{
   echo("display off again, ghost: " @ LocalClientConnection.getGhostID(Door));
   Room.delete();
   Crate.delete();
   Far.delete();
   ServerConnection.delete();
}

function Lamp::onTriggerTick(%this, %trigger)
{
   echo("  Lamp: tick of " @ nameOf(%trigger));
}

echo("Door's group: " @ Door.getGroup().getName());
// The engine never raises onTickTrigger; called by script, its default
// passes onTriggerTick to the group.
Gate.onTickTrigger(Door);
Gate.onTickTrigger(Lamp);
schedule(1, 0, enterBoth);
