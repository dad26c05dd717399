// Precipitation: how many drops a client keeps, where they are cut off, and
// which updates carry a storm.
#include "game/fx/precipitation.h"

#include "../console/consoleCapture.h"
#include "../dgl/testBitmaps.h"
#include "app/glueConnection.h"
#include "console/console.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platformTime.h"
#include "sim/netConnection.h"

#include "particleTestHelpers.h"

#include <gtest/gtest.h>

namespace {

/// A client copy, as ghosting makes one.
struct ClientPrecipitation : Precipitation
{
   ClientPrecipitation() { mNetFlags |= IsGhost; }
};

void setField(Precipitation& object, const char* field, const char* value)
{
   object.setDataField(StringTable->insert(field), nullptr, value);
}

struct DensityScope
{
   explicit DensityScope(const char* value) { Con::setVariable("$pref::precipitationDensity", value); }
   ~DensityScope() { Con::setVariable("$pref::precipitationDensity", ""); }
};

TEST(Precipitation, DropCounts)
{
   struct Case
   {
      const char* density;
      const char* numDrops;
      const char* boxWidth;
      U32 drops;
   };
   const Case cases[] = {
       {"", "5000", "200", 5000},     {"1", "5000", "200", 5000}, {"0.5", "5000", "200", 2500},
       {"-1", "5000", "200", 0},      {"1", "-5", "200", 0},      {"nan", "5000", "200", 0},
       // A box without width could never wrap its drops: none.
       {"1", "5000", "0", 0},         {"1", "5000", "-3", 0},
       // A client makes at most MaxDrops, whatever the preference asks.
       {"2000", "5000", "200", Precipitation::MaxDrops},
   };
   for (const Case& c : cases)
   {
      DensityScope density(c.density);
      ClientPrecipitation rain;
      setField(rain, "numDrops", c.numDrops);
      setField(rain, "boxWidth", c.boxWidth);
      rain.fillDropList();
      EXPECT_EQ(rain.getDropCount(), c.drops) << c.density << " " << c.numDrops << " " << c.boxWidth;
   }
}

TEST(Precipitation, NewDropsLieInTheBoxAndAPercentageWaitsForTheNextRefill)
{
   ClientPrecipitation rain;
   setField(rain, "numDrops", "400");
   rain.fillDropList();
   ASSERT_EQ(rain.getDropCount(), 400u);
   for (const Raindrop* drop = rain.getDrops(); drop; drop = drop->next)
   {
      EXPECT_GE(drop->position.x, -100.0f);
      EXPECT_LT(drop->position.x, 100.0f);
      EXPECT_GE(drop->position.z, -50.0f);
      EXPECT_LT(drop->position.z, 50.0f);
      EXPECT_GE(drop->velocity, 1.5f);
      EXPECT_LE(drop->velocity, 2.0f);
      EXPECT_GE(drop->mass, 0.75f);
      EXPECT_LE(drop->mass, 0.85f);
      EXPECT_LE(drop->texCoordIndex, 15u);
      EXPECT_FALSE(drop->toRender);
   }
   const Raindrop* first = rain.getDrops();
   rain.setPercentage(0.25f);
   EXPECT_EQ(rain.getDropCount(), 400u);
   rain.fillDropList();
   EXPECT_EQ(rain.getDropCount(), 100u);
   // The first drops are kept.
   EXPECT_EQ(rain.getDrops(), first);

   // Without a connection to a server there is no camera: nothing moves.
   Point3F before = rain.getDrops()->position;
   rain.processTick(nullptr);
   EXPECT_EQ(rain.getDrops()->position, before);
}

TEST(Precipitation, WithoutCollisionEveryDropHitsAtMinusAThousand)
{
   ClientPrecipitation rain;
   setField(rain, "numDrops", "10");
   setField(rain, "doCollision", "0");
   rain.fillDropList();
   for (Raindrop* drop = rain.getDrops(); drop; drop = drop->next)
   {
      drop->valid = false;
      rain.findDropCutoff(drop);
      EXPECT_EQ(drop->hitPos, Point3F(0.0f, 0.0f, Precipitation::NoHitHeight));
      EXPECT_TRUE(drop->valid);
   }
}

/// The update a server object with the mask sends, read by a client copy.
void sendUpdate(Precipitation& server, U32 mask, Precipitation& client)
{
   U8 bytes[256] = {};
   BitStream out(bytes, sizeof(bytes));
   EXPECT_EQ(server.packUpdate(nullptr, mask, &out), 0u);
   BitStream in(bytes, S32(out.getPosition()));
   client.unpackUpdate(nullptr, &in);
}

TEST(Precipitation, AStormTravelsOnlyInAnUpdateOfItsOwnBits)
{
   Precipitation server;
   server.setPercentage(0.5f);
   server.modifyStorm(1.5f, 10000);
   EXPECT_EQ(server.getPercentage(), 0.5f);
   EXPECT_FALSE(server.isStormActive());
   EXPECT_TRUE(server.getDirtyMask() & Precipitation::StormMask);

   // A first update carries the percentage and no storm.
   ClientPrecipitation late;
   sendUpdate(server, 0xFFFFFFFF, late);
   EXPECT_EQ(late.getPercentage(), 0.5f);
   EXPECT_FALSE(late.isStormActive());
   EXPECT_EQ(late.getDropCount(), 2500u);

   ClientPrecipitation client;
   sendUpdate(server, Precipitation::StormMask | Precipitation::PercentageMask, client);
   EXPECT_TRUE(client.isStormActive());
   EXPECT_EQ(client.getPercentage(), 0.5f);

   // With any other bit the storm is not sent.
   ClientPrecipitation other;
   sendUpdate(server, U32(Precipitation::StormMask) | GameBase::HiddenMask, other);
   EXPECT_FALSE(other.isStormActive());

   // On a client copy the method starts it at once.
   ClientPrecipitation direct;
   direct.modifyStorm(-1.0f, 0);
   EXPECT_TRUE(direct.isStormActive());
}

TEST(Precipitation, BadUpdatesStayDefined)
{
   // Not-a-number sizes and speeds: no drops rather than endless wraps.
   Precipitation server;
   setField(server, "boxWidth", "nan");
   setField(server, "minSpeed", "nan");
   ClientPrecipitation client;
   sendUpdate(server, 0xFFFFFFFF, client);
   client.fillDropList();
   EXPECT_EQ(client.getDropCount(), 0u);

   // Any count and percentage a server sends is kept; a client makes at
   // most MaxDrops drops, with one warning for as long as more are asked.
   struct Case
   {
      const char* numDrops;
      F32 percentage;
      U32 drops;
      U32 warnings;
   };
   const Case cases[] = {{"65536", 1.0f, 65536, 0},      {"65537", 1.0f, 65536, 1},
                         {"2147483647", 1.0f, 65536, 1}, {"5000", 13.0f, 65000, 0},
                         {"5000", 20.0f, 65536, 1},      {"-2147483647", -1.0f, 65536, 1}};
   for (const Case& c : cases)
   {
      Precipitation big;
      setField(big, "numDrops", c.numDrops);
      big.setPercentage(c.percentage);
      ClientPrecipitation rain;
      NetConnection::clearLastError();
      ConsoleCapture capture;
      sendUpdate(big, 0xFFFFFFFF, rain);
      rain.fillDropList();
      EXPECT_FALSE(NetConnection::hasLastError()) << c.numDrops << " " << c.percentage;
      EXPECT_EQ(rain.getDropCount(), c.drops) << c.numDrops << " " << c.percentage;
      EXPECT_EQ(rain.getPercentage(), c.percentage);
      // Filled again as storms do every tick: no second warning.
      rain.fillDropList();
      EXPECT_EQ(capture.lines().size(), c.warnings) << c.numDrops;
   }

   // Cut short at every byte.
   U8 bytes[256] = {};
   BitStream out(bytes, sizeof(bytes));
   Precipitation full;
   full.packUpdate(nullptr, 0xFFFFFFFF, &out);
   for (U32 size = 0; size < out.getPosition(); ++size)
   {
      ClientPrecipitation cut;
      BitStream in(bytes, S32(size));
      cut.unpackUpdate(nullptr, &in);
      EXPECT_LE(cut.getDropCount(), 5000u);
   }
}

/// A client's rain under the control camera of a local connection: the
/// camera stands at the origin looking along +y, so the drop box spans x
/// -100..100, y -50..150 and z -50..50.  No wind.
class RainUnderACamera : public ::testing::Test
{
protected:
   void SetUp() override
   {
      setWindVelocity(Point3F(0.0f, 0.0f, 0.0f));
      glue.open(Point3F(0.0f, 0.0f, 0.0f), 0.0f);
   }
   void TearDown() override { glue.close(); }

