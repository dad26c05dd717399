// Loading the game's groups one by one with the memory after each, and
// freeing every group: the ambience goes, and events still play after.
FMODInit();
FMODDebugCallIntoCode();

FMODPlayAmbienceEvent("dovik_ep2/ambience/wind");
FMODPlayEvent("dovik_ep2/permanent/Music_Score/theme");
FMODDumpCurrentlyPlayingInfoToConsole();
FMODFreeAllAndReload("dovik_ep2/permanent/Global");
echo("after freeing every group:");
FMODDumpCurrentlyPlayingInfoToConsole();
FMODPlayAmbienceEvent("dovik_ep2/ambience/WIND");
FMODPlayEvent("dovik_ep2/permanent/Music_Score/theme");
echo("played again:");
FMODDumpCurrentlyPlayingInfoToConsole();
FMODFreeEventGroup("dovik_ep2/permanent");
FMODFreeEventGroup("dovik_ep2/none");
FMODLoadEventGroup("");
FMODMemoryStats();
