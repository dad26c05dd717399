// Decal datablocks: the wire form, a client's texture loading, and the
// console type of fields that name one.
#include "console/consoleCapture.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "sceneGraph/decalData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test runs between Sim::init and Sim::shutdown, so the datablocks a test registers or
// deletes do so while the simulation is up.
class DecalDataTest : public ::testing::Test
{
protected:
   void SetUp() override { Sim::init(); }
   void TearDown() override { Sim::shutdown(); }
};

TEST_F(DecalDataTest, PacksAndUnpacksToAnEqualDatablock)
{
   DecalData sent;
   sent.sizeX = 2.5f;
   sent.sizeY = -0.0f;
   sent.sizeVariance = 0.25f;
   sent.scaleOverTime = 3.0f;
   sent.scaleOverTimeLifePCT = 0.75f;
   sent.textureName = StringTable->insert("decals/Scorch");
   sent.selfIlluminated = true;
   sent.lifeSpan = 1234;
   sent.priority = DecalData::PriorityHigh;

   U8 buffer[512] = {};
   BitStream stream(buffer, sizeof(buffer));
   sent.packData(&stream);
   // One stream serves both writing and reading, so it goes back to bit 0; without this the read
   // would begin after the last bit written.
   stream.setPosition(0);
   DecalData received;
   received.unpackData(&stream);

   EXPECT_EQ(received.sizeX, sent.sizeX);
   EXPECT_EQ(received.sizeY, sent.sizeY);
   EXPECT_EQ(received.sizeVariance, sent.sizeVariance);
   EXPECT_EQ(received.scaleOverTime, sent.scaleOverTime);
   EXPECT_EQ(received.scaleOverTimeLifePCT, sent.scaleOverTimeLifePCT);
   // Interned: the same entry.
   EXPECT_EQ(received.textureName, sent.textureName);
   EXPECT_TRUE(received.selfIlluminated);
   EXPECT_EQ(received.lifeSpan, 1234);
   EXPECT_EQ(received.priority, DecalData::PriorityHigh);
   // Reading from a stream is what marks a block as packed; writing one leaves the sender's flag
   // alone.
   EXPECT_TRUE(received.isPacked());
   EXPECT_FALSE(sent.isPacked());

   // Whatever the server sends gives a defined block: NaN sizes, a negative
   // life, an unknown priority, a name of 255 characters.
   std::string longName(300, 'x');
   sent.sizeX = std::nanf("");
   sent.lifeSpan = -5;
   sent.priority = 77;
   sent.textureName = StringTable->insert(longName.c_str());
   // The second round overwrites the first in the same buffer, and the receiver is reused too, so
   // lifeSpan has to change from 1234 to -5 to pass.
   stream.setPosition(0);
   sent.packData(&stream);
   stream.setPosition(0);
   received.unpackData(&stream);
   // NaN is unequal even to itself, so EXPECT_EQ could not check this field.
   EXPECT_TRUE(std::isnan(received.sizeX));
   EXPECT_EQ(received.lifeSpan, -5);
   EXPECT_EQ(received.priority, 77);
   // Of the 300 characters sent, the first 255 arrive.
   EXPECT_EQ(std::string(received.textureName), longName.substr(0, 255));
}

TEST_F(DecalDataTest, AClientNeedsTheTexture)
{
   DecalData data;
   data.textureName = StringTable->insert("no/such/texture");
   char error[SimDataBlock::PreloadErrorSize] = {};
   ConsoleCapture capture;
   // With true, the server's case, the missing texture does not matter. The captured list below
   // covers both calls, so its single message also shows that this one printed nothing.
   EXPECT_TRUE(data.preload(true, error));
   EXPECT_FALSE(data.preload(false, error));
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Unable to load texture: no/such/texture for decal!"});
}

TEST_F(DecalDataTest, TheConsoleTypeNamesADecalDatablock)
{
   ConsoleBaseType* type = ConsoleBaseType::getType(TypeDecalDataPtr);
   ASSERT_NE(type, nullptr);
   EXPECT_TRUE(type->isDatablock());
   EXPECT_STREQ(type->getTypeClassName(), "DecalData");
   EXPECT_EQ(type->getTypeSize(), S32(sizeof(void*)));

   DecalData* named = new DecalData;
   ASSERT_TRUE(named->registerObject("Scorch"));
   DecalData* anonymous = new DecalData;
   ASSERT_TRUE(anonymous->registerObject());
   // A datablock of the base class: its name is found, but it is no DecalData.
   SimDataBlock* other = new SimDataBlock;
   ASSERT_TRUE(other->registerObject("NotADecal"));

   DecalData* field = nullptr;
   // Passes the arguments as an argv array, the form setData takes, and lets it write through the
   // address of the field.
   auto set = [&](std::initializer_list<const char*> args) {
      std::vector<const char*> argv(args);
      type->setData(&field, S32(argv.size()), argv.data(), nullptr, 0);
   };
   ConsoleCapture capture;
   set({"Scorch"});
   EXPECT_EQ(field, named);
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "Scorch");

   set({"Scorch", "Scorch"});
   // Two arguments are refused with the first message below, and the field keeps its old value.
   EXPECT_EQ(field, named);
   set({std::to_string(anonymous->getId()).c_str()});
   EXPECT_EQ(field, anonymous);
   // A block without a name reads back as its id, the same text that set it.
   EXPECT_EQ(std::string(type->getData(&field, nullptr, 0)), std::to_string(anonymous->getId()));
   set({"NotADecal"});
   // The wrong class clears the field instead of leaving the anonymous block in it.
   EXPECT_EQ(field, nullptr);
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "");
   set({""});
   EXPECT_EQ(field, nullptr);
   // Only the two refused assignments print; the empty string clears silently.
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                 "Cannot set multiple args to a single pointer.",
                 "Object 'NotADecal' is not a member of the 'DecalData' data block class"}));

   named->deleteObject();
   anonymous->deleteObject();
   other->deleteObject();
}

} // namespace
