// The sound system over the kit: start-up against forced drivers and kit
// results, playing and stopping by path, ambience, categories and volumes,
// the master fade, the listener, and the error check.
#include "soundFixture.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace soundtest;

namespace {

// Each test drives the static SoundSystem interface, directly or through console script, and then
// reads the result back from the test kit's own record of systems, events and categories. The
// state is global: the SoundSystem itself, gSoundFlags, the kit and gTestClock. Tests that loop
// over cases therefore reset it or shut the system down between rows. Time moves when a test
// changes the clock, and fades and the listener take effect at the next update. Script output is
// collected by a ConsoleCapture, so a test can also require silence.
class SoundSystemTest : public SoundTest
{
protected:
   // The base fixture is set up first, then the two script callbacks are defined. Each echoes a
   // fixed line, which turns a callback made during start-up into text that a ConsoleCapture can
   // compare.
   void SetUp() override
   {
      SoundTest::SetUp();
      Con::evaluate("function SetFMODInitDriverIndexFailed() { echo(\"driver index failed\"); }"
                    "function SetFMODInitFailedFlag() { echo(\"init failed\"); }");
   }

   // Asks the kit about the low-level system that SoundSystem holds at this moment, so the result
   // is a snapshot: fetch it again after another start or shutdown.
   static FMOD::Test::SystemState systemState()
   {
      FMOD::Test::SystemState state;
      FMOD::Test::getSystemState(SoundSystem::getLowLevelSystem(), state);
      return state;
   }

