// Shared by the character tests on the floor (exec'd; it has no .out of its
// own): a local connection whose ghosts animate the characters, the
// 100 x 100 floor, and characters of a datablock with 10 hit points.
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };

function character(%name, %data, %at)
{
   %obj = new Player(%name) { dataBlock = %data; position = %at; };
   %obj.setHitPoints(10);
   return %obj;
}
