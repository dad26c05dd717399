#pragma once
// The level statistics of the game's characters and the story-dependent
// stat bonuses.
//
// One LevelStats describes one kind of character (name) at one level,
// optionally for one difficulty: the experience that reaches it, the hit
// points and ratings it gives, its block and critical-hit chances and the
// attacks it may use.  Scripts put the entries into the SimGroup named
// "LevelStatObjects", where the statistics layer of ShapeBase picks the one
// that fits a character (game/combatHooks.h).
//
// A GameStateBonusCalculator adds up to three bonuses, each to one rating
// and each only while a story flag holds: getStatBonus asks the script
// function "TestGameStateFlag" anew at every call.
//
// Both classes declare only their own fields (no SimObject fields), so
// names such as internalName become dynamic fields on them.

#include "console/simObject.h"
#include "game/combatHooks.h"

class Attack;
class SimSet;

class LevelStats : public SimObject, public LevelStatValues
{
   typedef SimObject Parent;

public:
   static constexpr U32 MaxAttacks = 6;

   /// Index 1 to 5 read attack2 to attack6, any other attack1; null unless
   /// the text names an Attack.
   Attack* getAttack(S32 index) const;

   /// The first entry of the depth-first walk of the set whose name equals
   /// the text (letter case counts) and whose difficulty is 0 or the given one.
   static LevelStats* findForDifficulty(SimSet* set, const char* name, S32 difficulty);

   /// A changed field may change which entry fits a character: the
   /// characters' kept entries are looked up again.
   void onStaticModified(const char* slotName) override;

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(LevelStats);

   F32 attackInitiativePoints = 1.0f;
   F32 specialAttackInitiativePoints = 1.0f;
   F32 itemInitiativePoints = 1.0f;
   F32 summonInitiativePoints = 1.0f;
   /// attack5 and attack6 (attack1 to attack4 are LevelStatValues').
   StringTableEntry moreAttacks[MaxAttacks - CountedAttacks] = {};
   F32 attackInitiative[MaxAttacks] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
   StringTableEntry item1 = nullptr;
};

class GameStateBonusCalculator : public SimObject
{
   typedef SimObject Parent;

public:
   static constexpr U32 EntryCount = 3;

   enum StatBonusCategory : S32
   {
      Undefined = 0,
      HP = 1,
      Combat = 2,
      Toughness = 3,
   };

   /// The sum of the amounts of the entries of that category whose flag
   /// tests "1"; 0 for category 0 without asking script.
   S32 getStatBonus(S32 category);

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(GameStateBonusCalculator);

   StringTableEntry gameStateField[EntryCount] = {};
   S32 statBonusCategory[EntryCount] = {};
   S32 bonusAmount[EntryCount] = {};
};
