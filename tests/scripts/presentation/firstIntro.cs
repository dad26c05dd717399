// The first-time level intro: the title text and the splash held for its
// fadeinTime (1500 ms: 94 frames of 16 ms from state 117 to 119), the intro
// sound, the flight from the marker to the regular camera, everything
// hidden at the end and the level's sound resumed; a text of 600 characters
// is cut to 255 with one warning.  Frames of 16 ms.
exec("./levelCameras.cs");
function watchText() { return "cursor " @ Canvas.isCursorShown() @ ", camera " @ currentCamera(); }
function shown()
{
   return "cover " @ FullScreenFadeoutBitmap.visible @ ", text " @ LevelIntroText.visible @
          ", splash " @ LevelIntroSplash.visible;
}

function run1()
{
   echo("-- text, sound, marker IntroStart and RegularCam");
   FMODPauseCategory("ingame/dialog_pause", true);
   FMODPlayAmbienceEvent("dovik_ep2/ambience/wind");
   FMODPauseAmbience(true);
   sounds();
   PresentationManager_BeginFirstTimeLevelIntro("<just:center>The Docks", "dovik_ep2/test/whoosh",
                                                IntroStart, RegularCam);
}
function run1_117()
{
   $splashFrame = $frame;
   echo("  text \"" @ LevelIntroText.getText() @ "\", " @ shown() @ ", sounds " @ sounds() @
        ", world " @ getWord(testPresentationFields(), 0));
}
function run1_119() { echo("  splash held " @ ($frame - $splashFrame) @ " frames"); }
function run2()
{
   echo("  " @ shown() @ ", dialog paused " @ FMODISCategoryPaused("ingame/dialog_pause") @
        ", ambience paused " @ FMODISCategoryPaused("ambience"));
   echo("-- a text of 600 characters, no marker");
   %text = "";
   for (%i = 0; %i < 60; %i++)
      %text = %text @ "0123456789";
   PresentationManager_BeginFirstTimeLevelIntro(%text, "", "", "");
}
function run2_117() { echo("  text length " @ strlen(LevelIntroText.getText())); }

function onPresentationFrame(%frame, %state)
{
   stepIntroRuns(%frame, %state);
}
