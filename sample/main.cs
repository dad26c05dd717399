// The sample game: it greets, declares its GUI profiles and cursors, shows
// its command line, starts sound and says what plays, binds its keys and
// saves them as an input-map file, connects a local client to its own
// server and lets the two ends greet each other, opens its window with a
// title screen of a title, three buttons and a panel of scrolled news (D
// shows a dialog, Tab moves between the buttons, P saves a screenshot; O
// shows an options screen of tab pages, a window, a pane and a grid of
// items in a pan control), runs a few timed calls over several frames and
// keeps a note in the user folder; I opens the object inspector on the
// control under the cursor; T shows the tools (a menu bar, rulers, the GUI
// editor over a test GUI and the control classes to add).  The hero's animations are added to its
// shape from sequence files (hero.cs).  The box and the hero, Vorn, stand on
// hills whose collision lives in the physics layer (a TSStatic); Vorn's
// level statistics (stats.cs) give its level and hit points, and it says
// what a blow would do to it; it carries a lit lantern (lantern.cs); the heroes Oskel and Prane and two guards
// stand beside them, Oskel walking a square and a guard talking
// (characters.cs), until Oskel, now the controlled character, walks into
// the guards' encounter at the dock and fights them on initiative timers
// (dock.cs, initiative.cs), his own shown by three buttons on the screen,
// with the attacks of attacks.cs.  Once Oskel is the controlled character
// the play screen (playGui.cs) shows the world: the mouse walks the party
// and picks the guards Oskel strikes.  The presentation manager stages
// the screens (presentation.cs): two splash screens before the title
// screen, the combat transitions around the fight, the map-cell slide
// through the exits north and south, the cut scene of Prane's context and
// of the Start button, and the charm a chest presents (chest.cs).  N starts a new game in the character
// creator (creator.cs), whose choices dress Vorn; name plates follow the
// party and sparkles rise over the title.  It plays until Escape; with the
// argument "-demo" it also shows and hides the dialog and the options,
// saves a screenshot, walks Oskel and clicks the guards as a player would,
// and quits by itself.

exec("./greeting.cs");
exec("./ui/profiles.cs");
exec("./screen.cs");
exec("./options.cs");
exec("./tools.cs");
exec("./hero.cs");
exec("./particles.cs");
exec("./effects.cs");
exec("./lantern.cs");
exec("./props.cs");
exec("./weapons.cs");
exec("./billboards.cs");
exec("./weather.cs");
exec("./viewer.cs");
exec("./stats.cs");
exec("./characters.cs");
exec("./attacks.cs");
exec("./dock.cs");
exec("./initiative.cs");
exec("./inspector.cs");
exec("./playGui.cs");
exec("./creator.cs");
exec("./presentation.cs");
exec("./intro.cs");
exec("./chest.cs");
exec("./victory.cs");

function onExit()
{
   echo("Goodbye: the simulation still holds " @ RootGroup.getCount() @ " objects.");
}

function tick(%count)
{
   echo("Tick " @ %count @ " at simulation time " @ getSimTime());
   if (%count == 1 && $SampleDemo)
   {
      SkipSplashScreens();
      sampleScreenShot(1);
      toggleSampleOptions(1);
   }
   if (%count == 2 && $SampleDemo)
      toggleSampleDialog(1);
   // The demo waits for the box to reach the client (a second at most).
   if (%count < 3 || (!$SampleBoxSeen && %count < 30))
   {
      schedule(32, 0, "tick", %count + 1);
      return;
   }
   keepNote();
   if ($SampleDemo)
      finishDemo(0);
}

// Play begins on the play screen (playGui.cs), with the demo's dialog and
// options put away first.
function startSamplePlay()
{
   if ($SampleDemo)
   {
      toggleSampleDialog(1);
      toggleSampleOptions(1);
   }
   showSamplePlayScreen();
}

// The demo ends once the fight at the dock is over (forty seconds at most).
function finishDemo(%waited)
{
   if (!$SampleDockDone && %waited < 1250)
   {
      schedule(32, 0, "finishDemo", %waited + 1);
      return;
   }
   // A word with Prane before the end (intro.cs).
   if ($SampleDockDone && !$SampleTalked)
   {
      $SampleTalked = true;
      startSampleConversation("finishDemo(" @ %waited @ ");");
      return;
   }
   reportSampleLantern();
   quit();
}

// The note goes to the user folder: written as script, then run back.
function keepNote()
{
   $Sample::visits = $Sample::visits + 1;
   export("$Sample::*", "notes/visit.cs", false);
   $Sample::visits = "";
   exec("notes/visit.cs");
   echo("The note says this is visit " @ $Sample::visits @ ".");
}

greet();
echo("GUI: " @ GuiDataGroup.getCount() @ " profiles and cursors, fonts from " @ $fontPath);
echo("Arguments: " @ $Game::argc - 1);
for (%i = 1; %i < $Game::argc; %i++)
{
   echo("  " @ %i @ ": " @ $Game::argv[%i]);
   if ($Game::argv[%i] $= "-demo")
      $SampleDemo = true;
}

// Sound: the project the build made from dovik_ep2.txt.
FMODInit();
FMODPlayEvent("dovik_ep2/sample/welcome");
FMODPlayAmbienceEvent("dovik_ep2/sample/wind");
echo("Playing:");
FMODDumpCurrentlyPlayingInfoToConsole();

// Controls: a map of the sample's own on top of the global one, written to
// the user folder as an input-map file that rebuilds it.
function sampleJump(%pressed)
{
   if (%pressed)
      echo("Jump!");
}
function sampleLook(%amount) {}
new ActionMap(sampleMap);
sampleMap.bind(keyboard, "space", sampleJump);
sampleMap.bind(mouse0, "xaxis", S, 0.5, sampleLook);
sampleMap.bindCmd(keyboard, "escape", "quit();", "");
sampleMap.push();
sampleMap.save("controls.cs");
echo("Controls: jump on " @ getField(sampleMap.getBinding(sampleJump), 1) @ ", quit on " @
     "escape (" @ getField(sampleMap.getCommand(keyboard, escape), 0) @ ")");