   /// A drop that stays where it is put: no fall, mass 1, nothing below.
   static void place(Raindrop* drop, const Point3F& position)
   {
      drop->position = position;
      drop->velocity = 0.0f;
      drop->mass = 1.0f;
      drop->valid = true;
      drop->hitPos.set(0.0f, 0.0f, Precipitation::NoHitHeight);
   }

   GlueConnection glue;
   ClientPrecipitation rain;
};

TEST_F(RainUnderACamera, AStormFadesLinearlyOverVirtualTimeAndZeroSecondsJumpsAtTheNextTick)
{
   setField(rain, "numDrops", "1000");
   rain.fillDropList();
   rain.modifyStorm(0.2f, 10000);
   const struct
   {
      U32 advance;
      F32 percentage;
      bool active;
   } steps[] = {{2500, 0.8f, true}, {2500, 0.6f, true}, {4999, 0.2f + 0.8f * 0.0001f, true},
                {1, 0.2f, false}, {5000, 0.2f, false}};
   for (const auto& step : steps)
   {
      advanceVirtualTime(step.advance);
      rain.processTick(nullptr);
      EXPECT_NEAR(rain.getPercentage(), step.percentage, 1e-5f);
      EXPECT_EQ(rain.isStormActive(), step.active);
      // Refilled at every tick of the storm.
      EXPECT_NEAR(F32(rain.getDropCount()), 1000.0f * step.percentage, 1.0f);
   }

   rain.modifyStorm(0.5f, 0);
   EXPECT_EQ(rain.getPercentage(), 0.2f);
   EXPECT_EQ(rain.getDropCount(), 200u);
   rain.processTick(nullptr);
   EXPECT_EQ(rain.getPercentage(), 0.5f);
   EXPECT_FALSE(rain.isStormActive());
   EXPECT_EQ(rain.getDropCount(), 500u);
}

TEST_F(RainUnderACamera, DropsAheadOfTheCameraBeyondTheFovDotAreDrawn)
{
   setField(rain, "numDrops", "2");
   rain.fillDropList();
   Raindrop* nearer = rain.getDrops();
   Raindrop* farther = nearer->next;
   // At 90 degrees the drop must lie more than 0.5 ahead; at 45, 0.25.
   const struct
   {
      F32 fov, nearerY, fartherY;
   } cases[] = {{90.0f, 0.45f, 0.55f}, {45.0f, 0.2f, 0.3f}};
   for (const auto& c : cases)
   {
      glue.camera->setCameraFov(c.fov);
      ASSERT_EQ(glue.camera->getCameraFov(), c.fov);
      place(nearer, Point3F(0.0f, c.nearerY, 0.0f));
      place(farther, Point3F(0.0f, c.fartherY, 0.0f));
      rain.processTick(nullptr);
      EXPECT_FALSE(nearer->toRender) << c.fov;
      EXPECT_TRUE(farther->toRender) << c.fov;
   }
   // Behind the camera: never.
   place(farther, Point3F(0.0f, -10.0f, 0.0f));
   rain.processTick(nullptr);
   EXPECT_FALSE(farther->toRender);
}

TEST_F(RainUnderACamera, ADropWrappedSidewaysGetsANewHitPoint)
{
   setField(rain, "numDrops", "2");
   rain.fillDropList();
   Raindrop* wrapped = rain.getDrops();
   Raindrop* inside = wrapped->next;
   place(wrapped, Point3F(130.0f, 10.0f, 0.0f));
   place(inside, Point3F(30.0f, 10.0f, 0.0f));
   // Hit points no ray would find: only a new cut-off replaces them.
   wrapped->hitPos.set(1.0f, 2.0f, -20.0f);
   inside->hitPos.set(1.0f, 2.0f, -20.0f);
   rain.processTick(nullptr);
   EXPECT_FLOAT_EQ(wrapped->position.x, -70.0f);
   EXPECT_EQ(wrapped->hitPos.z, Precipitation::NoHitHeight);
   EXPECT_EQ(inside->hitPos, Point3F(1.0f, 2.0f, -20.0f));
}

TEST_F(RainUnderACamera, SplashFramesRunOverSplashMS)
{
   TextureDeviceScope device;
   cacheBitmap("fxtest/splash.png", solidBitmap(4, 4, ColorI(255, 255, 255, 255)));
   PrecipitationData data;
   data.splashTexture = StringTable->insert("fxtest/splash");
   data.splashMS = 400;
   // Its textures go before the texture manager.
   ClientPrecipitation rain;
   ASSERT_TRUE(rain.setDataBlock(&data));
   setField(rain, "numDrops", "1");
   rain.fillDropList();
   Raindrop* drop = rain.getDrops();
   place(drop, Point3F(0.0f, 10.0f, 0.5f));
   drop->velocity = 1.0f;
   drop->hitPos.z = 0.0f;
   rain.processTick(nullptr);
   // It fell through its hit point: back above it, no longer drawn, splashing.
   EXPECT_FALSE(drop->valid);
   EXPECT_FLOAT_EQ(drop->position.z, 0.5f);
   ASSERT_EQ(rain.getSplashes(), drop);
   EXPECT_EQ(drop->splashIndex, 0u);
   // Frame trunc(4t) of t = elapsed / splashMS, gone at t = 1.
   const struct
   {
      U32 advance;
      U32 frame;
   } steps[] = {{99, 0}, {1, 1}, {150, 2}, {149, 3}};
   for (const auto& step : steps)
   {
      advanceVirtualTime(step.advance);
      rain.processTick(nullptr);
      ASSERT_EQ(rain.getSplashes(), drop);
      EXPECT_EQ(drop->splashIndex, step.frame) << step.advance;
   }
   advanceVirtualTime(1);
   rain.processTick(nullptr);
   EXPECT_EQ(rain.getSplashes(), nullptr);
}

} // namespace
