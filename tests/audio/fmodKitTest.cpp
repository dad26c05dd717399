// The sound kit on its own: instances and their time, the finished
// callback, categories, groups, handles that outlive their objects, the
// silent mixer's sounds and channels, and the kit's memory.
#include "soundFixture.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

// Drives the sound kit directly, with no sound system started, against the small project that the
// base fixture writes to disk. Each test starts from an event system with that project loaded and
// asks it for handles to events, categories and groups. Time stands still until a test moves
// gTestClock, either through tick(), which also runs an update, or by hand to see what happens
// without one. Teardown releases the event system first and then expects no event systems, sounds
// or kit memory to remain, so every test is a leak check as well.
class SoundKit : public SoundTest
{
protected:
   FMOD::EventSystem es;

   void SetUp() override
   {
      // The base must run first: it writes the project file that load() reads below and points the
      // kit at the test clock.
      SoundTest::SetUp();
      ASSERT_EQ(FMOD::EventSystem_Create(&es), FMOD::Ok);
      ASSERT_EQ(es.init(64, 0, nullptr, 0), FMOD::Ok);
      ASSERT_EQ(es.setMediaPath(SoundSystem::MediaPath), FMOD::Ok);
      ASSERT_EQ(es.load(SoundSystem::ProjectFile, nullptr, &project), FMOD::Ok);
   }

   void TearDown() override
   {
      // The result is not checked, because some tests have already released the system and this
      // handle is then stale. The counts below are read before the base teardown calls
      // FMOD::Test::reset().
      es.release();
      EXPECT_EQ(FMOD::Test::liveEventSystems(), 0u);
      EXPECT_EQ(FMOD::Test::liveSounds(), 0u);
      // Starts at -1 so that a call which writes nothing cannot pass for a balance of zero.
      S32 current = -1;
      FMOD::Memory_GetStats(&current, nullptr);
      EXPECT_EQ(current, 0) << "kit memory left behind";
      SoundTest::TearDown();
   }

   // Asks for a playable instance, so repeated calls for one path can return different handles, up
   // to the event's maximum. A failed lookup is recorded but does not stop the test.
   FMOD::Event instance(const char* path)
   {
      FMOD::Event event;
      EXPECT_EQ(es.getEvent(path, FMOD::EventModeDefault, &event), FMOD::Ok) << path;
      return event;
   }

   FMOD::EventCategory category(const char* path)
   {
      FMOD::EventCategory c;
      EXPECT_EQ(es.getCategory(path, &c), FMOD::Ok) << path;
      return c;
   }

   FMOD::EventInfo info(FMOD::Event event)
   {
      FMOD::EventInfo i;
      event.getInfo(nullptr, nullptr, &i);
      return i;
   }

   // The clock moves before the update, so that this update already sees the new time and delivers
   // the callbacks that have come due.
   void tick(U32 ms)
   {
      gTestClock += ms;
      es.update();
   }

   FMOD::EventProject project;
};

