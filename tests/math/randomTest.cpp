#include "math/mRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(MRandomLCG, MinimalStandardSequence)
{
   MRandomLCG lcg(1);
   EXPECT_EQ(lcg.randI(), 16807);
   EXPECT_EQ(lcg.randI(), 282475249);
   EXPECT_EQ(lcg.randI(), 1622650073);

   lcg.setSeed(0);
   for (S32 i = 0; i < 3; ++i)
      EXPECT_EQ(lcg.randF(), 0.0f);

   // A negative state stays negative until a product wraps; read unsigned it
   // lies at or above 1.
   lcg.setSeed(-5);
   EXPECT_EQ(lcg.randI(), -84035);
   lcg.setSeed(-5);
   EXPECT_GE(lcg.randF(), 1.0f);
}

/// A generator that hands back a chosen value, to test the float conversion.
struct FixedValue : MRandomGenerator
{
   S32 value = 0;
   void setSeed(S32 s) override { value = s; }
   S32 randI() override { return value; }
};

TEST(MRandomLCG, RandFStaysBelowOne)
{
   // Values just below 2^31 round to 2^31 in single precision.
   FixedValue fixed;
   for (S32 v : {2147483646, 2147483600, 2147483584, 2147483520})
   {
      fixed.setSeed(v);
      EXPECT_LT(fixed.randF(), 1.0f) << v;
   }
   fixed.setSeed(1 << 30);
   EXPECT_EQ(fixed.randF(), 0.5f);

   MRandomLCG lcg(12345);
   for (S32 i = 0; i < 10000; ++i)
   {
      const F32 f = lcg.randF();
      EXPECT_GE(f, 0.0f);
      EXPECT_LT(f, 1.0f);
   }
}

TEST(RandomSeedChain, Steps)
{
   const S32 expected[] = {29377, 15336, 2525, 22453, 9581};
   S32 chain = 1376312589;
   for (S32 want : expected)
   {
      chain = randomSeedChainStep(chain);
      EXPECT_EQ(chain, want);
   }

   // Default construction and reseed draw from the chain, which stays in range.
   MRandomLCG a;
   MRandomR250 b;
   b.reseed();
   EXPECT_GE(a.getState(), 0);
   EXPECT_LE(a.getState(), 32767);
   EXPECT_GE(b.getSeed(), 0);
   EXPECT_LE(b.getSeed(), 32767);
}

TEST(MRandomR250, FollowsTheRegisterConstruction)
{
   // Rebuild the table for seed 7 from the minimal standard steps and check
   // the first outputs: word j XOR word (j + 103) mod 250, shifted right.
   const S32 seed = 7;
   U32 table[250];
   S32 s = seed;
   for (U32& w : table)
      w = U32(s = randomLCGStep(s));
   for (U32& w : table)
   {
      s = randomLCGStep(s);
      if (U32(s) > 0x40000000u)
         w |= 0x80000000u;
   }
   for (S32 k = 0; k < 32; ++k)
      table[3 + 7 * k] = (table[3 + 7 * k] & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);

   MRandomR250 r(seed);
   for (S32 j = 0; j < 250; ++j)
   {
      table[j] ^= table[(j + 103) % 250];
      ASSERT_EQ(r.randI(), S32(table[j] >> 1)) << j;
   }
   // Wraps around to index 0 and keeps going below 2^31.
   for (S32 i = 0; i < 1000; ++i)
   {
      const S32 v = r.randI();
      EXPECT_GE(v, 0);
      EXPECT_LE(r.randF(), F32(2147483647.0 / 2147483648.0));
   }
}

TEST(RandomHelpers, GetRandomInt)
{
   applyRandomSeed(99);
   for (S32 i = 0; i < 200; ++i)
   {
      EXPECT_EQ(getRandomInt(5, 5), 5);
      const S32 v = getRandomInt(-3, 3);
      EXPECT_GE(v, -3);
      EXPECT_LE(v, 3);
      // Reversed bounds are taken in order rather than wrapping.
      const S32 r = getRandomInt(10, 1);
      EXPECT_GE(r, 1);
      EXPECT_LE(r, 10);
      const S32 adjacent = getRandomInt(6, 5);
      EXPECT_TRUE(adjacent == 5 || adjacent == 6);
   }
   // The full range has 2^32 values: the draw comes back unchanged.
   applyRandomSeed(1);
   EXPECT_EQ(getRandomInt(S32_MIN, S32_MAX), S32(U32(S32_MIN) + 16807u));

   applyRandomSeed(1);
   EXPECT_EQ(getLastRandomSeed(), 1);
   EXPECT_EQ(globalRandom.getState(), 1);
   const F32 f = getRandomFloat(10, 20);
   EXPECT_GE(f, 10.0f);
   EXPECT_LT(f, 20.0f);
}

} // namespace
