// Mission markers drawn through the client scene graph from a camera at the
// origin looking along +y: a way point's client copy shows its datablock's
// shape only while the world is edited.
$camera = "0 0 0 1 0 0 0";

exec("./pixelChecks.cs");

datablock MissionMarkerData(CrateMark) { shapeFile = "shapes/crate.dts"; };
new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new WayPoint(Post) { dataBlock = CrateMark; position = "0 10 0"; name = "Post"; };

function shown(%file)
{
   return !near(testImagePixel(%file, 100, 100), "0 0 0");
}

function look()
{
   echo("client copy: " @ (LocalClientConnection.getGhostID(Post) >= 0));
   testRenderScene($camera, 90, 200, 200, "plain.png");
   echo("not editing, drawn: " @ shown("plain.png"));
   testSetEditorAwake(true);
   testRenderScene($camera, 90, 200, 200, "editing.png");
   echo("editing, drawn: " @ shown("editing.png"));
   testSetEditorAwake(false);
   testRenderScene($camera, 90, 200, 200, "asleep.png");
   echo("editor asleep, drawn: " @ shown("asleep.png"));
   Post.delete();
   ServerConnection.delete();
}

schedule(300, 0, look);
