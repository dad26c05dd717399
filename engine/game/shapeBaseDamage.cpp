// The statistics layer's rules of harm: hit points and their callbacks, the
// damage an attack will do, the block rolls of the difficulty tables, the
// enemy's block decision, the timed buff and the protections.
//
// Random numbers come from the global generator in the order drawn here,
// so a seeded script (setRandomSeed) gets the same rolls every run.
// Statistics change only on server objects' callers' word; every change of
// a field the statistics group carries marks StatisticsMask.
#include "game/shapeBase.h"

#include "console/callbackName.h"
#include "console/console.h"
#include "game/combatHooks.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "sceneGraph/simPath.h"

#include <algorithm>
#include <cmath>

namespace {

/// The statistics callbacks raised here on the datablock.
Con::CallbackName sOnResurrect{"onResurrect"};
Con::CallbackName sOnDamage{"onDamage"};
Con::CallbackName sOnKilled{"onKilled"};
Con::CallbackName sOnCriticalHit{"onCriticalHit"};
Con::CallbackName sOnWeaknessExploited{"onWeaknessExploited"};
Con::CallbackName sOnAttackResisted{"onAttackResisted"};
Con::CallbackName sOnAIBlock{"onAIBlock"};
Con::CallbackName sOnBuffStatusChange{"onBuffStatusChange"};

/// A roll of 1 to 100 from the global generator.
S32 rollPercent() { return S32(U32(globalRandom.randI()) % 100u) + 1; }

/// A factor between the bounds from the global generator.
F32 rollBetween(F32 min, F32 max) { return min + (max - min) * globalRandom.randF(); }

/// value x factor truncated toward 0, kept within the S32 range (NaN: 0).
S32 scaled(S32 value, F32 factor)
{
   const F64 product = F64(value) * F64(factor);
   if (!(product == product))
      return 0;
   return S32(std::clamp<F64>(product, S32_MIN, S32_MAX));
}

/// Ratings and bonuses come from script: their sums stay within the S32 range.
S32 clampedSum(S64 sum) { return S32(std::clamp<S64>(sum, S32_MIN, S32_MAX)); }

S32 difficultyIndex()
{
   const S32 difficulty = CombatHooks::currentDifficulty();
   return difficulty >= 0 && difficulty < S32(ShapeBase::DifficultyCount) ? difficulty : 0;
}

} // namespace

