// The client's control object follows the server's: set before ghosting
// runs, it arrives once its ghost does; switched between two objects whose
// packet data agree (a Camera and a Player), the switch still arrives.

exec("./helpers.cs");
datablock CameraData(CamData) { category = "cameras"; };
datablock PlayerData(HeroData) { shapeFile = "shapes/box.dts"; };

function ServerConnection::onConnectionError(%this, %text)
{
   echo("connection error: " @ %text);
}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");

new Camera(Cam) { dataBlock = CamData; };
new Player(Hero) { dataBlock = HeroData; };
LocalClientConnection.setControlObject(Cam);
schedule(96, 0, beforeGhosting);

function beforeGhosting()
{
   echo("before ghosting: client control object " @ ServerConnection.getControlObject());
   LocalClientConnection.activateGhosting();
   schedule(320, 0, ghosted);
}

function ghosted()
{
   echo("ghosted: client controls the camera's ghost " @
        (ServerConnection.getControlObject() == ghostOf(Cam)));
   LocalClientConnection.setControlObject(Hero);
   schedule(320, 0, switched);
}

function switched()
{
   echo("switched: client controls the player's ghost " @
        (ServerConnection.getControlObject() == ghostOf(Hero)));
   LocalClientConnection.setControlObject(Cam);
   schedule(320, 0, back);
}

function back()
{
   echo("back: client controls the camera's ghost " @
        (ServerConnection.getControlObject() == ghostOf(Cam)));
   ServerConnection.delete();
}
