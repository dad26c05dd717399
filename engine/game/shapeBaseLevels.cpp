// The statistics layer's rules of progress: which level statistics entry
// fits an object, experience and levels, the attacks an entry offers, and
// the stat bonus object.
//
// The entries live in the script group "LevelStatObjects" (subgroups
// included, walked depth first).  The entry found for an object is kept
// until the object's type, level, experience or the difficulty changes, or
// any set, name or entry field does (console/simChanges.h), so a changed
// entry counts at once.  An entry's name is an interned string,
// so it matches the datablock's characterType without regard to case.
#include "game/shapeBase.h"

#include "console/callbackName.h"
#include "console/console.h"
#include "console/sim.h"
#include "console/simChanges.h"
#include "console/simSet.h"
#include "core/stringTable.h"
#include "game/combatHooks.h"

#include <algorithm>
#include <functional>

namespace {

/// The statistics callbacks raised here on the datablock.
Con::CallbackName sOnXPAdded{"onXPAdded"};
Con::CallbackName sOnLevelUp{"onLevelUp"};

} // namespace

namespace {

constexpr const char* LevelStatGroupName = "LevelStatObjects";
constexpr const char* DefaultLevelStatName = "defaultLevelStat";

/// Every entry of the set and its subsets, depth first; members that are
/// no entry are skipped.
void forEachEntry(SimSet* set, const std::function<void(SimObject*, const LevelStatValues&)>& visit)
{
   for (U32 i = 0; i < set->size(); ++i)
   {
      SimObject* member = (*set)[i];
      if (const LevelStatValues* entry = CombatHooks::levelStats(member))
         visit(member, *entry);
      else if (auto* subset = dynamic_cast<SimSet*>(member))
         forEachEntry(subset, visit);
   }
}

SimSet* levelStatGroup() { return dynamic_cast<SimSet*>(Sim::findObject(LevelStatGroupName)); }

bool fitsDifficulty(const LevelStatValues& entry, S32 difficulty)
{
   return entry.difficulty == 0 || entry.difficulty == difficulty;
}

} // namespace

const LevelStatValues* ShapeBase::statsOf(SimObject* entry) { return CombatHooks::levelStats(entry); }

SimObject* ShapeBase::getLevelStatObject()
{
   if (!mShapeData)
      return nullptr;
   const StringTableEntry type = mShapeData->characterType;
   const S32 difficulty = CombatHooks::currentDifficulty();
   const S32 fixedLevel = mShapeData->level;
   LevelStatCache& cache = mLevelStatCache;
   if (cache.entry && cache.setChanges == Sim::gSetChanges && cache.data == mShapeData && cache.type == type &&
       cache.fixedLevel == fixedLevel && cache.difficulty == difficulty && cache.experience == mExperience &&
       cache.level == mLevel)
      return cache.entry;
   cache.entry = nullptr;
   SimSet* group = levelStatGroup();
   if (!group)
      return nullptr;
   SimObject* found = nullptr;
   S32 foundLevel = 0;
   forEachEntry(group, [&](SimObject* object, const LevelStatValues& entry) {
      if (entry.name != type || !fitsDifficulty(entry, difficulty))
         return;
      if (fixedLevel >= 1)
      {
         if (!found && entry.level == fixedLevel)
            found = object;
         return;
      }
      if (mExperience >= entry.XP && entry.level >= mLevel && (!found || entry.level > foundLevel))
      {
         found = object;
         foundLevel = entry.level;
      }
   });
   if (found)
   {
      cache = {found, statsOf(found), Sim::gSetChanges, mShapeData, type, fixedLevel, difficulty, mExperience,
               mLevel};
      return found;
   }
   Con::errorf("%s using default level stat!", mShapeData->getName() ? mShapeData->getName() : "");
   const StringTableEntry fallbackName = StringTable->insert(DefaultLevelStatName);
   for (U32 i = 0; i < group->size(); ++i)
      if ((*group)[i]->getName() == fallbackName)
         return (*group)[i];
   return nullptr;
}

