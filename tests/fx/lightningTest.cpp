// Ground lightning on its own: the schedule's interval, and a client's
// strike from its event to its end.
#include "../console/consoleCapture.h"
#include "core/bitStream.h"
#include "game/fx/lightning.h"
#include "game/fx/weatherLightning.h"
#include "math/mRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(Lightning, StrikeInterval)
{
   struct Case
   {
      S32 rate;
      U32 interval;
   };
   const Case cases[] = {
       {12, 5000}, {9, 6666}, {1, 60000}, {60000, 1},
       // 1 / 0 stands for "never": 2^31 ms, about 24.8 days.
       {0, 0x80000000u},
       // Above 60000 and negative rates (taken as unsigned): every tick.
       {60001, 0}, {-5, 0}, {S32(0x80000000u), 0},
   };
   for (const Case& c : cases)
      EXPECT_EQ(Lightning::strikeInterval(c.rate), c.interval) << c.rate;
}

/// Ticks a schedule until the timer first drops (a strike), giving the tick.
template <class T>
U32 ticksToStrike(T& lightning)
{
   for (U32 tick = 1; tick < 100000; ++tick)
   {
      U32 before = lightning.getStrikeTimer();
      lightning.processTick(nullptr);
      if (lightning.getStrikeTimer() < before + 32)
         return tick;
   }
   return 0;
}

TEST(Lightning, TheScheduleCarriesTheRemainder)
{
   // 12 a minute: 5024 ms > 5000 on the 157th tick leaves 24 ms; the next
   // strike comes 156 ticks later with 16 ms left.  Nothing is added to the
   // simulation, so a strike reaches no client.
   Lightning lightning;
   EXPECT_EQ(ticksToStrike(lightning), 157u);
   EXPECT_EQ(lightning.getStrikeTimer(), 24u);
   EXPECT_EQ(ticksToStrike(lightning), 156u);
   EXPECT_EQ(lightning.getStrikeTimer(), 16u);

   // Weather lightning, 9 a minute: 6688 ms > 6666 on the 209th tick.
   WeatherLightning weather;
   EXPECT_EQ(ticksToStrike(weather), 209u);
   EXPECT_EQ(weather.getStrikeTimer(), 22u);
}

TEST(Lightning, AStrikeOverEmptyGroundEndsAtHeightZeroAndLivesOnePointSixSeconds)
{
   globalRandom.setSeed(42);
   Lightning lightning;
   lightning.setPosition(Point3F(100.0f, 200.0f, 50.0f));
   lightning.processStrikeEvent(0.25f, 0.75f, nullptr);
   ASSERT_EQ(lightning.getStrikeCount(), 1u);
   const LightningStrike* strike = lightning.getStrikes();
   // x = 0.25 x 512 + 100 - 256, y = 0.75 x 512 + 200 - 256.
   EXPECT_FLOAT_EQ(strike->xVal, -28.0f);
   EXPECT_FLOAT_EQ(strike->yVal, 328.0f);
   for (const LightningBolt& bolt : strike->bolts)
   {
      // From the top of the box, within 20 of the point, to the ground.
      EXPECT_FLOAT_EQ(bolt.startPoint.z, 200.0f);
      EXPECT_LE(std::fabs(bolt.startPoint.x - strike->xVal), 20.0f);
      EXPECT_LE(std::fabs(bolt.startPoint.y - strike->yVal), 20.0f);
      EXPECT_EQ(bolt.endPoint, Point3F(-28.0f, 328.0f, 0.0f));
      ASSERT_EQ(bolt.majorNodes.numNodes, 10u);
      EXPECT_EQ(bolt.majorNodes.nodes[9].point, bolt.endPoint);
      EXPECT_EQ(bolt.minorNodes.size(), 9u);
      EXPECT_EQ(bolt.width, 2.5f);
      EXPECT_EQ(bolt.fadeTime, 0.2f);
      EXPECT_GE(bolt.renderTime, 0.0f);
      EXPECT_LT(bolt.renderTime, 0.25f);
   }

   // A second strike goes first in the list.
   lightning.processStrikeEvent(0.5f, 0.5f, nullptr);
   ASSERT_EQ(lightning.getStrikeCount(), 2u);
   EXPECT_FLOAT_EQ(lightning.getStrikes()->xVal, 100.0f);

   // 0.5 s (every bolt has started to draw), then 1.1 s: 1.6 s, not older
   // than the death age yet.
   lightning.advanceTime(0.5f);
   lightning.advanceTime(1.1f);
   EXPECT_EQ(lightning.getStrikeCount(), 2u);
   for (const LightningBolt& bolt : lightning.getStrikes()->bolts)
   {
      EXPECT_TRUE(bolt.startRender);
      EXPECT_TRUE(bolt.isFading);
   }
   lightning.advanceTime(0.001f);
   EXPECT_EQ(lightning.getStrikeCount(), 0u);
}