   // Looks the category up by path in the event system instead of using SoundSystem's stored
   // handles, so it also checks that a setter reached the right category. The -1 start value lies
   // outside the clamped range of 0 to 1, so an unwritten result can't pass for a real volume.
   static F32 volumeOf(const char* category)
   {
      FMOD::EventCategory c;
      SoundSystem::getEventSystem().getCategory(category, &c);
      F32 volume = -1.0f;
      c.getVolume(&volume);
      return volume;
   }
};

TEST_F(SoundSystemTest, StartUpAgainstDriversAndKitResults)
{
   using FMOD::Test::Driver;
   // The two drivers differ in speaker mode and in the large-buffer capability, so the chosen
   // driver shows in the format: the first gives 5.1 and a DSP length of 512, the second quad and
   // 1024.
   const std::vector<Driver> two = {{"Built-in Output", 0, FMOD::SpeakerMode5Point1},
                                    {"USB Headset", FMOD::CapsWantsLargeBuffer,
                                     FMOD::SpeakerModeQuad}};
   struct Case
   {
      const char* what;
      S32 driver;
      // Results forced on successive EventSystem::init calls. A single ErrSpeakerMode is survived
      // by a second attempt in stereo, while two in a row, or any one ErrMemory, end the start-up.
      std::vector<FMOD::RESULT> initResults;
      U32 version;
      bool started;          ///< categories fetched, sound on
      const char* printed;   ///< script callback's line, or nullptr
      bool driverChosen;
      S32 speakerMode;
      // Zero marks the rows with a driver index out of range, for which the low-level state is not
      // examined at all.
      U32 dspLength;
   };
   // With two drivers, -1 means the default and 1 the last valid index, so 5 and -2 fail on either
   // side of the range. The old kit row fails differently from the others: it runs no script
   // callback and leaves noAudio clear.
   const Case cases[] = {
       {"default driver", -1, {}, 0x41A00, true, nullptr, false, FMOD::SpeakerMode5Point1, 512},
       {"second driver", 1, {}, 0x41A00, true, nullptr, true, FMOD::SpeakerModeQuad, 1024},
       {"driver 5 of 2", 5, {}, 0x41A00, false, "driver index failed", false, 0, 0},
       {"driver -2", -2, {}, 0x41A00, false, "driver index failed", false, 0, 0},
       {"speaker mode refused once", -1, {FMOD::ErrSpeakerMode}, 0x41A00, true, nullptr, false,
        FMOD::SpeakerModeStereo, 512},
       {"speaker mode refused twice", -1, {FMOD::ErrSpeakerMode, FMOD::ErrSpeakerMode}, 0x41A00,
        false, "init failed", false, FMOD::SpeakerModeStereo, 512},
       {"other init failure", -1, {FMOD::ErrMemory}, 0x41A00, false, "init failed", false,
        FMOD::SpeakerMode5Point1, 512},
       {"old kit", -1, {}, 0x41802, false, nullptr, false, FMOD::SpeakerModeStereo, 512},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // A failed row sets noAudio, and init never clears it, so without fresh flags every later
      // row would stay silent.
      gSoundFlags = SoundFlags();
      FMOD::Test::reset();
      FMOD::setClock(readTestClock);
      FMOD::Test::setDrivers(two);
      FMOD::Test::setVersion(c.version);
      if (!c.initResults.empty())
         FMOD::Test::forceResults("EventSystem::init", c.initResults);
      ConsoleCapture capture;
      SoundSystem::init(true, false, c.driver, 0, false);

      std::vector<std::string> expected;
      if (c.printed)
         expected.push_back(c.printed);
      EXPECT_EQ(capture.texts(), expected);
      bool paused;
      // Reading the pause state succeeds when the stored Music handle is valid, which makes it a
      // test of whether start-up got as far as fetching the categories.
      EXPECT_EQ(SoundSystem::getCategory(SoundSystem::Music).getPaused(&paused) == FMOD::Ok,
                c.started);
      EXPECT_EQ(gSoundFlags.noAudio, c.printed != nullptr);
      EXPECT_TRUE(SoundSystem::isStarted()) << "the event system is made in every case";
      if (c.dspLength)
      {
         FMOD::Test::SystemState s = systemState();
         EXPECT_EQ(s.driverChosen, c.driverChosen);
         EXPECT_EQ(s.speakerMode, c.speakerMode);
         EXPECT_EQ(s.dspBufferLength, c.dspLength);
         EXPECT_EQ(s.initialised, c.started);
      }
      // Silent whatever happened: nothing is printed by later calls.
      capture.clear();
      EXPECT_EQ(bool(SoundSystem::playEvent("dovik_ep2/test/beep")), c.started);
      SoundSystem::pauseMusic(true);
      SoundSystem::update();
      EXPECT_TRUE(capture.texts().empty());
      // Undoes the flag a failed row has set, so that shutdown is not run with sound marked as
      // off.
      gSoundFlags.noAudio = false;
      SoundSystem::shutdown();
   }
}

TEST_F(SoundSystemTest, InitArgumentsAndPreferencesChooseTheFormat)
{
   struct Case
   {
      const char* script;
      bool forceSoftware, sigmaTel;
      // Expected channel counts as the kit records them. All zeros means no hardware channels were
      // asked for.
      S32 hardware[4];
      S32 format;
   };
   // The first script argument asks for hardware channels, giving 0, 32, 0, 32, unless
   // audioForceSoftware overrides it. A second argument of 1 selects float samples and drops the
   // hardware channels. The sigmaTelAudio flag has the same effect even when that argument is 0.
   const Case cases[] = {
       {"FMODInit();", false, false, {0, 0, 0, 0}, FMOD::FormatPcm16},
       {"FMODInit(1);", false, false, {0, 32, 0, 32}, FMOD::FormatPcm16},
       {"FMODInit(1);", true, false, {0, 0, 0, 0}, FMOD::FormatPcm16},
       {"FMODInit(1, 1);", false, false, {0, 0, 0, 0}, FMOD::FormatPcmFloat},
       {"FMODInit(1, 0);", false, true, {0, 0, 0, 0}, FMOD::FormatPcmFloat},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.script);
      gSoundFlags = SoundFlags();
      gSoundFlags.audioForceSoftware = c.forceSoftware;
      gSoundFlags.sigmaTelAudio = c.sigmaTel;
      Con::evaluate(c.script);
      FMOD::Test::SystemState s = systemState();
      EXPECT_TRUE(s.initialised);
      EXPECT_FALSE(s.driverChosen);
      // Both arrays are copied into vectors because comparing the arrays themselves would compare
      // addresses.
      EXPECT_EQ(std::vector<S32>(s.hardwareChannels, s.hardwareChannels + 4),
                std::vector<S32>(c.hardware, c.hardware + 4));
      EXPECT_EQ(s.format, c.format);
      EXPECT_EQ(s.maxChannels, 256);
      SoundSystem::shutdown();
   }
}

