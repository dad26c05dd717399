// Level statistics entries and stat bonus calculators.
#include "game/combat/levelStats.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simChanges.h"
#include "console/simSet.h"
#include "game/combat/attack.h"
#include "game/combat/gameState.h"

#include <cstring>

// Both classes reach the combat code through CombatHooks, filled in by their consoleInit, so
// callers there can work with plain SimObject pointers.
IMPLEMENT_CONOBJECT(LevelStats);
IMPLEMENT_CONOBJECT(GameStateBonusCalculator);

namespace {

// The texts are what script reads and writes for a calculator's category fields.
const EnumTable::Enums sCategories[] = {
   {GameStateBonusCalculator::Undefined, "Undefined"},
   {GameStateBonusCalculator::HP, "HP"},
   {GameStateBonusCalculator::Combat, "Combat"},
   {GameStateBonusCalculator::Toughness, "Toughness"},
};
// The count must match the number of rows above; a new category needs both changed.
const EnumTable sCategoryTable(4, sCategories);

// The object must not be null, as its class record is read first.
const LevelStatValues* levelStatsOf(SimObject* object)
{
   // Asked for every blow a character takes: an entry of the class itself
   // is known by its class record, without the cast's search.
   if (object->getClassRep() == LevelStats::getStaticClassRep())
      return static_cast<LevelStats*>(object);
   // Reached by objects of derived classes, which still count as level stats, and by unrelated
   // objects, which give null.
   return dynamic_cast<LevelStats*>(object);
}

bool isCalculator(SimObject* object) { return dynamic_cast<GameStateBonusCalculator*>(object); }

// An object that is no calculator gives 0, so a caller can add up results without testing each
// object first.
S32 bonusOf(SimObject* calculator, S32 kind)
{
   auto* bonus = dynamic_cast<GameStateBonusCalculator*>(calculator);
   return bonus ? bonus->getStatBonus(kind) : 0;
}

} // namespace

void LevelStats::onStaticModified(const char* slotName)
{
   // Called for any static field, whichever slot was written, and before the parent class handles
   // the change.
   Sim::noteSetChange();
   Parent::onStaticModified(slotName);
}

void LevelStats::initPersistFields()
{
   addField("name", TypeString, Offset(name, LevelStats));
   addField("difficulty", TypeS32, Offset(difficulty, LevelStats));
   addField("level", TypeS32, Offset(level, LevelStats));
   addField("XP", TypeS32, Offset(XP, LevelStats));
   addField("hitPoints", TypeS32, Offset(hitPoints, LevelStats));
   addField("combat", TypeS32, Offset(combat, LevelStats));
   addField("magic", TypeS32, Offset(magic, LevelStats));
   addField("toughness", TypeS32, Offset(toughness, LevelStats));
   addField("speed", TypeS32, Offset(speed, LevelStats));
   addField("minSpeed", TypeS32, Offset(minSpeed, LevelStats));
   addField("maxSpeed", TypeS32, Offset(maxSpeed, LevelStats));
   addField("blockProbability", TypeF32, Offset(blockProbability, LevelStats));
   addField("criticalHitProbability", TypeF32, Offset(criticalHitProbability, LevelStats));
   addField("attackInitiativePoints", TypeF32, Offset(attackInitiativePoints, LevelStats));
   addField("specialAttackInitiativePoints", TypeF32,
            Offset(specialAttackInitiativePoints, LevelStats));
   addField("itemInitiativePoints", TypeF32, Offset(itemInitiativePoints, LevelStats));
   addField("summonInitiativePoints", TypeF32, Offset(summonInitiativePoints, LevelStats));
   // Script numbers the attacks from 1 and the arrays count from 0, so attack1 is attack[0].
   addField("attack1", TypeString, Offset(attack[0], LevelStats));
   addField("attack1InitiativePoints", TypeF32, Offset(attackInitiative[0], LevelStats));
   addField("attack2", TypeString, Offset(attack[1], LevelStats));
   addField("attack2InitiativePoints", TypeF32, Offset(attackInitiative[1], LevelStats));
   addField("attack3", TypeString, Offset(attack[2], LevelStats));
   addField("attack3InitiativePoints", TypeF32, Offset(attackInitiative[2], LevelStats));
   addField("attack4", TypeString, Offset(attack[3], LevelStats));
   addField("attack4InitiativePoints", TypeF32, Offset(attackInitiative[3], LevelStats));
   // The names of the fifth and sixth attacks live in moreAttacks, while their initiative points
   // carry on in attackInitiative at 4 and 5. Code that goes through all six must switch arrays
   // for the name only.
   addField("attack5", TypeString, Offset(moreAttacks[0], LevelStats));
   addField("attack5InitiativePoints", TypeF32, Offset(attackInitiative[4], LevelStats));
   addField("attack6", TypeString, Offset(moreAttacks[1], LevelStats));
   addField("attack6InitiativePoints", TypeF32, Offset(attackInitiative[5], LevelStats));
   addField("item1", TypeString, Offset(item1, LevelStats));
}

void LevelStats::consoleInit()
{
   // Only the hook this class provides is filled in; the calculator's hooks are registered by its
   // own consoleInit.
   CombatHooks::Table hooks;
   hooks.levelStats = levelStatsOf;
   CombatHooks::registerHooks(hooks);
}

