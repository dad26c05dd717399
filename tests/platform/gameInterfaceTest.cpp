#include "platform/gameInterface.h"
#include "platform/platformAssert.h"
#include "platformTestFolders.h"

#include "console/consoleCapture.h"
#include "core/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// Logs every handled record.  Deterministic given its events, as a game
/// must be for a journal to replay it: each time event adds to a clock, every
/// second one posts a script event from its handler, and each script event
/// journals a value that a recorded run takes from outside (here a counter
/// standing for a random seed).
struct LogGame : GameInterface
{
   std::vector<std::string> log;
   U32 clock = 0;
   U32 timeEvents = 0;
   U32 outsideValue = 1000;

   void handleTimeEvent(const GameEvent* event) override
   {
      clock += reinterpret_cast<const TimeEvent*>(event)->elapsedTime;
      log.push_back("time " + std::to_string(clock));
      if (++timeEvents % 2 == 0)
         postScript(("tick " + std::to_string(clock)).c_str());
   }
   void handleScriptEvent(const GameEvent* event) override
   {
      U32 value = outsideValue++;
      if (isJournalWriting())
         journalWriteU32(value);
      else if (isJournalReading())
         journalReadU32(&value);
      log.push_back(std::string(reinterpret_cast<const ScriptEvent*>(event)->text) + " seed " +
                    std::to_string(value));
   }
   void handleInputEvent(const GameEvent* event) override
   {
      log.push_back("input " + std::to_string(reinterpret_cast<const InputEvent*>(event)->objInst));
   }
   void handleQuitEvent(const GameEvent*) override
   {
      log.push_back("quit");
      setRunning(false);
   }

   void postScript(const char* text)
   {
      ScriptEvent event = {};
      event.header = {ScriptEventType, sizeof(ScriptEvent)};
      std::strncpy(event.text, text, sizeof(event.text) - 1);
      postEvent(&event.header);
   }
   void postTime(U32 elapsed)
   {
      TimeEvent event = {{TimeEventType, sizeof(TimeEvent)}, elapsed};
      postEvent(&event.header);
   }
   void postInput(U16 code)
   {
      InputEvent event = {};
      event.header = {InputEventType, sizeof(InputEvent)};
      event.objInst = code;
      postEvent(&event.header);
   }
   void postQuit()
   {
      QuitEvent event = {{QuitEventType, sizeof(QuitEvent)}};
      postEvent(&event.header);
   }
};

TEST(GameInterfaceQueue, RecordsAfterAQuitAreFreedUnhandled)
{
   LogGame game;
   game.postInput(1);
   game.postQuit();
   game.postInput(2);
   game.processEvents();
   EXPECT_EQ(game.log, (std::vector<std::string>{"input 1", "quit"}));
   EXPECT_FALSE(game.isRunning());
}

TEST(GameInterfaceQueue, RecordsShorterThanAHeaderAreNotQueued)
{
   LogGame game;
   GameEvent shortRecord = {TimeEventType, 2};
   game.postEvent(&shortRecord);
   game.processEvents();
   EXPECT_TRUE(game.log.empty());
}

// While the assertion sink shows a message (a modal loop may pump events),
// records are dropped, not delayed.
TEST(GameInterfaceQueue, EventsDuringAnAssertionAreDropped)
{
   struct PumpingSink : PlatformAssert
   {
      bool showMessage(const char*, const char*, bool) override
      {
         Game->processEvents();
         return false;
      }
   };
   destroyAssertSink();
   installAssertSink(new PumpingSink);
   LogGame game;
   game.postTime(7);
   reportAssert(PlatformAssert::Fatal_ISV, "file", 1, "message");
   game.processEvents();
   EXPECT_TRUE(game.log.empty());
   destroyAssertSink();
}

// --- journal ---------------------------------------------------------------------

using Journal = PlatformFolders;

/// The recorded run: five frames as the main loop makes them, the frame's
/// sources posting (input or quit, then time) before its events are
/// processed.
std::vector<std::string> recordRun(const char* fileName)
{
   LogGame game;
   EXPECT_TRUE(game.startJournalRecording(fileName));
   const U32 elapsed[] = {16, 33, 17, 20, 15};
   for (U32 frame = 0; frame < 5 && game.isRunning(); ++frame)
   {
      if (frame < 4)
         game.postInput(U16(frame));
      else
         game.postQuit();
      game.postTime(elapsed[frame]);
      game.processEvents();
   }
   return game.log;
}

