// The neighbourhood intro: FEFlash missing leaves state 83 on its first
// frame; a playing front-end movie holds 83 until its "_root.screenshot"
// reads "true"; "PresentationManager_SkipFlashCutScene" ends the wait; the
// flight along HoodPath with its sting, then on to HoodCam, and
// "DoneLevelIntro" at the end; a path id naming no path ends the flight at
// once.  Frames of 16 ms.
exec("./levelCameras.cs");
function watchText() { return "cursor " @ Canvas.isCursorShown() @ ", camera " @ currentCamera(); }

function run1()
{
   echo("-- FEFlash missing");
   $fe = FEFlash.getId();
   $fe.setName("");
   PresentationManager_UponLevelEntryInitObjects();
   $start = $frame;
   PresentationManager_BeginYourHoodIntro(0, HoodPath.getId(), HoodCam);
}
function run1_84() { echo("  left 83 after " @ ($frame - $start) @ " frame"); }
function run1_89() { sounds(); }
function run1_90() { echo("  flight along HoodPath from " @ at(levelIntroCam) @ ", sounds " @ sounds()); }
function run1_92() { echo("  end of HoodPath at " @ at(levelIntroCam) @ ", msToNext " @ levelStartInterpolationPath_m0.msToNext); }
function run1_93() { echo("  at " @ at(levelIntroCam) @ ", HoodCam at " @ at(HoodCam)); }
function run2()
{
   echo("-- the movie's _root.screenshot ends the wait");
   $fe.setName("FEFlash");
   PresentationManager_UponLevelEntryInitObjects();
   Canvas.setContent(PlayScreen);
   FEFlash.setVisible(true);
   FEFlash.loadMovie("cutscene.swf", true);
   FEFlash.playMovie();
   FEFlash.setFlashVariable("_root.screenshot", "false");
   echo("  playing " @ FEFlash.isPlaying());
   $start = $frame;
   PresentationManager_BeginYourHoodIntro("unread", HoodPath.getId(), HoodCam);
}
function frameCheck()
{
   if ($run == 2 && testPresentationState() == 83 && $frame == $start + 10)
   {
      echo("  still waiting after 10 frames; screenshot set");
      FEFlash.setFlashVariable("_root.screenshot", "true");
   }
   if ($run == 3 && testPresentationState() == 83 && $frame == $start + 10)
   {
      echo("  still waiting after 10 frames; skipped");
      PresentationManager_SkipFlashCutScene();
      echo("  state " @ testPresentationState());
   }
}
function run3()
{
   echo("-- skipped; a path id naming no path");
   Canvas.setContent(PlayScreen);
   FEFlash.loadMovie("cutscene.swf", true);
   FEFlash.playMovie();
   FEFlash.setFlashVariable("_root.screenshot", "false");
   $start = $frame;
   PresentationManager_BeginYourHoodIntro(0, 999999, NoSuchCamera);
}

function onPresentationFrame(%frame, %state)
{
   stepIntroRuns(%frame, %state);
}
