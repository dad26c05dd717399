// What scripts cannot see of the initiative timer banks: the float steps
// of the tick, the handle counter's wrap, the bytes of a ghost update and
// the client copy's own countdown and button timers.
#include "../console/consoleCapture.h"
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/combat/combatDirector.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/combat/inventory.h"
#include "game/staticShape.h"
#include "statlessShape.h"
#include "sim/netConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>
#include <cstring>

namespace {

// Drives initiative timer banks directly from C++ and checks the exact floats and bytes that
// result. The fixture puts one registered bank in use for each test, which then ticks it, charges
// it or packs it into a BitStream. The packed bytes are read back field by field, or fed to a
// ClientBank, an unregistered bank flagged as a ghost so that it plays the receiving end. The
// handle counter is static, shared between banks, so the test that moves it has to put it back.
struct ClientBank : InitiativeTimerBank
{
   ClientBank() { mNetFlags |= IsGhost; }
};

/// A registered bank in use: attached to an empty inventory through a
/// static shape without statistics (points stay 1.0).
struct Bank : ::testing::Test
{
   StaticShape* shape = nullptr;
   Inventory* inventory = nullptr;
   InitiativeTimerBank* bank = nullptr;

   void SetUp() override
   {
      shape = makeStatlessShape("BankShapeData");
      inventory = new Inventory;
      ASSERT_TRUE(inventory->registerObject());
      bank = new InitiativeTimerBank;
      ASSERT_TRUE(bank->registerObject());
      // The capture must exist before the attach, whose warning proves that the path without
      // statistics was taken.
      ConsoleCapture capture;
      bank->attachToInventory(inventory, nullptr, shape);
      const std::vector<std::string> printed = capture.texts();
      EXPECT_NE(std::find(printed.begin(), printed.end(), "Stats not found for character"), printed.end());
      ASSERT_TRUE(bank->isInUse());
   }
   void TearDown() override
   {
      // The bank goes first, while the inventory and shape it is attached to still exist.
      bank->deleteObject();
      inventory->deleteObject();
      shape->deleteObject();
   }

