// Records posted from a second thread while the main thread runs frames: the
// queue, the flag that says a frame's handlers are running and the journal's
// mode are shared between the threads.  The test command also runs these
// under ThreadSanitizer, where a data race fails them.
#include "platform/gameInterface.h"
#include "platformTestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Keeps the elapsed value of every time event it handles.
struct TimeLogGame : GameInterface
{
   std::vector<U32> times;
   void handleTimeEvent(const GameEvent* event) override
   {
      times.push_back(reinterpret_cast<const TimeEvent*>(event)->elapsedTime);
   }
};

void postTime(GameInterface& game, U32 elapsed)
{
   TimeEvent event = {{TimeEventType, sizeof(TimeEvent)}, elapsed};
   game.postEvent(&event.header);
}

/// A value the main thread journals; never the first word of a time record.
constexpr U32 ValueMark = 0xABCD0000u;

TEST(EventThreads, RecordsFromAnotherThreadArriveOnceInPostingOrder)
{
   TimeLogGame game;
   constexpr U32 Count = 3000;
   std::thread poster([&game] {
      for (U32 i = 1; i <= Count; ++i)
         postTime(game, i);
   });
   while (game.times.size() < Count)
   {
      game.processEvents();
      std::this_thread::yield();
   }
   poster.join();
   game.processEvents();

   ASSERT_EQ(game.times.size(), Count);
   U32 outOfOrder = 0;
   for (U32 i = 0; i < Count; ++i)
      outOfOrder += game.times[i] != i + 1;
   EXPECT_EQ(outOfOrder, 0u);
}

using EventThreadJournal = PlatformFolders;

// While a journal records, the second thread's records and the main thread's
// own values go into it whole, each in its thread's order.
TEST_F(EventThreadJournal, RecordingKeepsRecordsAndValuesWhole)
{
   constexpr U32 Count = 1500;
   {
      TimeLogGame game;
      ASSERT_TRUE(game.startJournalRecording("threads.jrn"));
      std::thread poster([&game] {
         for (U32 i = 1; i <= Count; ++i)
            postTime(game, i);
      });
      for (U32 value = 0; value < Count; ++value)
      {
         journalWriteU32(ValueMark + value);
         game.processEvents();
      }
      poster.join();
      game.processEvents();
   }

   std::string bytes = readText(userDir + "/threads.jrn");
   ASSERT_EQ(bytes.size(), Count * (sizeof(TimeEvent) + sizeof(U32)));
   const TimeEvent header = {{TimeEventType, sizeof(TimeEvent)}, 0};
   U32 firstWord;
   std::memcpy(&firstWord, &header, sizeof(firstWord));
   U32 nextTime = 1;
   U32 nextValue = 0;
   for (std::size_t at = 0; at < bytes.size(); at += sizeof(U32))
   {
      U32 word;
      std::memcpy(&word, bytes.data() + at, sizeof(word));
      if (word == firstWord)
      {
         at += sizeof(U32);
         std::memcpy(&word, bytes.data() + at, sizeof(word));
         ASSERT_EQ(word, nextTime++) << "at byte " << at;
      }
      else
         ASSERT_EQ(word, ValueMark + nextValue++) << "at byte " << at;
   }
   EXPECT_EQ(nextTime, Count + 1);
   EXPECT_EQ(nextValue, Count);
}

// During playback the recorded records stand in for every source: what the
// second thread posts meanwhile is dropped, while the main thread processes
// the replayed frames.
TEST_F(EventThreadJournal, PlaybackDropsAnotherThreadsRecords)
{
   constexpr U32 Frames = 200;
   {
      TimeLogGame game;
      ASSERT_TRUE(game.startJournalRecording("frames.jrn"));
      for (U32 frame = 1; frame <= Frames; ++frame)
      {
         postTime(game, frame);
         game.processEvents();
      }
   }

   TimeLogGame game;
   ASSERT_TRUE(game.startJournalPlayback("frames.jrn", false));
   std::atomic<bool> stop{false};
   std::thread poster([&] {
      while (!stop)
         postTime(game, 7777);
   });
   for (U32 frame = 1; frame <= Frames; ++frame)
   {
      game.queueJournalFrame();
      game.processEvents();
   }
   stop = true;
   poster.join();

   ASSERT_EQ(game.times.size(), Frames);
   for (U32 frame = 1; frame <= Frames; ++frame)
      EXPECT_EQ(game.times[frame - 1], frame);
   EXPECT_TRUE(game.isJournalReading());
}

} // namespace
