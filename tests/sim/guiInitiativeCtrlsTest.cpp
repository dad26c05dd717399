// The initiative HUD controls against recording driven controls: the fill
// of a button as its timer runs and is pushed back, the clamp, buttons that
// wait for others, the team-up button's state and text, and the timer
// control.
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/guiInitiativeCtrls.h"
#include "game/combat/inventory.h"
#include "game/staticShape.h"
#include "statlessShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for a control driven by a button or timer. Each reported fraction is appended, so
// fills.back() is the latest one and the size tells whether a call reported at all.
struct RecordingCtrl : GuiControl
{
   std::vector<F32> fills;
   void setInitiativePCT(F32 fraction) override { fills.push_back(fraction); }
};

/// A registered, active bank in use with one button timer.
struct Hud : ::testing::Test
{
   StaticShape* shape = nullptr;
   Inventory* inventory = nullptr;

   // Needs the shape and inventory from SetUp. Turning on process ticks makes the bank active;
   // with them off, a button shows its driven controls as empty. The bank is kept in the list for
   // TearDown, so tests must not delete it.
   InitiativeTimerBank* makeBank()
   {
      auto* bank = new InitiativeTimerBank;
      EXPECT_TRUE(bank->registerObject());
      bank->attachToInventory(inventory, nullptr, shape);
      bank->setProcessTicks(true);
      banks.push_back(bank);
      return bank;
   }

   void SetUp() override
   {
      shape = makeStatlessShape("HudShapeData");
      inventory = new Inventory;
      ASSERT_TRUE(inventory->registerObject());
   }
   // Banks go first because they were attached to the inventory and shape, which must outlive
   // them.
   void TearDown() override
   {
      for (InitiativeTimerBank* bank : banks)
         bank->deleteObject();
      inventory->deleteObject();
      shape->deleteObject();
   }

   std::vector<InitiativeTimerBank*> banks;
};

TEST_F(Hud, ButtonFillsWithItsTimerAndSinksWhenPushedBack)
{
   InitiativeTimerBank* bank = makeBank();
   const S32 handle = bank->addButtonTimer(3.0f, 1);
   GuiInitiativeButtonCtrl button;
   button.setActive(true);
   RecordingCtrl driven;
   button.addOtherControl(&driven);
   button.setTimer(bank, handle);

   // The remaining time is written directly, as nothing ticks the bank here. The fill is the
   // elapsed share: 1 - 1.5 / 3 = 0.5. The driven control stays inactive until the timer reaches
   // zero.
   bank->findUsed(handle)->remaining = 1.5f;
   button.advanceTime(0.032f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 0.5f);
   EXPECT_FALSE(driven.isActive());

   bank->findUsed(handle)->remaining = 0.0f;
   button.advanceTime(0.032f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 1.0f);
   EXPECT_TRUE(driven.isActive());

   // Pushed back: inactive at once, the fill sinks over the 2 s ease, each
   // frame closing the part of the gap that the ease has run.
   bank->resetSingleTimerInitiative(handle);
   // The reset timer is back at an empty fill, so the target is 0. After 0.5 s of the 2 s ease a
   // quarter of the gap from 1 is closed, giving 0.75.
   button.advanceTime(0.5f);
   EXPECT_FALSE(driven.isActive());
   EXPECT_NEAR(driven.fills.back(), 0.75f, 1e-5f);
   // The ease has now run 1.5 of 2 s, so three quarters of the current 0.75 go, leaving 0.1875.
   // The share applies to the fill last shown, not to the starting one.
   button.advanceTime(1.0f);
   EXPECT_NEAR(driven.fills.back(), 0.75f - 0.75f * 0.75f, 1e-5f);
   button.advanceTime(0.5f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 0.0f);

   // A missing timer shows full; an inactive bank empties the driven ones.
   button.setTimer(bank, 9999);
   button.advanceTime(0.032f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 1.0f);
   bank->setProcessTicks(false);
   button.advanceTime(0.032f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 0.0f);
   EXPECT_FALSE(driven.isActive());
}

TEST_F(Hud, ClampHoldsARisingFillBelowFull)
{
   InitiativeTimerBank* bank = makeBank();
   const S32 handle = bank->addButtonTimer(1.0f, 1);
   GuiInitiativeButtonCtrl button;
   button.setActive(true);
   RecordingCtrl driven;
   button.addOtherControl(&driven);
   button.setTimer(bank, handle);
   // With a 1 s timer, 0.05 s left would be a fill of 0.95, which is held at 0.9. At zero left the
   // clamp no longer applies and the full 1.0 is shown. The remaining times fall from case to
   // case, so the fill only rises.
   button.clampPCT = 0.9f;
   const struct
   {
      F32 remaining;
      F32 shown;
   } cases[] = {{0.5f, 0.5f}, {0.05f, 0.9f}, {0.0f, 1.0f}};
   for (const auto& c : cases)
   {
      bank->findUsed(handle)->remaining = c.remaining;
      button.advanceTime(0.032f);
      EXPECT_FLOAT_EQ(driven.fills.back(), c.shown) << c.remaining;
   }
}