// The game connection: a local client joins the sample's own server; the
// ends answer each other with remote commands.
function GameConnection::onConnectRequest(%this, %address, %name)
{
   echo("Server: " @ %name @ " asks to join from " @ %address @ ".");
   return "";
}
function GameConnection::onConnect(%this, %name)
{
   echo("Server: " @ %name @ " joined.");
}
function GameConnection::onConnectionAccepted(%this)
{
   echo("Client: the server let us in.");
   commandToServer('Hello', "Vorn");
}
function GameConnection::onDrop(%this, %reason)
{
   echo("Server: a client left (" @ %reason @ ").");
}
function serverCmdHello(%client, %name)
{
   echo("Server: " @ %name @ " says hello.");
   commandToClient(%client, 'Welcome', '%1, welcome to the sample.', %name);
}
function clientCmdWelcome(%text)
{
   echo("Client: the server says \"" @ detag(%text) @ "\"");
   // The pair stays open: the server sends its datablocks, then a box that
   // plays its idle sequence, which reaches the client as a ghost.
   LocalClientConnection.transmitDataBlocks(1);
}

datablock StaticShapeData(SampleBox) { shapeFile = "shapes/box.dts"; category = "sample"; };
function SampleBox::onAdd(%data, %obj)
{
   echo("Server: a " @ %data.getName() @ " stands at " @ %obj.getPosition() @ ".");
}
// The view: a camera, the client's control object, circles the box on a
// looping path of four markers, each turned toward the box.
datablock CameraData(SampleCameraData) { category = "sample"; };
// The mission's layout: its area, a gate whose trigger chimes when the
// player's character walks in (the emitter in the trigger's group hears
// "onTrigger"), way points and a spawn sphere that show while the world is
// edited.
datablock TriggerData(SampleGateData) { tickPeriodMS = 100; };
datablock MissionMarkerData(SampleMarkerData) { shapeFile = "shapes/marker.dts"; category = "sample"; };
function GameConnection::onDataBlocksDone(%this, %sequence)
{
   // The hills, whose collision the box and the hero stand on.
   new TSStatic(SampleGround) { shapeName = "shapes/ground.dts"; position = "-32 -27 0"; };
   %box = new ScopeAlwaysShape(TheBox) { dataBlock = SampleBox; position = "0 5 0"; };
   %box.setTransformOnGround("0 5 5 0 0 1 0");
   %box.playThread(0, "idle");
   showHero();
   showSampleCampfire();
   showCharacters();
   offerSampleContexts();
   placeSampleExits();
   placeSampleChest();
   mountSampleLantern(Vorn);
   new SimGroup(MissionGroup) {
      new Path(SamplePath) {
         isLooping = true;
         new Marker() { position = "0 -5 2"; rotation = "0 0 1 0"; msToNext = 2000; };
         new Marker() { position = "10 5 2"; rotation = "0 0 1 90"; msToNext = 2000; };
         new Marker() { position = "0 15 2"; rotation = "0 0 1 180"; msToNext = 2000; };
         new Marker() { position = "-10 5 2"; rotation = "0 0 1 270"; msToNext = 2000; };
      };
      new MissionArea(SampleArea) { area = "-64 -64 128 128"; };
      new SimGroup(SampleGate) {
         new Trigger(SampleGateTrigger) {
            dataBlock = SampleGateData;
            position = "0 -2 0";
            polyhedron = "-2 2 0 4 0 0 0 -4 0 0 0 3";
         };
         new FMODEmitter(SampleChime) { position = "0 -2 1"; FMOD_Event = "dovik_ep2/sample/chime"; };
      };
      new WayPoint(SampleNorth) { dataBlock = SampleMarkerData; position = "0 12 0"; name = "North"; };
      new WayPoint(SampleSouth) { dataBlock = SampleMarkerData; position = "0 -8 0"; name = "South"; };
      new SpawnSphere(SampleSpawn) { dataBlock = SampleMarkerData; position = "4 0 0"; radius = 3; };
   };
   startSampleWeather();
   placeSampleDoor();
   placeSampleBillboards();
   pathOnMissionLoadDone();
   placeSampleIntroCameras(%this);
   %camera = new Camera(SampleCamera) { dataBlock = SampleCameraData; };
   %camera.setFollowMode(SamplePath.getId());
   %this.activateGhosting();
   showGhost(%this);
}
// The client's progress through the objects every client receives.
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
function showGhost(%client)
{
   %ghost = ServerConnection.resolveGhostID(%client.getGhostID(TheBox));
   if (!isObject(%ghost))
      return schedule(16, 0, showGhost, %client);
   echo("Client: the box arrived with the datablock " @ %ghost.getDataBlock().getName() @ ".");
   if ($SampleDemo)
      showSampleFireGhosts(%client);
   // Ghosting runs: the camera becomes what the client looks through.
   %client.setControlObject(SampleCamera);
   $SampleBoxSeen = true;
   startDockTour(%client);
   startSamplePlay();
}
new GameConnection(ServerConnection);
ServerConnection.setConnectArgs("Vorn");
echo("Connecting: [" @ ServerConnection.connectLocal() @ "]");

showSampleScreen();
makeSamplePlayScreen();
showSamplePresentation();
showSampleIntroParts();
showSampleVictoryScreen();
showSampleCreatorParts();

// Every frame advances the simulation by exactly 16 ms.
$timeAdvance = 16;
schedule(32, 0, "tick", 1);
