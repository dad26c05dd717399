// The timed event queue: ordering, sequence numbers, schedule and its
// queries, cancellation by deletion, and calls handed over from other threads.

#include "console/simEvents.h"
#include "simTestClasses.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A native function that logs its arguments and the time it ran at.
void recordEvent(SimObject*, S32 argc, const char** argv)
{
   // The clock is read when the event runs, not when it was scheduled, so the line shows the
   // event's own due time even when one advance goes further: d, due at 20, logs "20 d" during an
   // advance to 100.
   std::string line = std::to_string(Sim::getCurrentTime());
   // argv[0] holds the function's own name, so the arguments start at 1.
   for (S32 i = 1; i < argc; ++i)
      line += std::string(" ") + argv[i];
   simTestLog().push_back(line);
}

/// Schedules a further record at the current time.
void chainEvent(SimObject*, S32, const char**)
{
   simTestLog().push_back("chain");
   // A delay of 0 makes the new event due at the current time, behind those already queued for it.
   Con::executef("schedule", "0", "0", "simTestRecord", "chained");
}

const char* echoArgument(SimObject*, S32, const char** argv) { return argv[1]; }

// In a method call argv[1] is the object's id, so the id shows twice in the line, once from getId
// and once from the arguments.
void methodEvent(SimObject* object, S32 argc, const char** argv)
{
   std::string line = "method " + std::to_string(object->getId());
   for (S32 i = 1; i < argc; ++i)
      line += std::string(" ") + argv[i];
   simTestLog().push_back(line);
}

class SimEventTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // googletest builds a new fixture object for each test, so only a static flag keeps the
      // registration to once per process.
      static bool registered = false;
      if (!registered)
      {
         Con::addNativeFunction(nullptr, "simTestRecord", &recordEvent, "", 1, 0);
         Con::addNativeFunction(nullptr, "simTestChain", &chainEvent, "", 1, 0);
         Con::addNativeFunction(nullptr, "simTestEcho", &echoArgument, "", 2, 2);
         Con::addNativeFunction("SimTestThing", "simTestMethod", &methodEvent, "", 2, 0);
         registered = true;
      }
      // The log is shared between tests, and leftover lines would break the exact comparisons.
      simTestLog().clear();
   }
};

TEST_F(SimEventTest, EqualTimesRunFirstInFirstOut)
{
   EXPECT_EQ(call("schedule", "100", "0", "simTestRecord", "a"), "1");
   EXPECT_EQ(call("schedule", "100", "0", "simTestRecord", "b"), "2");
   EXPECT_EQ(call("schedule", "50", "0", "simTestRecord", "c"), "3");
   call("cancel", "3");
   // A cancelled event's number is not handed out again: c had 3, so d gets 4.
   EXPECT_EQ(call("schedule", "20", "0", "simTestRecord", "d"), "4");
   // Events due exactly at the target time run too, which is why both records at 100 are logged.
   Sim::advanceTime(100);
   EXPECT_EQ(simTestLog(), (std::vector<std::string>{"20 d", "100 a", "100 b"}));
   EXPECT_EQ(Sim::getCurrentTime(), 100u);
}

TEST_F(SimEventTest, TimeQueries)
{
   std::string sequence = call("schedule", "1000", "0", "simTestRecord", "late");
   Sim::advanceTime(400);
   EXPECT_EQ(call("getEventTimeLeft", sequence.c_str()), "600");
   EXPECT_EQ(call("getTimeSinceStart", sequence.c_str()), "400");
   EXPECT_EQ(call("getScheduleDuration", sequence.c_str()), "1000");
   EXPECT_EQ(call("isEventPending", sequence.c_str()), "1");
   EXPECT_TRUE(simTestLog().empty());

   // Advancing short of the first due event only moves the clock.
   Sim::advanceToTime(999);
   EXPECT_TRUE(simTestLog().empty());
   EXPECT_EQ(Sim::getCurrentTime(), 999u);
   EXPECT_EQ(Sim::getTargetTime(), 999u);
   Sim::advanceTime(1);
   EXPECT_EQ(simTestLog(), std::vector<std::string>{"1000 late"});
   // Once the event has run its number is unknown, and each query answers 0 instead of failing.
   for (const char* query : {"getEventTimeLeft", "getTimeSinceStart", "getScheduleDuration",
                             "isEventPending"})
      EXPECT_EQ(call(query, sequence.c_str()), "0");
}

