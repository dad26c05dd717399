#pragma once
// SoundSystem: the game's one sound context over the sound kit's event
// system.  Every sound the game makes is an event looked up by path
// ("dovik_ep2/permanent/Global/fe_flash/fe_flash_skyrain"), played, placed,
// paused, muted and faded through a fixed set of categories.  The context
// also owns the one current ambience event and the fade of the master
// category.
//
// The game never stops because of sound.  Nearly every operation first
// tests noAudio and the kit object it needs and then does nothing (or gives
// its neutral result); every kit result passes through fmodErrCheck, which
// keeps the last failure without printing it.  Only a missing event, looked
// up by path to be played, is printed.  noAudio, once set (by preference, by
// an init argument or by a failed start), stays set for the rest of the run.
//
// Main thread only: the kit calls the finished-event callback from inside
// update.
//
// Time: the fade and the events follow the sound kit's clock (the game's
// virtual clock; tests install their own, FMOD::setClock).

#include "audio/fmodKit.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

/// The sound preferences and the last kit failure.
struct SoundFlags
{
   S32 lastError = 0;
   bool sigmaTelAudio = false;     ///< "$dovik::sigmaTelAudio": the float software format
   bool audioForceSoftware = false;///< "$dovik::audioForceSoftware": no hardware voices
   bool audioLiveTuning = false;   ///< "$dovik::audioLiveTuning": the kit's tuning server
   bool noAudio = false;           ///< "$dovik::noAudio": sound off
};
extern SoundFlags gSoundFlags;

/// Binds the four preferences to their script variables (game initialisation).
void registerSoundPreferences();

/// Keeps a failed kit result as the last error ("FMOD ErrCheck failed -
/// code %d", not printed) unless noAudio is set.
void fmodErrCheck(FMOD::RESULT result);
/// The last failure's message; empty before the first.
const char* getFmodErrMessage();

/// The finished callback of "FMODPlayEventWithCallback": on a finished
/// event, while the game is in game, runs the script function that userData
/// names.  Always succeeds.
FMOD::RESULT onEventFinishedCallback(FMOD::Event event, S32 type, void* param1, void* param2,
                                     void* userData);

class SoundSystem
{
public:
   /// The twelve categories the context keeps, in this order.
   enum Category
   {
      Master,
      Music,
      PauseMenu,
      InGame,
      InGameDialogNoPause,
      InGameDialogNoPauseProps,
      InGameDialogPause,
      InGameCombatEntryPause,
      Cutscenes,
      FlashMiniGames,
      AgencyScreen,
      Ambience,
      CategoryCount
   };
   static const char* const CategoryPaths[CategoryCount];

   static constexpr const char* MediaPath = "dovik/data/sounds/ep_2/";
   static constexpr const char* ProjectFile = "dovik_ep2.fev";

   /// The camera the listener follows: a row-major object-to-world matrix
   /// and the camera object's position; false when there is no camera.
   typedef bool (*ListenerQuery)(MatrixF& transform, Point3F& position);
   /// The game installs its camera query at start-up; nullptr: no listener.
   static void setListenerQuery(ListenerQuery query);

   // --- set-up -----------------------------------------------------------------------
   static void init(bool hardware, bool floatSoftware, S32 driver, S32 unused, bool noAudio);
   static void shutdown();
   /// Once a frame: the kit's update, the listener, the master fade.
   static void update();
   static bool isStarted() { return bool(sState.eventSystem); }

   // --- events -----------------------------------------------------------------------
   static FMOD::Event playEvent(const char* path, const Point3F* position = nullptr);
   static FMOD::Event playEventAtTransform(const char* path, const MatrixF& transform);
   static void playEventInSlot(const char* path, FMOD::Event& slot);
   static S32 getEventSystemID(const char* path);
   static FMOD::Event playEventByID(U32 systemId, const Point3F* position = nullptr);
   static FMOD::Event playEventByIDAtTransform(U32 systemId, const MatrixF& transform);
   static void setEventTransform(FMOD::Event event, const MatrixF& transform);
   static void stopEvent(FMOD::Event event);
   static void stopEventByName(const char* path);

   // --- ambience --------------------------------------------------------------------
   static void playAmbienceEvent(const char* path);
   static void startAmbience();
   static void stopAmbience();
   static void pauseAmbience(bool paused);
   static void setAmbienceVolume(F32 volume);
   static FMOD::Event getAmbienceEvent() { return sState.ambience; }

   // --- groups ----------------------------------------------------------------------
   static void loadEventGroup(const char* path);
   static void freeEventGroup(const char* path);
   static void freeEventGroups();

   // --- categories ------------------------------------------------------------------
   static void pauseInGame(bool paused);
   static void pauseInGameForDialog(bool paused);
   static void pauseInGameCombatEntry(bool paused);
   static void pauseInGameDialogNoPauseProps(bool paused);
   static void pauseCutscenes(bool paused);
   static void pauseFlashMiniGames(bool paused);
   static void pauseAgencyScreen(bool paused);
   static void pauseMusic(bool paused);
   static void muteInGame(bool mute);
   static void stopMusic();
   static void stopCutscenes();
   static void stopAgencyScreen();
   static void stopFlashMiniGames();
   static bool isCategoryPaused(const char* path);
   static void pauseCategory(const char* path, bool paused);
   static void stopCategory(const char* path);
   static void setCategoryVolume(const char* path, F32 volume);
   static void setMusicVolume(F32 volume);
   static void setCutsceneVolume(F32 volume);
   static void setSFXVolume(F32 volume);
   /// Gives the master volume before the change.
   static F32 setMasterVolume(F32 volume);
   static void fadeOutAll(F32 seconds);
   static FMOD::EventCategory getCategory(Category category) { return sState.categories[category]; }

   // --- flags and queries -------------------------------------------------------------
   static void setInGame(bool inGame) { sState.inGame = inGame; }
   static bool isInGame() { return sState.inGame; }
   static void setIgnorePlayRequests(bool ignore) { sState.ignorePlayRequests = ignore; }
   static bool isSigmaTel();
   static FMOD::System getLowLevelSystem() { return sState.system; }
   static FMOD::EventSystem getEventSystem() { return sState.eventSystem; }
   /// Writes "FMOD Memory: %dK alloc, %dK max" into a buffer of size bytes.
   static void formatMemoryStats(char* buffer, U32 size);
   /// Prints every playing event of a category and its sub-categories.
   static void dumpCategory(FMOD::EventCategory category);
   /// Presentation calls these when it pauses and resumes the game; there is
   /// nothing for them to do.
   static void pauseXMP() {}
   static void resumeXMP() {}

private:
   struct State
   {
      bool inGame = false;
      FMOD::EventSystem eventSystem;
      FMOD::EventProject project;
      FMOD::System system;
      FMOD::Event ambience;
      FMOD::EventCategory categories[CategoryCount];
      bool ignorePlayRequests = false;
      F32 fadeDuration = -1.0f;  ///< seconds; -1: no fade running
      U32 fadeStart = 0;         ///< the kit clock when the fade began
      F32 savedMasterVolume = 0.0f;
      ListenerQuery listenerQuery = nullptr;
   };
   static State sState;

   static FMOD::Event startEvent(FMOD::Event event, FMOD::RESULT lookup, const char* path,
                                 const Point3F* position, bool atTransform);
   static void pauseStored(Category category, bool paused);
   static void stopStored(Category category, bool checked);
   static FMOD::EventCategory findCategory(const char* path);
   /// A stored category and the slider category that follows it, looked up
   /// by name on every use.
   static void setVolumeWithSlider(Category category, const char* slider, F32 volume);
};
