// Placed billboards: the sprite sheet's stepping and its command, the
// camera quad's fade, and the updates of the billboards and the revolving
// sign read back and cut at every bit.
#include "../console/consoleCapture.h"
#include "console/console.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/fx/billboards.h"
#include "game/fx/cameraQuad.h"
#include "game/fx/fxRenderObject.h"
#include "sim/netConnection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

template <class T>
struct ClientCopy : T
{
   ClientCopy() { this->mNetFlags |= NetObject::IsGhost; }
};

void setField(SimObject& object, const char* name, const char* value)
{
   object.setDataField(StringTable->insert(name), nullptr, value);
}

std::pair<U32, U32> cell(const AnimatedBillboardedQuad& quad)
{
   return {quad.getColumn(), quad.getRow()};
}

TEST(AnimatedBillboardedQuad, StepsThroughTheSheetAndHoldsItsLastCell)
{
   AnimatedBillboardedQuad quad;
   setField(quad, "horizontalCount", "4");
   setField(quad, "verticalCount", "2");
   setField(quad, "switchTime", "0.1");
   setField(quad, "callbackCommand", "$sheetEnds++;");
   Con::setIntVariable("$sheetEnds", 0);

   const std::pair<U32, U32> order[] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
   EXPECT_EQ(cell(quad), std::make_pair(0u, 0u));
   for (const auto& next : order)
   {
      quad.advanceTime(0.1f);
      EXPECT_EQ(cell(quad), next);
   }
   // (3,1) showed without a command; every further step holds it and runs one.
   EXPECT_EQ(Con::getIntVariable("$sheetEnds"), 0);
   quad.advanceTime(0.05f);
   EXPECT_EQ(Con::getIntVariable("$sheetEnds"), 0);
   quad.advanceTime(0.05f);
   EXPECT_EQ(Con::getIntVariable("$sheetEnds"), 1);
   quad.advanceTime(0.1f);
   EXPECT_EQ(Con::getIntVariable("$sheetEnds"), 2);
   EXPECT_EQ(cell(quad), std::make_pair(3u, 1u));

   quad.restart();
   EXPECT_EQ(cell(quad), std::make_pair(0u, 0u));
   // One long frame makes two steps and keeps the rest.
   quad.advanceTime(0.25f);
   EXPECT_EQ(cell(quad), std::make_pair(2u, 0u));
   EXPECT_NEAR(quad.getAccumulated(), 0.05f, 1e-5f);
}

TEST(AnimatedBillboardedQuad, OddTimesAndCountsNeverStall)
{
   struct Case
   {
      const char* switchTime;
      const char* columns;
      F32 advance;
      std::pair<U32, U32> after;
   };
   const Case cases[] = {
       // A switch time at or below 0 (or NaN) holds the cell.
       {"0", "4", 5.0f, {0, 0}},
       {"-1", "4", 5.0f, {0, 0}},
       {"nan", "4", 5.0f, {0, 0}},
       // No columns count as one: each step is a new row, then the hold.
       {"0.1", "0", 0.1f, {0, 1}},
       {"0.1", "0", 1.0f, {0, 1}},
       // 2^31 columns (negative as a signed field) compare unsigned.
       {"0.1", "2147483648", 0.3f, {3, 0}},
       // A tiny switch time takes a bounded number of steps in one frame.
       {"1e-30", "4", 1.0f, {3, 1}},
   };
   for (const Case& c : cases)
   {
      AnimatedBillboardedQuad quad;
      setField(quad, "horizontalCount", c.columns);
      setField(quad, "verticalCount", "2");
      setField(quad, "switchTime", c.switchTime);
      quad.advanceTime(c.advance);
      EXPECT_EQ(cell(quad), c.after) << c.switchTime << " " << c.columns;
      F32 coords[4][2];
      quad.getTexCoords(coords);
      for (const auto& corner : coords)
         EXPECT_TRUE(std::isfinite(corner[0]) && std::isfinite(corner[1])) << c.switchTime;
   }
}

TEST(AnimatedBillboardedQuad, TheCommandMayDeleteTheQuad)
{
   auto* quad = new AnimatedBillboardedQuad;
   setField(*quad, "switchTime", "0.1");
   setField(*quad, "callbackCommand", "SheetQuad.delete();");
   ASSERT_TRUE(quad->registerObject("SheetQuad"));
   // A 1 x 1 sheet holds its only cell: the first step runs the command,
   // which ends the quad; the two further steps due are never taken.
   quad->advanceTime(0.35f);
   EXPECT_EQ(Sim::findObject("SheetQuad"), nullptr);
}

