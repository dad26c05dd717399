// The follow camera over a local pair: the default offset and ray, the
// confining box with the last free direction, a loaded direction, and
// tracking an unknown name.

exec("./helpers.cs");
datablock FollowCameraData(FollowData) { category = "cameras"; };
datablock FollowCameraData(BoxedData) { hasExtents = true; minExtent = "-5 -5 -5"; maxExtent = "5 5 5"; };
datablock StaticShapeData(BoxData) { shapeFile = "shapes/box.dts"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

echo("defaults: offset " @ FollowData.targetOffset @ ", ray " @ FollowData.ray @ ", extents " @
     FollowData.hasExtents @ " " @ FollowData.minExtent @ " / " @ FollowData.maxExtent);



new StaticShape(Box) { dataBlock = BoxData; position = "10 20 0"; };
new FollowCamera(Follow) { dataBlock = FollowData; };
Follow.setTrackingObject(Box);
echo("new: at " @ Follow.getPosition() @ ", facing " @ Follow.getFacingDirection());
schedule(320, 0, tracked);

function tracked()
{
   echo("tracking: at " @ Follow.getPosition() @ ", facing " @ Follow.getFacingDirection() @
        ", looks along " @ forward(Follow) @ ", ghost at " @ ghostOf(Follow).getPosition());

   // In the box and then beyond it.
   Box.setTransform("0 0 0 0 0 1 0");
   new FollowCamera(Boxed) { dataBlock = BoxedData; };
   Boxed.setTrackingObject(Box);
   schedule(64, 0, leaveBox);
}

function leaveBox()
{
   echo("in the box: at " @ Boxed.getPosition() @ ", facing " @ Boxed.getFacingDirection());
   Box.setTransform("20 3 0 0 0 1 0");
   schedule(64, 0, beyondBox);
}

function beyondBox()
{
   echo("beyond: at " @ Boxed.getPosition() @ ", facing " @ Boxed.getFacingDirection() @
        ", looks along " @ forward(Boxed));

   // A camera clamped from its first pose with a loaded direction.
   new FollowCamera(Loaded) { dataBlock = BoxedData; };
   Loaded.setFacingDirection("1 0");
   echo("two numbers keep the third: " @ Loaded.getFacingDirection());
   Loaded.setFacingDirection("1 0 0");
   schedule(64, 0, loadedGhost);
}

function loadedGhost()
{
   Loaded.forceAcquiredOnLoad();
   echo("the ghost has the loaded direction: " @ ghostOf(Loaded).getFacingDirection());
   Loaded.setTrackingObject(Box);
   schedule(64, 0, loadedPose);
}

function loadedPose()
{
   echo("loaded: at " @ Loaded.getPosition() @ ", facing " @ Loaded.getFacingDirection() @
        ", looks along " @ forward(Loaded));

   Follow.setTrackingObject(NoSuchThing);
   %where = Follow.getPosition();
   Box.setTransform("-7 -7 0 0 0 1 0");
   schedule(64, 0, untracked, %where);
}

function untracked(%where)
{
   echo("unknown name stops tracking: stays " @ (Follow.getPosition() $= %where));
   Boxed.setTrackingObject(Box);
   Box.delete();
   schedule(64, 0, done);
}

function done()
{
   echo("deleted target: Boxed stays at " @ Boxed.getPosition());
   ServerConnection.delete();
}