TEST_F(SoundSystemTest, SigmaTelDriverNames)
{
   EXPECT_FALSE(SoundSystem::isSigmaTel()) << "before start-up";
   // The match sits in the second driver and inside a longer name, so the search must go past the
   // first entry and look for a substring.
   FMOD::Test::setDrivers({{"Built-in"}, {"HDA SigmaTel Audio"}});
   start();
   EXPECT_TRUE(SoundSystem::isSigmaTel());
   EXPECT_STREQ(Con::evaluate("return FMODIsAudioSigmatel();"), "1");
   // The drivers change without a restart and the answer changes with them, so the names are
   // queried on each call. The space in this name is enough to prevent a match.
   FMOD::Test::setDrivers({{"Built-in"}, {"Sigma Tel"}});
   EXPECT_FALSE(SoundSystem::isSigmaTel());
   FMOD::Test::setDrivers({{"sigmatel"}});
   FMOD::Test::forceResults("System::getDriverInfo", {FMOD::ErrMemory});
   EXPECT_FALSE(SoundSystem::isSigmaTel()) << "a failing driver query ends the search";
}

TEST_F(SoundSystemTest, NoAudioMakesEverythingANoOp)
{
   start();
   // Started while sound is still on, so that the later stop and update calls have a live event
   // they could wrongly affect.
   FMOD::Event beep = SoundSystem::playEvent("dovik_ep2/test/beep");
   ASSERT_TRUE(beep);
   gSoundFlags.noAudio = true;
   EXPECT_FALSE(SoundSystem::playEvent("dovik_ep2/test/beep"));
   EXPECT_FALSE(SoundSystem::playEventAtTransform("dovik_ep2/test/beep", MatrixF()));
   EXPECT_STREQ(Con::evaluate("return FMODPlayEvent(\"dovik_ep2/test/beep\");"), "-1");
   SoundSystem::pauseMusic(true);
   SoundSystem::muteInGame(true);
   SoundSystem::setSFXVolume(0.25f);
   SoundSystem::pauseCategory("ingame", true);
   SoundSystem::stopEventByName("dovik_ep2/test/beep");
   SoundSystem::init(false, false, -1, 0, false);  // never clears it
   EXPECT_TRUE(gSoundFlags.noAudio);
   // Ten seconds pass before the update. Were the update to run, the beep would have ended, which
   // is what the later check on it relies on.
   gTestClock += 10000;
   SoundSystem::update();
   fmodErrCheck(FMOD::ErrMemory);
   // Sound is turned back on before the checks, since queries made under noAudio could answer
   // without looking at the real state.
   gSoundFlags.noAudio = false;

   EXPECT_EQ(gSoundFlags.lastError, 0) << "no error is kept while sound is off";
   EXPECT_TRUE(playing(beep)) << "no update ran";
   F32 volume;
   bool paused, muted;
   FMOD::Test::getCategoryEffect(SoundSystem::getCategory(SoundSystem::InGame), volume, paused,
                                 muted);
   EXPECT_EQ(volume, 1.0f);
   EXPECT_FALSE(paused);
   EXPECT_FALSE(muted);
   EXPECT_FALSE(SoundSystem::isCategoryPaused("music"));
}

TEST_F(SoundSystemTest, IgnoredPlayRequestsSpareOnlyPlayingAtATransform)
{
   start();
   SoundSystem::setIgnorePlayRequests(true);
   EXPECT_FALSE(SoundSystem::playEvent("dovik_ep2/test/beep"));
   EXPECT_FALSE(SoundSystem::playEventByID(1));
   // The ignored lookup gives 0, unlike the -1 returned for a path that doesn't exist, so callers
   // can meet two different values that name no event.
   EXPECT_EQ(SoundSystem::getEventSystemID("dovik_ep2/test/beep"), 0);
   FMOD::Event slot;
   SoundSystem::playEventInSlot("dovik_ep2/test/beep", slot);
   EXPECT_FALSE(slot);

   MatrixF transform;
   // Three different coordinates, so that swapped axes would show.
   transform.setPosition(Point3F(1, 2, 3));
   FMOD::Event placed = SoundSystem::playEventAtTransform("dovik_ep2/test/beep", transform);
   ASSERT_TRUE(placed);
   FMOD::Test::EventState state = stateOf(placed);
   EXPECT_TRUE(state.playing);
   EXPECT_EQ(state.position.x, 1.0f);
   EXPECT_EQ(state.position.y, 2.0f);
   EXPECT_EQ(state.position.z, 3.0f);
   EXPECT_TRUE(SoundSystem::playEventByIDAtTransform(30, transform));

   SoundSystem::shutdown();
   start();
   EXPECT_TRUE(SoundSystem::playEvent("dovik_ep2/test/beep")) << "shutdown clears the flag";
}

