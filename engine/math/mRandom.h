#pragma once
// Deterministic random generators.  All game randomness comes from these, so
// a recorded run replays identically once the global generator's seed is
// journaled (applyRandomSeed).
//
// Generators built without a seed take one from a process-wide seed chain;
// the chain's values after the first step lie in 0..32767.

#include "platform/types.h"

class MRandomGenerator
{
public:
   virtual ~MRandomGenerator() = default;
   virtual void setSeed(S32 seed) = 0;
   /// The next 32-bit value (the generator's state).
   virtual S32 randI() = 0;
   /// randI taken as unsigned, times 2^-31: in [0, 1) for every value below
   /// 2^31, which every R250 value and every LCG state reached from a seed in
   /// 0..2147483646 is.
   F32 randF();
   /// Seeds the generator from the seed chain.
   void reseed();
};

/// The minimal standard generator: state * 16807 mod 2^31 - 1.
class MRandomLCG : public MRandomGenerator
{
   S32 mState;

public:
   /// Seeded from the seed chain.
   MRandomLCG();
   explicit MRandomLCG(S32 seed) : mState(seed) {}
   void setSeed(S32 seed) override { mState = seed; }
   S32 randI() override;
   S32 getState() const { return mState; }
};

/// A 250-word shift-register generator (XOR of words 103 apart).
class MRandomR250 : public MRandomGenerator
{
   S32 mSeed = 0;
   U32 mTable[250];
   S32 mIndex = 0;

public:
   /// Seeded from the seed chain.
   MRandomR250();
   explicit MRandomR250(S32 seed) { setSeed(seed); }
   void setSeed(S32 seed) override;
   S32 randI() override;
   S32 getSeed() const { return mSeed; }
};

/// One step of the minimal standard generator (signed 32-bit arithmetic).
S32 randomLCGStep(S32 state);
/// One step of the seed chain from the given value.
S32 randomSeedChainStep(S32 chain);
/// Advances the process-wide seed chain and returns the new value.
S32 nextRandomSeed();

/// The generator of scripts and most game code.
extern MRandomLCG globalRandom;
/// The generator of randomDirInCone only; seeded once, never reseeded.
extern MRandomLCG coneRandom;
extern MRandomR250 globalR250Random;

/// min + (max - min) * a draw of globalRandom.
F32 getRandomFloat(F32 min, F32 max);
/// A draw of globalRandom brought into min..max inclusive.  Reversed bounds
/// are taken in order, and the full S32 range is allowed.
S32 getRandomInt(S32 min, S32 max);

/// Sets globalRandom's state, through the input journal: while recording the
/// seed is written to it, during playback the journaled seed replaces it.
void applyRandomSeed(S32 seed);
/// The last seed applied by applyRandomSeed.
S32 getLastRandomSeed();
