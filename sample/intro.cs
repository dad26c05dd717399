// The level intro and the cameras of play.  Play opens with the level
// intro: a still picture of the harbour (ui/introHarbour, made at build
// time) covers the screen while the play screen becomes the content, then
// fades away into the world.  From then on the view is the follow camera
// on Oskel: it stands behind him and above the party's heads, so it never
// passes through anyone.  The intro camera levelIntroCam carries the
// conversation camera's flights (talk.cs).

// Client: the still picture that covers the screen, on the presentation
// layer (presentation.cs): it holds for a moment and fades out over a
// second once the manager reveals the world.
function showSampleIntroParts()
{
   if (!isObject(SamplePresentationLayer))
      return;
   SamplePresentationLayer.add(new GuiFadeoutBitmapCtrl(FullScreenFadeoutBitmap) {
      Extent = "1280 800"; Visible = false; bitmap = "./ui/introHarbour"; waitTime = 1200;
      fadeoutTime = 1000; });
   PresentationManager_UponLevelEntryInitObjects();
}

// Server: the intro camera and its two-marker path, and the follow camera
// on Oskel, named in the client's "Camera" field, where the conversation
// camera returns to.
datablock FollowCameraData(SampleFollowCameraData) { targetOffset = "0 0 1"; ray = "0 -9 6.5"; };
function placeSampleCameras(%client)
{
   MissionGroup.add(new SimGroup(SampleIntroCameras) {
      // The last marker's msToNext is 0: a path that does not loop travels
      // back towards its first marker for that long.
      new Path(levelStartInterpolationPath) {
         isLooping = false;
         new Marker(levelStartInterpolationPath_m0) { smoothingType = "Linear"; };
         new Marker(levelStartInterpolationPath_m1) { smoothingType = "Linear"; msToNext = 0; };
      };
   });
   new Camera(levelIntroCam) { dataBlock = SampleCameraData; };
   new FollowCamera(SampleFollowCamera) { dataBlock = SampleFollowCameraData; };
   SampleFollowCamera.setTrackingObject(Oskel);
   %client.Camera = SampleFollowCamera.getId();
   PresentationManager_UponLevelEntryInitObjects();
}

// Client: the picture covers the screen as the cut scene ends, so that the
// title does not show again between the movie and the intro.
function coverSampleScreen()
{
   FullScreenFadeoutBitmap.setBitmap("./ui/introHarbour");
   FullScreenFadeoutBitmap.setVisible(true);
   FullScreenFadeoutBitmap.resetWakeTime();
}

// Client: the intro runs once the cut scene's panel has gone.
function beginSampleLevelIntro()
{
   echo("Client: the level intro shows the harbour.");
   PresentationManager_BeginLevelIntro();
}

// The follow camera comes back after each flight.
function setNormalGameplayCamera()
{
   LocalClientConnection.setCameraObject(SampleFollowCamera);
}

function DoneLevelIntro()
{
   beginSamplePlay();
}