const LevelStatValues* ShapeBase::getLevelStats()
{
   SimObject* entry = getLevelStatObject();
   // The cache holds only what the search just found or a hit confirmed.
   return entry && entry == mLevelStatCache.entry ? mLevelStatCache.values : statsOf(entry);
}

SimObject* ShapeBase::getTopLevelStatObject()
{
   SimSet* group = levelStatGroup();
   if (!group || !mShapeData)
      return nullptr;
   SimObject* top = nullptr;
   S32 topLevel = 0;
   forEachEntry(group, [&](SimObject* object, const LevelStatValues& entry) {
      if (entry.name == mShapeData->characterType && (!top || entry.level > topLevel))
      {
         top = object;
         topLevel = entry.level;
      }
   });
   return top;
}

S32 ShapeBase::getXPForLevel(S32 level)
{
   SimSet* group = levelStatGroup();
   if (!group || !mShapeData)
      return -1;
   S32 xp = -1;
   bool found = false;
   forEachEntry(group, [&](SimObject*, const LevelStatValues& entry) {
      if (!found && entry.name == mShapeData->characterType && entry.level == level)
      {
         xp = entry.XP;
         found = true;
      }
   });
   return xp;
}

U32 ShapeBase::countCurrentAttacks()
{
   const LevelStatValues* entry = getLevelStats();
   return entry ? entry->countAttacks() : 0;
}

void ShapeBase::noteNewAttacks(U32 attacksBefore)
{
   if (countCurrentAttacks() > attacksBefore)
      mIncreaseFlags |= MoreAttacks;
}

bool ShapeBase::addXP(S32 amount)
{
   SimObjectPtr<ShapeBase> self = this;
   const U32 attacks = countCurrentAttacks();
   mExperience = S32(std::clamp<S64>(S64(mExperience) + amount, S32_MIN, S32_MAX));
   char text[16];
   strFormat(text, sizeof(text), "%d", amount);
   if (!statCallback(sOnXPAdded, text))
      return false;
   // The level check also accepts an entry of the level the object has:
   // only a higher level is a rise.
   const S32 levelBefore = mLevel;
   const bool rose = checkForLevelUp() && mLevel > levelBefore;
   if (rose && !statCallback(sOnLevelUp))
      return true;
   setMaskBits(StatisticsMask);
   noteNewAttacks(attacks);
   return rose;
}

void ShapeBase::setXP(S32 xp)
{
   if (xp < 0)
      return;
   const U32 attacks = countCurrentAttacks();
   mLevel = 0;
   mExperience = xp;
   checkForLevelUp();
   char text[16];
   strFormat(text, sizeof(text), "%d", xp);
   if (!statCallback(sOnXPAdded, text))
      return;
   setMaskBits(StatisticsMask);
   noteNewAttacks(attacks);
}

void ShapeBase::setLevel(S32 level)
{
   const S32 xp = getXPForLevel(level);
   if (xp >= 0)
      setXP(xp);
}

void ShapeBase::setToAlmostMaxLevel()
{
   if (const LevelStatValues* top = statsOf(getTopLevelStatObject()))
      setXP(S32(std::max<S64>(S64(top->XP) - 10, S32_MIN)));
}

const char* ShapeBase::getHighestAttackName()
{
   const LevelStatValues* entry = getLevelStats();
   if (!entry)
      return "";
   for (S32 i = S32(LevelStatValues::CountedAttacks) - 1; i >= 0; --i)
      if (entry->attack[i] && entry->attack[i][0])
         return entry->attack[i];
   return "";
}

void ShapeBase::refreshHitPoints()
{
   SimObjectPtr<ShapeBase> self = this;
   checkForLevelUp();
   if (!self)
      return;
   const S32 maximum = getMaxHitPoints();
   if (!self)
      return;
   setHitPoints(maximum, false);
   if (self)
      setMaskBits(StatisticsMask);
}

void ShapeBase::setStatBonusObject(SimObject* object)
{
   mStatBonusObject = CombatHooks::isStatBonusCalculator(object) ? object : nullptr;
   ++smHitPointChanges;
   checkForLevelUp();
}

SimObject* ShapeBase::findTimerBank() { return CombatHooks::findTimerBank(this); }