   // The result of findUsed is not checked, so the handle must belong to a timer still in the
   // bank.
   F32 remaining(S32 handle) { return bank->findUsed(handle)->remaining; }
};

TEST_F(Bank, TickStepsFollowTheDirectorsMultiplier)
{
   // A tick takes 0.032 s: 15 ticks take 0.48 and leave 0.02, and the 16th would reach -0.012. The
   // value stops at exactly 0, hence the exact comparison.
   const S32 half = bank->addButtonTimer(0.5f, 1);
   for (int i = 0; i < 15; ++i)
      bank->processTick();
   EXPECT_GT(remaining(half), 0.0f);
   bank->processTick();
   EXPECT_EQ(remaining(half), 0.0f);

   {
      // The bank is not handed this director; its existence is enough, and the end of the block
      // ends its effect. The step becomes 0.032 * 1.2 = 0.0384.
      CombatDirector director;
      director.comradeInitiativeMultiplier = 1.2f;
      const S32 timer = bank->addButtonTimer(1.0f, 2);
      bank->processTick();
      EXPECT_FLOAT_EQ(remaining(timer), 1.0f - 0.0384f);
   }
   // Without a director the multiplier is 1.
   const S32 plain = bank->addButtonTimer(1.0f, 3);
   bank->processTick();
   EXPECT_FLOAT_EQ(remaining(plain), 1.0f - 0.032f);

   // A paused bank stands still.
   bank->pause();
   bank->processTick();
   EXPECT_FLOAT_EQ(remaining(plain), 1.0f - 0.032f);
}

TEST_F(Bank, ChargingCapsEveryTimerAtItsMaximum)
{
   const S32 ready = bank->addButtonTimer(3.0f, 1);
   const S32 longer = bank->addButtonTimer(10.0f, 2);
   const S32 shorter = bank->addButtonTimer(2.0f, 3);
   // Charging adds the ready timer's 3 s to the others: 4 + 3 = 7 stays below 10, while 0.5 + 3 =
   // 3.5 is cut to 2.
   bank->findUsed(ready)->remaining = 0.0f;
   bank->findUsed(longer)->remaining = 4.0f;
   bank->findUsed(shorter)->remaining = 0.5f;
   bank->resetInitiative(ready);
   EXPECT_FLOAT_EQ(remaining(ready), 3.0f);
   EXPECT_FLOAT_EQ(remaining(longer), 7.0f);
   EXPECT_FLOAT_EQ(remaining(shorter), 2.0f);
}

TEST_F(Bank, HandlesWrapToZeroAfterTheLargest)
{
   const S32 saved = InitiativeTimerBank::getNextHandle();
   InitiativeTimerBank::setNextHandle(INT_MAX);
   EXPECT_EQ(bank->addButtonTimer(1.0f, 1), INT_MAX);
   EXPECT_EQ(bank->addButtonTimer(1.0f, 1), 0);
   EXPECT_EQ(bank->addButtonTimer(1.0f, 1), 1);
   // Restored to at least 2, because 0 and 1 were given out after the wrap.
   InitiativeTimerBank::setNextHandle(saved > 2 ? saved : 2);
}

TEST_F(Bank, UpdateCarriesEveryRecordInOrderAndClearsTheOneShotFlags)
{
   const S32 first = bank->addButtonTimer(2.0f, 41);
   const S32 second = bank->addButtonTimer(3.0f, 42);
   bank->setProcessTicks(true);
   // Four different bytes, so a wrong byte order would show.
   bank->pauseCount = 0xA0B0C0D;
   bank->calculatePostCombatInitiative(0.25f);
   ASSERT_TRUE(bank->adjusted);

   U8 buffer[256] = {};
   BitStream out(buffer, sizeof buffer);
   EXPECT_EQ(bank->packUpdate(nullptr, InitiativeTimerBank::TimerMask, &out), 0u);
   // Packing changes the bank: the flags are spent by the first update, so the next one does not
   // repeat the adjustment.
   EXPECT_FALSE(bank->adjusted || bank->restarted || bank->zeroed);

   BitStream in(buffer, sizeof buffer);
   EXPECT_TRUE(in.readFlag());  // mask
   EXPECT_TRUE(in.readFlag());  // active
   EXPECT_FALSE(in.readFlag()); // restarted
   EXPECT_FALSE(in.readFlag()); // zeroed
   EXPECT_TRUE(in.readFlag());  // adjusted
   F32 amount = 0.0f;
   U32 pauseCount = 0;
   S32 count = 0;
   // The amount is on the wire only when the adjusted flag is set; otherwise the pause count
   // follows the flags at once, as in the hand-made packets further down.
   in.read(&amount);
   in.read(&pauseCount);
   in.read(&count);
   EXPECT_EQ(amount, 0.25f);
   EXPECT_EQ(pauseCount, 0xA0B0C0Du);
   ASSERT_EQ(count, 2);
   const S32 handles[] = {first, second};
   const F32 maxima[] = {2.0f, 3.0f};
   for (int i = 0; i < 2; ++i)
   {
      S32 menuId = 0, handle = 0;
      F32 remainingValue = 0.0f, maximum = 0.0f;
      U8 type = 0;
      // A record takes 17 bytes: four fields of 4 bytes and the type byte.
      in.read(&menuId);
      in.read(&handle);
      in.read(&remainingValue);
      in.read(&maximum);
      in.read(&type);
      EXPECT_EQ(menuId, 41 + i);
      EXPECT_EQ(handle, handles[i]);
      EXPECT_EQ(remainingValue, maxima[i]);
      EXPECT_EQ(maximum, maxima[i]);
      EXPECT_EQ(type, InitiativeTimer::TimerButton);
   }
   EXPECT_TRUE(in.isValid());

   // Without the mask bit only the clear flag goes.
   BitStream none(buffer, sizeof buffer);
   bank->packUpdate(nullptr, 0, &none);
   EXPECT_EQ(none.getCurPos(), 1u);
}

/// An update from the server bank into a client copy.
void send(InitiativeTimerBank& server, InitiativeTimerBank& client)
{
   U8 buffer[1024] = {};
   BitStream out(buffer, sizeof buffer);
   server.packUpdate(nullptr, InitiativeTimerBank::TimerMask, &out);
   BitStream in(buffer, sizeof buffer);
   client.unpackUpdate(nullptr, &in);
}

TEST_F(Bank, ClientCopyCountsDownAloneAndKeepsItsButtonTimers)
{
   bank->addButtonTimer(2.0f, 1);
   ClientBank client;
   const S32 own1 = client.addButtonTimer(1.0f, 7);
   const S32 own2 = client.addButtonTimer(4.0f, 8);
   client.findUsed(own1)->remaining = 0.5f;
   // Repeated updates must replace the server's record, not append it: one from the server and two
   // of the client's own stay 3.
   for (int update = 0; update < 3; ++update)
      send(*bank, client);
   ASSERT_EQ(client.getTimers().size(), 3u);
   EXPECT_EQ(client.getTimers()[1].handle, own1);
   EXPECT_EQ(client.getTimers()[2].handle, own2);
   EXPECT_FLOAT_EQ(client.getTimers()[1].remaining, 0.5f);

   // Its own countdown: the plain tick, no multiplier.
   CombatDirector director;
   // Present only to be ignored: with its multiplier the first step would be 0.0384.
   director.comradeInitiativeMultiplier = 1.2f;
   client.interpolateTick(0.0f);
   EXPECT_FLOAT_EQ(client.getTimers()[0].remaining, 2.0f - 0.032f);
   client.interpolateTick(0.5f);
   EXPECT_FLOAT_EQ(client.getTimers()[0].remaining, 2.0f - 0.032f - 0.016f);

   // A server restart sets the client's own button timers back too.
   bank->restartTimers();
   send(*bank, client);
   ASSERT_EQ(client.getTimers().size(), 3u);
   EXPECT_FLOAT_EQ(client.getTimers()[1].remaining, 1.0f);
   EXPECT_FLOAT_EQ(client.getTimers()[0].remaining, 2.0f);
}

TEST_F(Bank, UpdateWithMoreRecordsThanItHoldsIsRefused)
{
   ClientBank client;
   client.addButtonTimer(1.0f, 7);
   struct Case
   {
      const char* what;
      S32 count;
      U32 bytes;
   };
   // The 257 records need 4369 bytes and 4385 are given, so the count itself is refused, not the
   // length. Three records need 51 bytes, more than the whole packet of 35.
   const Case cases[] = {
       {"negative count", -1, 64},
       {"above the cap", 257, 257 * 17 + 16},
       {"more than the packet holds", 3, 2 * 17 + 1},
   };
   for (const Case& c : cases)
   {
      U8 buffer[8192] = {};
      BitStream out(buffer, sizeof buffer);
      out.writeFlag(true);
      out.writeFlag(true);
      out.writeFlag(false);
      out.writeFlag(false);
      out.writeFlag(false);
      out.write(U32(5));
      out.write(c.count);
      BitStream in(buffer, S32(c.bytes));
      // The last error outlives a case, so it is overwritten; otherwise a later case could pass on
      // the message of an earlier one.
      NetConnection::setLastError("%s", "");
      client.unpackUpdate(nullptr, &in);
      EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet.") << c.what;
      // The active flag and the pause count of 5 precede the record count in the packet, so they
      // may be applied only after the count is accepted.
      EXPECT_EQ(client.pauseCount, 0u) << c.what;
      EXPECT_EQ(client.getTimers().size(), 1u) << c.what;
      EXPECT_FALSE(client.isProcessingTicks()) << c.what;
   }
}

} // namespace