TEST(Lightning, AStrikeOnATargetEndsAtTheCentreOfItsWorldBox)
{
   struct Target : SceneObject
   {
      Target() { mObjBox = Box3F(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 2.0f); }
   };
   Target target;
   target.setScale(Point3F(2.0f, 2.0f, 3.0f));
   target.setTransform(MatrixF(Point3F(0.0f, 0.0f, 0.0f), Point3F(5.0f, 6.0f, 7.0f)));
   Lightning lightning;
   lightning.processStrikeEvent(0.1f, 0.9f, &target);
   // The box's centre (0, 0, 1) scaled to (0, 0, 3), then placed: the
   // fractions are not used.
   const LightningStrike* strike = lightning.getStrikes();
   ASSERT_NE(strike, nullptr);
   EXPECT_FLOAT_EQ(strike->xVal, 5.0f);
   EXPECT_FLOAT_EQ(strike->yVal, 6.0f);
   for (const LightningBolt& bolt : strike->bolts)
      EXPECT_EQ(bolt.endPoint, Point3F(5.0f, 6.0f, 10.0f));
}

TEST(LightningStrikeEvent, UnpackResolvesOrDropsEveryField)
{
   // A flag, the lightning's ghost index (13 bits), the fractions as
   // trunc(f x 1023) in 10 bits, a target flag and index: 48 bits.
   U8 bytes[8] = {};
   BitStream out(bytes, sizeof(bytes));
   out.writeFlag(true);
   out.writeInt(4100, 13);
   out.writeFloat(0.5f, 10);
   out.writeFloat(1.0f, 10);
   out.writeFlag(true);
   out.writeInt(7, 13);
   ASSERT_EQ(out.getCurPos(), 48u);

   NetConnection connection;
   {
      // Neither ghost resolves on a connection without ghosts.
      ConsoleCapture console;
      BitStream in(bytes, 6);
      LightningStrikeEvent event;
      event.unpack(&connection, &in);
      EXPECT_EQ(event.getLightning(), nullptr);
      EXPECT_EQ(event.getTarget(), nullptr);
      EXPECT_NEAR(event.getStrikeX(), 511.0f / 1023.0f, 1e-6f);
      EXPECT_EQ(event.getStrikeY(), 1.0f);
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{
                    "LightningStrikeEvent::unpack: could not resolve target ghost properly"});
      event.process(&connection);
   }
   // Cut short at every byte: nothing resolved, nothing printed.
   for (S32 size = 0; size < 6; ++size)
   {
      ConsoleCapture console;
      BitStream in(bytes, size);
      LightningStrikeEvent event;
      event.unpack(&connection, &in);
      EXPECT_EQ(event.getLightning(), nullptr) << size;
      EXPECT_EQ(event.getTarget(), nullptr) << size;
      EXPECT_TRUE(console.texts().empty()) << size;
      event.process(&connection);
   }
   // An event without a lightning with a ghost is a single 0 bit.
   U8 packed[8] = {0xFF};
   BitStream empty(packed, sizeof(packed));
   LightningStrikeEvent none(nullptr, 0.5f, 0.5f, nullptr);
   none.pack(&connection, &empty);
   EXPECT_EQ(empty.getCurPos(), 1u);
   EXPECT_EQ(packed[0] & 1, 0);
}

} // namespace
