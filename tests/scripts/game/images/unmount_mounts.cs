// An image's "onUnmount" that mounts into its own slot (putting the fist
// back): the slot ends with what the script mounted when the call only
// unmounted, and with the new image when the call mounted one; the client
// copy follows.  A transition cycle met on every tick is reported once.

datablock ScopeAlwaysShapeData(BoxData) { shapeFile = "shapes/box.dts"; };
datablock ShapeBaseImageData(Sword) { shapeFile = "shapes/gun.dts"; stateName[0] = "Ready"; };
datablock ShapeBaseImageData(Dagger) { shapeFile = "shapes/gun.dts"; stateName[0] = "Ready"; };
datablock ShapeBaseImageData(Fist) { shapeFile = "shapes/gun.dts"; stateName[0] = "Ready"; };
// Never lets go: its "onUnmount" mounts itself again.
datablock ShapeBaseImageData(Ward) { shapeFile = "shapes/gun.dts"; stateName[0] = "Ready"; };
datablock ShapeBaseImageData(Loop)
{
   shapeFile = "shapes/gun.dts";
   stateName[0] = "A";
   stateTransitionOnLoaded[0] = "B";
   stateName[1] = "B";
   stateTransitionOnLoaded[1] = "A";
};

function ShapeBaseImageData::onMount(%data, %obj, %slot) { echo("  " @ %data.getName() @ "::onMount " @ %slot); }
function ShapeBaseImageData::onUnmount(%data, %obj, %slot) { echo("  " @ %data.getName() @ "::onUnmount " @ %slot); }
function Sword::onUnmount(%data, %obj, %slot)
{
   echo("  Sword::onUnmount " @ %slot @ ", still holding " @ %obj.getMountedImage(%slot).getName());
   %obj.mountImage(Fist, %slot);
}
function Ward::onUnmount(%data, %obj, %slot)
{
   echo("  Ward::onUnmount " @ %slot);
   %obj.mountImage(Ward, %slot);
}

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
new ScopeAlwaysShape(Box) { dataBlock = BoxData; };
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}
function held(%slot, %copy)
{
   %image = (%copy ? ghostOf(Box) : Box).getMountedImage(%slot);
   return isObject(%image) ? %image.getName() : "nothing";
}

echo("mount Sword");
Box.mountImage(Sword, 0);
echo("unmount: " @ Box.unmountImage(0) @ ", holding " @ held(0) @ " in " @ Box.getImageState(0));
echo("mount Sword");
Box.mountImage(Sword, 0);
echo("mount Dagger over it");
Box.mountImage(Dagger, 0);
echo("holding " @ held(0) @ ", pending [" @ Box.getPendingImage(0) @ "]");
echo("unmount Dagger: " @ Box.unmountImage(0) @ ", holding " @ held(0));
Box.mountImage(Sword, 0);
Box.unmountImage(0);
echo("mount Ward");
Box.mountImage(Ward, 1);
echo("unmount Ward: " @ Box.unmountImage(1) @ ", holding " @ held(1));
schedule(200, 0, onClient);

function onClient()
{
   echo("client copy: slot 0 " @ held(0, true) @ ", slot 1 " @ held(1, true));
   echo("mount Loop for ten ticks");
   Box.mountImage(Loop, 2);
   schedule(320, 0, done);
}

function done()
{
   echo("Loop in " @ Box.getImageState(2) @ " / " @ ghostOf(Box).getImageState(2));
   Box.delete();
   ServerConnection.delete();
}
