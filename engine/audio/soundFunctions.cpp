// The script functions whose names begin with "FMOD": thin adapters that
// read their text arguments, test noAudio and call the sound system.
//
// Event ids for script: "FMODPlayEvent" gives the kit's handle id of the
// event instance, a positive 32-bit number with a generation in its upper
// half.  "FMODStopEventByID" turns any integer back into a handle, and the
// kit answers anything that names no live instance (0, negative, stale,
// made up) with an error, so script can never reach an event it was not
// given.
#include "audio/soundSystem.h"

#include "console/console.h"
#include "platform/platform.h"

namespace {

/// Name of the script function run when an event started with a callback
/// finishes: one for the whole program, so the latest name serves every
/// such event.
char sCallbackName[128];
/// Path of the event "FMODPlayEvent" started last: the user data of its
/// callback.
char sPlayEventPath[128];

// Does nothing and reports success; FMODPlayEvent installs it where FMODPlayEventWithCallback
// installs the one that runs a script function.
FMOD::RESULT ignoreEventCallback(FMOD::Event, S32, void*, void*, void*) { return FMOD::Ok; }

bool noAudio() { return gSoundFlags.noAudio; }

// Shared by FMODInit and FMODReInit. The function's own name counts as the first argument, so argc
// is 1 when script passes nothing, and each missing argument takes its default. A call with just
// "true" gives hardware on, floatSoftware off, driver -1, unused 0 and noAudio off.
void initFromArguments(S32 argc, const char** argv)
{
   bool hardware = argc > 1 && strToBool(argv[1]);
   bool floatSoftware = argc > 2 && strToBool(argv[2]);
   // The default of -1 names no driver; SoundSystem::init turns it into driver 0.
   S32 driver = argc > 3 ? strToInt(argv[3]) : -1;
   S32 unused = argc > 4 ? strToInt(argv[4]) : 0;
   bool noAudioArg = argc > 5 && strToBool(argv[5]);
   SoundSystem::init(hardware, floatSoftware, driver, unused, noAudioArg);
}

/// The pause functions of one fixed category test noAudio around reading
/// their argument.
template <void (*Pause)(bool)>
void pauseFixed(const char* argument)
{
   if (noAudio())
      return;
   bool paused = strToBool(argument);
   if (noAudio())
      return;
   Pause(paused);
}

// The format must hold exactly one %s, which receives the finished statistics line.
void printMemoryLine(const char* format)
{
   char stats[128];
   SoundSystem::formatMemoryStats(stats, sizeof(stats));
   Con::printf(format, stats);
}

} // namespace

// --- set-up ---------------------------------------------------------------------------------

ConsoleFunction(FMODInit, void, 1, 6, "")
{
   // No test of noAudio is needed here, as SoundSystem::init makes it after taking in the script's
   // own noAudio argument.
   initFromArguments(argc, argv);
}

ConsoleFunction(FMODReInit, void, 1, 6, "")
{
   if (noAudio())
      return;
   // SoundSystem::init returns at once while an event system exists, so without this shutdown the
   // new arguments would have no effect.
   if (SoundSystem::isStarted())
      SoundSystem::shutdown();
   initFromArguments(argc, argv);
}

ConsoleFunction(FMODShutdown, void, 1, 1, "")
{
   if (noAudio() || !SoundSystem::isStarted())
      return;
   SoundSystem::shutdown();
}

ConsoleFunction(FMODIsAudioSigmatel, bool, 1, 1, "")
{
   // Answers with sound off too: isSigmaTel gives false by itself when there is no low-level
   // system to ask.
   return SoundSystem::isSigmaTel();
}

ConsoleFunction(FMODSetInGame, void, 2, 2, "")
{
   SoundSystem::setInGame(strToBool(argv[1]));
}

ConsoleFunction(FMODIgnorePlayRequests, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::setIgnorePlayRequests(strToBool(argv[1]));
}

// --- groups ------------------------------------------------------------------------------------

ConsoleFunction(FMODLoadEventGroup, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::loadEventGroup(argv[1]);
}

ConsoleFunction(FMODFreeEventGroup, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::freeEventGroup(argv[1]);
}

ConsoleFunction(FMODFreeAllAndReload, void, 2, 2, "")
{
   if (noAudio())
      return;
   // Freeing comes first and stops every event under the master category, so the named group is
   // loaded after the old data has gone.
   SoundSystem::freeEventGroups();
   SoundSystem::loadEventGroup(argv[1]);
}

// --- events -------------------------------------------------------------------------------------

