// The process lists: tick timing on both sides, interpolation and frame
// time, the process-after order, and the pause.  Each test moves its
// objects onto lists of its own, so the game's two lists keep their time.
#include "game/processList.h"

#include "gameTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// A game object that writes what the lists call into a shared log.
class RecordingObject : public GameBase
{
   typedef GameBase Parent;

public:
   std::string label;
   std::vector<std::string>* log = nullptr;
   /// Runs after the tick is logged (may delete objects).
   std::function<void()> onTick;

   // A null move is logged as "tick" and a real one as "move"; ticked() looks for the first. The
   // callback comes last, so the object's own entry is already in the log when it adds or deletes
   // others.
   void processTick(const Move* move) override
   {
      Parent::processTick(move);
      log->push_back(label + (move ? " move" : " tick"));
      if (onTick)
         onTick();
   }
   // The delta is a fraction of a 32 ms tick. It is logged in whole 32nds, with 0.5 added to
   // round: 0.96875 gives "31/32".
   void interpolateTick(F32 delta) override
   {
      Parent::interpolateTick(delta);
      log->push_back(label + " interpolate " + std::to_string(S32(delta * 32.0f + 0.5f)) + "/32");
   }
   // Seconds are logged as whole milliseconds, rounded so that a float just under 0.001 still
   // reads "1ms".
   void advanceTime(F32 seconds) override
   {
      Parent::advanceTime(seconds);
      log->push_back(label + " advance " + std::to_string(S32(seconds * 1000.0f + 0.5f)) + "ms");
   }
   DECLARE_CONOBJECT(RecordingObject);
};

IMPLEMENT_CO_NETOBJECT(RecordingObject);

struct ProcessLists : ::testing::Test
{
   ProcessList list;
   std::vector<std::string> log;
   // Kept in the order of the make() calls, so tests can use the index. A test that deletes an
   // object itself must set its slot to null, or TearDown deletes it again.
   std::vector<RecordingObject*> objects;

   /// A registered server object, moved onto the test's list.
   RecordingObject* make(const char* label)
   {
      RecordingObject* object = new RecordingObject;
      object->label = label;
      object->log = &log;
      object->setDataBlock(testDataBlock<GameBaseData>("TestGameBaseData"));
      EXPECT_TRUE(object->registerObject());
      list.addObject(object);
      objects.push_back(object);
      return object;
   }
   void TearDown() override
   {
      for (RecordingObject* object : objects)
         if (object)
            object->deleteObject();
      // The pause holds for all lists and is not part of the fixture, so a test that ends paused
      // would stop the next one.
      processListResume();
   }
   // Gives the labels of the objects that ticked without a move, in order. The ending " tick" has
   // 5 characters, so "a tick" becomes "a"; moves, interpolations and advances are left out.
   std::vector<std::string> ticked()
   {
      std::vector<std::string> ticks;
      for (const std::string& entry : log)
         if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, " tick") == 0)
            ticks.push_back(entry.substr(0, entry.size() - 5));
      return ticks;
   }
};

TEST_F(ProcessLists, TheServerRunsWholeTicksOnly)
{
   make("a");
   EXPECT_FALSE(list.advanceServerTime(31));
   EXPECT_TRUE(log.empty());
   // The 31 ms that made no tick are kept: 31 + 1 = 32 completes exactly one.
   EXPECT_TRUE(list.advanceServerTime(1));
   EXPECT_EQ(log, std::vector<std::string>{"a tick"});
   EXPECT_EQ(list.getLastTick(), 32u);
   EXPECT_EQ(list.getLastTime(), 32u);
}

TEST_F(ProcessLists, TheClientTicksToTheNextBoundaryThenInterpolatesAndAdvances)
{
   make("on");
   make("off")->setProcessingEnabled(false);
   // The client ticks ahead: 1 ms from time 0 already runs the tick ending at 32, and the delta is
   // the 32 - 1 = 31 ms still to go. An object with processing off gets only the frame time.
   EXPECT_TRUE(list.advanceClientTime(1));
   EXPECT_EQ(list.getLastDelta(), 31u);
   EXPECT_EQ(list.getLastTick(), 32u);
   EXPECT_EQ(log, (std::vector<std::string>{"on tick", "on interpolate 31/32", "on advance 1ms",
                                            "off advance 1ms"}));
   // Within the tick: no tick, only the new place.
   log.clear();
   // The time is now 1 + 15 = 16, still before the boundary at 32, so 16 ms are left.
   EXPECT_FALSE(list.advanceClientTime(15));
   EXPECT_EQ(log, (std::vector<std::string>{"on interpolate 16/32", "on advance 15ms",
                                            "off advance 15ms"}));
   // Over the boundary: back to the tick state first, then the tick.
   log.clear();
   // 16 + 17 = 33 passes 32. The tick must start from the exact tick state, hence the
   // interpolation to 0; afterwards 64 - 33 = 31 ms remain.
   EXPECT_TRUE(list.advanceClientTime(17));
   EXPECT_EQ(log, (std::vector<std::string>{"on interpolate 0/32", "on tick", "on interpolate 31/32",
                                            "on advance 17ms", "off advance 17ms"}));
}