TEST_F(SoundSystemTest, EventsByPathIdAndSlot)
{
   start();
   ConsoleCapture capture;
   EXPECT_FALSE(SoundSystem::playEvent("dovik_ep2/none"));
   EXPECT_FALSE(SoundSystem::playEventAtTransform("dovik_ep2/none", MatrixF()));
   EXPECT_FALSE(SoundSystem::playEventByID(999));
   // Three failed calls leave a single line: the two path lookups print it once between them, and
   // the unknown id prints nothing.
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"FMOD - couldn't find event dovik_ep2/none"});
   EXPECT_EQ(gSoundFlags.lastError, FMOD::ErrEventNotFound);

   EXPECT_EQ(SoundSystem::getEventSystemID("dovik_ep2/ambience/rain"), 11);
   EXPECT_EQ(SoundSystem::getEventSystemID("dovik_ep2/ambience/none"), -1);
   Point3F where(4, 5, 6);
   FMOD::Event rain = SoundSystem::playEventByID(11, &where);
   EXPECT_EQ(stateOf(rain).position.z, 6.0f);

   // The slot's old event stops; the new one is looked up into the slot.
   FMOD::Event slot;
   SoundSystem::playEventInSlot("dovik_ep2/test/beep", slot);
   // A copy of the handle, since the slot is overwritten by the next call and the old event could
   // no longer be checked through it.
   FMOD::Event first = slot;
   EXPECT_TRUE(playing(first));
   SoundSystem::playEventInSlot("dovik_ep2/test/loop", slot);
   EXPECT_FALSE(playing(first));
   EXPECT_TRUE(playing(slot));
   // The failed lookup is still written to the slot, so it ends up empty instead of keeping the
   // loop's handle.
   SoundSystem::playEventInSlot("dovik_ep2/none", slot);
   EXPECT_FALSE(slot);

   SoundSystem::stopEvent(rain);
   EXPECT_FALSE(playing(rain));
   // An empty handle must be accepted without harm.
   SoundSystem::stopEvent(FMOD::Event());
   MatrixF moved;
   moved.setPosition(Point3F(7, 8, 9));
   // The event has already been stopped, yet its handle still takes a new position.
   SoundSystem::setEventTransform(rain, moved);
   EXPECT_EQ(stateOf(rain).position.x, 7.0f);
}

TEST_F(SoundSystemTest, SkyRainIsStoppedOnlyByAnotherSpelling)
{
   start();
   // The exemption compares this path exactly, but event lookup ignores case. With "global" in
   // place of "Global" the exemption no longer matches while the lookup still finds the same
   // event, so it stops.
   const char* path = "dovik_ep2/permanent/Global/fe_flash/fe_flash_skyrain";
   FMOD::Event rain = SoundSystem::playEvent(path);
   SoundSystem::stopEventByName(path);
   EXPECT_TRUE(playing(rain));
   SoundSystem::stopEventByName("dovik_ep2/permanent/global/fe_flash/fe_flash_skyrain");
   EXPECT_FALSE(playing(rain));

   FMOD::Event beep = SoundSystem::playEvent("dovik_ep2/test/beep");
   SoundSystem::stopEventByName("DOVIK_EP2/TEST/BEEP");
   EXPECT_FALSE(playing(beep));
}