ConsoleFunction(FMODPlayEvent, S32, 2, 3, "")
{
   // Script can tell three outcomes apart: -1 with sound off, 0 when no event came back, and
   // otherwise an id for FMODStopEventByID.
   if (noAudio())
      return -1;
   Point3F position(0.0f, 0.0f, 0.0f);
   // Three arguments mean function name, path and position. The position is one text of three
   // numbers, such as "10 5 2" for x 10, y 5 and z 2; without it playEvent gets a null pointer and
   // leaves the event unplaced.
   bool placed = argc == 3;
   if (placed)
      strScan(argv[2], "%g %g %g", &position.x, &position.y, &position.z);
   FMOD::Event event = SoundSystem::playEvent(argv[1], placed ? &position : nullptr);
   if (!event)
      return 0;
   strCopyList(sPlayEventPath, sizeof(sPlayEventPath), argv[1], nullptr);
   // The kit keeps only the pointer to the user data, so the path sits in a buffer that outlives
   // this call.
   fmodErrCheck(event.setCallback(ignoreEventCallback, sPlayEventPath));
   return S32(event.getId());
}

ConsoleFunction(FMODPlayEventWithCallback, void, 3, 3, "")
{
   if (noAudio())
      return;
   FMOD::Event event = SoundSystem::playEvent(argv[1]);
   // The text is copied because the kit holds on to the pointer it is given until the event
   // finishes, long after argv has gone.
   strCopyList(sCallbackName, sizeof(sCallbackName), argv[2], nullptr);
   if (event)
      fmodErrCheck(event.setCallback(onEventFinishedCallback, sCallbackName));
}

ConsoleFunction(FMODStopEvent, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::stopEventByName(argv[1]);
}

ConsoleFunction(FMODStopEventByID, void, 2, 2, "")
{
   if (noAudio())
      return;
   S32 id = strToInt(argv[1]);
   // 0 is what FMODPlayEvent gives when nothing was played, so script may pass its result here
   // without checking it.
   if (id == 0 || !SoundSystem::isStarted())
      return;
   fmodErrCheck(FMOD::Event(U32(id)).stop(false));
}

// --- ambience and music ----------------------------------------------------------------------

ConsoleFunction(FMODPlayAmbienceEvent, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::playAmbienceEvent(argv[1]);
}

ConsoleFunction(FMODStopAmbience, void, 1, 1, "")
{
   if (noAudio() || !SoundSystem::isStarted())
      return;
   SoundSystem::stopAmbience();
}

ConsoleFunction(FMODPauseAmbience, void, 2, 2, "")
{
   if (noAudio() || !SoundSystem::isStarted())
      return;
   // Pauses the current ambience event and the ambience category together, so a later ambience
   // stays silent too until script unpauses.
   SoundSystem::pauseAmbience(strToBool(argv[1]));
}

ConsoleFunction(FMODAmbienceVolumeAdjust, void, 2, 2, "")
{
   if (noAudio() || !SoundSystem::isStarted())
      return;
   SoundSystem::setAmbienceVolume(strToFloat(argv[1]));
}

ConsoleFunction(FMODStopMusic, void, 1, 1, "")
{
   if (noAudio() || !SoundSystem::isStarted())
      return;
   SoundSystem::stopMusic();
}

ConsoleFunction(FMODPauseMusic, void, 2, 2, "")
{
   // The function to call is a template argument, so each of these pause adapters differs only in
   // the category it reaches.
   pauseFixed<SoundSystem::pauseMusic>(argv[1]);
}

// --- volumes and categories ------------------------------------------------------------------

ConsoleFunction(FMODMusicVolumeAdjust, void, 2, 2, "")
{
   if (noAudio())
      return;
   // The number goes on as script gave it; the sound system limits it to 0..1, so 1.5 counts as 1.
   SoundSystem::setMusicVolume(strToFloat(argv[1]));
}

ConsoleFunction(FMODCutsceneVolumeAdjust, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::setCutsceneVolume(strToFloat(argv[1]));
}

ConsoleFunction(FMODSFXVolumeAdjust, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::setSFXVolume(strToFloat(argv[1]));
}

ConsoleFunction(FMODFadeOutAll, void, 2, 2, "")
{
   if (noAudio())
      return;
   // Returns at once: the call only notes the start and the length in seconds, and
   // SoundSystem::update lowers the volume from then on.
   SoundSystem::fadeOutAll(strToFloat(argv[1]));
}

ConsoleFunction(FMODISCategoryPaused, bool, 2, 2, "")
{
   // With sound off nothing counts as paused, and the same answer is given for a path that names
   // no category.
   if (noAudio())
      return false;
   return SoundSystem::isCategoryPaused(argv[1]);
}

