// Sound switched off by FMODInit's fifth argument: every function does
// nothing, playing gives -1, and nothing turns sound back on.
FMODInit(0, 0, -1, 0, 1);
echo("play: " @ FMODPlayEvent("dovik_ep2/test/beep"));
echo("play placed: " @ FMODPlayEvent("dovik_ep2/test/beep", "1 2 3"));
FMODPlayEventWithCallback("dovik_ep2/test/beep", "neverRuns");
FMODPauseCategory("ingame", 1);
echo("paused: " @ FMODISCategoryPaused("ingame"));
FMODPauseMusic(1);
FMODMusicVolumeAdjust(0.5);
FMODPlayAmbienceEvent("dovik_ep2/ambience/wind");
FMODLoadEventGroup("dovik_ep2/permanent/Global");
FMODDumpCurrentlyPlayingInfoToConsole();
FMODInit();
echo("after a second init: " @ FMODPlayEvent("dovik_ep2/test/beep"));
echo("sigmatel: " @ FMODIsAudioSigmatel());
FMODMemoryStats();