TEST_F(SimEventTest, DelayTexts)
{
   // Starting at 10 makes wrapping visible: 10 + 4294967295 would wrap to 9 in 32 bits, while a
   // due time held at U32_MAX leaves U32_MAX - 10.
   Sim::advanceTime(10);
   struct Case
   {
      const char* delay;
      // Signed like the query's result, so the capped cases compare as -11, the 32-bit pattern of
      // U32_MAX - 10.
      S32 timeLeft;
   };
   const Case cases[] = {
       {"-5", 0},
       {"abc", 0},
       {"2.9", 2},
       // The longest delays end at the last time there is, never wrapped round to now.
       {"4294967295", S32(U32_MAX - 10)},
       {"4294967296", S32(U32_MAX - 10)},
       {"1e12", S32(U32_MAX - 10)},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.delay);
      std::string sequence = call("schedule", c.delay, "0", "simTestRecord", c.delay);
      EXPECT_EQ(Sim::getEventTimeLeft(U32(std::stoul(sequence))), c.timeLeft);
   }
   // Advancing by nothing still runs what is due now. The delay 2.9 is cut to 2, due at 12, so it
   // stays queued.
   Sim::advanceTime(0);
   EXPECT_EQ(simTestLog(), (std::vector<std::string>{"10 -5", "10 abc"}));
}

TEST_F(SimEventTest, ReferenceObjects)
{
   // A failed schedule uses up no sequence number: the next call still gets 1.
   EXPECT_EQ(call("schedule", "10", "NoSuchObject", "simTestRecord"), "0");
   EXPECT_EQ(call("schedule", "10", "0", "simTestRecord", "root"), "1");

   auto* thing = make<SimTestThing>("Ticker");
   std::string global = call("schedule", "10", "Ticker", "simTestRecord", "global");
   // Called as a method, schedule takes no reference argument; the object itself is the reference.
   std::string own = method(thing, "schedule", "20", "simTestMethod", "x", "y");
   EXPECT_EQ(own, "3");
   Sim::advanceTime(20);
   EXPECT_EQ(simTestLog(), (std::vector<std::string>{"10 root", "10 global",
                                                     "method " + idText(thing) + " " +
                                                         idText(thing) + " x y"}));

   // Deleting the reference object cancels what was scheduled on it.
   global = call("schedule", "10", "Ticker", "simTestRecord", "never");
   own = method(thing, "schedule", "10", "simTestMethod");
   thing->deleteObject();
   EXPECT_EQ(call("isEventPending", global.c_str()), "0");
   EXPECT_EQ(call("isEventPending", own.c_str()), "0");
   simTestLog().clear();
   Sim::advanceTime(100);
   EXPECT_TRUE(simTestLog().empty());

   // A missing function is reported when the event runs.
   ConsoleCapture capture;
   call("schedule", "1", "0", "noSuchFunction");
   Sim::advanceTime(1);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"noSuchFunction: Unknown command."});
}

TEST_F(SimEventTest, EventsPostedWhileRunningJoinTheSameAdvance)
{
   call("schedule", "5", "0", "simTestChain");
   call("schedule", "5", "0", "simTestRecord", "after");
   Sim::advanceTime(5);
   // The chained record was posted during the advance, so it has the latest place among the events
   // due at 5.
   EXPECT_EQ(simTestLog(), (std::vector<std::string>{"chain", "5 after", "5 chained"}));
}

TEST_F(SimEventTest, ShutdownDropsQueuedEvents)
{
   call("schedule", "10", "0", "simTestRecord", "dropped");
   Sim::shutdown();
   Sim::init();
   Sim::advanceTime(100);
   EXPECT_TRUE(simTestLog().empty());
   // Sequence numbers start over with the new simulation.
   EXPECT_EQ(call("schedule", "0", "0", "simTestRecord"), "1");
   // The fixture's test group went with the first simulation.
   sTestGroup = new SimGroup;
   sTestGroup->registerObject("TestGroup");
   Sim::getRootGroup()->addObject(sTestGroup);
}

TEST_F(SimEventTest, WorkerThreadCallsRunOnTheMainThread)
{
   std::atomic<bool> done{false};
   std::string result;
   std::thread worker([&] {
      result = Con::executef("simTestEcho", "from worker");
      // Set after result is written, so the main thread cannot leave its loop before the call has
      // returned.
      done = true;
   });
   // The worker waits for the main thread to run its call from the queue.
   while (!done)
   {
      Sim::advanceTime(0);
      std::this_thread::yield();
   }
   worker.join();
   EXPECT_EQ(result, "from worker");
}

TEST_F(SimEventTest, WorkerThreadWaitingAtShutdownIsReleased)
{
   std::atomic<bool> done{false};
   // A value the call cannot return, so the empty result checked below must have been assigned by
   // the released worker.
   std::string result = "unset";
   std::thread worker([&] {
      result = Con::executef("simTestEcho", "never run");
      done = true;
   });
   // In a fresh simulation the worker's call gets number 1, so this waits until it is queued. Time
   // must not be advanced here, or the call would run and return its argument.
   while (!Sim::isEventPending(1))
      std::this_thread::yield();
   Sim::shutdown();
   // This join returns only if shutdown woke the worker, since nothing runs its call any more.
   worker.join();
   EXPECT_TRUE(done);
   EXPECT_EQ(result, "");
   Sim::init();
   sTestGroup = new SimGroup;
   sTestGroup->registerObject("TestGroup");
   Sim::getRootGroup()->addObject(sTestGroup);
}

} // namespace
