// Weather lightning: the strike's alpha curves, strikes ending, and the
// datablock's sorted, loaded texture sets.
#include "game/fx/weatherLightning.h"

#include "../dgl/testBitmaps.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "render/shader.h"

#include "particleTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the lightning object without drawing it. The curve test calls the static alpha functions
// at chosen fractions of a 0.35 s duration. The strike test raises strikes through
// processStrikeEvent and then only advances time, since ageing and removal both happen there. The
// datablock test preloads from bitmaps put in the resource cache, and lets its textures go while
// the texture device is still in scope.
TEST(WeatherLightning, AlphaCurves)
{
   const F32 d = 0.35f;
   // The bolt and flash: a cube-root rise over the first third, full over
   // the second, a linear fall over the last.
   EXPECT_EQ(WeatherLightning::boltAlpha(0.0f, d), 0.0f);
   // d / 24 is an eighth of the first third, and the cube root of 1/8 is 0.5.
   EXPECT_NEAR(WeatherLightning::boltAlpha(d / 24.0f, d), 0.5f, 1e-5f);
   EXPECT_NEAR(WeatherLightning::boltAlpha(d / 3.0f * 0.999f, d), std::cbrt(0.999f), 1e-5f);
   EXPECT_EQ(WeatherLightning::boltAlpha(d / 2.0f, d), 1.0f);
   // Five sixths is the middle of the last third, so the linear fall has reached 0.5.
   EXPECT_NEAR(WeatherLightning::boltAlpha(d * 5.0f / 6.0f, d), 0.5f, 1e-5f);
   EXPECT_EQ(WeatherLightning::boltAlpha(d, d), 0.0f);
   EXPECT_EQ(WeatherLightning::boltAlpha(0.9f, d), 0.0f);
   // The glow peaks at half and is gone at two thirds.
   EXPECT_NEAR(WeatherLightning::glowAlpha(d / 4.0f, d), 0.5f, 1e-6f);
   EXPECT_NEAR(WeatherLightning::glowAlpha(d / 2.0f, d), 1.0f, 1e-6f);
   // 7/12 lies midway between the peak at 6/12 and the end at 8/12.
   EXPECT_NEAR(WeatherLightning::glowAlpha(d * 7.0f / 12.0f, d), 0.5f, 1e-5f);
   EXPECT_EQ(WeatherLightning::glowAlpha(d * 2.0f / 3.0f, d), 0.0f);
   EXPECT_EQ(WeatherLightning::glowAlpha(d, d), 0.0f);
}

TEST(WeatherLightning, StrikesEndAtTheirDeathAgeTheLastTakingTheSlot)
{
   WeatherLightning lightning;
   lightning.setPosition(Point3F(0.0f, 0.0f, 100.0f));
   lightning.processStrikeEvent(0.0f, 0.0f);
   lightning.processStrikeEvent(0.5f, 0.5f);
   lightning.processStrikeEvent(1.0f, 1.0f);
   auto& strikes = lightning.getStrikes();
   ASSERT_EQ(strikes.size(), 3u);
   // Over empty ground a strike reaches the bottom of the box (scale 1).
   EXPECT_EQ(strikes[1]->startPoint, Point3F(0.0f, 0.0f, 100.5f));
   EXPECT_EQ(strikes[1]->endPoint, Point3F(0.0f, 0.0f, 99.5f));
   EXPECT_EQ(strikes[0]->startPoint.x, -0.5f);
   EXPECT_EQ(strikes[1]->deathAge, 1.0f);
   EXPECT_EQ(strikes[1]->flashTime, 0.35f);

   WeatherLightningStrike* third = strikes[2];
   // Only this strike passes its death age in the next step: 0.9 + 0.2 = 1.1 against 1.0.
   strikes[0]->currentAge = 0.9f;
   lightning.advanceTime(0.2f);
   ASSERT_EQ(strikes.size(), 2u);
   EXPECT_EQ(strikes[0], third);
   // Each remaining strike aged once.
   EXPECT_FLOAT_EQ(strikes[0]->currentAge, 0.2f);
   EXPECT_FLOAT_EQ(strikes[1]->currentAge, 0.2f);
   // The ages come to 0.2 + 0.8 = 1.0, equal to the death age, and a strike ends only beyond it.
   lightning.advanceTime(0.8f);
   EXPECT_EQ(strikes.size(), 2u);
   lightning.advanceTime(0.01f);
   EXPECT_EQ(strikes.size(), 0u);
}

TEST(WeatherLightningData, NamesSortNonEmptyFirstAndLoadUpToTheFirstEmpty)
{
   TextureDeviceScope device;
   cacheBitmap("weather/a.png", solidBitmap(4, 4, ColorI(255, 0, 0, 255)));
   cacheBitmap("weather/b.png", solidBitmap(4, 4, ColorI(0, 255, 0, 255)));

   WeatherLightningData data;
   data.strikeTextureNames[0] = StringTable->insert("weather/b");
   // The gap between two used names would end the load after one texture if the names were not
   // sorted first; the count expected is 2.
   data.strikeTextureNames[1] = StringTable->insert("");
   data.strikeTextureNames[2] = StringTable->insert("Weather/A");
   data.flashTextureNames[1] = StringTable->insert("weather/a");
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(data.preload(false, error));
   EXPECT_STREQ(data.strikeTextureNames[0], "Weather/A");
   EXPECT_STREQ(data.strikeTextureNames[1], "weather/b");
   EXPECT_STREQ(data.strikeTextureNames[2], "");
   EXPECT_EQ(data.numStrikes, 2u);
   EXPECT_EQ(data.numFlashes, 1u);
   EXPECT_EQ(data.numFuzzies, 0u);
   EXPECT_TRUE(data.strikeTextures[1]);

   for (TextureRef& ref : data.strikeTextures)
      ref.release();
   for (TextureRef& ref : data.flashTextures)
      ref.release();
}

} // namespace