TEST_F(SoundKit, LookupsIgnoreCaseAndReportWhatIsMissing)
{
   FMOD::Event event;
   EXPECT_EQ(es.getEvent("DOVIK_EP2/Test/BEEP", FMOD::EventModeDefault, &event), FMOD::Ok);
   const char* name = nullptr;
   event.getInfo(nullptr, &name, nullptr);
   // The name comes back in the project's spelling, not in that of the lookup.
   EXPECT_STREQ(name, "beep");

   struct Case
   {
      const char* path;
      FMOD::RESULT result;
   };
   const Case events[] = {{"dovik_ep2/test/none", FMOD::ErrEventNotFound},
                          {"dovik_ep2/none", FMOD::ErrEventNotFound},
                          {"other/test/beep", FMOD::ErrEventNotFound},
                          {"dovik_ep2//beep", FMOD::ErrEventNotFound},
                          {"", FMOD::ErrEventNotFound}};
   for (const Case& c : events)
   {
      EXPECT_EQ(es.getEvent(c.path, FMOD::EventModeDefault, &event), c.result) << c.path;
      // The handle is still valid from the lookup above when the first case runs, so this also
      // shows that a failed lookup clears the handle it was given.
      EXPECT_FALSE(event) << c.path;
   }
   FMOD::EventCategory c;
   EXPECT_EQ(es.getCategory("ingame/DIALOG_PAUSE", &c), FMOD::Ok);
   // The root is found as "master" on its own but is not part of a path, so "master/ingame" fails
   // where "ingame" would succeed. A trailing slash is not forgiven either.
   for (const char* path : {"", "nothing", "ingame/", "master/ingame"})
      EXPECT_EQ(es.getCategory(path, &c), FMOD::ErrNotFound) << path;
   FMOD::EventGroup g;
   EXPECT_EQ(es.getGroup("dovik_ep2/permanent/global", false, &g), FMOD::Ok);
   // A group path needs the project name and at least one group after it; the project name alone
   // names no group.
   for (const char* path : {"", "dovik_ep2", "dovik_ep2/none", "x/permanent"})
      EXPECT_EQ(es.getGroup(path, false, &g), FMOD::ErrNotFound) << path;
}

TEST_F(SoundKit, InstancesUpToTheMaximumThenIdleThenOldestPlaying)
{
   // "crowd" allows three instances at once.
   FMOD::Event a = instance("dovik_ep2/test/crowd");
   a.start();
   // The ticks give the three instances different start times, 1000, 1010 and 1020, so that
   // "oldest" has one clear answer later. They stay far below crowd's 1000 ms, so none finishes by
   // itself.
   tick(10);
   FMOD::Event b = instance("dovik_ep2/test/crowd");
   b.start();
   tick(10);
   FMOD::Event c = instance("dovik_ep2/test/crowd");
   c.start();
   EXPECT_FALSE(a == b || b == c || a == c);
   EXPECT_EQ(info(a).instancesActive, 3);

   b.stop();
   EXPECT_EQ(instance("dovik_ep2/test/crowd"), b) << "the idle one";
   // Starting b again leaves no idle instance, which forces the next lookup to take a playing one.
   // Now b started at 1020, so a, from 1000, is the oldest.
   b.start();
   FMOD::Event stolen = instance("dovik_ep2/test/crowd");
   EXPECT_EQ(stolen, a) << "the oldest playing one";
   EXPECT_FALSE(playing(a)) << "stopped for its new use";

   // An event of one instance always hands out the same one.
   FMOD::Event beep = instance("dovik_ep2/test/beep");
   EXPECT_EQ(instance("dovik_ep2/test/beep"), beep);
}

