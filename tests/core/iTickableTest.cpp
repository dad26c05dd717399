#include "core/iTickable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every call as text: "tick", "interp 0.6875", "time 0.010".
struct Recorder : ITickable
{
   std::vector<std::string> log;
   std::function<void()> onTick;
   bool deleteSelfOnTick = false;
   bool deleteSelfOnDelete = false;
   bool* deletedFlag = nullptr;

   ~Recorder() override
   {
      if (deletedFlag)
         *deletedFlag = true;
   }

   void interpolateTick(F32 delta) override { log.push_back("interp " + fmt(delta, 4)); }
   void processTick() override
   {
      log.push_back("tick");
      if (onTick)
         onTick();
      if (deleteSelfOnTick)
         delete this;
   }
   void advanceTime(F32 seconds) override { log.push_back("time " + fmt(seconds, 3)); }
   void onDelete() override
   {
      log.push_back("delete");
      if (deleteSelfOnDelete)
         delete this;
   }

   static std::string fmt(F32 v, int places)
   {
      char buf[32];
      snprintf(buf, sizeof(buf), "%.*f", places, double(v));
      return buf;
   }
   std::vector<std::string> take()
   {
      std::vector<std::string> out;
      out.swap(log);
      return out;
   }
};

typedef std::vector<std::string> Log;

// Time state is process-wide and never reset: step 1 ms at a time until the
// present sits on a tick boundary, and register the recorder on the way.
void alignToTick(Recorder& r)
{
   for (int i = 0; i < 40; ++i)
   {
      r.take();
      ITickable::advanceAllTime(1);
      Log log = r.take();
      if (!log.empty() && log[log.size() - 2] == "interp 0.0000")
         return;
   }
   FAIL() << "never reached a tick boundary";
}

TEST(ITickable, WorkedExampleAndLongFrame)
{
   Recorder r;
   alignToTick(r);

   EXPECT_TRUE(ITickable::advanceAllTime(10));
   EXPECT_EQ(r.take(), (Log{"tick", "interp 0.6875", "time 0.010"}));
   EXPECT_FALSE(ITickable::advanceAllTime(10));
   EXPECT_EQ(r.take(), (Log{"interp 0.3750", "time 0.010"}));
   EXPECT_TRUE(ITickable::advanceAllTime(20));
   EXPECT_EQ(r.take(), (Log{"interp 0.0000", "tick", "interp 0.7500", "time 0.020"}));

   alignToTick(r);
   EXPECT_TRUE(ITickable::advanceAllTime(100));
   EXPECT_EQ(r.take(), (Log{"tick", "tick", "tick", "tick", "interp 0.8750", "time 0.100"}));
   // From a boundary (t = 128 past it after 100 + 28), 0 ms ticks nothing.
   ITickable::advanceAllTime(28);
   r.take();
   EXPECT_FALSE(ITickable::advanceAllTime(0));
   EXPECT_EQ(r.take(), (Log{"interp 0.0000", "time 0.000"}));
}

TEST(ITickable, ObjectsNotProcessingTicksOnlyAdvanceTime)
{
   Recorder r;
   alignToTick(r);
   r.setProcessTicks(false);
   EXPECT_FALSE(r.isProcessingTicks());
   ITickable::advanceAllTime(70);
   EXPECT_EQ(r.take(), (Log{"time 0.070"}));
}

TEST(ITickable, ListsChangedFromInsideTicks)
{
   Recorder a;
   alignToTick(a);

   // a makes a new tickable during its tick: it joins only on the next call.
   Recorder* born = nullptr;
   a.onTick = [&] {
      if (!born)
         born = new Recorder;
   };
   ITickable::advanceAllTime(32);
   ASSERT_NE(born, nullptr);
   EXPECT_TRUE(born->take().empty());
   EXPECT_TRUE(ITickable::isRegistered(born));
   ITickable::advanceAllTime(32);
   EXPECT_EQ(born->take(), (Log{"tick", "interp 0.0000", "time 0.032"}));
   delete born;
   a.onTick = nullptr;

   // doomed destroys itself during its own first tick: next moves into its
   // slot and misses that step, but is back for the second one.
   Recorder* doomed = new Recorder;
   Recorder next;
   bool gone = false;
   doomed->deletedFlag = &gone;
   ITickable::advanceAllTime(32);  // both join the process list
   doomed->deleteSelfOnTick = true;
   next.take();
   a.take();
   ITickable::advanceAllTime(64);
   EXPECT_TRUE(gone);
   EXPECT_EQ(next.take(), (Log{"tick", "interp 0.0000", "time 0.064"}));
   EXPECT_EQ(a.take(), (Log{"tick", "tick", "interp 0.0000", "time 0.064"}));
}

TEST(ITickable, DeleteList)
{
   Recorder keeper;
   alignToTick(keeper);

   // A queued object keeps ticking until its onDelete runs at the start of
   // the next call; this one deletes itself there.
   Recorder* dying = new Recorder;
   ITickable::advanceAllTime(32);
   ITickable::moveToDeleteList(dying);
   ITickable::moveToDeleteList(dying);  // only queued once
   EXPECT_EQ(ITickable::getDeleteList().size(), 1u);
   EXPECT_EQ(dying->take(), (Log{"tick", "interp 0.0000", "time 0.032"}));
   bool deleted = false;
   dying->deletedFlag = &deleted;
   dying->deleteSelfOnDelete = true;
   ITickable::advanceAllTime(32);
   EXPECT_TRUE(deleted);
   EXPECT_TRUE(ITickable::getDeleteList().empty());

   // An onDelete that leaves its object queued is not called forever: the
   // object drops out of the delete list and goes on ticking.
   ITickable::moveToDeleteList(&keeper);
   keeper.take();
   ITickable::advanceAllTime(32);
   EXPECT_EQ(keeper.take(), (Log{"delete", "tick", "interp 0.0000", "time 0.032"}));
   EXPECT_TRUE(ITickable::getDeleteList().empty());

   ITickable::removeFromAllLists(&keeper);
   EXPECT_FALSE(ITickable::isRegistered(&keeper));
}

} // namespace