TEST_F(ProcessLists, ChainsTickDeepestFirstAndOthersKeepTheirOrder)
{
   RecordingObject* x = make("x");
   RecordingObject* c = make("c");
   RecordingObject* b = make("b");
   RecordingObject* y = make("y");
   RecordingObject* a = make("a");
   c->setProcessAfter(b);
   b->setProcessAfter(a);
   // The game's server list was marked; this one reorders by hand.
   list.markDirty();
   (void)x;
   (void)y;
   // The advance sorts a dirty list before it ticks. The chain takes the place of its first listed
   // member, c, with a and b pulled in ahead of it, while x and y stay around it.
   list.advanceServerTime(32);
   EXPECT_EQ(ticked(), (std::vector<std::string>{"x", "a", "b", "c", "y"}));
   EXPECT_FALSE(list.isDirty());
}

TEST_F(ProcessLists, TheNewestOfTwoOppositeLinksWins)
{
   RecordingObject* first = make("first");
   RecordingObject* second = make("second");
   first->setProcessAfter(second);
   // Setting the opposite link drops the one from first to second, so no pair can wait on each
   // other.
   second->setProcessAfter(first);
   EXPECT_EQ(first->getProcessAfter(), nullptr);
   EXPECT_EQ(second->getProcessAfter(), first);
   list.orderList();
   list.advanceServerTime(32);
   EXPECT_EQ(ticked(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(ProcessLists, ACycleMadeThroughFieldsPlacesEachObjectOnce)
{
   // setProcessAfter refuses two-object cycles; three can still close one.
   RecordingObject* a = make("a");
   RecordingObject* b = make("b");
   RecordingObject* c = make("c");
   a->setProcessAfter(c);
   b->setProcessAfter(a);
   c->setProcessAfter(b);
   // Starting at a, the links lead to c, then b, then back to a, which is already being placed.
   // The walk stops there, so b goes first, then c, then a.
   list.orderList();
   list.advanceServerTime(32);
   EXPECT_EQ(ticked(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ProcessLists, DeletingTheObjectToFollowClearsTheLink)
{
   RecordingObject* after = make("after");
   RecordingObject* before = make("before");
   after->setProcessAfter(before);
   before->deleteObject();
   // Its slot is emptied because the object is gone before TearDown.
   objects[1] = nullptr;
   EXPECT_EQ(after->getProcessAfter(), nullptr);
   list.orderList();
   list.advanceServerTime(32);
   EXPECT_EQ(ticked(), std::vector<std::string>{"after"});
}

TEST_F(ProcessLists, AnObjectOfAnotherListStaysThere)
{
   ProcessList other;
   RecordingObject* elsewhere = make("elsewhere");
   // Adding to a second list takes the object off the first; it is never on both.
   other.addObject(elsewhere);
   RecordingObject* here = make("here");
   here->setProcessAfter(elsewhere);
   // The link points out of the list. Ordering must not pull the followed object in, or it would
   // tick here and not in its own list.
   list.orderList();
   list.advanceServerTime(32);
   EXPECT_EQ(ticked(), std::vector<std::string>{"here"});
   log.clear();
   other.advanceServerTime(32);
   EXPECT_EQ(ticked(), std::vector<std::string>{"elsewhere"});
   // The other list is local to this test and ends before TearDown runs, so its object is deleted
   // here while the list still exists.
   objects[0] = nullptr;
   elsewhere->deleteObject();
   list.advanceServerTime(32);
}

TEST_F(ProcessLists, ObjectsAddedOrDeletedInAPassDoNotDisturbIt)
{
   RecordingObject* a = make("a");
   make("b");
   // During a's tick b goes and c comes: c waits for the next pass.
   a->onTick = [this]() {
      objects[1]->deleteObject();
      objects[1] = nullptr;
      make("c");
      objects[0]->onTick = nullptr;
   };
   // The callback deletes b after a has ticked but before b's turn, so the pass has to go on
   // without the entry that was next.
   list.advanceServerTime(32);
   EXPECT_EQ(ticked(), std::vector<std::string>{"a"});
   log.clear();
   list.advanceServerTime(32);
   EXPECT_EQ(ticked(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ProcessLists, WhilePausedNothingAdvancesAndThePausedTimeIsDropped)
{
   make("a");
   // A second list shows that the pause is shared: it is never paused by itself, yet it does not
   // advance either.
   ProcessList client;
   EXPECT_TRUE(list.advanceServerTime(32));
   // The argument decides whether simulation events go on during the pause; the call without one,
   // at the end of this test, leaves the flag false.
   Con::evaluate("ProcessListPause(true);");
   EXPECT_TRUE(isProcessListPaused());
   EXPECT_TRUE(ProcessList::smKeepSimEventsRunning);
   log.clear();
   EXPECT_FALSE(list.advanceServerTime(320));
   EXPECT_FALSE(client.advanceClientTime(320));
   EXPECT_TRUE(log.empty());
   // The 320 ms would be ten ticks. The list's time stays at 32, so they are lost and not owed
   // after the resume.
   EXPECT_EQ(list.getLastTime(), 32u);
   Con::evaluate("ProcessListResume();");
   EXPECT_FALSE(isProcessListPaused());
   EXPECT_FALSE(ProcessList::smKeepSimEventsRunning);
   EXPECT_TRUE(list.advanceServerTime(32));
   EXPECT_EQ(log.size(), 1u) << "one tick, not eleven";
   Con::evaluate("ProcessListPause();");
   EXPECT_FALSE(ProcessList::smKeepSimEventsRunning);
}

TEST_F(GamePair, ADisabledControlObjectStillRunsItsMovesOnTheServer)
{
   TestShape* shape = controlShape();
   shape->setProcessingEnabled(false);
   TestShape* idle = makeShape();
   extra.push_back(idle->getId());
   idle->setProcessingEnabled(false);
   shape->ticks.clear();
   for (U32 i = 0; i < 6; ++i)
      frame();
   // The check that there are ticks at all comes first, since the loop below would pass on an
   // empty record. "none" stands for a tick without a move.
   EXPECT_FALSE(shape->ticks.empty());
   for (const std::string& tick : shape->ticks)
      EXPECT_NE(tick, "none");
   EXPECT_TRUE(idle->ticks.empty());
}

TEST_F(GamePair, EachTickRunsAnObjectAsItsControlThenStands)
{
   // Clears the object's record before running the frames, so that ticks from an earlier stage
   // cannot slip into the result.
   auto ticksOver = [this](TestShape* shape, U32 frames) {
      shape->ticks.clear();
      for (U32 i = 0; i < frames; ++i)
         frame();
      return shape->ticks;
   };
   TestShape* shape = controlShape();
   // Turned off and on again while controlled: its moves still run.
   shape->setProcessingEnabled(false);
   shape->setProcessingEnabled(true);
   std::vector<std::string> ticks = ticksOver(shape, 6);
   EXPECT_FALSE(ticks.empty());
   for (const std::string& tick : ticks)
      EXPECT_NE(tick, "none");
   // Control handed on: the first ticks plainly, the second runs the moves.
   TestShape* other = makeShape();
   extra.push_back(other->getId());
   server->setControlObject(other);
   ticks = ticksOver(shape, 4);
   // The expected list takes its length from the result, so this compares only the kind of tick;
   // the next check makes sure that the result is not empty.
   EXPECT_EQ(ticks, std::vector<std::string>(ticks.size(), "none"));
   EXPECT_FALSE(ticks.empty());
   // The connection gone (the object's reference to it clears itself): the
   // object it controlled ticks plainly.
   server->deleteObject();
   ticks = ticksOver(other, 4);
   EXPECT_EQ(ticks, std::vector<std::string>(4, "none"));
}

TEST_F(GamePair, EveryServerAdvanceRenewsTheCreditEvenWithoutATick)
{
   server->mMoveCredit = 3;
   U32 time = gServerProcessList.getLastTime();
   // The low five bits are the time already spent in the current tick: at 40 they give 8, leaving
   // 24. Advancing one less than that stops just short of a tick.
   U32 toNextTick = 32 - (time & 31);
   gServerProcessList.advanceServerTime(toNextTick - 1);
   EXPECT_EQ(server->mMoveCredit, 3u);
   server->pushMove(NullMove);
   ASSERT_EQ(server->getMoveQueueSize(), 1u);
   // Even an advance of 0 ms, in which no tick can run, goes through the connection's queue.
   gServerProcessList.advanceServerTime(0);
   EXPECT_EQ(server->getMoveQueueSize(), 0u) << "no control object: queued moves go";
}

} // namespace
