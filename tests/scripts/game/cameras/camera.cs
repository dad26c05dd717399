// The scripted game camera over a local pair: stationary and follow modes on
// looping and one-way paths, pausing, the Vorn lock, the look-at pose, and a
// ghost that only copies its server copy.

exec("./helpers.cs");
datablock CameraData(CamData) { category = "cameras"; };
datablock StaticShapeData(BoxData) { shapeFile = "shapes/box.dts"; };
datablock PlayerData(VornData) { shapeFile = "shapes/box.dts"; };

// Three knots of 1000 ms each: one path comes round to the start, the other
// ends.
new SimGroup(MissionGroup) {
   new Path(Loop) {
      isLooping = true;
      new Marker() { position = "0 0 10"; rotation = "0 1 0 45"; };
      new Marker() { position = "20 0 10"; rotation = "0 1 0 45"; };
      new Marker() { position = "20 20 10"; rotation = "1 0 0 30"; };
   };
   new Path(OneWay) {
      isLooping = false;
      new Marker() { position = "0 0 0"; smoothingType = "Linear"; };
      new Marker() { position = "10 0 0"; smoothingType = "Linear"; };
      new Marker() { position = "10 10 0"; smoothingType = "Linear"; };
   };
   new Path(NoKnots) {};
};
pathOnMissionLoadDone();

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

new Camera(Cam) { dataBlock = CamData; };
echo("new: end " @ Cam.reachedEndOfPath() @ ", at " @ Cam.getPosition() @ ", facing " @
     Cam.getFacingDirection() @ ", cutCamOnRangedAttack " @ Cam.cutCamOnRangedAttack);
echo("camera type bit " @ ((Cam.getType() & 4096) != 0) @ ", movementSpeed " @
     $Camera::movementSpeed);
Cam.setFacingDirection("1 0 0");
Cam.forceAcquiredOnLoad();
echo("ignored setters: facing " @ Cam.getFacingDirection());

// setTransform keeps only pitch and yaw: a transform yawed 30, pitched 20
// and rolled 40 degrees keeps its place and view direction and loses its
// roll (its right axis comes back level).
function axisOf(%t, %v)
{
   %m = MatrixCreate("0 0 0", getWords(%t, 3, 5) SPC mRadToDeg(getWord(%t, 6)));
   %a = MatrixMulVector(%m, %v);
   return mFloatLength(getWord(%a, 0), 3) SPC mFloatLength(getWord(%a, 1), 3) SPC
          mFloatLength(getWord(%a, 2), 3);
}
%rolled = MatrixMultiply(MatrixCreate("1 2 3", "0 0 1 30"),
                         MatrixMultiply(MatrixCreate("0 0 0", "1 0 0 20"),
                                        MatrixCreate("0 0 0", "0 1 0 40")));
Cam.setTransform(%rolled);
%kept = Cam.getTransform();
echo("rolled transform: right " @ axisOf(%rolled, "1 0 0") @ ", forward " @ axisOf(%rolled, "0 1 0"));
echo("kept as: at " @ getWords(%kept, 0, 2) @ ", right " @ axisOf(%kept, "1 0 0") @ ", forward " @
     axisOf(%kept, "0 1 0"));


// A position in the form of a path sample, two decimals.
function near(%a, %b)
{
   for (%i = 0; %i < 3; %i++)
      if (mAbs(getWord(%a, %i) - getWord(%b, %i)) > 0.01)
         return 0;
   return 1;
}

function noRoll(%obj)
{
   // Column 0 of the transform (the right axis) stays horizontal.
   %t = %obj.getTransform();
   %angle = getWord(%t, 6);
   %axis = getWords(%t, 3, 5);
   %m = MatrixCreate("0 0 0", %axis SPC mRadToDeg(%angle));
   return mAbs(getWord(MatrixMulVector(%m, "1 0 0"), 2)) < 0.0001;
}

schedule(320, 0, startLoop);