TEST_F(SoundSystemTest, AmbienceKeepsTheSameEventAndReplacesAnother)
{
   start();
   SoundSystem::playAmbienceEvent("dovik_ep2/ambience/wind");
   FMOD::Event wind = SoundSystem::getAmbienceEvent();
   ASSERT_TRUE(wind);
   EXPECT_TRUE(playing(wind));

   SoundSystem::stopAmbience();
   EXPECT_FALSE(playing(wind));
   EXPECT_EQ(SoundSystem::getAmbienceEvent(), wind) << "stopping keeps the handle";
   // The last segment names the same event in another case: kept, stopped or not.
   SoundSystem::playAmbienceEvent("somewhere/else/WIND");
   EXPECT_EQ(SoundSystem::getAmbienceEvent(), wind);
   EXPECT_FALSE(playing(wind));
   // Plays the kept handle again. The play request before it did not, because it recognised the
   // event as current and left it stopped.
   SoundSystem::startAmbience();
   EXPECT_TRUE(playing(wind));

   SoundSystem::setAmbienceVolume(3.0f);
   EXPECT_EQ(stateOf(wind).volume, 1.0f);
   SoundSystem::setAmbienceVolume(-1.0f);
   EXPECT_EQ(stateOf(wind).volume, 0.0f);
   // Pausing acts on both the current event and the ambience category, so each is checked.
   SoundSystem::pauseAmbience(true);
   EXPECT_TRUE(stateOf(wind).paused);
   EXPECT_TRUE(SoundSystem::isCategoryPaused("ambience"));
   SoundSystem::pauseAmbience(false);

   SoundSystem::playAmbienceEvent("dovik_ep2/ambience/rain");
   FMOD::Event rain = SoundSystem::getAmbienceEvent();
   EXPECT_FALSE(rain == wind);
   EXPECT_FALSE(playing(wind));
   EXPECT_TRUE(playing(rain));

   // A failed lookup still replaces (and stops) the current ambience.
   SoundSystem::playAmbienceEvent("dovik_ep2/ambience/none");
   EXPECT_FALSE(SoundSystem::getAmbienceEvent());
   EXPECT_FALSE(playing(rain));
   // There is no current event now, so this must do nothing.
   SoundSystem::startAmbience();
   SoundSystem::pauseAmbience(true);  // the category alone
   EXPECT_TRUE(SoundSystem::isCategoryPaused("ambience"));
}

TEST_F(SoundSystemTest, MasterFadeRampsThenStopsAndRestores)
{
   struct Case
   {
      F32 seconds;
      // A linear ramp from the volume at the start: with 0.8 over 2 seconds, 500 ms gives 0.8 * (1
      // - 0.25) = 0.6. At exactly 2000 ms the volume is 0 but the fade is still running. From 2001
      // ms the sounds are stopped and 0.8 is restored.
      std::vector<std::pair<U32, F32>> steps;  ///< ms after the start, master volume then
      bool stoppedAtEnd;
   };
   // Zero, negative and NaN durations finish at the first update, without a ramp.
   const Case cases[] = {
       {2.0f, {{0, 0.8f}, {500, 0.6f}, {1000, 0.4f}, {2000, 0.0f}}, false},
       {2.0f, {{2001, 0.8f}}, true},
       {0.0f, {{0, 0.8f}}, true},
       {-3.0f, {{0, 0.8f}}, true},
       {std::nanf(""), {{0, 0.8f}}, true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.seconds);
      start();
      FMOD::EventCategory master = SoundSystem::getCategory(SoundSystem::Master);
      master.setVolume(0.8f);
      FMOD::Event theme = SoundSystem::playEvent("dovik_ep2/permanent/Music_Score/theme");
      U32 begin = gTestClock;
      SoundSystem::fadeOutAll(c.seconds);
      for (const auto& [ms, volume] : c.steps)
      {
         // Set from the start time, not added to the last step, so the steps are absolute offsets.
         gTestClock = begin + ms;
         SoundSystem::update();
         F32 now = -1.0f;
         master.getVolume(&now);
         // A zero or NaN duration must not reach the volume through a division.
         EXPECT_FALSE(std::isnan(now));
         EXPECT_NEAR(now, volume, 1e-5f) << ms;
      }
      EXPECT_EQ(playing(theme), !c.stoppedAtEnd);
      // Once over, the fade leaves the volume alone.
      master.setVolume(0.3f);
      advance(5000);
      F32 after = 0.0f;
      master.getVolume(&after);
      // In the first row the fade was still active at 2000 ms, so the next update ends it and
      // writes back 0.8 over the 0.3 set here. In the other rows it had already ended, and 0.3
      // stays.
      EXPECT_EQ(after, c.stoppedAtEnd ? 0.3f : 0.8f);
      SoundSystem::shutdown();
   }
}

