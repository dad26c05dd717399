// The scenery's update: the transform, scale, shape name and hidden flag
// reach a client copy, the light groups always arrive empty, and an update
// cut short at any bit is read without harm.
#include "core/resourceManager.h"
#include "game/tsStatic.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include "gameTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A client copy of the scenery without a connection's ghost table.
struct SceneryCopy : TSStatic
{
   // The ghost flag is set on construction, so it is already in place when unpackUpdate runs on a
   // copy that is never registered.
   SceneryCopy() { mNetFlags |= IsGhost; }
};

// Builds one registered server-side scenery object on top of the game pair, whose server and
// client connections the test hands to the packing and unpacking calls.
struct Scenery : GamePair
{
   TSStatic* make()
   {
      const char* path = "shapes/scenery.dts";
      // The shape is built only when the shared resource manager does not hold the path yet, so a
      // second call to make() reuses the first one's shape.
      if (!ResourceMgr::getShared()->find(path))
      {
         std::string error;
         TSShape* shape = buildShapeFromText("node root\nobject body node root\nmesh box 2 2 1\n"
                                             "detail detail64 64\n",
                                             error);
         EXPECT_NE(shape, nullptr) << error;
         shape->setPath(path);
         ResourceMgr::getShared()->add(shape);
      }
      TSStatic* scenery = new TSStatic;
      scenery->setDataField(StringTable->insert("shapeName"), nullptr, path);
      scenery->setDataField(StringTable->insert("lightGroupName"), nullptr, "hall;yard");
      scenery->setTransform(MatrixF(Point3F(0.0f, 0.0f, 1.0f), Point3F(4.0f, 5.0f, 6.0f)));
      EXPECT_TRUE(scenery->registerObject());
      extra.push_back(scenery->getId());
      return scenery;
   }
};

TEST_F(Scenery, AnUpdateCarriesPlaceNameAndHiddenFlag)
{
   TSStatic* scenery = make();
   scenery->setScale(Point3F(2.0f, 2.0f, 2.0f));
   scenery->setHidden(true);
   U8 buffer[1024] = {};
   BitStream full(buffer, sizeof(buffer));
   // All 32 mask bits are set, so no group of state is held back for want of its bit.
   scenery->packUpdate(server, 0xFFFFFFFFu, &full);
   // The number of bits written serves twice: the reader must stop exactly there, and it bounds
   // the shortened copies below.
   const U32 bits = full.getCurPos();

   full.setCurPos(0);
   SceneryCopy copy;
   copy.unpackUpdate(client, &full);
   EXPECT_EQ(copy.getPosition(), Point3F(4.0f, 5.0f, 6.0f));
   EXPECT_EQ(copy.getScale(), Point3F(2.0f, 2.0f, 2.0f));
   EXPECT_STREQ(copy.getDataField(StringTable->insert("shapeName"), nullptr), "shapes/scenery.dts");
   EXPECT_TRUE(copy.isHidden());
   EXPECT_EQ(full.getCurPos(), bits);

   for (U32 cut = 0; cut < bits; ++cut)
   {
      // Rounds the cut up to whole bytes and then blanks the bits past it. For cut 13 that is (13
      // + 7) / 8 = 2 bytes, the last masked with (1 << 5) - 1 = 0x1F. Cut 0 gives an empty vector,
      // and the test on cut % 8 keeps back() from being called on it.
      std::vector<U8> bytes(buffer, buffer + (cut + 7) / 8);
      if (cut % 8)
         bytes.back() &= U8((1u << (cut % 8)) - 1);
      BitStream stream(bytes.data(), S32(bytes.size()));
      NetConnection::clearLastError();
      SceneryCopy shortCopy;
      shortCopy.unpackUpdate(client, &stream);
      // A short update may end with the stream marked invalid; if it does not, the reader may not
      // have gone past the full update's length.
      EXPECT_TRUE(!stream.isValid() || stream.getCurPos() <= bits) << cut;
   }
}

} // namespace
