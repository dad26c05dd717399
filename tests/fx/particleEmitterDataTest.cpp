// The emitter datablock: slot resolution on a client, its stream, its
// console type, and the wind's script function.
#include "../console/consoleCapture.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"

#include "particleTestHelpers.h"

#include <cstring>
#include <vector>

namespace {

// The client pass tries every named slot and does not stop at the first failure. Slot 0 is
// therefore resolved, slot 1 stays null, and the error text ends up naming slot 3, because each
// miss overwrites the message of the one before.
TEST(ParticleEmitterData, ClientPreloadFailsWithTheLastMissingSlot)
{
   auto* puff = new NewParticleDataBlock;
   ASSERT_TRUE(puff->registerObject("PreloadPuff"));
   {
      NewParticleEmitterDataBlock data;
      data.name[0] = StringTable->insert("PreloadPuff");
      data.name[1] = StringTable->insert("NoSuchParticle");
      // Slot 2 keeps its empty name, so the run also crosses an unused slot, which is not
      // reported.
      data.name[3] = StringTable->insert("AlsoMissing");
      ASSERT_TRUE(data.registerObject("PreloadEmitter"));

      char error[SimDataBlock::PreloadErrorSize] = {};
      // The server does not resolve.
      EXPECT_TRUE(data.preload(true, error));
      EXPECT_STREQ(error, "");
      EXPECT_FALSE(data.preload(false, error));
      EXPECT_STREQ(error, "PreloadEmitter is missing particle datablock: AlsoMissing");
      EXPECT_EQ(data.getParticleData(0), puff);
      EXPECT_EQ(data.getParticleData(1), nullptr);

      // With only slot 0 named, preload succeeds: an empty name means an unused slot, not a
      // missing particle.
      data.name[1] = data.name[3] = StringTable::EmptyString;
      error[0] = 0;
      EXPECT_TRUE(data.preload(false, error));
      // The emitter datablock is a local of this block, so it is unregistered by hand and not
      // deleted as an object.
      data.unregisterObject();
   }
   // Deleted once the emitter datablock that used it is gone.
   puff->deleteObject();
}

// The two fields that do not travel get values other than the defaults, so the receiver showing
// false and 0 proves that they were left out of the stream.
TEST(ParticleEmitterData, RoundTripsLifetimeAndSlotsOnly)
{
   NewParticleEmitterDataBlock sent;
   sent.lifetime = 1500;
   sent.stackable = true;
   sent.boxSizeOverride = 4.0f;
   for (U32 slot = 0; slot < 4; ++slot)
   {
      // Each slot gets its own pair, such as 0.2 and 0.7 for slot 2, so swapped slots or swapped
      // ends would show.
      sent.start[slot] = 0.1f * F32(slot);
      sent.end[slot] = 0.5f + 0.1f * F32(slot);
   }
   sent.name[2] = StringTable->insert("SomeParticle");

   std::vector<U8> buffer(512);
   BitStream out(buffer.data(), S32(buffer.size()));
   sent.packData(&out);
   BitStream in(buffer.data(), S32(buffer.size()));
   NewParticleEmitterDataBlock got;
   got.unpackData(&in);
   // The reader must consume exactly the bits written, or whatever follows in a shared stream
   // would be misread.
   EXPECT_EQ(in.getPosition(), out.getPosition());
   EXPECT_EQ(got.lifetime, 1500);
   EXPECT_FALSE(got.stackable);
   EXPECT_EQ(got.boxSizeOverride, 0.0f);
   for (U32 slot = 0; slot < 4; ++slot)
   {
      EXPECT_EQ(got.start[slot], sent.start[slot]);
      EXPECT_EQ(got.end[slot], sent.end[slot]);
   }
   EXPECT_STREQ(got.name[0], "");
   EXPECT_STREQ(got.name[2], "SomeParticle");
}

TEST(ParticleEmitterData, ConsoleTypeNamesEmitterDatablocksOnly)
{
   ConsoleBaseType* type = ConsoleBaseType::getType(TypeNewParticleEmitterDataBlockPtr);
   ASSERT_NE(type, nullptr);
   EXPECT_TRUE(type->isDatablock());
   EXPECT_STREQ(type->getTypeClassName(), "NewParticleEmitterDataBlock");
   EXPECT_EQ(type->getTypeSize(), S32(sizeof(void*)));

   auto* emitterData = new NewParticleEmitterDataBlock;
   ASSERT_TRUE(emitterData->registerObject("TypedEmitter"));
   auto* particleData = new NewParticleDataBlock;
   ASSERT_TRUE(particleData->registerObject("TypedParticle"));

   // Capturing starts before the first assignment, and the whole list is compared below, so the
   // valid assignment must print nothing.
   ConsoleCapture console;
   NewParticleEmitterDataBlock* field = nullptr;
   const char* name[] = {"TypedEmitter"};
   type->setData(&field, 1, name, nullptr, 0);
   EXPECT_EQ(field, emitterData);
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "TypedEmitter");

   const char* wrong[] = {"TypedParticle"};
   // The object exists but has the wrong class. The field still held the emitter datablock, so
   // null here shows that a refused name clears it.
   type->setData(&field, 1, wrong, nullptr, 0);
   EXPECT_EQ(field, nullptr);
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "");

   const char* two[] = {"TypedEmitter", "TypedEmitter"};
   type->setData(&field, 2, two, nullptr, 0);
   EXPECT_EQ(field, nullptr);
   EXPECT_EQ(console.texts(),
             (std::vector<std::string>{
                 "Object 'TypedParticle' is not a member of the 'NewParticleEmitterDataBlock' "
                 "data block class",
                 "Cannot set multiple args to a single pointer."}));
   emitterData->deleteObject();
   particleData->deleteObject();
}

// Components are read from left to right, and those that cannot be read keep their value: "7"
// replaces x alone, "breeze" replaces nothing.
TEST(ParticleWind, SetFromScriptKeepingWhatTheTextDoesNotGive)
{
   setWindVelocity(Point3F(0, 0, 0));
   Con::evaluate("setWindVelocity(\"1 2 3\");");
   EXPECT_EQ(getWindVelocity(), Point3F(1, 2, 3));
   Con::evaluate("setWindVelocity(\"7\");");
   EXPECT_EQ(getWindVelocity(), Point3F(7, 2, 3));
   Con::evaluate("setWindVelocity(\"breeze\");");
   EXPECT_EQ(getWindVelocity(), Point3F(7, 2, 3));
   // The wind is shared by the whole process, so it is put back to zero for tests that move
   // particles.
   setWindVelocity(Point3F(0, 0, 0));
}

} // namespace
