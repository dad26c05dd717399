// The attack debug renderer, ghosted to the client and seen from 30 units
// above the attacker (200 x 200 pixels at 90 degrees: 3.33 pixels a unit,
// +y up the image): the fan of an arc attack (range 20, half-angle 1 radian,
// 10 triangles) in ObjColor, turned toward the aimed character; the client
// copy's box follows each new shape; an attack whose "debugRenderingOn" is
// off leaves the last shape; hiding (as removal does) takes it away, and
// hiding again changes nothing.
$camera = "0 0 30 1 0 0 1.5707963";
exec("./pixelChecks.cs");

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

datablock PlayerData(FighterData) { shapeFile = "shapes/crate.dts"; };
new Player(Striker) { dataBlock = FighterData; position = "0 0 0"; };
new Player(Ahead) { dataBlock = FighterData; position = "0 10 0"; };
new Player(Behind) { dataBlock = FighterData; position = "0 -10 0"; };
Striker.enableGravityOnPlayer(false);
Ahead.enableGravityOnPlayer(false);
Behind.enableGravityOnPlayer(false);
new Party(Foes);
new ArcAttack(Swing);
new AttackDebugRenderer(Shower) { ObjColor = "255 0 255 255"; };

function ghostOf(%obj) { return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj)); }
function state() { return "server " @ testDebugRendererState(Shower) @ ", client " @ testDebugRendererState(ghostOf(Shower)); }

Swing.setTargetPosition(Ahead);
Swing.attackTrigger(Striker, Foes, false, "", Shower);
schedule(200, 0, shownAhead);

function shownAhead()
{
   echo("aimed ahead (showing, points, box): " @ state());
   testRenderScene($camera, 90, 200, 200, "ahead.png");
   check("  the fan ahead", "ahead.png", 100, 100 - 20, "255 0 255");
   check("  its edge at 57 degrees, 15 out", "ahead.png", 100 + 38, 100 - 27, "255 0 255");
   check("  nothing behind", "ahead.png", 100, 100 + 20, "0 0 0");
   Swing.debugRenderingOn = false;
   Swing.setTargetPosition(Behind);
   Swing.attackTrigger(Striker, Foes, false, "", Shower);
   schedule(200, 0, kept);
}

function kept()
{
   echo("debugRenderingOn off, aimed behind: the last shape stays: " @ state());
   Swing.debugRenderingOn = true;
   Swing.attackTrigger(Striker, Foes, false, "", Shower);
   schedule(200, 0, shownBehind);
}

function shownBehind()
{
   echo("aimed behind: " @ state());
   testRenderScene($camera, 90, 200, 200, "behind.png");
   check("  the fan behind", "behind.png", 100, 100 + 20, "255 0 255");
   check("  nothing ahead", "behind.png", 100, 100 - 20, "0 0 0");
   testDebugRendererHide(Shower);
   schedule(200, 0, hidden);
}

function hidden()
{
   echo("hidden: " @ state());
   testRenderScene($camera, 90, 200, 200, "hidden.png");
   check("  nothing drawn", "hidden.png", 100, 100 + 20, "0 0 0");
   testDebugRendererHide(Shower);
   echo("hidden again: " @ state());
   Swing.attackTrigger(Striker, Foes, false, "", NoSuchRenderer);
   Swing.attackTrigger("", Foes, false, "", Shower);
   echo("no renderer, no attacker: " @ state());
   Shower.delete();
}