TEST_F(Journal, RecordsEveryPostedRecordAndTheAddedValuesByteExact)
{
   recordRun("run.jrn");

   std::string expected;
   auto input = [&expected](U16 code) {
      InputEvent event = {};
      event.header = {InputEventType, sizeof(InputEvent)};
      event.objInst = code;
      expected.append(reinterpret_cast<const char*>(&event), sizeof(event));
   };
   auto time = [&expected](U32 elapsed) {
      TimeEvent event = {{TimeEventType, sizeof(TimeEvent)}, elapsed};
      expected.append(reinterpret_cast<const char*>(&event), sizeof(event));
   };
   auto script = [&expected](const char* text) {
      ScriptEvent event = {};
      event.header = {ScriptEventType, sizeof(ScriptEvent)};
      std::strcpy(event.text, text);
      expected.append(reinterpret_cast<const char*>(&event), sizeof(event));
   };
   auto value = [&expected](U32 v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
   QuitEvent quit = {{QuitEventType, sizeof(QuitEvent)}};

   // A handler's post is recorded when it is made; a journaled value when
   // the handler that reads it runs, in the next frame.
   input(0), time(16);
   input(1), time(33), script("tick 49");
   input(2), time(17), value(1000);
   input(3), time(20), script("tick 86");
   expected.append(reinterpret_cast<const char*>(&quit), sizeof(quit)), time(15), value(1001);
   EXPECT_EQ(readText(userDir + "/run.jrn"), expected);
}

TEST_F(Journal, PlaybackReplaysTheRecordedRun)
{
   std::vector<std::string> recorded = recordRun("run.jrn");

   LogGame game;
   game.outsideValue = 5000;  // the recorded values must win
   ASSERT_TRUE(game.startJournalPlayback("run.jrn", false));
   for (int frame = 0; frame < 10 && game.isRunning() && game.isJournalReading(); ++frame)
   {
      game.postInput(99);  // live input disappears
      game.postTime(1000);
      game.queueJournalFrame();
      game.processEvents();
   }
   EXPECT_EQ(game.log, recorded);
   EXPECT_FALSE(game.isRunning());
}

TEST_F(Journal, PlaybackKeepsQuitEvents)
{
   recordRun("run.jrn");
   LogGame game;
   ASSERT_TRUE(game.startJournalPlayback("run.jrn", false));
   game.postInput(1);
   game.postQuit();
   game.processEvents();
   EXPECT_EQ(game.log, std::vector<std::string>{"quit"});
}

TEST_F(Journal, ReadJournalEventDispatchesOneRecord)
{
   recordRun("run.jrn");
   LogGame game;
   ASSERT_TRUE(game.startJournalPlayback("run.jrn", false));
   EXPECT_TRUE(game.readJournalEvent());
   EXPECT_TRUE(game.readJournalEvent());
   EXPECT_EQ(game.log, (std::vector<std::string>{"input 0", "time 16"}));
}

// A damaged journal gives one error line; with the break flag the game ends,
// without it normal play resumes.  Neither reads past the damage.
TEST_F(Journal, DamagedJournalsStopPlaybackWithOneError)
{
   TimeEvent time = {{TimeEventType, sizeof(TimeEvent)}, 5};
   std::string good(reinterpret_cast<const char*>(&time), sizeof(time));
   auto record = [](U16 type, U16 size, size_t bodyBytes) {
      GameEvent header = {type, size};
      return std::string(reinterpret_cast<const char*>(&header), 4) + std::string(bodyBytes, '\0');
   };
   struct Case
   {
      const char* name;
      std::string bytes;
      const char* error;
   } cases[] = {
      {"size below a header", good + record(TimeEventType, 3, 4),
       "Journal: bad record of type 3 and size 3 at byte 8"},
      {"time record too large", good + record(TimeEventType, 9, 5),
       "Journal: bad record of type 3 and size 9 at byte 8"},
      {"script record too small", good + record(ScriptEventType, 100, 96),
       "Journal: bad record of type 6 and size 100 at byte 8"},
      {"cut short", good + good.substr(0, 6), "Journal: the last record is cut short at byte 8"},
      {"cut in the header", good + good.substr(0, 2), "Journal: the last record is cut short at byte 8"},
      {"script expected", good + good + good,
       "Journal: the game posted an event of type 6 where the journal holds type 3 (byte 8); "
       "playback stopped"},
   };
   for (const Case& c : cases)
   {
      for (bool breakFlag : {false, true})
      {
         writeText(userDir + "/bad.jrn", c.bytes);
         LogGame game;
         game.timeEvents = 1;  // the first time event posts a script event
         ASSERT_TRUE(game.startJournalPlayback("bad.jrn", breakFlag));
         ConsoleCapture capture;
         for (int frame = 0; frame < 4 && game.isRunning() && game.isJournalReading(); ++frame)
         {
            game.queueJournalFrame();
            game.processEvents();
         }
         EXPECT_EQ(capture.texts(), std::vector<std::string>{c.error}) << c.name;
         EXPECT_EQ(game.isRunning(), !breakFlag) << c.name;
         EXPECT_EQ(game.isJournalReading(), breakFlag) << c.name;
         EXPECT_EQ(game.log.front(), "time 5") << c.name;
      }
   }
}

TEST_F(Journal, TheEndOfAJournalResumesNormalPlay)
{
   TimeEvent time = {{TimeEventType, sizeof(TimeEvent)}, 5};
   std::string record(reinterpret_cast<const char*>(&time), sizeof(time));
   writeText(userDir + "/short.jrn", record + record);
   LogGame game;
   ASSERT_TRUE(game.startJournalPlayback("short.jrn", false));
   ConsoleCapture capture;
   for (int frame = 0; frame < 3; ++frame)
   {
      if (game.isJournalReading())
         game.queueJournalFrame();
      game.processEvents();
   }
   // The second time event's script event finds the journal at its end and
   // goes on as a live post.
   EXPECT_EQ(game.log, (std::vector<std::string>{"time 5", "time 10", "tick 10 seed 1000"}));
   EXPECT_FALSE(game.isJournalReading());
   EXPECT_TRUE(game.isRunning());
   EXPECT_TRUE(capture.texts().empty());
}

TEST_F(Journal, AMissingJournalFailsQuietly)
{
   LogGame game;
   EXPECT_FALSE(game.startJournalPlayback("missing.jrn", false));
   EXPECT_TRUE(game.isJournalReading());
   ConsoleCapture capture;
   game.queueJournalFrame();
   EXPECT_FALSE(game.isJournalReading());
   U32 value = 0;
   EXPECT_FALSE(journalReadU32(&value));
   EXPECT_TRUE(capture.texts().empty());
}

} // namespace