TEST_F(Hud, ButtonWaitsForTheButtonsItDependsOn)
{
   InitiativeTimerBank* bank = makeBank();
   const S32 first = bank->addButtonTimer(1.0f, 1);
   const S32 second = bank->addButtonTimer(1.0f, 2);
   GuiInitiativeButtonCtrl leader, follower;
   leader.setActive(true);
   follower.setActive(true);
   RecordingCtrl driven;
   leader.setTimer(bank, first);
   follower.setTimer(bank, second);
   follower.addOtherControl(&driven);
   follower.addDependancyControl(&leader);
   bank->findUsed(first)->remaining = 0.6f;
   bank->findUsed(second)->remaining = 0.1f;
   // The leader is advanced first so that its fill of 0.4 is current when the follower looks at
   // it.
   leader.advanceTime(0.032f);
   EXPECT_FLOAT_EQ(leader.getFill(), 0.4f);
   // Its own timer would show 0.9, but the leader is not full, so the follower reports 0 and its
   // timer is put back to the maximum of 1 s.
   follower.advanceTime(0.032f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 0.0f);
   EXPECT_FLOAT_EQ(bank->findUsed(second)->remaining, 1.0f);
}

TEST_F(Hud, TeamUpButtonCountsTheBanksStillCounting)
{
   InitiativeTimerBank* watched[3] = {makeBank(), makeBank(), makeBank()};
   S32 handles[3];
   for (int i = 0; i < 3; ++i)
   {
      InitiativeTimer teamUp;
      teamUp.type = InitiativeTimer::TimerTeamUp;
      teamUp.maximum = 15.0f;
      // The team-up timer is added before the special attack one, and the checks below rely on the
      // latter's handle being the next number, handles[i] + 1.
      handles[i] = watched[i]->addTimer(teamUp);
      InitiativeTimer special;
      special.type = InitiativeTimer::TimerSpecialAttack;
      special.maximum = 4.0f;
      watched[i]->addTimer(special);
   }
   GuiTeamUpButtonCtrl button;
   button.updateState();
   EXPECT_FALSE(button.isActive());
   for (InitiativeTimerBank* bank : watched)
      button.addTimer(bank);
   watched[0]->findUsed(handles[0])->remaining = 0.0f;
   watched[2]->findUsed(handles[2])->remaining = 0.0f;
   // Two of the three team-up timers have run out, which is enough to activate the button. Once
   // the third bank counts again only one is left, and the button turns inactive. The special
   // attack timers, still running, do not hold it back.
   button.updateState();
   EXPECT_TRUE(button.isActive());
   watched[2]->findUsed(handles[2])->remaining = 3.0f;
   button.updateState();
   EXPECT_FALSE(button.isActive());

   EXPECT_STREQ(button.getExpiredBankString(), "");
   // Running out the special attack timers puts both banks in the list, although the team-up timer
   // of the third still has 3 s left. Before this the string was empty despite the first bank's
   // expired team-up timer.
   watched[0]->setTimePercentage(0.0f, handles[0] + 1);
   watched[2]->setTimePercentage(0.0f, handles[2] + 1);
   // Each id is followed by a space, the last one too, in the order the banks were added.
   const std::string expected =
       std::to_string(watched[0]->getId()) + " " + std::to_string(watched[2]->getId()) + " ";
   EXPECT_EQ(button.getExpiredBankString(), expected);
}

TEST(GuiTimerCtrlTest, CountsDownDrivesAndPauses)
{
   GuiTimerCtrl timer;
   timer.setActive(true);
   RecordingCtrl driven;
   // Starts inactive so that the later check proves the running timer switched it on.
   driven.setActive(false);
   timer.addOtherControl(&driven);
   timer.setTime(10.0f);
   timer.advanceTime(2.5f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 0.25f);
   EXPECT_TRUE(driven.isActive());
   timer.setPaused(true);
   // A paused timer must neither count nor report, so the number of reports is compared as well as
   // the 10 - 2.5 = 7.5 s left.
   const size_t reports = driven.fills.size();
   timer.advanceTime(2.5f);
   EXPECT_EQ(driven.fills.size(), reports);
   EXPECT_FLOAT_EQ(timer.getTimeLeft(), 7.5f);
   timer.setPaused(false);
   // Overshoots the 7.5 s left: the fill stops at 1 and the driven control is switched off.
   timer.advanceTime(20.0f);
   EXPECT_FLOAT_EQ(driven.fills.back(), 1.0f);
   EXPECT_FALSE(driven.isActive());
}

} // namespace