function startLoop()
{
   $ghost = ghostOf(Cam);
   echo("ghost at " @ $ghost.getPosition());
   Cam.setFollowMode(Loop.getId(), 7);
   echo("follow: end " @ Cam.reachedEndOfPath() @ ", path time " @ testCameraPathTime(Cam));
   testCameraSnapToPathStart(Cam);
   echo("snapped to " @ Cam.getPosition() @ ", time " @ testCameraPathTime(Cam));
   // The ghost ignores what only the server copy may do.
   $ghost.setStationaryMode();
   $ghost.setFollowMode(OneWay.getId());
   $ghost.setLookAtPlayer(Cam, 1, 1);
   $ghost.setTransform("5 5 5 0 0 1 0");
   schedule(3104, 0, checkLoop);
}

function checkLoop()
{
   %t = testCameraPathTime(Cam);
   echo("loop: time " @ %t @ ", end " @ Cam.reachedEndOfPath() @ ", on the path " @
        near(Cam.getPosition(), testPathPosition(Loop.getPathId(), %t)) @ ", no roll " @ noRoll(Cam) @
        ", ghost copies " @ ($ghost.getTransform() $= Cam.getTransform()));
   testCameraSetPaused(Cam, true);
   $paused = Cam.getTransform() SPC testCameraPathTime(Cam);
   schedule(320, 0, checkPaused);
}

function checkPaused()
{
   echo("paused keeps pose and time: " @ ($paused $= (Cam.getTransform() SPC testCameraPathTime(Cam))));
   testCameraSetPaused(Cam, false);
   new Player(Vorn) { dataBlock = VornData; };
   Cam.setFollowMode(OneWay.getId());
   testCameraLockVorn(Cam);
   echo("one way: Vorn locked " @ testIsMovementLocked(Vorn));
   $lastTime = 0;
   $ended = 0;
   schedule(32, 0, watchOneWay);
}

function watchOneWay()
{
   %t = testCameraPathTime(Cam);
   if (Cam.reachedEndOfPath() && !$ended)
   {
      $ended = 1;
      echo("end at time " @ %t @ " after " @ $lastTime @ ", at " @ Cam.getPosition() @
           ", Vorn locked " @ testIsMovementLocked(Vorn));
      schedule(320, 0, afterEnd);
      return;
   }
   if (!noRoll(Cam))
      echo("roll at " @ %t);
   $lastTime = %t;
   schedule(32, 0, watchOneWay);
}

function afterEnd()
{
   echo("stays: time " @ testCameraPathTime(Cam) @ ", at " @ Cam.getPosition() @ ", end " @
        Cam.reachedEndOfPath());

   // Without Vorn the lock waits for him, paused or not.
   Vorn.delete();
   testCameraLockVorn(Cam);
   testCameraSetPaused(Cam, true);
   schedule(64, 0, vornReturns);
}

function vornReturns()
{
   echo("without Vorn the camera still holds the lock: " @ testCameraVornLock(Cam));
   new Player(Vorn) { dataBlock = VornData; };
   schedule(64, 0, badPaths);
}

function badPaths()
{
   echo("Vorn back: the paused camera let go " @ !testCameraVornLock(Cam));
   testCameraSetPaused(Cam, false);
   %where = Cam.getPosition();
   Cam.setFollowMode(Vorn.getId());
   schedule(64, 0, noKnots, %where);
}

function noKnots(%where)
{
   echo("not a path: end " @ Cam.reachedEndOfPath() @ ", kept " @ (Cam.getPosition() $= %where));
   Cam.setFollowMode(NoKnots.getId());
   schedule(64, 0, lookAt);
}

function lookAt()
{
   echo("no knots: end " @ Cam.reachedEndOfPath());
   Cam.setStationaryMode();
   new StaticShape(Box) { dataBlock = BoxData; position = "0 0 0"; };
   Cam.setLookAtPlayer(Box, 5, 2);
   %f = Cam.getFacingDirection();
   echo("look at: " @ Cam.getPosition() @ ", facing " @ mFloatLength(getWord(%f, 0), 4) SPC
        getWords(%f, 1, 2));
   Cam.setLookAtPlayer(NoSuchThing, 5, 2);
   Cam.setLookAtPlayer(Loop, 5, 2);
   echo("still " @ Cam.getPosition());
   schedule(64, 0, done);
}

function done()
{
   echo("ghost followed: " @ $ghost.getPosition());
   ServerConnection.delete();
   MissionGroup.delete();
}