TEST_F(SoundKit, FinishedCallbackComesFromUpdateOncePlayedTimeRunsOut)
{
   // Static, because a lambda that becomes a plain function pointer cannot capture locals. It is
   // cleared in case the test runs more than once in a process.
   static std::vector<std::pair<U32, S32>> calls;
   calls.clear();
   auto callback = [](FMOD::Event event, S32 type, void*, void*, void* data) -> FMOD::RESULT {
      calls.push_back({event.getId(), type});
      EXPECT_EQ(data, &calls);
      return FMOD::Ok;
   };
   FMOD::Event beep = instance("dovik_ep2/test/beep");  // 500 ms, category ingame
   FMOD::Event loop = instance("dovik_ep2/test/loop");
   beep.setCallback(callback, &calls);
   loop.setCallback(callback, &calls);
   beep.start();
   loop.start();

   tick(300);
   // Both events belong to ingame, so this holds them through their category, while the later
   // pause is set on beep itself. Neither stretch of 5000 ms may count: 300 + 199 gives the 499 ms
   // expected below.
   category("ingame").setPaused(true);
   tick(5000);  // paused time does not count
   category("ingame").setPaused(false);
   beep.setPaused(true);
   tick(5000);
   beep.setPaused(false);
   tick(199);
   EXPECT_TRUE(calls.empty());
   EXPECT_TRUE(playing(beep));
   EXPECT_EQ(stateOf(beep).playedMs, 499u);

   // This is beep's 500th millisecond. The clock is moved by hand because tick() would run the
   // update at once and hide which of the two steps delivers the callback.
   gTestClock += 1;
   EXPECT_TRUE(calls.empty()) << "only update delivers";
   es.update();
   ASSERT_EQ(calls.size(), 1u);
   EXPECT_EQ(calls[0], std::make_pair(beep.getId(), S32(FMOD::EventCallbackFinished)));
   EXPECT_FALSE(playing(beep));
   EXPECT_TRUE(playing(loop)) << "looping events never finish";
   tick(100000);
   EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SoundKit, CallbackMayReleaseTheEventSystem)
{
   static FMOD::EventSystem* target;
   target = &es;
   auto release = [](FMOD::Event, S32, void*, void*, void*) -> FMOD::RESULT {
      target->release();
      return FMOD::Ok;
   };
   FMOD::Event a = instance("dovik_ep2/test/crowd");
   FMOD::Event b = instance("dovik_ep2/test/crowd");
   a.setCallback(release, nullptr);
   b.setCallback(release, nullptr);
   a.start();
   b.start();
   // Both instances reach their 1000 ms in this one update. The first callback releases the system
   // while the second instance is also due, so update() has to cope with its own system going away
   // midway.
   tick(1000);
   EXPECT_EQ(es.update(), FMOD::ErrInvalidHandle);
   EXPECT_EQ(a.start(), FMOD::ErrInvalidHandle);
}

TEST_F(SoundKit, CategoriesPassPauseMuteAndVolumeToSubCategories)
{
   FMOD::EventCategory ingame = category("ingame");
   FMOD::EventCategory props = category("ingame/dialog_nopause/props");
   category("master").setVolume(0.5f);
   ingame.setVolume(0.5f);
   // The effective volume is the product down the tree: 0.5 for master, 0.5 for ingame and 1.0 for
   // props after clamping, which makes 0.25. Without the clamp it would be 0.5.
   props.setVolume(2.0f);  // clamped
   ingame.setMute(true);
   ingame.setPaused(true);
   F32 volume;
   bool paused, muted;
   ASSERT_TRUE(FMOD::Test::getCategoryEffect(props, volume, paused, muted));
   EXPECT_FLOAT_EQ(volume, 0.25f);
   EXPECT_TRUE(paused);
   EXPECT_TRUE(muted);
   // Starts as true so that getPaused() has to write the false expected here. The pause seen in
   // the effect above comes from ingame.
   bool own = true;
   props.getPaused(&own);
   EXPECT_FALSE(own) << "a category's own flag is its own";
   // NaN fails every ordered comparison, so a simple clamp could let it through; it has to be
   // refused as a bad parameter.
   EXPECT_EQ(ingame.setVolume(std::nanf("")), FMOD::ErrInvalidParam);

   // A paused instance still counts as active but plays no channel.
   FMOD::Event crowd = instance("dovik_ep2/test/crowd");
   crowd.start();
   FMOD::EventInfo i = info(crowd);
   EXPECT_EQ(i.instancesActive, 1);
   EXPECT_EQ(i.channelsPlaying, 0);
   ingame.setPaused(false);
   EXPECT_EQ(info(crowd).channelsPlaying, 1);

   // Stopping a category stops its sub-categories' events too.
   FMOD::Event beep = instance("dovik_ep2/test/beep");
   beep.start();
   // The theme is filed under music, outside ingame, and must keep playing. The crowd sits two
   // levels below ingame and beep directly in it, so both depths are covered.
   FMOD::Event theme = instance("dovik_ep2/permanent/Music_Score/theme");
   theme.start();
   ingame.stopAllEvents();
   EXPECT_FALSE(playing(crowd));
   EXPECT_FALSE(playing(beep));
   EXPECT_TRUE(playing(theme));
}

