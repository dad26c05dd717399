// Shared by the intro and conversation tests (exec'd; it has no .out of its
// own): the mission with the intro camera levelIntroCam, its two-marker
// interpolation path, the regular camera, a follow camera on vorn named in
// the connection's "Camera" field, a neighbourhood path, conversation and
// dialogue markers, and the callbacks the intros and the conversation
// camera make.  The intro's cover, text and splash sit on PlayGuiBase, which
// the intros make the canvas content.
exec("./mission.cs");

PlayGuiBase.add(FullScreenFadeoutBitmap);
PlayGuiBase.add(LevelIntroText);
PlayGuiBase.add(LevelIntroSplash);
FullScreenFadeoutBitmap.extent = "1280 800";
FullScreenFadeoutBitmap.waitTime = 64;
FullScreenFadeoutBitmap.fadeoutTime = 128;
LevelIntroSplash.extent = "1280 800";
LevelIntroSplash.waitTime = 0;
LevelIntroSplash.fadeinTime = 1500;
LevelIntroSplash.holdTime = 0;
LevelIntroSplash.fadeOutTime = 0;

datablock CameraData(IntroCamData) { category = "cameras"; };
datablock FollowCameraData(GameFollowData) { ray = "0 -6 3"; };

new SimGroup(MissionGroup) {
   // A path that does not loop still travels from its last marker back
   // towards the first for the last marker's msToNext: 0 ends the flights
   // where they should.
   new Path(levelStartInterpolationPath) {
      isLooping = false;
      new Marker(levelStartInterpolationPath_m0) { smoothingType = "Linear"; };
      new Marker(levelStartInterpolationPath_m1) { smoothingType = "Linear"; msToNext = 0; };
   };
   // The neighbourhood flight: 1000 ms.
   new Path(HoodPath) {
      isLooping = false;
      new Marker(Hood0) { position = "40 40 20"; smoothingType = "Linear"; };
      new Marker(Hood1) { position = "30 30 15"; smoothingType = "Linear"; msToNext = 0; };
   };
   new Marker(IntroStart) { position = "20 10 8"; };
   new Marker(IntroAtZero) { position = "0 10.5 8"; };
   new Marker(IntroAtEdge) { position = "0.01 -0.01 8"; };
   new Marker(TalkCam) { position = "5 -5 4"; rotation = "0 0 1 45"; };
};
pathOnMissionLoadDone();

new Camera(levelIntroCam) { dataBlock = IntroCamData; };
new Camera(RegularCam) { dataBlock = IntroCamData; position = "4 -8 6"; };
new Camera(HoodCam) { dataBlock = IntroCamData; position = "10 -10 5"; };
new FollowCamera(GameFollowCam) { dataBlock = GameFollowData; };
GameFollowCam.setTrackingObject(vorn);
LocalClientConnection.Camera = GameFollowCam.getId();
LocalClientConnection.setCameraObject(GameFollowCam);
PresentationManager_UponLevelEntryInitObjects();

new ScriptObject(moveMap);
function moveMap::push(%this) { say("  moveMap.push"); }
function LevelIntroText::forceResize(%this) { say("  LevelIntroText.forceResize"); }
function StopLoadingGuiFlash() { say("  StopLoadingGuiFlash"); }
function TestForNarratorCommentsOnLevelReEntry() { say("  TestForNarratorCommentsOnLevelReEntry"); }
function TestToTurnOnTutorial() { say("  TestToTurnOnTutorial"); }
function DoneLevelIntro() { say("  DoneLevelIntro, cursor " @ Canvas.isCursorShown()); }
function YourHoodIntro_DeleteMainMenu() { say("  YourHoodIntro_DeleteMainMenu"); }
function StartedYourHoodIntroMovie() { say("  StartedYourHoodIntroMovie"); }
function HACK_ProtectPauseMenuFromGuiPresentationManager()
{
   say("  HACK_ProtectPauseMenuFromGuiPresentationManager");
}
function resetJoystickInput() { say("  resetJoystickInput"); }
// The game's own camera comes back.
function setNormalGameplayCamera()
{
   say("  setNormalGameplayCamera, intro camera at " @ at(levelIntroCam));
   LocalClientConnection.setCameraObject(GameFollowCam);
}

// A position to two decimals ("none" for no object).
function at(%obj)
{
   if (!isObject(%obj))
      return "none";
   %p = %obj.getPosition();
   return mFloatLength(getWord(%p, 0), 2) SPC mFloatLength(getWord(%p, 1), 2) SPC
          mFloatLength(getWord(%p, 2), 2);
}
// The connection's camera by name.
function currentCamera()
{
   %camera = LocalClientConnection.getCameraObject();
   return isObject(%camera) ? %camera.getName() : "none";
}

// The intro tests' runs: run1, run2 ... each start a sequence, runN_STATE is
// called when the state changes to STATE, an optional frameCheck() every
// frame; once the manager is idle again the next run starts, and the test
// ends after the last.
function stepIntroRuns(%frame, %state)
{
   %changed = %state !$= $watched;
   watchFrame(%frame, %state);
   if (%changed && isFunction("run" @ $run @ "_" @ %state))
      call("run" @ $run @ "_" @ %state);
   if (isFunction("frameCheck"))
      frameCheck();
   if (%state == 0 && %frame > 1)
   {
      $run++;
      if (!isFunction("run" @ $run))
      {
         quit();
         return;
      }
      call("run" @ $run);
   }
}
