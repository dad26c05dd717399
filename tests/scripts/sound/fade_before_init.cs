// A fade asked for before sound starts has no master category to fade: it
// does nothing, neither then nor at the first updates after the start.
FMODFadeOutAll(0.05);
FMODInit();
FMODPlayEvent("dovik_ep2/test/loop", "");
FMODDumpCurrentlyPlayingInfoToConsole();

function check()
{
   echo("still playing after the fade's time:");
   FMODDumpCurrentlyPlayingInfoToConsole();
   FMODFadeOutAll(0.05);
   schedule(300, 0, "checkFaded");
}

function checkFaded()
{
   echo("a fade after the start stops it:");
   FMODDumpCurrentlyPlayingInfoToConsole();
}

schedule(300, 0, "check");