TEST_F(SoundKit, CategoryTreeAndIndexesWalkTheProject)
{
   FMOD::EventCategory master = category("master");
   S32 count = 0;
   master.getNumCategories(&count);
   // The test project has thirteen categories, four of them with a parent. The other nine are the
   // root's direct children, and sub-categories are not counted.
   EXPECT_EQ(count, 9);
   FMOD::EventCategory second;
   master.getCategoryByIndex(1, &second);
   const char* name = nullptr;
   S32 index = -1;
   second.getInfo(&index, &name);
   EXPECT_STREQ(name, "pause_menu");
   EXPECT_EQ(index, 1);
   master.getNumEvents(&count);
   EXPECT_EQ(count, 1);  // "ping" is filed under master itself
   FMOD::Event info;
   EXPECT_EQ(master.getEventByIndex(0, FMOD::EventModeInfoOnly, &info), FMOD::Ok);
   info.getInfo(nullptr, &name, nullptr);
   EXPECT_STREQ(name, "ping");
   // The handle is valid but stands for the event's description, hence a parameter error and not a
   // stale handle.
   EXPECT_EQ(info.start(), FMOD::ErrInvalidParam) << "the event itself does not play";
   EXPECT_EQ(master.getEventByIndex(1, FMOD::EventModeInfoOnly, &info), FMOD::ErrInvalidParam);
   EXPECT_EQ(master.getCategoryByIndex(-1, &second), FMOD::ErrInvalidParam);
}

TEST_F(SoundKit, FreedGroupDataMakesHandlesStaleAndLoadsAgainOnLookup)
{
   S32 before = 0, loaded = 0, freed = 0;
   FMOD::Memory_GetStats(&before, nullptr);
   FMOD::Event theme = instance("dovik_ep2/permanent/Music_Score/theme");
   theme.start();
   FMOD::Memory_GetStats(&loaded, nullptr);
   EXPECT_GT(loaded, before) << "the lookup loaded the group's data";

   FMOD::EventGroup permanent;
   ASSERT_EQ(es.getGroup("dovik_ep2/permanent", false, &permanent), FMOD::Ok);
   // An empty event handle means the whole group. The theme lives in the sub-group Music_Score, so
   // its handle going stale and the memory returning to its starting value show that the free
   // reaches sub-groups.
   EXPECT_EQ(permanent.freeEventData(FMOD::Event(), true), FMOD::Ok);
   FMOD::Memory_GetStats(&freed, nullptr);
   EXPECT_EQ(freed, before);
   EXPECT_EQ(theme.start(), FMOD::ErrInvalidHandle);
   EXPECT_EQ(theme.stop(), FMOD::ErrInvalidHandle);

   FMOD::Event again = instance("dovik_ep2/permanent/Music_Score/theme");
   EXPECT_FALSE(again == theme);
   // The low 16 bits of an id are the slot, which is used again; the bits above differ, so the old
   // handle cannot reach the new instance.
   EXPECT_EQ(again.getId() & 0xFFFF, theme.getId() & 0xFFFF) << "the slot, a new generation";
   EXPECT_EQ(again.start(), FMOD::Ok);

   // Loading a group loads its sub-groups.
   ASSERT_EQ(permanent.loadEventData(FMOD::EventResourceAll, 0), FMOD::Ok);
   S32 all = 0;
   FMOD::Memory_GetStats(&all, nullptr);
   // Only the theme's lookup had loaded data when the earlier figure was taken; now the data of
   // permanent's other sub-groups is added.
   EXPECT_GT(all, loaded);
}

TEST_F(SoundKit, ReleasedSystemLeavesOnlyStaleHandles)
{
   FMOD::Event beep = instance("dovik_ep2/test/beep");
   FMOD::EventCategory music = category("music");
   FMOD::System system;
   es.getSystemObject(&system);
   ASSERT_EQ(es.release(), FMOD::Ok);
   EXPECT_EQ(beep.start(), FMOD::ErrInvalidHandle);
   EXPECT_EQ(music.setPaused(true), FMOD::ErrInvalidHandle);
   EXPECT_EQ(project.getNumGroups(nullptr), FMOD::ErrInvalidHandle);
   // Starts at 1 to show that the failing call still writes a zero.
   U32 version = 1;
   EXPECT_EQ(system.getVersion(&version), FMOD::ErrInvalidHandle);
   EXPECT_EQ(version, 0u);
   EXPECT_EQ(es.update(), FMOD::ErrInvalidHandle);
   // Made-up ids name nothing either.
   for (U32 id : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x80000001u})
      EXPECT_EQ(FMOD::Event(id).stop(), FMOD::ErrInvalidHandle) << id;
}

