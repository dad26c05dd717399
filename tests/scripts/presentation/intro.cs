// The level intro, one run after another: one argument does nothing; without
// a marker no flight and no coordinate lines, the tests' callbacks still
// run and the level's sound resumes; with a marker the coordinate lines (a
// coordinate of 0 warns, 0.01 does not), msToNext 2000 and a flight that
// arrives before "setNormalGameplayCamera"; levelIntroCam deleted in
// flight; the marker deleted before the flight; a camera name naming
// nothing.  Frames of 16 ms.
exec("./levelCameras.cs");
function watchText() { return "cursor " @ Canvas.isCursorShown() @ ", camera " @ currentCamera(); }
function soundState()
{
   return "dialog paused " @ FMODISCategoryPaused("ingame/dialog_pause") @ ", props paused " @
          FMODISCategoryPaused("ingame/dialog_nopause/props") @ ", ambience paused " @
          FMODISCategoryPaused("ambience");
}

function run1()
{
   echo("-- one argument");
   PresentationManager_BeginLevelIntro(IntroStart);
   echo("  state " @ testPresentationState() @ ", cursor " @ Canvas.isCursorShown());
}
function run2()
{
   echo("-- no marker");
   FMODPauseCategory("ingame/dialog_pause", true);
   FMODPauseCategory("ingame/dialog_nopause/props", true);
   FMODPlayAmbienceEvent("dovik_ep2/ambience/wind");
   FMODPauseAmbience(true);
   Canvas.setContent(PlayScreen);
   SetRenderWorld(false);
   echo("  " @ soundState());
   PresentationManager_BeginLevelIntro();
}
function run2_99() { echo("  content " @ Canvas.getContent().getName() @ ", world " @ getWord(testPresentationFields(), 0)); }
function run3()
{
   echo("  " @ soundState() @ ", cover shown " @ FullScreenFadeoutBitmap.visible);
   echo("-- marker IntroStart to RegularCam");
   PresentationManager_BeginLevelIntro(IntroStart, RegularCam);
}
function run3_97() { echo("  msToNext " @ levelStartInterpolationPath_m0.msToNext @ ", intro camera at " @ at(levelIntroCam)); }
function run3_103() { echo("  flight started, at " @ at(levelIntroCam)); }
function run4()
{
   echo("-- marker IntroAtZero; levelIntroCam deleted in flight");
   PresentationManager_BeginLevelIntro(IntroAtZero, RegularCam);
}
function run4_103() { levelIntroCam.delete(); }
function run5()
{
   echo("-- marker IntroAtEdge, deleted before the flight");
   new Camera(levelIntroCam) { dataBlock = IntroCamData; };
   PresentationManager_UponLevelEntryInitObjects();
   PresentationManager_BeginLevelIntro(IntroAtEdge, RegularCam);
}
function run5_101() { IntroAtEdge.delete(); }
function run6()
{
   echo("-- a camera name naming nothing");
   PresentationManager_BeginLevelIntro(IntroStart, NoSuchCamera);
}

function onPresentationFrame(%frame, %state)
{
   stepIntroRuns(%frame, %state);
}