ConsoleFunction(FMODPauseCategory, void, 3, 3, "")
{
   if (noAudio())
      return;
   // Takes the category's path as text, such as "ingame/dialog_pause", and so reaches categories
   // that have no pause function of their own.
   SoundSystem::pauseCategory(argv[1], strToBool(argv[2]));
}

ConsoleFunction(FMODStopCategory, void, 2, 2, "")
{
   if (noAudio())
      return;
   SoundSystem::stopCategory(argv[1]);
}

ConsoleFunction(FMODPauseInGame, void, 2, 2, "")
{
   pauseFixed<SoundSystem::pauseInGame>(argv[1]);
}

ConsoleFunction(FMODPauseInGameForDialog, void, 2, 2, "")
{
   pauseFixed<SoundSystem::pauseInGameForDialog>(argv[1]);
}

ConsoleFunction(FMODPauseInGameCombatEntry, void, 2, 2, "")
{
   pauseFixed<SoundSystem::pauseInGameCombatEntry>(argv[1]);
}

ConsoleFunction(FMODPauseInGameDialogNoPauseProps, void, 2, 2, "")
{
   pauseFixed<SoundSystem::pauseInGameDialogNoPauseProps>(argv[1]);
}

ConsoleFunction(FMODPauseCutscenes, void, 2, 2, "")
{
   pauseFixed<SoundSystem::pauseCutscenes>(argv[1]);
}

ConsoleFunction(FMODPauseFlashMiniGames, void, 2, 2, "")
{
   pauseFixed<SoundSystem::pauseFlashMiniGames>(argv[1]);
}

ConsoleFunction(FMODPauseAgencyScreen, void, 2, 2, "")
{
   pauseFixed<SoundSystem::pauseAgencyScreen>(argv[1]);
}

ConsoleFunction(FMODStopAgencyScreen, void, 1, 1, "")
{
   // This test matters: SoundSystem::stopAgencyScreen makes none and would go on to the kit.
   if (noAudio())
      return;
   SoundSystem::stopAgencyScreen();
}

ConsoleFunction(FMODStopCutscenes, void, 1, 1, "")
{
   // As with the agency screen, SoundSystem::stopCutscenes does not look at noAudio, so the test
   // has to be made here.
   if (noAudio())
      return;
   SoundSystem::stopCutscenes();
}

ConsoleFunction(FMODStopFlashMiniGames, void, 1, 1, "")
{
   if (noAudio())
      return;
   SoundSystem::stopFlashMiniGames();
}

// --- reports ------------------------------------------------------------------------------------

ConsoleFunction(FMODMemoryStats, void, 1, 1, "")
{
   printMemoryLine("%s");
}

ConsoleFunction(FMODDumpCurrentlyPlayingInfoToConsole, void, 1, 1, "")
{
   // Starts at the master category and walks down through its subcategories, printing only events
   // that are active.
   SoundSystem::dumpCategory(SoundSystem::getCategory(SoundSystem::Master));
}

ConsoleFunction(FMODDebugCallIntoCode, void, 1, 1, "")
{
   // Each row pairs a group's path with the console format for the line printed after loading it,
   // so every second entry needs its one %s.
   static const char* const Groups[][2] = {
       {"dovik_ep2/permanent/Animation", "dovik_ep2/permanent/Animation: %s"},
       {"dovik_ep2/permanent/Flash", "dovik_ep2/permanent/Flash: %s"},
       {"dovik_ep2/permanent/Global", "dovik_ep2/permanent/Global: %s"},
       {"dovik_ep2/permanent/Music_Score", "dovik_ep2/permanent/Music_Score %s"},
       {"dovik_ep2/permanent/Unlockables", "dovik_ep2/permanent/Unlockables: %s"},
       {"dovik_ep2/permanent/cutscenes", "dovik_ep2/permanent/cutscenes: %s"},
   };
   // The first line is the baseline. The figures add up as groups load, so a group's cost is the
   // difference from the line before: 4000K followed by 4600K means 600K for that group.
   printMemoryLine("before loading the first group: %s");
   for (const auto& group : Groups)
   {
      SoundSystem::loadEventGroup(group[0]);
      printMemoryLine(group[1]);
   }
}

ConsoleFunction(FMODPauseXMP, void, 1, 1, "")
{
   SoundSystem::pauseXMP();
}

ConsoleFunction(FMODResumeXMP, void, 1, 1, "")
{
   SoundSystem::resumeXMP();
}
