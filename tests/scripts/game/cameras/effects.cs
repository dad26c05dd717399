// The camera effects advance only while a Player is the client's control
// object; cleanupCameraPaths frees them.

datablock FlyCameraData(FlyData) { category = "cameras"; };
datablock PlayerData(HeroData) { shapeFile = "shapes/box.dts"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

new FlyCamera(Fly) { dataBlock = FlyData; };
new Player(Hero) { dataBlock = HeroData; };
echo("player type bits " @ ((Hero.getType() & 0x2004000) == 0x2004000));
LocalClientConnection.setControlObject(Fly);
testCameraFXAddShake(0.2);
schedule(320, 0, cameraControls);

function cameraControls()
{
   echo("a fly camera in control: the shake waits, " @ testCameraFXCount() @ " left");
   LocalClientConnection.setControlObject(Hero);
   schedule(320, 0, playerControls);
}

function playerControls()
{
   echo("a player in control: the shake ran out, " @ testCameraFXCount() @ " left");
   testCameraFXAddShake(10);
   testCameraFXAddShake(10);
   cleanupCameraPaths();
   echo("cleanupCameraPaths: " @ testCameraFXCount() @ " left");
   ServerConnection.delete();
}
