// The image state machine over a local pair (a shape in every scope): mounting with its callbacks,
// the trigger walking Ready, Fire, Reload, Ready on both copies, pending
// images, immediate transitions, the loaded flag, a transition cycle, and
// the answers for a slot outside 0..3.

datablock ScopeAlwaysShapeData(BoxData) { shapeFile = "shapes/box.dts"; };
datablock ShapeBaseImageData(Gun)
{
   shapeFile = "shapes/gun.dts";
   stateName[0] = "Ready";
   stateTransitionOnTriggerDown[0] = "Fire";
   stateScript[0] = "onReady";
   stateName[1] = "Fire";
   stateFire[1] = true;
   stateSequence[1] = "fire";
   stateTimeoutValue[1] = 0.1;
   stateTransitionOnTimeout[1] = "Reload";
   stateAllowImageChange[1] = false;
   stateScript[1] = "onFire";
   stateName[2] = "Reload";
   stateSequence[2] = "reload";
   stateTimeoutValue[2] = 0.2;
   stateTransitionOnTimeout[2] = "Ready";
   stateAllowImageChange[2] = false;
   stateScript[2] = "onReload";
};
datablock ShapeBaseImageData(Lamp) { shapeFile = "shapes/gun.dts"; stateName[0] = "Lit"; usesEnergy = true; };
// Through a state of no time, the trigger taken at once, and "Empty".
datablock ShapeBaseImageData(Quick)
{
   shapeFile = "shapes/gun.dts";
   stateName[0] = "Pass";
   stateTransitionOnTimeout[0] = "Wait";
   stateName[1] = "Wait";
   stateTimeoutValue[1] = 10;
   stateWaitForTimeout[1] = false;
   stateTransitionOnTriggerDown[1] = "Shot";
   stateName[2] = "Shot";
   stateLoadedFlag[2] = "Empty";
   stateTimeoutValue[2] = 0.05;
   stateTransitionOnNotLoaded[2] = "Dry";
   stateName[3] = "Dry";
};
datablock ShapeBaseImageData(Loop)
{
   shapeFile = "shapes/gun.dts";
   stateName[0] = "A";
   stateTransitionOnLoaded[0] = "B";
   stateName[1] = "B";
   stateTransitionOnLoaded[1] = "A";
};

function Gun::onMount(%data, %obj, %slot) { echo("Gun::onMount " @ (%obj == Box.getId()) @ " [" @ %slot @ "]"); }
function Gun::onUnmount(%data, %obj, %slot) { echo("Gun::onUnmount " @ %slot); }
function Lamp::onMount(%data, %obj, %slot) { echo("Lamp::onMount " @ %slot); }
function Gun::onReady(%data, %obj, %slot) { echo("onReady at " @ getSimTime()); }
function Gun::onFire(%data, %obj, %slot) { echo("onFire at " @ getSimTime()); }
function Gun::onReload(%data, %obj, %slot) { echo("onReload at " @ getSimTime()); }

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
new ScopeAlwaysShape(Box) { dataBlock = BoxData; };
LocalClientConnection.activateGhosting();

echo("mountImage " @ Box.mountImage(Gun, 0) @ ", state " @ Box.getImageState(0));
echo("again " @ Box.mountImage(Gun, 0) @ ", state " @ Box.getImageState(0));
echo("slot 4: [" @ Box.getImageState(4) @ "] [" @ Box.getMountedImage(4) @ "] [" @ Box.getImageSkinTag(4) @
     "] [" @ Box.mountImage(Gun, 4) @ "] [" @ Box.getPendingImage(4) @ "] [" @ Box.getMuzzleVector(4) @
     "] [" @ Box.getMuzzlePoint(4) @ "] [" @ Box.getSlotTransform(4) @ "]");

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

// Prints each change of state on either copy, frame by frame.
function watch(%frames)
{
   %ghost = ghostOf(Box);
   %now = Box.getImageState(0) @ " / " @ (isObject(%ghost) ? %ghost.getImageState(0) : "-");
   if (%now !$= $lastWatch)
      echo("  " @ %now);
   $lastWatch = %now;
   if (%frames > 0)
      schedule(32, 0, watch, %frames - 1);
}

function pull()
{
   echo("trigger " @ Box.setImageTrigger(0, 1) @ ", state " @ Box.getImageState(0));
   Box.setImageTrigger(0, 0);
   watch(15);
   schedule(600, 0, pending);
}

function pending()
{
   Box.setImageTrigger(0, 1);
   Box.setImageTrigger(0, 0);
   echo("in " @ Box.getImageState(0) @ ": mount Lamp " @ Box.mountImage(Lamp, 0) @ ", pending " @
        Box.getPendingImage(0).getName() @ ", mounted " @ Box.getMountedImage(0).getName());
   schedule(600, 0, afterPending);
}

function afterPending()
{
   echo("now " @ Box.getMountedImage(0).getName() @ " in " @ Box.getImageState(0) @ ", pending " @ Box.getPendingImage(0));
   echo("ammo of an energy image: " @ Box.setImageAmmo(0, 1) @ " " @ Box.getImageAmmo(0));
   echo("unmount " @ Box.unmountImage(0) @ " " @ Box.unmountImage(0) @ ", state [" @ Box.getImageState(0) @ "]");

   Box.mountImage(Quick, 1);
   echo("Quick: " @ Box.getImageState(1));
   Box.mountImage(Quick, 0);
   Box.setTriggerState(1);
   echo("setTriggerState: slot 0 " @ Box.getImageState(0) @ ", slot 1 " @ Box.getImageState(1) @
        ", loaded " @ Box.getImageLoaded(0));
   schedule(100, 0, afterShot);
}

function afterShot()
{
   echo("after the shot: " @ Box.getImageState(0) @ ", loaded " @ Box.getImageLoaded(0));
   echo("Loop: " @ Box.mountImage(Loop, 2) @ ", state " @ Box.getImageState(2));

   // Mount point 0 ("mount0" at 0.5 0 0.5) on a box moved, turned and
   // doubled; the gun hangs from it by its "mountPoint" (0 -0.1 -0.05),
   // its muzzle 0.6 ahead of that and 0.1 up.
   Box.setTransform("1 2 3 0 0 1 3.14159265");
   Box.setScale("2 2 2");
   echo("slot 0 at " @ Box.getSlotTransform(0));
   echo("muzzle " @ Box.getMuzzlePoint(0) @ " towards " @ Box.getMuzzleVector(0));
   echo("empty slot 3 aims along the box: " @ Box.getMuzzleVector(3) @ ", mount point 1 " @ Box.getSlotTransform(1));
   Box.delete();
   ServerConnection.delete();
}

schedule(200, 0, pull);
