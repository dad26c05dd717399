/*
 * Checks the mutex, the semaphore, the clocks and the event queue of GameInterface. The locking
 * tests use short-lived threads that are joined before their results are read. The event tests
 * post to a RecordingGame, whose handlers turn what arrives into numbers during processEvents().
 * Creating a game interface sets the global Game that postTimeEvent() posts to, and destroying it
 * clears Game again.
 */
#include "platform/gameInterface.h"
#include "platform/platformMutex.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Mutex, IsRecursiveAndExcludesOtherThreads)
{
   PlatformMutex* mutex = mutexCreate();
   ASSERT_TRUE(mutexLock(mutex, true));
   EXPECT_TRUE(mutexLock(mutex, false));  // the owner may lock again

   // Starts as true so that the expected false must come from the other thread.
   bool otherGotIt = true;
   std::thread([&] { otherGotIt = mutexLock(mutex, false); }).join();
   EXPECT_FALSE(otherGotIt);

   mutexUnlock(mutex);
   std::thread([&] { otherGotIt = mutexLock(mutex, false); }).join();
   EXPECT_FALSE(otherGotIt);  // still held once

   // Two locks need two unlocks; this second one frees the mutex for other threads.
   mutexUnlock(mutex);
   std::thread([&] {
      // The thread that got the lock must also give it back, before the mutex is destroyed.
      otherGotIt = mutexLock(mutex, false);
      if (otherGotIt)
         mutexUnlock(mutex);
   }).join();
   EXPECT_TRUE(otherGotIt);
   mutexDestroy(mutex);

   // On a null handle a lock fails at once, even when asked to wait, and the other two calls do
   // nothing.
   EXPECT_FALSE(mutexLock(nullptr, true));
   mutexUnlock(nullptr);
   mutexDestroy(nullptr);
}

TEST(Semaphore, CountsAndWakesAWaiter)
{
   PlatformSemaphore* sem = semaphoreCreate(1);
   EXPECT_TRUE(semaphoreAcquire(sem, false));
   EXPECT_FALSE(semaphoreAcquire(sem, false));

   std::atomic<bool> woke{false};
   std::thread waiter([&] {
      semaphoreAcquire(sem, true);
      woke = true;
   });
   // It does not matter whether the waiter is already blocked: a release that comes first is kept
   // in the count.
   semaphoreRelease(sem);
   waiter.join();
   EXPECT_TRUE(woke);
   semaphoreDestroy(sem);

   EXPECT_FALSE(semaphoreAcquire(nullptr, true));
   semaphoreRelease(nullptr);
   semaphoreDestroy(nullptr);
}

TEST(Semaphore, ManyMadeAtOnceOnOneThreadAreDistinct)
{
   // Far more than can be made in distinct milliseconds.
   PlatformSemaphore* sems[64];
   for (U32 i = 0; i < 64; ++i)
      sems[i] = semaphoreCreate(i);
   for (U32 i = 0; i < 64; ++i)
   {
      U32 count = 0;
      // Draining semaphore i must succeed exactly i times. If two handles shared one semaphore,
      // the counts would be off.
      while (semaphoreAcquire(sems[i], false))
         ++count;
      EXPECT_EQ(count, i);
   }
   for (PlatformSemaphore* sem : sems)
      semaphoreDestroy(sem);
}

TEST(Time, ClocksWorkBeforeSdlStarts)
{
   U32 first = getRealMilliseconds();
   std::this_thread::sleep_for(std::chrono::milliseconds(20));
   U32 second = getRealMilliseconds();
   EXPECT_GE(second - first, 19u);
   // A loose upper bound, so that a busy machine does not fail the test.
   EXPECT_LT(second - first, 5000u);
   const F64 micro = getRealMicroseconds();
   // The microsecond clock moves in whole milliseconds: its value is a multiple of 1000.
   EXPECT_DOUBLE_EQ(micro / 1000.0, F64(U32(micro / 1000.0)));

   U32 virtualStart = getVirtualMilliseconds();
   advanceVirtualTime(32);
   EXPECT_EQ(getVirtualMilliseconds(), virtualStart + 32);

   LocalTime local;
   getLocalTime(local);
   // Months count from 0, days from 1 and years from 1900.
   EXPECT_LE(local.month, 11);
   EXPECT_GE(local.monthday, 1);
   EXPECT_GE(local.year, 120);  // 2020 or later
}

