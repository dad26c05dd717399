// Shapes from script: shape datablocks and their preload, the script
// threads with "onEndSequence", eye, names, node dump, deploy helpers, the
// field of view, triggers of an AI-controlled shape, and static shapes.

// A shape that is not there fails the declaration.
datablock ShapeBaseData(MissingData) { shapeFile = "x.dts"; };
echo("MissingData: " @ isObject(MissingData));

datablock StaticShapeData(BoxData) { shapeFile = "shapes/box.dts"; };
datablock StaticShapeData(WideData) { shapeFile = "shapes/wide.dts"; };
datablock StaticShapeData(BareData) { category = "no shape"; dynamicType = 0x1000001; };
datablock StaticShapeData(WideFovData) { shapeFile = "shapes/box.dts"; cameraDefaultFov = 120; cameraMinFov = 5; cameraMaxFov = 90; };
datablock ScopeAlwaysShapeData(BeaconData) { shapeFile = "shapes/box.dts"; };

echo("cameraMaxDist: box " @ BoxData.cameraMaxDist @ ", wide " @ WideData.cameraMaxDist);
echo("shadows of a static shape: " @ BoxData.shadowEnable @ BoxData.shadowCanMove @ BoxData.shadowCanAnimate);

function BoxData::onEndSequence(%data, %obj, %slot)
{
   echo("onEndSequence " @ %obj.getName() @ " slot " @ %slot @ " at " @ getSimTime());
}
function BoxData::onTrigger(%data, %obj, %index, %state)
{
   echo("onTrigger " @ %obj.getName() @ " " @ %index @ " " @ %state);
}

new StaticShape(Box) { dataBlock = BoxData; position = "1 2 3"; };

// Threads.
echo("playThread(4) " @ Box.playThread(4) @ ", nosuch " @ Box.playThread(0, "nosuch") @
     ", no sequence yet " @ Box.playThread(1) @ Box.stopThread(1) @ Box.setThreadDir(1, false));
echo("fire " @ Box.playThread(0, "fire") @ " at " @ getSimTime() @ ", playing again " @ Box.playThread(0));
echo("idle " @ Box.playThread(1, "idle") @ ", pause " @ Box.pauseThread(1) @ Box.pauseThread(1) @
     ", play " @ Box.playThread(1) @ ", stop " @ Box.stopThread(1) @ Box.stopThread(1) @
     ", same direction " @ Box.setThreadDir(1, true));

function backwards()
{
   echo("backwards " @ Box.setThreadDir(0, false) @ " at " @ getSimTime());
   schedule(1000, 0, afterThreads);
}
schedule(600, 0, backwards);

// Eye, names and nodes.
echo("eye point " @ Box.getEyePoint() @ ", eye vector " @ Box.getEyeVector());
Box.setShapeName("Crate of Doom");
echo("shape name [" @ Box.getShapeName() @ "]");
Box.setShapeName("");
Box.setSkinName('rusty');
echo("shape name [" @ Box.getShapeName() @ "], skin [" @ Box.getSkinName() @ "]");
Box.dumpShapeNodes();
echo("controlling client " @ Box.getControllingClient() @ ", object " @ Box.getControllingObject() @ ", canCloak " @ Box.canCloak());
Box.setVelocity("1 2");
echo("velocity " @ Box.getVelocity());

// Deploying.
echo("checkDeployPos without a shape " @ BareData.checkDeployPos("0 0 0"));
echo("checkDeployPos in the open " @ BoxData.checkDeployPos("50 50 0"));
// Shapes give the container no polygons (their collision is physics).
echo("checkDeployPos on the box " @ BoxData.checkDeployPos("1 2 3"));
echo("getDeployTransform " @ BoxData.getDeployTransform("0 0 0", "1 0 0"));
echo("getDeployTransform up " @ BoxData.getDeployTransform("1 2 3", "0 0 5"));
setShadowDetailLevel(3);

// The field of view: clamped to the datablock's bounds.
echo("cameraFov " @ Box.getCameraFov());
Box.setCameraFov(200);
echo("setCameraFov(200) " @ Box.getCameraFov());
Box.cameraFov = 1;
echo("cameraFov = 1: " @ Box.getCameraFov());

// Static shapes: the datablock's type bits, the powered flag.
new StaticShape(Bare) { dataBlock = BareData; };
echo("type bits " @ (Bare.getType() & 0x1000001) @ " static shape " @ ((Bare.getType() & 0x2000) != 0));
echo("powered " @ Box.getPoweredState());
Box.setPoweredState(true);
echo("powered " @ Box.getPoweredState());

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.transmitDataBlocks(1);

function GameConnection::onDataBlocksDone(%this, %sequence)
{
   // Sent clamped: the default field of view is 90 from now on.
   echo("WideFovData.cameraDefaultFov " @ WideFovData.cameraDefaultFov);
   new StaticShape(Wide) { dataBlock = WideFovData; };
   echo("getCameraFov " @ Wide.getCameraFov());
   new ScopeAlwaysShape(Beacon) { dataBlock = BeaconData; position = "3000 3000 0"; };
   LocalClientConnection.activateGhosting();
}

function afterThreads()
{
   %ghost = ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Beacon));
   echo("the far beacon is ghosted: " @ (%ghost > 0) @ ", its powered state " @ %ghost.getPoweredState() @
        ", its field of view " @ %ghost.getCameraFov());
   Beacon.setPoweredState(true);
   echo("client copy of a powered shape: " @ %ghost.getPoweredState());

   // An AI connection controlling the shape: trigger 0 changes twice.
   %bot = aiConnect("bot");
   %bot.setControlObject(Box);
   %bot.setTrigger(0, true);
   $bot = %bot;
   schedule(100, 0, releaseTrigger);
}

function releaseTrigger()
{
   $bot.setTrigger(0, false);
   schedule(100, 0, finish);
}

function finish()
{
   $bot.delete();
   ServerConnection.delete();
   Box.delete();
   Bare.delete();
   Wide.delete();
   Beacon.delete();
}
