// The tick control: it ticks from the next advance without any script call,
// script turns ticking on and off, and deleting it leaves the tick lists.
#include "guiTestFixture.h"

#include "gui/controls/guiTickCtrl.h"

namespace {

class CountingTickCtrl : public GuiTickCtrl
{
public:
   void processTick() override { ++ticks; }
   U32 ticks = 0;
};

} // namespace

TEST_F(GuiTest, ATickControlTicksFromTheNextAdvanceUntilTurnedOffOrDeleted)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};");
   CountingTickCtrl* control = new CountingTickCtrl;
   ASSERT_TRUE(control->registerObject("Ticker"));
   // Taken now: reaching a virtual base needs the object alive.
   ITickable* const tickable = control;
   EXPECT_TRUE(ITickable::isRegistered(tickable));
   EXPECT_EQ(control->ticks, 0u);
   ITickable::advanceAllTime(ITickable::TickMs);
   EXPECT_EQ(control->ticks, 1u);

   const struct
   {
      const char* call;
      bool ticking;
   } calls[] = {
      {"Ticker.setProcessTicks(0);", false},
      {"Ticker.setProcessTicks();", true},
      {"Ticker.setProcessTicks(\"false\");", false},
      {"Ticker.setProcessTicks(1);", true},
   };
   for (const auto& c : calls)
   {
      SCOPED_TRACE(c.call);
      run(c.call);
      const U32 before = control->ticks;
      ITickable::advanceAllTime(ITickable::TickMs);
      EXPECT_EQ(control->ticks, before + (c.ticking ? 1u : 0u));
   }

   run("Ticker.delete();");
   EXPECT_FALSE(ITickable::isRegistered(tickable));
   ITickable::advanceAllTime(ITickable::TickMs);  // nothing left to reach it
}
