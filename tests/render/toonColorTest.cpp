/*
 * Tests the timed fades of the toon shader's intensity, saturation and hue and the colour matrix
 * built from them. A fade moves a channel to a target, holds it and returns it to its normal
 * value, but only as advanceToonColorTimelines() is given time. That call also recomputes the
 * matrix and raises its counter, so a changed setting shows in the matrix only after the next
 * advance. The channels are global, so each test begins and ends by restoring them.
 */
#include "console/console.h"
#include "render/toonColor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Every channel back at its start values, and the matrix recomputed.
struct ToonColorTest : ::testing::Test
{
   void SetUp() override { restore(); }
   void TearDown() override { restore(); }

   // Setting a normal value also stops a running fade and moves the current value there. The
   // advance by zero seconds is still needed, since the setters leave the matrix as it was.
   static void restore()
   {
      setToonNormalValue(ToonIntensity, 1.0f);
      setToonNormalValue(ToonSaturation, 1.0f);
      setToonNormalValue(ToonHue, 0.0f);
      advanceToonColorTimelines(0.0f);
   }

   static F32 intensity() { return getToonColorChannel(ToonIntensity).current; }
};

// The rate is (0.5 - 1.0) / 1 s, so each quarter second moves the value by 0.125. The last entry
// checks that a finished fade stays at the normal value.
TEST_F(ToonColorTest, AFadeRunsInHoldsAndRunsBackOut)
{
   setToonIntensityFade(0.5f, 1.0f, 2.0f, 1.0f);
   // After each step of 0.25 s: four steps in, eight held, four back out.
   const F32 expected[] = {0.875f, 0.75f, 0.625f, 0.5f,                     // fade-in
                           0.5f,   0.5f,  0.5f,   0.5f, 0.5f, 0.5f, 0.5f, 0.5f,  // hold
                           0.625f, 0.75f, 0.875f, 1.0f,                     // fade-out
                           1.0f};                                           // done
   for (size_t step = 0; step < sizeof(expected) / sizeof(expected[0]); ++step)
   {
      advanceToonColorTimelines(0.25f);
      EXPECT_FLOAT_EQ(intensity(), expected[step]) << "after step " << step + 1;
   }
}

// One advance ends at most the fade-in here: of the 3 seconds, 1 is used, the other 2 are dropped,
// and the hold still has its full 2 seconds left.
TEST_F(ToonColorTest, TimeLeftOverIsNotCarriedIntoTheNextPhase)
{
   setToonIntensityFade(0.25f, 1.0f, 2.0f, 1.0f);
   advanceToonColorTimelines(3.0f);
   const ToonColorChannel& c = getToonColorChannel(ToonIntensity);
   EXPECT_EQ(c.current, 0.25f);
   EXPECT_EQ(c.fadeInLeft, 0.0f);
   EXPECT_EQ(c.holdLeft, 2.0f);
   EXPECT_EQ(c.fadeOutLeft, 1.0f);
}

TEST_F(ToonColorTest, PhasesOfZeroSecondsAreSkipped)
{
   struct Case
   {
      const char* name;
      F32 fadeIn, hold, fadeOut;
      F32 afterOneSecond, afterThreeSeconds;
   } cases[] = {
      // Without a fade-in the value is at the target at once, and the
      // fade-out brings it back to normal, not beyond.
      {"no fade-in", 0.0f, 1.0f, 1.0f, 0.5f, 1.0f},
      {"negative fade-in", -1.0f, 1.0f, 1.0f, 0.5f, 1.0f},
      // Without a fade-out it stays at the target.
      {"no fade-out", 1.0f, 0.0f, 0.0f, 0.5f, 0.5f},
      {"no hold", 1.0f, 0.0f, 1.0f, 0.5f, 1.0f},
      {"nothing at all", 0.0f, 0.0f, 0.0f, 0.5f, 0.5f},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // Some cases end at the target and not at the normal value, so without this the next one
      // would start from 0.5.
      restore();
      setToonIntensityFade(0.5f, c.fadeIn, c.hold, c.fadeOut);
      advanceToonColorTimelines(1.0f);
      EXPECT_EQ(intensity(), c.afterOneSecond);
      advanceToonColorTimelines(1.0f);
      // Advanced in single seconds, because one longer step would lose the time left over at the
      // end of a phase.
      advanceToonColorTimelines(1.0f);
      EXPECT_EQ(intensity(), c.afterThreeSeconds);
      // Dividing by a phase of zero seconds could give an infinite or NaN rate, which would spread
      // into the matrix.
      EXPECT_FALSE(std::isnan(getToonColorMatrix().m[0]));
   }
}