TEST_F(SoundSystemTest, VolumesClampAndReachTheirCategories)
{
   start();
   // One setter drives two categories, the sounds' own and its slider, and 1.5 is clamped to 1.
   SoundSystem::setMusicVolume(1.5f);
   EXPECT_EQ(volumeOf("music"), 1.0f);
   EXPECT_EQ(volumeOf("music_slider"), 1.0f);
   SoundSystem::setCutsceneVolume(0.25f);
   EXPECT_EQ(volumeOf("cutscenes"), 0.25f);
   EXPECT_EQ(volumeOf("cutscene_slider"), 0.25f);
   SoundSystem::setSFXVolume(-2.0f);
   for (const char* c : {"ingame", "ambience", "pause_menu", "agency_screen", "flash_minigames"})
      EXPECT_EQ(volumeOf(c), 0.0f) << c;
   // The SFX setter reaches five categories but must leave music at the value set earlier.
   EXPECT_EQ(volumeOf("music"), 1.0f);
   SoundSystem::setCategoryVolume("ingame/dialog_pause", 0.5f);
   EXPECT_EQ(volumeOf("ingame/dialog_pause"), 0.5f);
   // The return value is the volume before the call: first the initial 1, then the 0.75 just set.
   EXPECT_EQ(SoundSystem::setMasterVolume(0.75f), 1.0f);
   EXPECT_EQ(SoundSystem::setMasterVolume(0.5f), 0.75f);
}

TEST_F(SoundSystemTest, StoredCategoriesPauseMuteAndStop)
{
   start();
   struct Case
   {
      // Plain function pointers let one loop cover every pause call. The category is then queried
      // by path, which catches a function wired to the wrong stored handle.
      void (*pause)(bool);
      const char* category;
   };
   const Case cases[] = {
       {SoundSystem::pauseInGame, "ingame"},
       {SoundSystem::pauseInGameForDialog, "ingame/dialog_pause"},
       {SoundSystem::pauseInGameCombatEntry, "ingame/dialog_pause/combatentry_pause"},
       {SoundSystem::pauseInGameDialogNoPauseProps, "ingame/dialog_nopause/props"},
       {SoundSystem::pauseCutscenes, "cutscenes"},
       {SoundSystem::pauseFlashMiniGames, "flash_minigames"},
       {SoundSystem::pauseAgencyScreen, "agency_screen"},
       {SoundSystem::pauseMusic, "music"},
   };
   for (const Case& c : cases)
   {
      c.pause(true);
      EXPECT_TRUE(SoundSystem::isCategoryPaused(c.category)) << c.category;
      c.pause(false);
      EXPECT_FALSE(SoundSystem::isCategoryPaused(c.category)) << c.category;
   }
   SoundSystem::muteInGame(true);
   bool muted = false;
   SoundSystem::getCategory(SoundSystem::InGame).getMute(&muted);
   EXPECT_TRUE(muted);

   FMOD::Event theme = SoundSystem::playEvent("dovik_ep2/permanent/Music_Score/theme");
   FMOD::Event intro = SoundSystem::playEvent("dovik_ep2/permanent/cutscenes/intro");
   FMOD::Event click = SoundSystem::playEvent("dovik_ep2/permanent/Flash/click");
   SoundSystem::stopMusic();
   SoundSystem::stopCutscenes();
   SoundSystem::stopFlashMiniGames();
   EXPECT_FALSE(playing(theme) || playing(intro) || playing(click));
   FMOD::Event step = SoundSystem::playEvent("dovik_ep2/permanent/Animation/step");
   SoundSystem::stopCategory("ingame");
   EXPECT_FALSE(playing(step));
   // Empty and unknown names are passed to pause and stop, and both must read back as not paused.
   SoundSystem::pauseCategory("", true);
   SoundSystem::stopCategory("nothing");
   EXPECT_FALSE(SoundSystem::isCategoryPaused("nothing"));
   EXPECT_FALSE(SoundSystem::isCategoryPaused(""));

   // After shutdown the stored handles are stale: nothing happens.
   SoundSystem::shutdown();
   SoundSystem::pauseMusic(true);
   SoundSystem::stopAgencyScreen();
   // The stale handles are reported through lastError, without a crash or a restart of the system.
   EXPECT_EQ(gSoundFlags.lastError, FMOD::ErrInvalidHandle);
   EXPECT_FALSE(SoundSystem::isCategoryPaused("music"));
}

