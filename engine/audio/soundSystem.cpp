/*
 * Owns the program's one connection to the FMOD event system. init builds it in the order the kit
 * demands, loads the project and stores the category handles; update then has to run regularly,
 * since it drives the kit, the listener and the master fade. Everything else works on the shared
 * sState: events are looked up by path or id and passed through startEvent, while volumes, pauses
 * and stops go to stored or freshly found categories. Kit failures end in fmodErrCheck, which
 * records them and lets the caller carry on.
 */
#include "audio/soundSystem.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platform.h"

#include <initializer_list>

SoundFlags gSoundFlags;
SoundSystem::State SoundSystem::sState;

// The order has to match the Category values: init stores the handle of entry i at index i, and
// the rest of the code reads it back by name, as in categories[Master].
const char* const SoundSystem::CategoryPaths[CategoryCount] = {
    "master",
    "music",
    "pause_menu",
    "ingame",
    "ingame/dialog_nopause",
    "ingame/dialog_nopause/props",
    "ingame/dialog_pause",
    "ingame/dialog_pause/combatentry_pause",
    "cutscenes",
    "flash_minigames",
    "agency_screen",
    "ambience",
};

namespace {

/// The sky-rain event of the Flash front end keeps playing when scripts
/// stop it by name; only another spelling of its path stops it.
const char SkyRainPath[] = "dovik_ep2/permanent/Global/fe_flash/fe_flash_skyrain";

constexpr U32 FmodVersionNeeded = FMOD::MinimumVersion;
constexpr U32 KitMemoryTypeFlags = 0x100000;
constexpr S32 EventChannels = 256;

// Holds the latest failure only; each new one overwrites the text that getFmodErrMessage hands
// out.
char sErrorMessage[128];

// The three hooks belong together: a block the kit gets from memAlloc must be resized and freed by
// the same allocator. The kit's type argument is ignored.
void* allocHook(U32 size, U32) { return memAlloc(size); }
void* reallocHook(void* block, U32 size, U32) { return memRealloc(block, size); }
void freeHook(void* block, U32) { memFree(block); }

F32 clamp01(F32 value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

FMOD::Vector toVector(const Point3F& p) { return {p.x, p.y, p.z}; }

// The matrix is stored in rows of four, so 3, 7 and 11 are the last column of the first three
// rows.
Point3F translationOf(const MatrixF& m) { return Point3F(m[3], m[7], m[11]); }

} // namespace

// The console gets the addresses of the flags, so setting a variable changes the flag directly.
// The software and SigmaTel flags are read only during init and must be set before it to have any
// effect.
void registerSoundPreferences()
{
   Con::addVariable("dovik::sigmaTelAudio", TypeBool, &gSoundFlags.sigmaTelAudio);
   Con::addVariable("dovik::audioForceSoftware", TypeBool, &gSoundFlags.audioForceSoftware);
   Con::addVariable("dovik::audioLiveTuning", TypeBool, &gSoundFlags.audioLiveTuning);
   Con::addVariable("dovik::noAudio", TypeBool, &gSoundFlags.noAudio);
}

// Records a failure and returns, never stopping the caller, so code that needs a handle still has
// to test it after the call. With sound off, failures leave the earlier message and code
// untouched.
void fmodErrCheck(FMOD::RESULT result)
{
   if (gSoundFlags.noAudio || result == FMOD::Ok)
      return;
   strFormat(sErrorMessage, sizeof(sErrorMessage), "FMOD ErrCheck failed - code %d", result);
   gSoundFlags.lastError = result;
}

const char* getFmodErrMessage() { return sErrorMessage; }

// Expects the script function's name as user data. Other callback types, and events that finish
// while the game is not in play, run nothing.
FMOD::RESULT onEventFinishedCallback(FMOD::Event, S32 type, void*, void*, void* userData)
{
   if (type == FMOD::EventCallbackFinished && SoundSystem::isInGame() && userData)
   {
      // The buffer may be rewritten by the script that runs.
      char name[128];
      strCopyList(name, sizeof(name), static_cast<const char*>(userData), nullptr);
      Con::executef(name);
   }
   return FMOD::Ok;
}

// Passing null is allowed: update then leaves the listener where it was.
void SoundSystem::setListenerQuery(ListenerQuery query) { sState.listenerQuery = query; }

// --- set-up -------------------------------------------------------------------------------

void SoundSystem::init(bool hardware, bool floatSoftware, S32 driver, S32, bool noAudio)
{
   // The argument can only switch sound off. Once the flag is set, a later init with noAudio false
   // still returns here.
   gSoundFlags.noAudio = gSoundFlags.noAudio || noAudio;
   if (gSoundFlags.noAudio || sState.eventSystem)
      return;

   // The kit accepts its memory hooks only before its first object is made, so this has to precede
   // EventSystem_Create.
   fmodErrCheck(FMOD::Memory_Initialize(nullptr, 0, allocHook, reallocHook, freeHook,
                                        KitMemoryTypeFlags));
   fmodErrCheck(FMOD::EventSystem_Create(&sState.eventSystem));
   fmodErrCheck(sState.eventSystem.getSystemObject(&sState.system));
   FMOD::System system = sState.system;

   // An older kit lacks what the game relies on: sound stays half-started
   // and silent.
   U32 version = 0;
   fmodErrCheck(system.getVersion(&version));
   // The version starts at 0, so a getVersion that fails also ends here.
   if (version < FmodVersionNeeded)
      return;

   S32 driverCount = 0;
   FMOD::RESULT result = system.getNumDrivers(&driverCount);
   if (result != FMOD::Ok)
   {
      fmodErrCheck(result);
      driver = 0;
   }
   else if (driver == -1)
      driver = 0;
   else
   {
      if (driver >= 0 && driver < driverCount)
      {
         result = system.setDriver(driver);
         fmodErrCheck(result);
      }
      // With 2 drivers, 0 and 1 are tried, while 2 or -2 skip setDriver and land here, as does a
      // driver the kit refuses. Script is told, and sound is switched off instead of falling back
      // to another device.
      if (driver < 0 || driver >= driverCount || result != FMOD::Ok)
      {
         Con::executef("SetFMODInitDriverIndexFailed");
         gSoundFlags.noAudio = true;
         return;
      }
   }

   U32 caps = 0;
   S32 speakerMode = 0;
   // The kit takes speaker mode, buffer size, channel counts and mixing format only before it is
   // initialised, so all of it is settled ahead of the eventSystem.init call below.
   fmodErrCheck(system.getDriverCaps(driver, &caps, nullptr, nullptr, &speakerMode));
   fmodErrCheck(system.setSpeakerMode(speakerMode));
   // Ten blocks of 1024 samples make a buffer of 10240 samples, about 213 ms at 48000 Hz: steadier
   // output paid for with delay.
   if (caps & FMOD::CapsWantsLargeBuffer)
      fmodErrCheck(system.setDSPBufferSize(1024, 10));

   S32 sampleRate = 0, format = 0, outputChannels = 0, inputChannels = 0, resampler = 0;
   // Read so that the float set-up below can hand the same sample rate and resampler back and
   // change only the sample format.
   fmodErrCheck(system.getSoftwareFormat(&sampleRate, &format, &outputChannels, &inputChannels,
                                         &resampler, nullptr));
   // With no hardware channels to give out, the kit mixes every voice in software.
   if (gSoundFlags.audioForceSoftware || !hardware)
      fmodErrCheck(system.setHardwareChannels(0, 0, 0, 0));
   // Float mixing is done in software, so this case drops the hardware channels even when the
   // caller asked for hardware.
   if (gSoundFlags.sigmaTelAudio || floatSoftware)
   {
      fmodErrCheck(system.setHardwareChannels(0, 0, 0, 0));
      fmodErrCheck(system.setSoftwareFormat(sampleRate, FMOD::FormatPcmFloat, 0, 0, resampler));
   }

   // The speaker mode the driver reported may not open; stereo always does.
   result = sState.eventSystem.init(EventChannels, FMOD::GameInitFlags, nullptr, 0);
   // Only this one error earns a second try; any other failure goes straight to the test below.
   if (result == FMOD::ErrSpeakerMode)
   {
      fmodErrCheck(system.setSpeakerMode(FMOD::SpeakerModeStereo));
      result = sState.eventSystem.init(EventChannels, FMOD::GameInitFlags, nullptr, 0);
   }
   // Script hears of the failure through its own function, and the flag makes the other calls
   // return early from now on.
   if (result != FMOD::Ok)
   {
      Con::executef("SetFMODInitFailedFlag");
      gSoundFlags.noAudio = true;
      return;
   }

   // The media path comes before load because the project file is looked up under it, and the
   // categories come last because they exist only once the project is loaded.
   fmodErrCheck(sState.eventSystem.setMediaPath(MediaPath));
   fmodErrCheck(sState.eventSystem.load(ProjectFile, nullptr, &sState.project));
   for (S32 i = 0; i < CategoryCount; ++i)
      fmodErrCheck(sState.eventSystem.getCategory(CategoryPaths[i], &sState.categories[i]));
   if (gSoundFlags.audioLiveTuning)
      fmodErrCheck(FMOD::NetEventSystem_Init(sState.eventSystem, 0));
}

void SoundSystem::shutdown()
{
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return;
   fmodErrCheck(sState.eventSystem.release());
   if (gSoundFlags.audioLiveTuning)
      fmodErrCheck(FMOD::NetEventSystem_Shutdown());
   // The project, ambience and category handles stay as they were; the kit
   // answers them as stale.
   sState.eventSystem = FMOD::EventSystem();
   // With both handles empty, init can build a new system. Play requests are let through again as
   // well, so a restart does not inherit the old silence.
   sState.system = FMOD::System();
   sState.ignorePlayRequests = false;
}

void SoundSystem::update()
{
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return;
   // Carries out the kit's pending work; without regular calls events would not advance.
   fmodErrCheck(sState.eventSystem.update());
   if (gSoundFlags.audioLiveTuning)
      fmodErrCheck(FMOD::NetEventSystem_Update());

   MatrixF camera;
   Point3F cameraPosition;
   // The query fills the camera matrix and returns whether there is one. When it returns false the
   // listener keeps its last place.
   if (sState.listenerQuery && sState.listenerQuery(camera, cameraPosition))
   {
      // Position, forward and up are the fourth, second and third columns of the matrix, so an
      // object faces along its y axis with z up.
      FMOD::Vector position = {camera[3], camera[7], camera[11]};
      FMOD::Vector velocity;
      FMOD::Vector forward = {camera[1], camera[5], camera[9]};
      FMOD::Vector up = {camera[2], camera[6], camera[10]};
      fmodErrCheck(sState.eventSystem.set3DListenerAttributes(0, &position, &velocity, &forward,
                                                              &up));
   }

   // -1 marks that no fade is running.
   if (sState.fadeDuration == -1.0f)
      return;
   FMOD::EventCategory master = sState.categories[Master];
   // The unsigned difference stays right when the millisecond clock wraps: a start of 0xFFFFFF00
   // and a clock of 0x100 give 512 ms, or 0.512 seconds.
   F32 elapsed = F32(U32(FMOD::getClockMilliseconds() - sState.fadeStart)) * 0.001f;
   // A fade of no length (or a negative or unreadable one) ends at once
   // instead of dividing by zero.
   if (sState.fadeDuration > 0.0f && elapsed <= sState.fadeDuration)
   {
      // The volume falls in a straight line from the saved one. With 0.8 saved and a fade of 2
      // seconds, 0.5 seconds in gives (1 - 0.25) * 0.8 = 0.6.
      if (master)
         fmodErrCheck(
             master.setVolume((1.0f - elapsed / sState.fadeDuration) * sState.savedMasterVolume));
      return;
   }
   sState.fadeDuration = -1.0f;
   if (master)
   {
      // Events stop before the volume returns; the other way round they would be heard at full
      // volume for a moment. Later events then play at the level from before the fade.
      fmodErrCheck(master.stopAllEvents());
      fmodErrCheck(master.setVolume(sState.savedMasterVolume));
   }
}

// --- events ---------------------------------------------------------------------------------

FMOD::Event SoundSystem::startEvent(FMOD::Event event, FMOD::RESULT lookup, const char* path,
                                    const Point3F* position, bool atTransform)
{
   // The common end of the play functions: it reports a failed lookup, places the event and starts
   // it. Only playEvent passes the path on, so only its missing events are named on the console;
   // the others leave just the recorded code.
   if (lookup != FMOD::Ok)
   {
      fmodErrCheck(lookup);
      if (lookup == FMOD::ErrEventNotFound && path)
         Con::errorf("FMOD - couldn't find event %s", path);
   }
   // The handle decides, not the lookup result: whatever the code said, an empty handle goes back
   // to the caller, who must test it.
   if (!event)
      return event;
   if (position)
   {
      FMOD::Vector where = toVector(*position);
      // Placed before the start, so the event is heard from the right spot from its first moment.
      // Which result is reported depends on the caller: the placing for a transform, the start for
      // everything else.
      FMOD::RESULT placed = event.set3DAttributes(&where, nullptr, nullptr);
      if (atTransform)
         fmodErrCheck(placed);
   }
   FMOD::RESULT started = event.start();
   if (!atTransform)
      fmodErrCheck(started);
   // The handle is returned even when the start failed.
   return event;
}

FMOD::Event SoundSystem::playEvent(const char* path, const Point3F* position)
{
   if (gSoundFlags.noAudio || !sState.eventSystem || sState.ignorePlayRequests)
      return FMOD::Event();
   FMOD::Event event;
   FMOD::RESULT result = sState.eventSystem.getEvent(path, FMOD::EventModeDefault, &event);
   return startEvent(event, result, path, position, false);
}

FMOD::Event SoundSystem::playEventAtTransform(const char* path, const MatrixF& transform)
{
   // Unlike playEvent, this does not look at ignorePlayRequests, so events placed by a transform
   // still play while other requests are ignored. playEventByIDAtTransform follows the same rule.
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return FMOD::Event();
   FMOD::Event event;
   FMOD::RESULT result = sState.eventSystem.getEvent(path, FMOD::EventModeDefault, &event);
   Point3F position = translationOf(transform);
   return startEvent(event, result, nullptr, &position, true);
}

void SoundSystem::playEventInSlot(const char* path, FMOD::Event& slot)
{
   if (gSoundFlags.noAudio || !sState.eventSystem || sState.ignorePlayRequests)
      return;
   // The slot belongs to the caller and holds one event at a time, so the old one is stopped
   // before the lookup writes over its handle; afterwards nothing here could reach it.
   if (slot)
      fmodErrCheck(slot.stop(false));
   fmodErrCheck(sState.eventSystem.getEvent(path, FMOD::EventModeDefault, &slot));
   fmodErrCheck(slot.start());
}

S32 SoundSystem::getEventSystemID(const char* path)
{
   if (gSoundFlags.noAudio || !sState.eventSystem || sState.ignorePlayRequests)
      return 0;
   FMOD::Event event;
   // Asks for information only, so no playable instance is taken. The id serves playEventByID,
   // which saves a lookup by path. 0 means sound is off or play requests are ignored, -1 that no
   // event was found.
   fmodErrCheck(sState.eventSystem.getEvent(path, FMOD::EventModeInfoOnly, &event));
   if (!event)
      return -1;
   FMOD::EventInfo info;
   fmodErrCheck(event.getInfo(nullptr, nullptr, &info));
   return info.systemId;
}

FMOD::Event SoundSystem::playEventByID(U32 systemId, const Point3F* position)
{
   if (gSoundFlags.noAudio || !sState.eventSystem || sState.ignorePlayRequests)
      return FMOD::Event();
   FMOD::Event event;
   FMOD::RESULT result =
       sState.eventSystem.getEventBySystemID(systemId, FMOD::EventModeDefault, &event);
   return startEvent(event, result, nullptr, position, false);
}

FMOD::Event SoundSystem::playEventByIDAtTransform(U32 systemId, const MatrixF& transform)
{
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return FMOD::Event();
   FMOD::Event event;
   FMOD::RESULT result =
       sState.eventSystem.getEventBySystemID(systemId, FMOD::EventModeDefault, &event);
   // Only the translation is used; the event gets no orientation from the transform.
   Point3F position = translationOf(transform);
   return startEvent(event, result, nullptr, &position, true);
}

void SoundSystem::setEventTransform(FMOD::Event event, const MatrixF& transform)
{
   if (gSoundFlags.noAudio || !event)
      return;
   FMOD::Vector position = toVector(translationOf(transform));
   // The null arguments leave velocity and orientation as they are.
   fmodErrCheck(event.set3DAttributes(&position, nullptr, nullptr));
}

void SoundSystem::stopEvent(FMOD::Event event)
{
   if (gSoundFlags.noAudio || !event)
      return;
   fmodErrCheck(event.stop(false));
}

void SoundSystem::stopEventByName(const char* path)
{
   if (gSoundFlags.noAudio || !sState.eventSystem || !path)
      return;
   // The comparison respects case, unlike the one in playAmbienceEvent.
   if (strCompare(path, SkyRainPath) == 0)
      return;
   FMOD::Event event;
   fmodErrCheck(sState.eventSystem.getEvent(path, FMOD::EventModeDefault, &event));
   if (event)
      fmodErrCheck(event.stop(false));
}

// --- ambience ----------------------------------------------------------------------------------

void SoundSystem::playAmbienceEvent(const char* path)
{
   if (gSoundFlags.noAudio || !sState.eventSystem || !path)
      return;
   const char* currentName = nullptr;
   if (sState.ambience)
   {
      // The kit gives the event's own name without its groups, so only the last part of the new
      // path is compared: "level/rain" matches a current "Rain". If the kit no longer knows the
      // stored handle, the call fails and the new ambience is started as if there were none.
      FMOD::RESULT result = sState.ambience.getInfo(nullptr, &currentName, nullptr);
      fmodErrCheck(result);
      if (result == FMOD::Ok && currentName)
      {
         char copy[128];
         strCopyList(copy, sizeof(copy), path, nullptr);
         const char* slash = strFindLastCharConst(copy, '/');
         const char* last = slash ? slash + 1 : copy;
         // The same ambience, playing or stopped, stays as it is.
         if (strCompareNoCase(last, currentName) == 0)
            return;
      }
   }
   FMOD::Event next;
   fmodErrCheck(sState.eventSystem.getEvent(path, FMOD::EventModeDefault, &next));
   // The new event is looked up before the old one stops, but the old one stops either way: if the
   // lookup gave nothing, there is silence and no current ambience.
   if (sState.ambience)
      fmodErrCheck(sState.ambience.stop(false));
   sState.ambience = next;
   if (sState.ambience)
      fmodErrCheck(sState.ambience.start());
}

void SoundSystem::startAmbience()
{
   if (gSoundFlags.noAudio || !sState.ambience)
      return;
   // Works after stopAmbience because stopping keeps the handle; after freeEventGroups there is
   // none and nothing starts.
   fmodErrCheck(sState.ambience.start());
}

void SoundSystem::stopAmbience()
{
   if (gSoundFlags.noAudio || !sState.ambience)
      return;
   fmodErrCheck(sState.ambience.stop(false));
}

void SoundSystem::pauseAmbience(bool paused)
{
   if (gSoundFlags.noAudio)
      return;
   // Event and category are paused separately, so the category follows even when no ambience is
   // set.
   if (sState.ambience)
      fmodErrCheck(sState.ambience.setPaused(paused));
   pauseStored(Ambience, paused);
}

void SoundSystem::setAmbienceVolume(F32 volume)
{
   if (gSoundFlags.noAudio || !sState.ambience)
      return;
   // Sets the volume of the current event, not of the category, so the next ambience does not take
   // it over.
   fmodErrCheck(sState.ambience.setVolume(clamp01(volume)));
}

// --- groups --------------------------------------------------------------------------------------

void SoundSystem::loadEventGroup(const char* path)
{
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return;
   Con::printf("about to load event group %s", path);
   FMOD::EventGroup group;
   fmodErrCheck(sState.eventSystem.getGroup(path, false, &group));
   if (group)
      fmodErrCheck(group.loadEventData(FMOD::EventResourceAll, 0));
}

void SoundSystem::freeEventGroup(const char* path)
{
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return;
   FMOD::EventGroup group;
   fmodErrCheck(sState.eventSystem.getGroup(path, false, &group));
   // An empty event asks the kit to free the data of the whole group.
   if (group)
      fmodErrCheck(group.freeEventData(FMOD::Event(), true));
}

void SoundSystem::freeEventGroups()
{
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return;
   // Everything is stopped first, so no event is still playing from data about to be freed.
   if (sState.categories[Master])
      fmodErrCheck(sState.categories[Master].stopAllEvents());
   S32 count = 0;
   // If the count cannot be read it stays 0 and no group is freed.
   fmodErrCheck(sState.project.getNumGroups(&count));
   // Every group goes, "permanent" included: a group's data loads again at
   // the next lookup of one of its events, so nothing is lost.
   for (S32 i = 0; i < count; ++i)
   {
      FMOD::EventGroup group;
      fmodErrCheck(sState.project.getGroupByIndex(i, false, &group));
      if (!group)
         continue;
      const char* name = nullptr;
      fmodErrCheck(group.getInfo(nullptr, &name));
      fmodErrCheck(group.freeEventData(FMOD::Event(), true));
   }
   // Forgetting the handle matters: playAmbienceEvent would otherwise take a request for the same
   // ambience as already met and leave it silent.
   sState.ambience = FMOD::Event();
}

// --- categories -----------------------------------------------------------------------------------

void SoundSystem::pauseStored(Category category, bool paused)
{
   // The shared guard of the fixed pause functions: a category that init never stored is passed
   // over quietly, so they may be called before sound starts.
   if (gSoundFlags.noAudio || !sState.categories[category])
      return;
   fmodErrCheck(sState.categories[category].setPaused(paused));
}

void SoundSystem::stopStored(Category category, bool checked)
{
   if (gSoundFlags.noAudio || !sState.categories[category])
      return;
   FMOD::RESULT result = sState.categories[category].stopAllEvents();
   // The result is dropped when the caller does not want it recorded.
   if (checked)
      fmodErrCheck(result);
}

void SoundSystem::pauseInGame(bool paused) { pauseStored(InGame, paused); }
void SoundSystem::pauseInGameForDialog(bool paused) { pauseStored(InGameDialogPause, paused); }
void SoundSystem::pauseInGameCombatEntry(bool paused)
{
   pauseStored(InGameCombatEntryPause, paused);
}
void SoundSystem::pauseInGameDialogNoPauseProps(bool paused)
{
   pauseStored(InGameDialogNoPauseProps, paused);
}
void SoundSystem::pauseCutscenes(bool paused) { pauseStored(Cutscenes, paused); }
void SoundSystem::pauseFlashMiniGames(bool paused) { pauseStored(FlashMiniGames, paused); }
void SoundSystem::pauseAgencyScreen(bool paused) { pauseStored(AgencyScreen, paused); }
void SoundSystem::pauseMusic(bool paused) { pauseStored(Music, paused); }

void SoundSystem::muteInGame(bool mute)
{
   if (gSoundFlags.noAudio || !sState.categories[InGame])
      return;
   // Muted events run on unheard, whereas pauseInGame holds them where they are.
   fmodErrCheck(sState.categories[InGame].setMute(mute));
}

void SoundSystem::stopMusic() { stopStored(Music, true); }
void SoundSystem::stopFlashMiniGames() { stopStored(FlashMiniGames, true); }

// These two run even with sound off, and their results go unchecked.
void SoundSystem::stopCutscenes()
{
   // An empty handle is the one thing that keeps this from calling the kit.
   if (sState.categories[Cutscenes])
      sState.categories[Cutscenes].stopAllEvents();
}

void SoundSystem::stopAgencyScreen()
{
   if (sState.categories[AgencyScreen])
      sState.categories[AgencyScreen].stopAllEvents();
}

// Looks the path up anew on each call. Before sound starts, or when the path names nothing, the
// result is empty, so callers test it before use.
FMOD::EventCategory SoundSystem::findCategory(const char* path)
{
   FMOD::EventCategory category;
   if (sState.eventSystem)
      fmodErrCheck(sState.eventSystem.getCategory(path, &category));
   return category;
}

bool SoundSystem::isCategoryPaused(const char* path)
{
   FMOD::EventCategory category = findCategory(path);
   if (!category)
      return false;
   // Stays false if the kit cannot answer.
   bool paused = false;
   fmodErrCheck(category.getPaused(&paused));
   return paused;
}

void SoundSystem::pauseCategory(const char* path, bool paused)
{
   if (gSoundFlags.noAudio)
      return;
   if (FMOD::EventCategory category = findCategory(path))
      fmodErrCheck(category.setPaused(paused));
}

void SoundSystem::stopCategory(const char* path)
{
   if (gSoundFlags.noAudio)
      return;
   if (FMOD::EventCategory category = findCategory(path))
      fmodErrCheck(category.stopAllEvents());
}

void SoundSystem::setCategoryVolume(const char* path, F32 volume)
{
   if (gSoundFlags.noAudio)
      return;
   if (FMOD::EventCategory category = findCategory(path))
      fmodErrCheck(category.setVolume(clamp01(volume)));
}

// Sets two categories to the same limited volume: the stored one that holds the sounds, and the
// one named by the slider's path. Each is set even if the other is missing.
void SoundSystem::setVolumeWithSlider(Category category, const char* slider, F32 volume)
{
   if (gSoundFlags.noAudio || !sState.eventSystem)
      return;
   volume = clamp01(volume);
   if (sState.categories[category])
      fmodErrCheck(sState.categories[category].setVolume(volume));
   if (FMOD::EventCategory sliderCategory = findCategory(slider))
      fmodErrCheck(sliderCategory.setVolume(volume));
}

void SoundSystem::setMusicVolume(F32 volume) { setVolumeWithSlider(Music, "music_slider", volume); }

void SoundSystem::setCutsceneVolume(F32 volume)
{
   setVolumeWithSlider(Cutscenes, "cutscene_slider", volume);
}

void SoundSystem::setSFXVolume(F32 volume)
{
   if (gSoundFlags.noAudio)
      return;
   volume = clamp01(volume);
   // Music and cutscenes are left out because they have volume functions of their own.
   for (Category category : {InGame, Ambience, PauseMenu, AgencyScreen, FlashMiniGames})
      if (sState.categories[category])
         fmodErrCheck(sState.categories[category].setVolume(volume));
}

// Gives back the volume it replaced, so the caller can restore it later, or 0 when there is no
// master category. The value is passed on without limiting it to 0..1.
F32 SoundSystem::setMasterVolume(F32 volume)
{
   FMOD::EventCategory master = sState.categories[Master];
   if (!master || !sState.eventSystem)
      return 0.0f;
   F32 previous = 0.0f;
   fmodErrCheck(master.getVolume(&previous));
   fmodErrCheck(master.setVolume(volume));
   // Updating the kit here applies the volume at once instead of at the next regular update.
   fmodErrCheck(sState.eventSystem.update());
   return previous;
}

void SoundSystem::fadeOutAll(F32 seconds)
{
   // Without the master category there is nothing to fade, now or later: a
   // fade kept until sound starts would stop its first events.
   FMOD::EventCategory master = sState.categories[Master];
   if (!master)
      return;
   // Starts from the volume saved earlier, which is kept if the kit cannot report the present one.
   // update fades down from this value and puts it back at the end.
   F32 volume = sState.savedMasterVolume;
   fmodErrCheck(master.getVolume(&volume));
   sState.fadeStart = FMOD::getClockMilliseconds();
   sState.fadeDuration = seconds;
   sState.savedMasterVolume = volume;
}

// --- queries ----------------------------------------------------------------------------------------

bool SoundSystem::isSigmaTel()
{
   FMOD::System system = sState.system;
   S32 count = 0;
   // No system, a failed count and no drivers all answer false.
   if (!system || system.getNumDrivers(&count) != FMOD::Ok || count == 0)
      return false;
   for (S32 i = 0; i < count; ++i)
   {
      char name[256];
      if (system.getDriverInfo(i, name, sizeof(name)) != FMOD::Ok)
         return false;
      // Raises ASCII letters only, so that "SigmaTel Audio" becomes "SIGMATEL AUDIO" and the
      // search finds it whatever case the driver uses.
      for (char* c = name; *c; ++c)
         if (*c >= 'a' && *c <= 'z')
            *c = char(*c - 'a' + 'A');
      if (strFindStringConst(name, "SIGMATEL"))
         return true;
   }
   return false;
}

void SoundSystem::formatMemoryStats(char* buffer, U32 size)
{
   S32 current = 0, maximum = 0;
   fmodErrCheck(FMOD::Memory_GetStats(&current, &maximum));
   // Bytes become whole kilobytes rounded down: 1536000 prints as 1500K and 1023 as 0K.
   strFormat(buffer, size, "FMOD Memory: %dK alloc, %dK max", current / 1024, maximum / 1024);
}

void SoundSystem::dumpCategory(FMOD::EventCategory category)
{
   S32 events = 0;
   fmodErrCheck(category.getNumEvents(&events));
   for (S32 i = 0; i < events; ++i)
   {
      FMOD::Event event;
      // Asking for information only keeps the report from taking instances and so changing the
      // counts it prints.
      fmodErrCheck(category.getEventByIndex(i, FMOD::EventModeInfoOnly, &event));
      const char* name = nullptr;
      FMOD::EventInfo info;
      fmodErrCheck(event.getInfo(nullptr, &name, &info));
      // Idle events are skipped; one is listed when it holds a channel or has an active instance.
      if (info.channelsPlaying > 0 || info.instancesActive > 0)
         Con::printf("%s   channelsplaying: %d   instances active: %d", name ? name : "",
                     info.channelsPlaying, info.instancesActive);
   }
   S32 categories = 0;
   fmodErrCheck(category.getNumCategories(&categories));
   // The category's own events come first, then each subcategory goes through the same steps, so
   // the report runs depth first.
   for (S32 i = 0; i < categories; ++i)
   {
      FMOD::EventCategory sub;
      fmodErrCheck(category.getCategoryByIndex(i, &sub));
      if (sub)
         dumpCategory(sub);
   }
}