TEST(AnimatedBillboardedQuad, TheSheetCellsTexture)
{
   AnimatedBillboardedQuad quad;
   setField(quad, "horizontalCount", "4");
   setField(quad, "verticalCount", "2");
   setField(quad, "switchTime", "1");
   quad.advanceTime(6.0f); // (2,1)
   F32 coords[4][2];
   quad.getTexCoords(coords);
   const F32 want[4][2] = {{0.5f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.5f}, {0.5f, 0.5f}};
   for (U32 i = 0; i < 4; ++i)
   {
      EXPECT_FLOAT_EQ(coords[i][0], want[i][0]) << i;
      EXPECT_FLOAT_EQ(coords[i][1], want[i][1]) << i;
   }
}

TEST(CameraQuad, FadesOutNearTheCamera)
{
   const std::pair<F32, F32> cases[] = {{0.0f, 0.0f}, {3.0f, 0.0f}, {4.5f, 0.5f}, {6.0f, 1.0f},
                                        {100.0f, 1.0f}, {std::nanf(""), 0.0f}};
   for (const auto& c : cases)
      EXPECT_FLOAT_EQ(camera_quad::fadeFactor(c.first), c.second) << c.first;
   // A camera at the quad's own place leaves the (zero) offset as it is.
   const Point3F same = camera_quad::towardsCamera(Point3F(1, 2, 3), Point3F(1, 2, 3));
   EXPECT_EQ(same.len(), 0.0f);
   EXPECT_FLOAT_EQ(camera_quad::towardsCamera(Point3F(0, 0, 0), Point3F(0, 5, 0)).y, 1.0f);
}

TEST(Billboards, UpdatesCarryTheFields)
{
   AnimatedBillboardedQuad server;
   setField(server, "horizontalCount", "4");
   setField(server, "verticalCount", "2");
   setField(server, "switchTime", "1");
   setField(server, "textureName", "nowhere/sheet");
   setField(server, "position", "1 2 3");
   server.advanceTime(5.0f); // (1,1)
   std::vector<U8> buffer(1024);
   BitStream out(buffer.data(), S32(buffer.size()));
   server.packUpdate(nullptr, 0xFFFFFFFF, &out);

   ClientCopy<AnimatedBillboardedQuad> client;
   BitStream in(buffer.data(), S32(buffer.size()));
   client.unpackUpdate(nullptr, &in);
   EXPECT_EQ(cell(client), std::make_pair(1u, 1u));
   EXPECT_STREQ(client.getDataField(StringTable->insert("textureName"), nullptr), "nowhere/sheet");
   EXPECT_STREQ(client.getDataField(StringTable->insert("horizontalCount"), nullptr), "4");
   EXPECT_EQ(client.getPosition(), Point3F(1, 2, 3));
   // A client copy steps on its own clock.
   client.advanceTime(1.0f);
   EXPECT_EQ(cell(client), std::make_pair(2u, 1u));
}

/// Packs a server object's whole update and reads it back cut at every bit
/// into fresh client copies: each read stops at the end of its input.
template <class T>
void cutAtEveryBit(T& server)
{
   std::vector<U8> buffer(1024);
   BitStream out(buffer.data(), S32(buffer.size()));
   server.packUpdate(nullptr, 0xFFFFFFFF, &out);
   const U32 bits = out.getCurPos();
   for (U32 cut = 0; cut < bits; ++cut)
   {
      std::vector<U8> shortBuffer(buffer.begin(), buffer.begin() + (cut + 7) / 8);
      if (!shortBuffer.empty() && cut % 8)
         shortBuffer.back() &= U8((1u << (cut % 8)) - 1);
      ClientCopy<T> client;
      BitStream in(shortBuffer.data(), S32(shortBuffer.size()));
      client.unpackUpdate(nullptr, &in);
      EXPECT_LE(in.getCurPos(), U32(shortBuffer.size() * 8 + 32)) << cut;
   }
   NetConnection::clearLastError();
}

TEST(Billboards, UpdatesCutAtEveryBitReadNoFurther)
{
   ConsoleCapture capture;
   AnimatedBillboardedQuad quad;
   setField(quad, "textureName", "nowhere/sheet");
   setField(quad, "callbackCommand", "echo(1);");
   cutAtEveryBit(quad);
   BillboardedObject object;
   setField(object, "shapeName", "nowhere/shape.dts");
   cutAtEveryBit(object);
   fxRenderObject sign;
   setField(sign, "Texture", "nowhere/sign");
   cutAtEveryBit(sign);
}

} // namespace
