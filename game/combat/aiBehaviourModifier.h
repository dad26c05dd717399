#pragma once
// AI behaviour modifiers: a behaviour (behaviourBase.h) that hands its
// datablock's table of attack probabilities to the characters of its group.
// A character's AI then draws its next attack from that table
// (Player::pickNextAttack reads it through getProbability).
//
// The table has a row for every number of attacks known (1 to 6) and a
// column for each of attacks 1 to 6: the chance, in percent, of picking that
// attack.  Rows need not sum to 100.  The texts "AttackProbabilities[k]"
// (six whole numbers) replace row k+1 whenever a field of the datablock is
// set; a text with fewer numbers keeps the row's previous values for the
// columns it leaves out, and an unset text keeps the whole row.  Clients
// receive the texts but keep their default table: only the server picks.
//
// The modifier holds at most 8 characters and 8 spawn markers of its group,
// in group order; a marker's spawned character becomes a target too.  While
// enabled it assigns its table after every gathering; after "Enabled" is
// switched on it assigns on the next tick.  Switching it off takes nothing
// back.

#include "game/combat/behaviourBase.h"

class NPCSpawnMarker;
class Player;

class AIBehaviourModifierData : public BehaviourBaseData
{
   typedef BehaviourBaseData Parent;

public:
   static constexpr S32 MaxAttacks = 6;

   AIBehaviourModifierData();

   /// Parses every text that is set into its row.
   void onStaticModified(const char* slotName) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// The chance of attack column+1 for a character that knows `known`
   /// attacks (1 to 6; column 0 to 5); 0 outside the table.
   S32 getProbability(S32 known, S32 column) const;
   /// The column a roll of 0 to 99 picks: the first whose running sum of
   /// the row exceeds the roll, else column 0.  Without a table every
   /// column weighs 16, with a warning for each column tried.
   static S32 pickColumn(const AIBehaviourModifierData* table, S32 known, S32 roll);

   static void initPersistFields();
   DECLARE_CONOBJECT(AIBehaviourModifierData);

   StringTableEntry AttackProbabilities[MaxAttacks] = {};

private:
   S32 mTable[MaxAttacks][MaxAttacks];
};

class AIBehaviourModifier : public BehaviourBase
{
   typedef BehaviourBase Parent;

public:
   static constexpr U32 MaxTargets = 8;

   AIBehaviourModifier();

   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;

   void considerTarget(SimObject* member) override;
   void clearTargets() override;
   void onTargetsGathered() override;
   bool hasRoomForTargets() const override
   {
      return mTargetCount < MaxTargets || mSpawnMarkerCount < MaxTargets;
   }

   /// Gives the table to every target the name pattern accepts.
   void assignTable();
   /// Every accepted target picks its next attack again, under the table
   /// it holds now.
   void repickAttacks();

   U32 getTargetCount() const { return mTargetCount; }
   Player* getTarget(U32 index) const { return index < mTargetCount ? mTargets[index] : nullptr; }
   U32 getSpawnMarkerCount() const { return mSpawnMarkerCount; }
   bool isApplied() const { return mApplied; }

   DECLARE_CONOBJECT(AIBehaviourModifier);

private:
   SimObjectPtr<Player> mTargets[MaxTargets];
   U32 mTargetCount = 0;
   SimObjectPtr<NPCSpawnMarker> mSpawnMarkers[MaxTargets];
   U32 mSpawnMarkerCount = 0;
   bool mApplied = true;
   AIBehaviourModifierData* mModifierData = nullptr;
};
