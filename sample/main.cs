// The sample game: a small game played from a title screen to its ending.
//
// Two splash screens lead to the title screen (screen.cs), where the world
// turns slowly behind a menu of three buttons: Start, Options (options.cs)
// and Quit.  Start plays the cut scene and then the level intro, a still
// picture of the harbour that fades into the world (intro.cs), and play
// begins on the play screen (playGui.cs): the camera follows Oskel, a click
// or a held button on the ground walks him, and Vorn follows him.  A chest
// east of the path holds a charm (chest.cs); two guards bar the gate
// (dock.cs): walking up to them starts a timed fight (initiative.cs, with
// the attacks of attacks.cs), won or lost, and a won fight shows the
// victory screen (victory.cs).  Prane waits by the campfire; walking up to
// her after the fight starts a talk (talk.cs), and then the road north
// leads to the second cell and the ending (ending.cs), and from there back
// to the title.  With the argument "-demo" the game plays itself by queued
// input events alone and saves a screenshot at each stage (demo.cs).
//
// The world is a local server that the game's own client joins: the
// server moves and fights the characters, the client shows them and sends
// the player's commands.  The characters' looks, effects and props are in
// hero.cs, characters.cs, particles.cs, effects.cs, lantern.cs, props.cs,
// weapons.cs, billboards.cs and weather.cs; the statistics in stats.cs.
// The development tools (T, V, I) are in tools.cs, viewer.cs and
// inspector.cs, the character creator (N) in creator.cs.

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
exec("./talk.cs");
exec("./ending.cs");
exec("./demo.cs");

function onExit()
{
   echo("Goodbye.");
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
for (%i = 1; %i < $Game::argc; %i++)
   if ($Game::argv[%i] $= "-demo")
      $SampleDemo = true;

// Sound: the project the build made from dovik_ep2.txt.
FMODInit();
FMODPlayEvent("dovik_ep2/sample/welcome");
FMODPlayAmbienceEvent("dovik_ep2/sample/wind");

// Controls: a map of the sample's own on top of the global one, written to
// the user folder as an input-map file that rebuilds it.
function sampleJump(%pressed)
{
   if (%pressed)
      echo("Jump!");
}
new ActionMap(sampleMap);
sampleMap.bind(keyboard, "space", sampleJump);
sampleMap.bindCmd(keyboard, "escape", "quit();", "");
sampleMap.push();
sampleMap.save("controls.cs");

// The game connection: a local client joins the sample's own server; the
// ends answer each other with remote commands.
function GameConnection::onConnectRequest(%this, %address, %name) { return ""; }
function GameConnection::onConnect(%this, %name) {}
function GameConnection::onConnectionAccepted(%this)
{
   commandToServer('Hello', "Vorn");
}
function GameConnection::onDrop(%this, %reason) {}
function serverCmdHello(%client, %name)
{
   commandToClient(%client, 'Welcome', '%1, welcome to the sample.', %name);
}
function clientCmdWelcome(%text)
{
   // The pair stays open: the server sends its datablocks, then the world,
   // which reaches the client as ghosts.
   LocalClientConnection.transmitDataBlocks(1);
}

datablock StaticShapeData(SampleBox) { shapeFile = "shapes/box.dts"; category = "sample"; };
// The title's view: a camera, the client's control object until play
// begins, circles the box on a looping path of four markers.
datablock CameraData(SampleCameraData) { category = "sample"; };
// The gate's trigger chimes when a hero walks in (the emitter in the
// trigger's group hears "onTrigger").
datablock TriggerData(SampleGateData) { tickPeriodMS = 100; };
datablock MissionMarkerData(SampleMarkerData) { shapeFile = "shapes/marker.dts"; category = "sample"; };
function GameConnection::onDataBlocksDone(%this, %sequence)
{
   // The hills of the first cell, whose collision everyone stands on.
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
   placeSampleTalk();
   placeSampleSecondCell();
   mountSampleLantern(Vorn);
   new SimGroup(MissionGroup) {
      new Path(SamplePath) {
         isLooping = true;
         new Marker() { position = "0 -5 6"; rotation = "0 0 1 0"; msToNext = 4000; };
         new Marker() { position = "12 5 6"; rotation = "0 0 1 90"; msToNext = 4000; };
         new Marker() { position = "0 17 6"; rotation = "0 0 1 180"; msToNext = 4000; };
         new Marker() { position = "-12 5 6"; rotation = "0 0 1 270"; msToNext = 4000; };
      };
      new MissionArea(SampleArea) { area = "-64 -64 256 128"; };
      new SimGroup(SampleGate) {
         new FMODEmitter(SampleChime) { position = "0 0 1"; FMOD_Event = "dovik_ep2/sample/chime"; };
      };
   };
   SampleGate.add(sampleTrigger(SampleGateTrigger, SampleGateData, "-3 -1 0", "6 2 3"));
   startSampleWeather();
   placeSampleDoor();
   placeSampleBillboards();
   pathOnMissionLoadDone();
   placeSampleCameras(%this);
   %camera = new Camera(SampleCamera) { dataBlock = SampleCameraData; };
   %camera.setFollowMode(SamplePath.getId());
   %this.activateGhosting();
   waitForSampleWorld(%this);
}
// A trigger of the mission: a box from its corner, %size across (x y z).
function sampleTrigger(%name, %data, %corner, %size)
{
   return new Trigger(%name) { dataBlock = %data; position = %corner;
      polyhedron = "0 0 0" SPC getWord(%size, 0) @ " 0 0 0" SPC getWord(%size, 1) @ " 0 0 0" SPC
                   getWord(%size, 2); };
}
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

// The world has reached the client once the box has: the title's view
// looks through the circling camera, and Start can begin the game.
function waitForSampleWorld(%client)
{
   %ghost = ServerConnection.resolveGhostID(%client.getGhostID(TheBox));
   if (!isObject(%ghost))
      return schedule(16, 0, waitForSampleWorld, %client);
   %client.setControlObject(SampleCamera);
   $SampleWorldReady = true;
}
new GameConnection(ServerConnection);
ServerConnection.setConnectArgs("Vorn");
ServerConnection.connectLocal();

showSampleScreen();
makeSamplePlayScreen();
showSamplePresentation();
showSampleIntroParts();
showSampleVictoryScreen();
showSampleTalkParts();
showSampleEndingParts();
showSampleCreatorParts();
keepNote();
if ($SampleDemo)
   startSampleDemo();
