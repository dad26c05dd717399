// The planar camera: standing where the ray from the target meets the
// plane, rays that miss it, and a controlled camera's ghost.

exec("./helpers.cs");
datablock PlanarCameraData(PlanarData) { category = "cameras"; };
datablock PlanarCameraData(FlatData) { ray = "1 0 0"; };
datablock StaticShapeData(BoxData) { shapeFile = "shapes/box.dts"; };

echo("defaults: offset " @ PlanarData.targetOffset @ ", ray " @ PlanarData.ray @ ", plane " @
     PlanarData.plane);

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();



new StaticShape(Box) { dataBlock = BoxData; position = "0 0 0"; };
new PlanarCamera(Planar) { dataBlock = PlanarData; };
new PlanarCamera(Flat) { dataBlock = FlatData; };
Planar.setTrackingObject(Box);
Flat.setTrackingObject(Box);
echo("new: at " @ Planar.getPosition());
schedule(64, 0, first);

function first()
{
   echo("tracking the origin: at " @ Planar.getPosition() @ ", looks along " @ forward(Planar) @
        "; parallel ray stays at " @ Flat.getPosition());
   Box.setTransform("0 0 20 0 0 1 0");
   schedule(64, 0, above);
}

function above()
{
   echo("target above the plane: stays at " @ Planar.getPosition());
   Box.setTransform("3 4 0 0 0 1 0");
   LocalClientConnection.setControlObject(Planar);
   schedule(160, 0, controlled);
}

function controlled()
{
   %ghost = ghostOf(Planar);
   echo("controlled: server at " @ Planar.getPosition() @ ", ghost at " @ %ghost.getPosition());
   Box.delete();
   schedule(64, 0, done);
}

function done()
{
   echo("target deleted: stays at " @ Planar.getPosition());
   ServerConnection.delete();
}
