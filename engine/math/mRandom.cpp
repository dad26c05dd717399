// The random generators and the process-wide seed chain.
//
// The static generators below are constructed in this order, so the chain
// values they draw are fixed: globalRandom takes the first, globalR250Random
// the second (coneRandom has a fixed seed).

#include "math/mRandom.h"

#include "platform/gameInterface.h"

namespace {

S32 randomSeedChain = 1376312589;  // 0x5208DD0D
S32 lastRandomSeed = 1376312589;

} // namespace

S32 randomSeedChainStep(S32 chain)
{
   const U32 next = U32(chain) * 22695477u + 1u;
   return S32((next >> 16) & 0x7FFF);
}

S32 nextRandomSeed()
{
   randomSeedChain = randomSeedChainStep(randomSeedChain);
   return randomSeedChain;
}

S32 randomLCGStep(S32 state)
{
   constexpr S32 modulus = 2147483647;
   if (state > 127773)
   {
      const S32 hi = state / 127773;
      const S32 lo = state % 127773;
      S32 next = lo * 16807 - hi * 2836;
      if (next <= 0)
         next += modulus;
      return next;
   }
   // Small, zero and negative states: the product wraps in 32 bits and the
   // remainder keeps the product's sign.
   const S32 product = S32(U32(state) * 16807u);
   return product % modulus;
}

F32 MRandomGenerator::randF()
{
   const U32 v = U32(randI());
   const F32 f = (F32(v >> 16) * 65536.0f + F32(v & 0xFFFF)) * 4.656613e-10f;
   // Values just below 2^31 round up to 2^31 in single precision and would
   // give exactly 1; keep the unit interval half-open for them.
   if (f >= 1.0f && v < 0x80000000u)
      return 0.99999994f;
   return f;
}

void MRandomGenerator::reseed() { setSeed(nextRandomSeed()); }

MRandomLCG::MRandomLCG() : mState(nextRandomSeed()) {}

S32 MRandomLCG::randI()
{
   mState = randomLCGStep(mState);
   return mState;
}

MRandomR250::MRandomR250() { setSeed(nextRandomSeed()); }

void MRandomR250::setSeed(S32 seed)
{
   mSeed = seed;
   mIndex = 0;
   S32 s = seed;
   for (S32 i = 0; i < 250; ++i)
   {
      s = randomLCGStep(s);
      mTable[i] = U32(s);
   }
   for (S32 i = 0; i < 250; ++i)
   {
      s = randomLCGStep(s);
      if (U32(s) > 0x40000000u)
         mTable[i] |= 0x80000000u;
   }
   // Make 32 of the words linearly independent so the register cannot
   // collapse into a short cycle.
   for (S32 k = 0; k < 32; ++k)
   {
      U32& word = mTable[3 + 7 * k];
      word = (word & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);
   }
}

S32 MRandomR250::randI()
{
   const S32 j = mIndex;
   const S32 partner = j < 147 ? j + 103 : j - 147;
   mTable[j] ^= mTable[partner];
   mIndex = j <= 248 ? j + 1 : 0;
   return S32(mTable[j] >> 1);
}

MRandomLCG globalRandom;
MRandomLCG coneRandom(S32(0xDEADBEEFu));
MRandomR250 globalR250Random;

F32 getRandomFloat(F32 min, F32 max) { return min + (max - min) * globalRandom.randF(); }

S32 getRandomInt(S32 min, S32 max)
{
   if (max < min)
   {
      const S32 t = min;
      min = max;
      max = t;
   }
   // The range is counted in 64 bits: the full S32 range has 2^32 values,
   // which a 32-bit count would wrap to 0.
   const U64 range = U64(S64(max) - S64(min)) + 1;
   const U64 offset = U64(U32(globalRandom.randI())) % range;
   return S32(U32(min) + U32(offset));
}

void applyRandomSeed(S32 seed)
{
   // A replayed run must draw exactly what the recorded run drew, so playback
   // takes the recorded seed whatever the caller asks for.
   U32 journaled;
   if (Game && Game->isJournalReading() && journalReadU32(&journaled))
      lastRandomSeed = S32(journaled);
   else
   {
      lastRandomSeed = seed;
      if (Game && Game->isJournalWriting())
         journalWriteU32(U32(seed));
   }
   globalRandom.setSeed(lastRandomSeed);
}

S32 getLastRandomSeed() { return lastRandomSeed; }