// Records each handled event as one number, so order and payload can be compared together: a time
// event carrying 16 becomes 300016.
class RecordingGame : public GameInterface
{
public:
   Vector<U32> seen;  // type * 100000 + payload
   void handleTimeEvent(const GameEvent* event) override
   {
      seen.push_back(300000 + reinterpret_cast<const TimeEvent*>(event)->elapsedTime);
   }
   void handleQuitEvent(const GameEvent*) override
   {
      seen.push_back(400000);
      setRunning(false);
   }
   void handleScriptEvent(const GameEvent* event) override
   {
      seen.push_back(600000 + U32(strlen(reinterpret_cast<const ScriptEvent*>(event)->text)));
      // Posted during processing: waits for the next pass.
      QuitEvent quit = {{QuitEventType, sizeof(QuitEvent)}};
      postEvent(&quit.header);
   }
};

TEST(GameInterface, EventsArriveOnceInPostingOrder)
{
   RecordingGame game;
   EXPECT_EQ(Game, &game);
   EXPECT_EQ(game.getJournalMode(), GameInterface::JournalOff);
   EXPECT_FALSE(game.getRestart());

   postTimeEvent();  // the first time event carries 0
   ScriptEvent script = {{ScriptEventType, sizeof(ScriptEvent)}, {}};
   // The braces zeroed the whole text, so the 511 letters are still followed by a terminator.
   memset(script.text, 'a', 511);
   game.postEvent(&script.header);
   GameEvent unknown = {42, sizeof(GameEvent)};
   game.postEvent(&unknown);

   // The unknown type is dropped without reaching a handler, and the quit posted by the script
   // handler stays queued.
   game.processEvents();
   ASSERT_EQ(game.seen.size(), 2u);
   EXPECT_EQ(game.seen[0], 300000u);
   EXPECT_EQ(game.seen[1], 600511u);

   // The quit posted by the handler, then nothing after running stops.
   game.postEvent(&script.header);
   // The quit is ahead of the new script event in the queue. Its handler stops the game, so the
   // script event is not delivered.
   game.processEvents();
   ASSERT_EQ(game.seen.size(), 3u);
   EXPECT_EQ(game.seen[2], 400000u);
   game.processEvents();
   EXPECT_EQ(game.seen.size(), 3u);
}

TEST(GameInterface, FixedFrameTimeSetsWhatTimeEventsCarry)
{
   RecordingGame game;
   setFixedFrameTime(16);
   postTimeEvent();
   std::this_thread::sleep_for(std::chrono::milliseconds(5));
   postTimeEvent();
   setFixedFrameTime(0);
   postTimeEvent();
   setFixedFrameTime(-1);
   // Processing comes after all changes of the frame time, yet the events differ: 16, 16 and 0.
   // The value is therefore fixed when an event is posted, and the pause in between does not alter
   // it.
   game.processEvents();
   ASSERT_EQ(game.seen.size(), 3u);
   EXPECT_EQ(game.seen[0], 300016u);
   EXPECT_EQ(game.seen[1], 300016u);
   EXPECT_EQ(game.seen[2], 300000u);
}

TEST(GameInterface, GameIsClearedWhenTheInterfaceGoes)
{
   {
      GameInterface game;
      EXPECT_EQ(Game, &game);
   }
   EXPECT_EQ(Game, nullptr);
   postTimeEvent();  // nothing to post to: no crash
}

} // namespace
