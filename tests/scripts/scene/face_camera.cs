// faceCameraIndirect turns an object about z to face against the local
// player's camera, so that it looks back at the player.
new TestBoxObject(Statue) { position = "5 5 2"; };
Statue.faceCameraIndirect();
echo("without a local client: forward ", Statue.getForwardVector());

new GameConnection(ServerConnection);
echo("connected [", ServerConnection.connectLocal(), "]");
Statue.faceCameraIndirect();
echo("without a camera: forward ", Statue.getForwardVector());

// A camera looking along +x and down: the statue faces -x, upright.
datablock ShapeBaseData(EyeData) { category = "test"; };
new ShapeBase(Eye) { dataBlock = EyeData; position = "-20 5 10"; rotation = "0 -1 0 0.6 0 0.8 -0.8 0 0.6"; };
LocalClientConnection.setControlObject(Eye);
Statue.faceCameraIndirect();
echo("facing the camera: forward ", Statue.getForwardVector(), " up ", Statue.getUpVector(),
     " at ", Statue.getPosition());

LocalClientConnection.delete();
Eye.delete();
Statue.delete();
