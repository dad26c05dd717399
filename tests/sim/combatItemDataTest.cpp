// The combat item datablock across the stream: every field arrives, the
// emitter as an id that the block resolves when it is added, and an id that
// names no emitter (nothing there, or a block of another class) is reported
// and leaves the item without an effect.
#include "../console/consoleCapture.h"
#include "core/bitStream.h"
#include "game/combat/combatItem.h"
#include "game/fx/particleEmitterData.h"
#include "gameTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Received
{
   CombatItemData* block = new CombatItemData;
   std::vector<U8> buffer = std::vector<U8>(4096);

   explicit Received(CombatItemData& sent)
   {
      BitStream out(buffer.data(), S32(buffer.size()));
      sent.packData(&out);
      BitStream in(buffer.data(), S32(buffer.size()));
      block->unpackData(&in);
      EXPECT_TRUE(in.isValid());
   }
   ~Received()
   {
      if (block->isProperlyAdded())
         block->deleteObject();
      else
         delete block;
   }
};

TEST(CombatItemDataTest, FieldsCrossTheStreamAndTheEmitterIsFoundWhenAdded)
{
   auto* smoke = testDataBlock<NewParticleEmitterDataBlock>("CombatItemTestSmoke");
   ASSERT_TRUE(smoke);
   CombatItemData sent;
   sent.stopTime = 0.25f;
   sent.sticky = true;
   sent.distractItem = false;
   sent.collideWithProps = true;
   sent.collideWithActors = false;
   sent.distractedAttackCount = 4;
   sent.closeDistance = 2.5f;
   sent.particleEmitter = smoke;
   sent.particleOffset.set(0.0f, 0.5f, 1.0f);

   Received received(sent);
   CombatItemData& b = *received.block;
   EXPECT_EQ(b.stopTime, 0.25f);
   EXPECT_TRUE(b.sticky);
   EXPECT_FALSE(b.distractItem);
   EXPECT_TRUE(b.collideWithProps);
   EXPECT_FALSE(b.collideWithActors);
   EXPECT_EQ(b.distractedAttackCount, 4);
   EXPECT_EQ(b.closeDistance, 2.5f);
   EXPECT_EQ(b.particleOffset, Point3F(0.0f, 0.5f, 1.0f));
   EXPECT_EQ(b.particleEmitter, nullptr);
   EXPECT_EQ(b.particleEmitterId, S32(smoke->getId()));

   ConsoleCapture capture;
   ASSERT_TRUE(b.registerObject());
   EXPECT_EQ(b.particleEmitter, smoke);
   EXPECT_TRUE(capture.texts().empty());
}

TEST(CombatItemDataTest, AnIdNamingNoEmitterIsReportedAndTheBlockIsStillAdded)
{
   auto* other = testDataBlock<CombatItemData>("CombatItemTestNotAnEmitter");
   ASSERT_TRUE(other);
   for (bool deleted : {true, false})
   {
      auto* gone = new NewParticleEmitterDataBlock;
      ASSERT_TRUE(gone->assignId() && gone->registerObject());
      CombatItemData sent;
      sent.particleEmitter = gone;
      Received received(sent);
      const SimObjectId id = gone->getId();
      // Sent: the block that sent it lets go, and nothing holds it now.
      sent.particleEmitter = nullptr;
      gone->deleteObject();
      if (!deleted)
         received.block->particleEmitterId = S32(other->getId());

      ConsoleCapture capture;
      ASSERT_TRUE(received.block->registerObject());
      EXPECT_EQ(received.block->particleEmitter, nullptr);
      char expected[64];
      std::snprintf(expected, sizeof(expected), "CombatItemData::onAdd bad id: 0x%x",
                    deleted ? U32(id) : U32(other->getId()));
      EXPECT_EQ(capture.texts(), std::vector<std::string>{expected});
   }
}

} // namespace