ShapeBase::BlockTables ShapeBase::smBlockTables = {
   {0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {0.15f, 0.15f, 0.15f, 0.15f, 0.15f},
   {0.20f, 0.20f, 0.20f, 0.20f, 0.20f}, {0.35f, 0.35f, 0.35f, 0.35f, 0.35f},
   {0.50f, 0.50f, 0.50f, 0.50f, 0.50f}, {0.75f, 0.75f, 0.75f, 0.75f, 0.75f},
};
bool ShapeBase::smBlockEverything = false;
bool ShapeBase::smKillEmAll = false;
bool ShapeBase::smInvulnerablePlayers = false;
bool ShapeBase::smInvulnerableEnemies = false;
bool ShapeBase::smNoCombat = false;
U32 ShapeBase::smHitPointChanges = 0;

bool ShapeBase::statCallback(Con::CallbackName& name, const char* arg1, const char* arg2)
{
   if (!mShapeData)
      return true;
   if (!Con::mayCall(mShapeData, name))
   {
      Con::noCallMade();
      return true;
   }
   SimObjectGuard<ShapeBase> self = this;
   // In this frame, the id text outlives a callback that deletes the object.
   char id[SimObject::IdTextSize];
   __builtin_memcpy(id, getIdText(), sizeof(id));
   if (arg2)
      Con::executefObject(mShapeData, name, id, arg1, arg2);
   else if (arg1)
      Con::executefObject(mShapeData, name, id, arg1);
   else
      Con::executefObject(mShapeData, name, id);
   return bool(self);
}

// --- hit points ---------------------------------------------------------------------------

S32 ShapeBase::getStatBonus(S32 kind)
{
   // Most fighters have no calculator; parties ask every member's hit
   // points for each random draw.
   SimObject* calculator = mStatBonusObject.getObject();
   return calculator ? CombatHooks::statBonus(calculator, kind) : 0;
}

S32 ShapeBase::getMaxHitPointsWithBonus()
{
   return clampedSum(S64(mMaxHitPoints) + mHPMaxBonus + getStatBonus(BonusHitPoints));
}

S32 ShapeBase::getCombatRating()
{
   return clampedSum(S64(mCombatRating) + getStatBonus(BonusCombat) + mCombatRatingBonus);
}

S32 ShapeBase::getToughness() { return clampedSum(S64(mToughness) + getStatBonus(BonusToughness)); }

F32 ShapeBase::getHitPointFraction() { return F32(mHitPoints) / F32(getMaxHitPoints()); }

void ShapeBase::setHitPoints(S32 value, bool notify)
{
   // The stat bonus asks script, which may delete the object.
   SimObjectGuard<ShapeBase> self = this;
   const S32 maximum = getMaxHitPoints();
   if (!self)
      return;
   const S32 old = mHitPoints;
   S32 now = std::min(value, maximum);
   if (now < 0)
      now = 0;
   mHitPoints = now;
   ++smHitPointChanges;
   if (now == old || isGhost())
      return;
   setMaskBits(StatisticsMask);
   if (!notify)
      return;
   if (old <= 0 && now > 0)
   {
      statCallback(sOnResurrect);
      return;
   }
   // Many datablocks define no onDamage: its texts are made for a call only.
   bool alive = true;
   if (Con::mayCall(mShapeData, sOnDamage))
   {
      // What was asked is what was lost unless the value lay beyond 0 or
      // the maximum: one text then serves both.
      const S32 lost = old - now;
      const S32 asked = clampedSum(S64(old) - value);
      const char* loss = Con::getIntArg(lost);
      const char* requested = asked == lost ? loss : Con::getIntArg(asked);
      alive = statCallback(sOnDamage, loss, requested);
   }
   else
      Con::noCallMade();
   if (alive && now == 0)
      statCallback(sOnKilled);
}

// --- damage -------------------------------------------------------------------------------

void ShapeBase::calculateDamage(S32 baseDamage, bool partyMember, bool heal, F32 multiplier,
                                F32 weakness, F32 resistance, S32 divisor)
{
   // The stat bonuses ask script, which may delete the object.
   SimObjectGuard<ShapeBase> self = this;
   S32 defence = getToughness();
   if (!self)
      return;
   if (getBuffAmount(DefenseBuff))
      defence = clampedSum(defence + S64(defence) * mBuffAmount / 100);

   if (smKillEmAll)
   {
      const S32 maximum = getMaxHitPoints();
      if (!self)
         return;
      mPrecalculatedDamage = maximum;
   }
   else if ((smInvulnerablePlayers && partyMember) || (smInvulnerableEnemies && !partyMember))
      mPrecalculatedDamage = 0;
   else if (heal)
      mPrecalculatedDamage = clampedSum(-S64(baseDamage));
   else
   {
      S32 damage = clampedSum(std::max<S64>(S64(baseDamage) - defence, 1));
      // Most blows carry no multiplier: a factor of 1 changes no whole number.
      if (multiplier != 1.0f)
         damage = scaled(damage, multiplier);

      const LevelStatValues* entry = getLevelStats();
      const S32 chance = entry ? S32(100.0f * entry->criticalHitProbability) : 0;
      if (chance >= rollPercent() || mAlwaysTakeCriticalHit)
      {
         damage = scaled(damage, 2.0f);
         mCriticalHit = true;
         if (!statCallback(sOnCriticalHit))
            return;
      }
      if (!applyWeaknessAndResistance(damage, weakness, resistance))
         return;
      if (mUseArbitraryDamageMultiplier)
         damage = scaled(damage, mArbitraryDamageMultiplier);
      // Shared among the living targets, each taking at least 1.  A value
      // at or below 0 (a negative multiplier) is divided as the signed
      // number it is: an unsigned division would make it a huge hit.
      if (divisor > 1)
         damage = std::max(damage / divisor, 1);
      mPrecalculatedDamage = damage;
   }
   if (self)
      setMaskBits(StatisticsMask);
}

bool ShapeBase::applyWeaknessAndResistance(S32& damage, F32 weakness, F32 resistance)
{
   if (weakness > 0.0f)
   {
      damage = scaled(damage, weakness);
      if (!statCallback(sOnWeaknessExploited))
         return false;
   }
   if (resistance > 0.0f)
   {
      damage = scaled(damage, resistance);
      if (!statCallback(sOnAttackResisted))
         return false;
   }
   return true;
}

void ShapeBase::setPrecalculatedDamage(S32 base, F32 weakness, F32 resistance)
{
   S32 damage = base;
   if (!applyWeaknessAndResistance(damage, weakness, resistance))
      return;
   mPrecalculatedDamage = damage;
   setMaskBits(StatisticsMask);
}

void ShapeBase::modifyPrecalculatedDamage(F32 factor)
{
   mPrecalculatedDamage = scaled(mPrecalculatedDamage, factor);
   setMaskBits(StatisticsMask);
}

void ShapeBase::applyPrecalculatedDamage()
{
   SimObjectGuard<ShapeBase> self = this;
   // A heal as large as the S32 range must not wrap around into a fatal blow.
   setHitPoints(clampedSum(S64(mHitPoints) - mPrecalculatedDamage), true);
   if (!self)
      return;
   mPrecalculatedDamage = 0;
   mCriticalHit = false;
   setMaskBits(StatisticsMask);
}

// --- blocks -------------------------------------------------------------------------------

void ShapeBase::applyBlockRoll(const F32* min, const F32* max, bool roundUp)
{
   const S32 i = difficultyIndex();
   // The product is taken at the tables' own precision: widened first, a
   // factor of 0.4 (0.4000000059 as a float) would lift 0.4 x 50 above 20
   // and round it up to 21.
   const F32 product = rollBetween(min[i], max[i]) * F32(mPrecalculatedDamage);
   const F64 whole = roundUp ? std::ceil(F64(product)) : std::floor(F64(product));
   mPrecalculatedDamage = whole == whole ? S32(std::clamp<F64>(whole, S32_MIN, S32_MAX)) : 0;
   SimObjectGuard<ShapeBase> self = this;
   if (mHitPoints > 0)
      onBlockOpponent();
   if (self)
      setMaskBits(StatisticsMask);
}

void ShapeBase::applyBlockDamage(bool counterAttack)
{
   const BlockTables& t = smBlockTables;
   if (counterAttack)
      applyBlockRoll(t.counterMin, t.counterMax, false);
   else
      applyBlockRoll(t.blockMin, t.blockMax, true);
}

void ShapeBase::applyPartialBlockDamage()
{
   applyBlockRoll(smBlockTables.partialMin, smBlockTables.partialMax, false);
}

void ShapeBase::checkForAIBlock(bool partial)
{
   const LevelStatValues* entry = getLevelStats();
   const S32 chance = entry ? S32(100.0f * entry->blockProbability) : 0;
   if (chance < rollPercent() && !smBlockEverything)
      return;
   SimObjectGuard<ShapeBase> self = this;
   if (partial)
      applyPartialBlockDamage();
   else
      applyBlockDamage(false);
   if (self)
      statCallback(sOnAIBlock, partial ? "1" : "0");
}

// --- buffs and protections ----------------------------------------------------------------

S32 ShapeBase::getBuffAmount(S32 kind) const
{
   return mBuffTime > 0 && mBuffKind == kind ? mBuffAmount : 0;
}

void ShapeBase::addBuff(S32 kind, S32 amount, S32 seconds)
{
   mBuffKind = kind;
   mBuffAmount = amount;
   mBuffTime = S32(std::clamp<S64>(S64(seconds) * 1000, S32_MIN, S32_MAX));
   statCallback(sOnBuffStatusChange);
}

void ShapeBase::clearBuffs()
{
   mBuffTime = 0;
   mBuffAmount = 0;
}

void ShapeBase::tickBuff()
{
   if (!CombatHooks::buffClockRunning() || mBuffTime <= 0)
      return;
   mBuffTime -= 32;
   if (mBuffTime <= 0)
      statCallback(sOnBuffStatusChange);
}

void ShapeBase::setProtectionsFromMarker(Marker* marker)
{
   if (!marker)
   {
      mMeleeProtected = false;
      mRangedProtected = false;
   }
   else if (!mProtectedByScript)
   {
      mMeleeProtected = marker->mMeleeAttackProtected;
      mRangedProtected = marker->mRangedAttackProtected;
   }
   setMaskBits(StatisticsMask);
}

void ShapeBase::clearProtections()
{
   mMeleeProtected = false;
   mRangedProtected = false;
   setMaskBits(StatisticsMask);
}