TEST_F(SoundSystemTest, ListenerFollowsTheCamera)
{
   // Static because the query is a lambda without captures, which can still read a variable of
   // static storage.
   static bool haveCamera = false;
   SoundSystem::setListenerQuery([](MatrixF& m, Point3F& position) {
      if (!haveCamera)
         return false;
      // Sixteen distinct values show which elements are used. Position comes from elements 3, 7
      // and 11, which hold 4, 8 and 12. Forward comes from 1, 5 and 9, and up from 2, 6 and 10.
      for (S32 i = 0; i < 16; ++i)
         m[i] = F32(i + 1);
      // Deliberately different from the matrix's own translation: the listener's expected position
      // is 4, 8, 12, so this point is not what places it.
      position.set(100, 100, 100);
      return true;
   });
   start();
   FMOD::Vector position, forward, up;
   haveCamera = false;
   advance(16);
   FMOD::Test::getListener(SoundSystem::getEventSystem(), position, forward, up);
   EXPECT_EQ(position.x, 0.0f) << "no camera, no listener";
   haveCamera = true;
   advance(16);
   FMOD::Test::getListener(SoundSystem::getEventSystem(), position, forward, up);
   EXPECT_EQ(std::vector<F32>({position.x, position.y, position.z}),
             std::vector<F32>({4, 8, 12}));
   EXPECT_EQ(std::vector<F32>({forward.x, forward.y, forward.z}), std::vector<F32>({2, 6, 10}));
   EXPECT_EQ(std::vector<F32>({up.x, up.y, up.z}), std::vector<F32>({3, 7, 11}));
}

TEST_F(SoundSystemTest, FreeingEveryGroupDropsTheAmbienceAndLosesNothing)
{
   start();
   SoundSystem::loadEventGroup("dovik_ep2/permanent");
   SoundSystem::playAmbienceEvent("dovik_ep2/ambience/wind");
   FMOD::Event wind = SoundSystem::getAmbienceEvent();
   FMOD::Event theme = SoundSystem::playEvent("dovik_ep2/permanent/Music_Score/theme");
   // Measured with the group loaded and both events playing, so freeing has something to give
   // back.
   S32 before = 0;
   FMOD::Memory_GetStats(&before, nullptr);

   SoundSystem::freeEventGroups();
   EXPECT_FALSE(SoundSystem::getAmbienceEvent());
   EXPECT_FALSE(playing(wind));
   EXPECT_FALSE(playing(theme));
   S32 after = 0;
   FMOD::Memory_GetStats(&after, nullptr);
   EXPECT_LT(after, before);
   // "permanent" went too, and comes back at the next lookup.
   EXPECT_TRUE(playing(SoundSystem::playEvent("dovik_ep2/permanent/Music_Score/theme")));

   ConsoleCapture capture;
   SoundSystem::loadEventGroup("dovik_ep2/none");
   SoundSystem::freeEventGroup("");
   // The load is announced before it is tried, so a group that doesn't exist still prints its
   // line. The failure itself goes to lastError, and freeing an empty name prints nothing.
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"about to load event group dovik_ep2/none"});
   EXPECT_EQ(gSoundFlags.lastError, FMOD::ErrNotFound);
}

TEST_F(SoundSystemTest, ErrorCheckKeepsTheLastFailureSilently)
{
   ConsoleCapture capture;
   fmodErrCheck(FMOD::Ok);
   EXPECT_EQ(gSoundFlags.lastError, 0);
   fmodErrCheck(FMOD::ErrSpeakerMode);
   // A success after a failure must not clear the stored code, so lastError tells of the latest
   // failure, not of the latest call.
   fmodErrCheck(FMOD::Ok);
   EXPECT_EQ(gSoundFlags.lastError, FMOD::ErrSpeakerMode);
   EXPECT_STREQ(getFmodErrMessage(), "FMOD ErrCheck failed - code 57");
   EXPECT_TRUE(capture.texts().empty());
}

} // namespace