TEST_F(ToonColorTest, TheMatrixScalesDesaturatesAndCounts)
{
   const U32 before = getToonColorMatrixCounter();
   advanceToonColorTimelines(0.0f);
   EXPECT_EQ(getToonColorMatrixCounter(), before + 1);  // recomputed on every advance
   EXPECT_EQ(getToonColorMatrix(), MatrixF());          // the neutral settings

   setToonNormalValue(ToonIntensity, 0.5f);
   setToonNormalValue(ToonSaturation, 0.0f);
   advanceToonColorTimelines(0.0f);
   const MatrixF& m = getToonColorMatrix();
   // Every colour becomes its luminance, scaled by the intensity.
   const F32 weights[3] = {0.3086f, 0.6094f, 0.0820f};
   // With no saturation left, all three rows are the same: each output channel is the luminance
   // times 0.5, for example 0.5 * 0.6094 = 0.3047 in the green column.
   for (S32 row = 0; row < 3; ++row)
   {
      for (S32 col = 0; col < 3; ++col)
         EXPECT_NEAR(m(row, col), 0.5f * weights[col], 1e-6f) << row << "," << col;
      EXPECT_EQ(m(row, 3), 0.0f);
   }
   EXPECT_EQ(m(3, 3), 1.0f);

   // A saturation of 2 pushes colours away from grey; grey itself stays.
   setToonNormalValue(ToonIntensity, 1.0f);
   setToonNormalValue(ToonSaturation, 2.0f);
   advanceToonColorTimelines(0.0f);
   // The luminance weights add up to 1, so a grey is its own luminance and has no distance from
   // grey to stretch. Pure red does, and its channel may pass 1 because the matrix does not clamp.
   const Point3F grey = getToonColorMatrix().mulV(Point3F(0.5f, 0.5f, 0.5f));
   EXPECT_NEAR(grey.x, 0.5f, 1e-6f);
   EXPECT_NEAR(grey.y, 0.5f, 1e-6f);
   EXPECT_NEAR(grey.z, 0.5f, 1e-6f);
   EXPECT_GT(getToonColorMatrix().mulV(Point3F(1, 0, 0)).x, 1.0f);
}

TEST_F(ToonColorTest, ScriptFunctionsSetTheChannels)
{
   const U32 before = getToonColorMatrixCounter();
   // A copy and not a reference, so that it can be compared with the matrix after the script
   // calls.
   const MatrixF matrix = getToonColorMatrix();
   Con::evaluate("setToonShaderIntensity(0.5, 1, 2, 1);"
                 "setToonShaderSaturation(\"0.25x\", 2, 0, 1);"
                 "setToonShaderHue(90, 1, 1, 1);");
   // Rates are signed and per second: intensity falls from 1 to 0.5 in 1 s, which is -0.5, and
   // saturation returns from 0.25 to 1 in 1 s, which is 0.75. The text "0.25x" is read up to its
   // first non-numeric character.
   EXPECT_EQ(getToonColorChannel(ToonIntensity).fadeInRate, -0.5f);
   EXPECT_EQ(getToonColorChannel(ToonSaturation).target, 0.25f);
   EXPECT_EQ(getToonColorChannel(ToonSaturation).fadeOutRate, 0.75f);
   EXPECT_EQ(getToonColorChannel(ToonHue).holdLeft, 1.0f);

   // The normal values stop the fades; the matrix waits for the next advance.
   Con::evaluate("setToonShaderNormalIntensity(0.75);"
                 "setToonShaderNormalSaturation(0.5);"
                 "setToonShaderNormalHue(30);");
   const ToonColorChannel channels[3] = {getToonColorChannel(ToonIntensity),
                                         getToonColorChannel(ToonSaturation),
                                         getToonColorChannel(ToonHue)};
   const F32 values[3] = {0.75f, 0.5f, 30.0f};
   for (S32 i = 0; i < 3; ++i)
   {
      const ToonColorChannel& c = channels[i];
      EXPECT_EQ(c.normal, values[i]);
      EXPECT_EQ(c.target, values[i]);
      EXPECT_EQ(c.current, values[i]);
      EXPECT_EQ(c.fadeInLeft + c.fadeInRate + c.holdLeft + c.fadeOutLeft + c.fadeOutRate, 0.0f);
   }
   // Six script calls have changed the channels, yet neither the counter nor the matrix has moved,
   // as no advance took place.
   EXPECT_EQ(getToonColorMatrixCounter(), before);
   EXPECT_EQ(getToonColorMatrix(), matrix);
}

} // namespace