TEST_F(SoundKit, ChannelsFollowTheClockAndEnd)
{
   FMOD::System system;
   es.getSystemObject(&system);
   std::vector<U8> pcm(44100 * 2 * 2);  // one second of 16-bit stereo at 44.1 kHz
   FMOD::CreateSoundExInfo exinfo;
   exinfo.length = U32(pcm.size());
   exinfo.numChannels = 2;
   exinfo.defaultFrequency = 44100;
   exinfo.format = FMOD::FormatPcm16;
   // This sound is not released in the test; teardown's count of zero sounds relies on
   // es.release() taking it along.
   FMOD::Sound sound;
   ASSERT_EQ(system.createSound(pcm.data(), FMOD::ModeOpenMemory | FMOD::ModeOpenRaw, &exinfo,
                                &sound),
             FMOD::Ok);
   S32 memory = 0;
   FMOD::Memory_GetStats(&memory, nullptr);
   EXPECT_GE(memory, S32(pcm.size()));

   FMOD::Channel once, twice, forever;
   system.playSound(FMOD::ChannelFree, sound, false, &once);
   system.playSound(FMOD::ChannelFree, sound, false, &twice);
   system.playSound(FMOD::ChannelFree, sound, false, &forever);
   // The count is of repeats after the first pass, so 1 plays the second of sound twice, 2000 ms
   // in all, and -1 repeats without end.
   twice.setLoopCount(1);
   forever.setLoopCount(-1);
   // No update runs here: channels work out their position from the clock when asked. At 1250 ms
   // the single play is over and the double one is 250 ms into its second pass. At 2250 ms that
   // has ended too, and the endless one is at 2250 - 2 * 1000 = 250.
   gTestClock += 1250;
   U32 position = 0;
   EXPECT_EQ(once.getPosition(&position, FMOD::TimeUnitMs), FMOD::ErrInvalidHandle);
   EXPECT_EQ(twice.getPosition(&position, FMOD::TimeUnitMs), FMOD::Ok);
   EXPECT_EQ(position, 250u);
   gTestClock += 1000;
   EXPECT_EQ(twice.getPosition(&position, FMOD::TimeUnitMs), FMOD::ErrInvalidHandle);
   EXPECT_EQ(forever.getPosition(&position, FMOD::TimeUnitMs), FMOD::Ok);
   EXPECT_EQ(position, 250u);
   EXPECT_EQ(FMOD::Test::liveChannels(), 1u);

   // Compressed data plays silent with no known end.
   const U8 mpeg[] = {0xFF, 0xFB, 0x90, 0x00};
   // A fresh description keeps the PCM channel count and rate from carrying over to the compressed
   // sound.
   exinfo = FMOD::CreateSoundExInfo();
   exinfo.length = sizeof(mpeg);
   exinfo.format = FMOD::FormatMpeg;
   exinfo.suggestedSoundType = FMOD::SoundTypeMpeg;
   FMOD::Sound compressed;
   ASSERT_EQ(system.createSound(mpeg, FMOD::ModeOpenMemory | FMOD::ModeCreateCompressedSample,
                                &exinfo, &compressed),
             FMOD::Ok);
   FMOD::Channel stream;
   system.playSound(FMOD::ChannelFree, compressed, false, &stream);
   gTestClock += 3600 * 1000;
   EXPECT_EQ(stream.getPosition(&position, FMOD::TimeUnitMs), FMOD::Ok);
   EXPECT_EQ(position, 3600u * 1000);

   // Releasing a sound stops its channels.
   EXPECT_EQ(compressed.release(), FMOD::Ok);
   EXPECT_EQ(stream.stop(), FMOD::ErrInvalidHandle);
   EXPECT_EQ(compressed.release(), FMOD::ErrInvalidHandle);
}

