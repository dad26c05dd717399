// The level intro and the conversation camera.  Play opens with the level
// intro: a still picture covers the screen while the play screen becomes
// the content, fades away, and the intro camera levelIntroCam flies from
// the marker SampleIntroStart above the harbour down to the sample's camera
// over two seconds.  After the fight at the dock the demo holds a short
// conversation: the intro camera flies to SampleTalkMarker by Prane and,
// once the talk is over, back to the follow camera on Oskel, with the
// cursor off and input disabled on the way back.

// Client: the still picture that covers the screen, on the presentation
// layer (presentation.cs).  Its fade takes no time, so the frames the intro
// lasts do not depend on the machine.
function showSampleIntroParts()
{
   if (!isObject(SamplePresentationLayer))
      return;
   SamplePresentationLayer.add(new GuiFadeoutBitmapCtrl(FullScreenFadeoutBitmap) {
      Extent = "1280 800"; Visible = false; bitmap = "./ui/pane"; waitTime = 0; fadeoutTime = 0; });
}

// Server: the intro camera, its two-marker path, the markers the flights
// start from and a follow camera on Oskel named in the client's "Camera"
// field.
function placeSampleIntroCameras(%client)
{
   MissionGroup.add(new SimGroup(SampleIntroCameras) {
      // The last marker's msToNext is 0: a path that does not loop travels
      // back towards its first marker for that long.
      new Path(levelStartInterpolationPath) {
         isLooping = false;
         new Marker(levelStartInterpolationPath_m0) { smoothingType = "Linear"; };
         new Marker(levelStartInterpolationPath_m1) { smoothingType = "Linear"; msToNext = 0; };
      };
      new Marker(SampleIntroStart) { position = "8 -16 12"; rotation = "0 0 1 20"; };
      new Marker(SampleTalkMarker) { position = "-4 -2 4"; rotation = "0 0 1 120"; };
   });
   new Camera(levelIntroCam) { dataBlock = SampleCameraData; };
   new FollowCamera(SampleFollowCamera) { dataBlock = SampleFollowCameraData; };
   SampleFollowCamera.setTrackingObject(Oskel);
   %client.Camera = SampleFollowCamera.getId();
   PresentationManager_UponLevelEntryInitObjects();
}
datablock FollowCameraData(SampleFollowCameraData) { ray = "0 -8 5"; };

// Client: play begins with the intro (from showSamplePlayScreen).
function beginSampleLevelIntro()
{
   $SampleIntroStarted = true;
   echo("Client: the level intro flies in from SampleIntroStart.");
   PresentationManager_BeginLevelIntro(SampleIntroStart, SampleCamera);
}

// --- what the intro and the conversation camera call -------------------------------------

new ScriptObject(moveMap);
function moveMap::push(%this) {}
function StopLoadingGuiFlash() {}
function TestForNarratorCommentsOnLevelReEntry() {}
function TestToTurnOnTutorial() {}
function HACK_ProtectPauseMenuFromGuiPresentationManager() {}
function resetJoystickInput() {}

// The sample's own camera comes back after each flight.
function setNormalGameplayCamera()
{
   LocalClientConnection.setCameraObject(SampleCamera);
}

function DoneLevelIntro()
{
   echo("Client: the play screen shows the world; the mouse walks and fights.");
}

// --- the conversation ------------------------------------------------------------------------

// The demo's talk after the fight; then %done runs.
function startSampleConversation(%done)
{
   $SampleConversationDone = %done;
   echo("Client: a conversation with Prane; the camera flies to SampleTalkMarker.");
   SetConversationCamera(SampleTalkMarker);
   schedule(32, 0, waitSampleConversationCamera);
}

function waitSampleConversationCamera()
{
   if (!ConversationCamInPosition())
      return schedule(32, 0, waitSampleConversationCamera);
   echo("Client: the camera looks on from SampleTalkMarker; the talk is over, it flies back.");
   ConversationDoneRestoreCamera();
   schedule(32, 0, waitSampleCameraBack);
}

function waitSampleCameraBack()
{
   if (inConversationDoneRestoreCamera())
      return schedule(32, 0, waitSampleCameraBack);
   echo("Client: the camera is back; input is enabled: " @ isInputEnabled() @ ".");
   %done = $SampleConversationDone;
   $SampleConversationDone = "";
   eval(%done);
}
