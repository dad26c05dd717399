// The weapon datablock's stream: what a block with no fields sends, bit by
// bit, and every field across the stream (a name whose flag is clear keeps
// what the receiver had).
#include "console/simDatablock.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/combat/weaponData.h"

#include <gtest/gtest.h>

namespace {

// Reads the packed block by hand instead of with unpackData. If packing and unpacking changed
// order or width together, a round trip would still pass, but this test would not.
TEST(WeaponDataTest, ABlockWithoutFieldsSendsItsDefaults)
{
   WeaponData sent;
   U8 buffer[256] = {};
   BitStream stream(buffer, sizeof(buffer));
   sent.packData(&stream);
   stream.setCurPos(0);

   // A plain base block consumes the part every datablock sends, which leaves the stream at the
   // first field of the weapon itself.
   SimDataBlock base;
   base.unpackData(&stream);
   char text[256];
   // The main prop name is sent without a flag in front, so an unset one still arrives as an empty
   // string.
   stream.readString(text);
   EXPECT_STREQ(text, "");
   // A clear flag means that no string follows, so the next flag comes directly after it.
   for (const char* flag : {"secondPropName", "lockNode", "secondLockNode"})
      EXPECT_FALSE(stream.readFlag()) << flag;
   EXPECT_TRUE(stream.readFlag());  // unmountSecondProp
   EXPECT_FALSE(stream.readFlag()); // persistent
   EXPECT_FALSE(stream.readFlag()); // isGun
   // These start with values other than the expected ones, so a read that stored nothing would be
   // noticed.
   F32 rating = 0.0f;
   S32 mount = -1;
   S32 secondMount = -1;
   stream.read(&rating);
   stream.read(&mount);
   stream.read(&secondMount);
   EXPECT_EQ(rating, 1.0f);
   EXPECT_EQ(mount, 0);
   EXPECT_EQ(secondMount, 1);
   EXPECT_TRUE(stream.isValid());
}

TEST(WeaponDataTest, FieldsCrossTheStreamAndUnsentNamesStay)
{
   WeaponData sent;
   sent.propName = StringTable->insert("GunProp");
   sent.secondPropName = StringTable->insert("HolsterProp");
   sent.secondLockNode = StringTable->insert("Bip01 R Hand");
   sent.propMountNodeIndex = 3;
   // A negative index shows that the sign survives the trip.
   sent.secondPropMountNodeIndex = -2;
   sent.weaponPowerRating = 2.75f;
   // The three flags are each set to the opposite of the default seen in the test above, so a flag
   // that was not carried over would show.
   sent.unmountSecondProp = false;
   sent.persistent = true;
   sent.isGun = true;
   U8 buffer[256] = {};
   BitStream stream(buffer, sizeof(buffer));
   sent.packData(&stream);
   stream.setCurPos(0);

   WeaponData received;
   // The sender leaves lockNode unset, so its flag is clear and unpacking must not touch the name
   // already here.
   received.lockNode = StringTable->insert("kept");
   received.unpackData(&stream);
   EXPECT_TRUE(stream.isValid());
   EXPECT_STREQ(received.propName, "GunProp");
   EXPECT_STREQ(received.secondPropName, "HolsterProp");
   EXPECT_STREQ(received.lockNode, "kept");
   EXPECT_STREQ(received.secondLockNode, "Bip01 R Hand");
   EXPECT_EQ(received.propMountNodeIndex, 3);
   EXPECT_EQ(received.secondPropMountNodeIndex, -2);
   EXPECT_EQ(received.weaponPowerRating, 2.75f);
   EXPECT_FALSE(received.unmountSecondProp);
   EXPECT_TRUE(received.persistent);
   EXPECT_TRUE(received.isGun);
}

} // namespace
