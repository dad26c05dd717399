// Events end as frames pass.  The finished callback runs only in game, and
// there is one callback name for the whole program: the latest one runs for
// every event that was started with a callback.
FMODInit();

function soundF() { echo("f ran"); }
function soundG() { echo("g ran"); }

function notInGame()
{
   FMODPlayEventWithCallback("dovik_ep2/test/beep", "soundF");
   schedule(700, 0, "inGame");
}

function inGame()
{
   echo("beep ended out of game: nothing ran");
   FMODSetInGame(1);
   FMODPlayEventWithCallback("dovik_ep2/test/beep", "soundF");   // 500 ms
   FMODPlayEventWithCallback("dovik_ep2/test/crowd", "soundG");  // 1000 ms
   schedule(700, 0, "halfway");
}

function halfway()
{
   echo("halfway");
   // A missing event still takes the name.
   FMODPlayEventWithCallback("dovik_ep2/none", "soundF");
   schedule(700, 0, "fade");
}

function fade()
{
   echo("fading out");
   FMODPlayEvent("dovik_ep2/permanent/Music_Score/theme");
   FMODPlayAmbienceEvent("dovik_ep2/ambience/wind");
   FMODFadeOutAll(1);
   schedule(500, 0, "duringFade");
   schedule(1500, 0, "afterFade");
}

function duringFade()
{
   echo("during the fade:");
   FMODDumpCurrentlyPlayingInfoToConsole();
}

function afterFade()
{
   echo("after the fade:");
   FMODDumpCurrentlyPlayingInfoToConsole();
   echo("playing again: " @ (FMODPlayEvent("dovik_ep2/test/loop") > 0));
   FMODDumpCurrentlyPlayingInfoToConsole();
}

notInGame();