// The index counts from 0: 0 gives the field attack1, 3 gives attack4, and 4 gives attack5 from
// moreAttacks[0]. Any index outside 0 to 5, such as -1 or 6, falls back to attack1.
Attack* LevelStats::getAttack(S32 index) const
{
   StringTableEntry text = nullptr;
   if (index >= 1 && index <= 3)
      text = attack[index];
   else if (index >= 4 && index <= 5)
      text = moreAttacks[index - 4];
   else
      text = attack[0];
   // An attack slot that was never set or holds empty text gives null, without a search.
   if (!text || !text[0])
      return nullptr;
   // The text is resolved on each call, so nothing is cached that could go stale. A name that
   // isn't found, or belongs to something other than an Attack, gives null too.
   return dynamic_cast<Attack*>(Sim::findObject(text));
}

// Searches depth first in set order, going into a nested set at the place where it stands. The
// name must be non-null and is matched with its case.
LevelStats* LevelStats::findForDifficulty(SimSet* set, const char* name, S32 difficulty)
{
   for (U32 i = 0; i < set->size(); ++i)
   {
      SimObject* member = (*set)[i];
      if (auto* entry = dynamic_cast<LevelStats*>(member))
      {
         // An entry with difficulty 0 fits any difficulty, and the first fit wins. With entries of
         // difficulty 0 and then 2 under one name, asking for 2 returns the first, so specific
         // entries have to stand before general ones.
         if (entry->name && std::strcmp(entry->name, name) == 0 &&
             (entry->difficulty == 0 || entry->difficulty == difficulty))
            return entry;
      }
      else if (auto* subset = dynamic_cast<SimSet*>(member))
      {
         if (LevelStats* found = findForDifficulty(subset, name, difficulty))
            return found;
      }
   }
   return nullptr;
}

ConsoleFunction(FindLevelStatForCurrentDifficulty, S32, 2, 2, "(name)")
{
   // A missing group, or an object of that name that is no set, gives 0, the same answer as an
   // entry not found.
   auto* group = dynamic_cast<SimSet*>(Sim::findObject("LevelStatObjects"));
   if (!group)
      return 0;
   // Without a game state only entries for any difficulty fit.
   S32 difficulty = GameState::instance ? GameState::instance->GameDifficulty : 0;
   LevelStats* entry = LevelStats::findForDifficulty(group, argv[1], difficulty);
   return entry ? S32(entry->getId()) : 0;
}

void GameStateBonusCalculator::initPersistFields()
{
   // The three arrays run in parallel: field, category and amount with the same number form one
   // bonus entry.
   addField("gameStateField1", TypeString, Offset(gameStateField[0], GameStateBonusCalculator));
   addField("gameStateField2", TypeString, Offset(gameStateField[1], GameStateBonusCalculator));
   addField("gameStateField3", TypeString, Offset(gameStateField[2], GameStateBonusCalculator));
   addField("statBonusCategory1", TypeEnum, Offset(statBonusCategory[0], GameStateBonusCalculator),
            1, &sCategoryTable);
   addField("statBonusCategory2", TypeEnum, Offset(statBonusCategory[1], GameStateBonusCalculator),
            1, &sCategoryTable);
   addField("statBonusCategory3", TypeEnum, Offset(statBonusCategory[2], GameStateBonusCalculator),
            1, &sCategoryTable);
   addField("bonusAmount1", TypeS32, Offset(bonusAmount[0], GameStateBonusCalculator));
   addField("bonusAmount2", TypeS32, Offset(bonusAmount[1], GameStateBonusCalculator));
   addField("bonusAmount3", TypeS32, Offset(bonusAmount[2], GameStateBonusCalculator));
}

void GameStateBonusCalculator::consoleInit()
{
   CombatHooks::Table hooks;
   hooks.isStatBonusCalculator = isCalculator;
   hooks.statBonus = bonusOf;
   CombatHooks::registerHooks(hooks);
}

// Sums the amounts of the entries that have the category asked for and whose game state flag
// script reports as set.
S32 GameStateBonusCalculator::getStatBonus(S32 category)
{
   // Without this, entries left at Undefined would match each other and be counted.
   if (category == Undefined)
      return 0;
   // Copies first: the script asked may change or delete this object.
   StringTableEntry fields[EntryCount];
   S32 categories[EntryCount], amounts[EntryCount];
   // From here on the loop below works on the copies alone, so it can finish even if a script call
   // deletes this calculator.
   for (U32 i = 0; i < EntryCount; ++i)
   {
      fields[i] = gameStateField[i];
      categories[i] = statBonusCategory[i];
      amounts[i] = bonusAmount[i];
   }
   S32 sum = 0;
   for (U32 i = 0; i < EntryCount; ++i)
   {
      // Script is asked just for entries of the right category. With HP 10, HP 5 and Combat 3, a
      // query for HP asks twice; if only the first flag is set, the sum is 10.
      if (categories[i] != category)
         continue;
      // A field that was never set is passed as empty text, since the call needs a valid string.
      const char* answer = Con::executef("TestGameStateFlag", fields[i] ? fields[i] : "");
      // Only the first character counts: "1" adds the amount, while "0", "true" or an empty answer
      // adds nothing.
      if (answer && answer[0] == '1')
         sum += amounts[i];
   }
   return sum;
}
