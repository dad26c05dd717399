// Playing, finding and stopping events by path, with sound started the way
// the game's scripts start it.
FMODInit();

%id = FMODPlayEvent("dovik_ep2/test/beep");
echo("beep id is a number above 0: " @ (%id > 0));
FMODDumpCurrentlyPlayingInfoToConsole();

echo("missing event: " @ FMODPlayEvent("dovik_ep2/none"));

// Three arguments place the event; the crowd allows three at once.
%a = FMODPlayEvent("dovik_ep2/test/crowd", "1 2");
%b = FMODPlayEvent("dovik_ep2/test/crowd", "1 2 3");
echo("two crowd instances: " @ (%a != %b));
FMODPlayEvent("dovik_ep2/test/loop", "");
FMODDumpCurrentlyPlayingInfoToConsole();

// Stopping by id: made-up and empty ids do nothing.
FMODStopEventByID(0);
FMODStopEventByID(-1);
FMODStopEventByID(12345);
FMODStopEventByID(%b);
echo("after stopping one crowd by id:");
FMODDumpCurrentlyPlayingInfoToConsole();

// Stopping by path ignores letter case, except that the exact sky-rain path
// never stops it.
FMODPlayEvent("dovik_ep2/permanent/Global/fe_flash/fe_flash_skyrain");
FMODStopEvent("DOVIK_EP2/TEST/BEEP");
FMODStopEvent("dovik_ep2/permanent/Global/fe_flash/fe_flash_skyrain");
echo("beep stopped, sky rain still plays:");
FMODDumpCurrentlyPlayingInfoToConsole();
FMODStopEvent("dovik_ep2/permanent/global/fe_flash/fe_flash_skyrain");
echo("sky rain stopped by another spelling:");
FMODDumpCurrentlyPlayingInfoToConsole();

// Categories: a paused category's events stay active without a channel.
FMODPauseCategory("ingame", 1);
echo("ingame paused: " @ FMODISCategoryPaused("ingame"));
echo("unknown category paused: " @ FMODISCategoryPaused("nothing"));
echo("empty category paused: " @ FMODISCategoryPaused(""));
FMODDumpCurrentlyPlayingInfoToConsole();
FMODPauseCategory("ingame", 0);
FMODPauseMusic(1);
echo("music paused: " @ FMODISCategoryPaused("music"));
FMODPauseMusic(0);
FMODStopCategory("ingame");
FMODStopCategory("nothing");
echo("after stopping ingame:");
FMODDumpCurrentlyPlayingInfoToConsole();

FMODMemoryStats();
FMODShutdown();
echo("after shutdown: " @ FMODPlayEvent("dovik_ep2/test/beep"));