TEST_F(SoundKit, SoundsTheMixerRefuses)
{
   FMOD::System system;
   es.getSystemObject(&system);
   const U8 data[16] = {};
   struct Case
   {
      const char* what;
      U32 mode;
      S32 format, channels, frequency;
      U32 length;
      FMOD::RESULT result;
   };
   // Each row spoils one property of a mono 16-bit sound. Bad values give ErrInvalidParam, while a
   // format that cannot be played raw gives ErrFormat.
   const Case cases[] = {
       {"not from memory", FMOD::ModeOpenRaw, FMOD::FormatPcm16, 1, 22050, 16,
        FMOD::ErrInvalidParam},
       {"no bytes", 0x1800, FMOD::FormatPcm16, 1, 22050, 0, FMOD::ErrInvalidParam},
       {"three channels", 0x1800, FMOD::FormatPcm16, 3, 22050, 16, FMOD::ErrInvalidParam},
       {"no rate", 0x1800, FMOD::FormatPcm16, 1, 0, 16, FMOD::ErrInvalidParam},
       {"raw MPEG", 0x1800, FMOD::FormatMpeg, 1, 22050, 16, FMOD::ErrFormat},
       {"float PCM", 0x1800, FMOD::FormatPcmFloat, 1, 22050, 16, FMOD::ErrFormat},
   };
   for (const Case& c : cases)
   {
      FMOD::CreateSoundExInfo exinfo;
      exinfo.length = c.length;
      exinfo.numChannels = c.channels;
      exinfo.defaultFrequency = c.frequency;
      exinfo.format = c.format;
      FMOD::Sound sound;
      EXPECT_EQ(system.createSound(data, c.mode, &exinfo, &sound), c.result) << c.what;
      EXPECT_FALSE(sound) << c.what;
   }
   EXPECT_EQ(FMOD::Test::liveSounds(), 0u);
}

TEST_F(SoundKit, ForcedResultsAndTheCallLog)
{
   FMOD::Test::recordCalls(true);
   // One forced result covers one call: the first setPaused() fails with it and the second does
   // its real work.
   FMOD::Test::forceResults("EventCategory::setPaused", {FMOD::ErrMemory});
   FMOD::EventCategory music = category("music");
   EXPECT_EQ(music.setPaused(true), FMOD::ErrMemory);
   EXPECT_EQ(music.setPaused(true), FMOD::Ok);
   bool paused = false;
   music.getPaused(&paused);
   EXPECT_TRUE(paused);
   // Recording began after SetUp(), so the log opens with the lookup made by category(). The call
   // that was forced to fail is logged like the one that succeeded.
   EXPECT_EQ(FMOD::Test::callLog(),
             (std::vector<std::string>{"EventSystem::getCategory(music)",
                                       "EventCategory::setPaused(1)",
                                       "EventCategory::setPaused(1)",
                                       "EventCategory::getPaused()"}));
}

TEST_F(SoundKit, MemoryHooksAreRefusedWhileKitMemoryIsHeld)
{
   auto alloc = [](U32 size, U32) -> void* { return memAlloc(size); };
   auto realloc = [](void* block, U32 size, U32) -> void* { return memRealloc(block, size); };
   auto free = [](void* block, U32) { memFree(block); };
   // The loaded project already holds blocks from the current allocator, and changing hooks now
   // would hand those blocks to a different free function.
   EXPECT_EQ(FMOD::Memory_Initialize(nullptr, 0, alloc, realloc, free, 0), FMOD::ErrNotReady);
   S32 current = 0, maximum = 0;
   FMOD::Memory_GetStats(&current, &maximum);
   EXPECT_GT(current, 0);
   EXPECT_GE(maximum, current);
}

} // namespace
