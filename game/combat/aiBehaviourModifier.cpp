// AI behaviour modifiers: the table of attack probabilities and handing it
// to the characters of the group.
#include "game/combat/aiBehaviourModifier.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/npcSpawnMarker.h"
#include "game/player.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

IMPLEMENT_CO_DATABLOCK(AIBehaviourModifierData);
IMPLEMENT_CO_NETOBJECT(AIBehaviourModifier);

namespace {

/// The weight of every column for a character without a table.
constexpr S32 DefaultColumnWeight = 16;

constexpr S32 DefaultTable[AIBehaviourModifierData::MaxAttacks][AIBehaviourModifierData::MaxAttacks] = {
   {100, 0, 0, 0, 0, 0},   {50, 50, 0, 0, 0, 0},   {35, 35, 30, 0, 0, 0},
   {25, 25, 25, 25, 0, 0}, {20, 20, 20, 20, 20, 0}, {20, 20, 15, 15, 15, 15},
};

/// Reads up to six whole numbers as "%d %d %d %d %d %d" does, into the row;
/// the columns after the last number read keep their values.  Numbers
/// beyond the 32-bit range are held at its ends.
void scanRow(const char* text, S32* row)
{
   const char* at = text;
   for (S32 column = 0; column < AIBehaviourModifierData::MaxAttacks; ++column)
   {
      char* end = nullptr;
      errno = 0;
      const long long value = std::strtoll(at, &end, 10);
      if (end == at)
         return;
      row[column] = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : S32(value);
      at = end;
   }
}

} // namespace

// --- the datablock -----------------------------------------------------------------------

AIBehaviourModifierData::AIBehaviourModifierData()
{
   for (S32 row = 0; row < MaxAttacks; ++row)
      for (S32 column = 0; column < MaxAttacks; ++column)
         mTable[row][column] = DefaultTable[row][column];
}

void AIBehaviourModifierData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("AttackProbabilities", TypeString, Offset(AttackProbabilities, AIBehaviourModifierData), MaxAttacks,
            nullptr);
}

void AIBehaviourModifierData::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   for (S32 row = 0; row < MaxAttacks; ++row)
      if (AttackProbabilities[row])
         scanRow(AttackProbabilities[row], mTable[row]);
}

void AIBehaviourModifierData::packData(BitStream* stream)
{
   Parent::packData(stream);
   for (StringTableEntry text : AttackProbabilities)
      stream->writeString(text ? text : "");
}

void AIBehaviourModifierData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   for (StringTableEntry& text : AttackProbabilities)
   {
      char buffer[256];
      stream->readString(buffer);
      text = StringTable->insert(buffer);
   }
}

S32 AIBehaviourModifierData::getProbability(S32 known, S32 column) const
{
   if (known < 1 || known > MaxAttacks || column < 0 || column >= MaxAttacks)
      return 0;
   return mTable[known - 1][column];
}

S32 AIBehaviourModifierData::pickColumn(const AIBehaviourModifierData* table, S32 known, S32 roll)
{
   // Table values come from script text and may be anything: summed wide.
   S64 sum = 0;
   for (S32 column = 0; column < MaxAttacks; ++column)
   {
      if (table)
         sum += table->getProbability(known, column);
      else
      {
         Con::warnf("Warning: couldn't find attack probabilities, using defaults");
         sum += DefaultColumnWeight;
      }
      if (sum > roll)
         return column;
   }
   return 0;
}

// --- the modifier --------------------------------------------------------------------------

AIBehaviourModifier::AIBehaviourModifier() { Enabled = true; }

bool AIBehaviourModifier::onNewDataBlock(GameBaseData* block)
{
   auto* data = dynamic_cast<AIBehaviourModifierData*>(block);
   if (!data)
      return false;
   mModifierData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   // A modifier bound switched off has given nothing yet: switching it on
   // must assign on the next tick, even before any tick saw it off.
   mApplied = Enabled;
   return true;
}

void AIBehaviourModifier::processTick(const Move* move)
{
   SimObjectPtr<AIBehaviourModifier> self = this;
   Parent::processTick(move);
   if (!self || isGhost())
      return;
   if (Enabled && !mApplied)
   {
      mApplied = true;
      assignTable();
   }
   else if (!Enabled && mApplied)
      mApplied = false;
}

void AIBehaviourModifier::considerTarget(SimObject* member)
{
   if (auto* player = asGroupMember<Player>(member))
   {
      if (mTargetCount < MaxTargets)
         mTargets[mTargetCount++] = player;
   }
   else if (auto* marker = asGroupMember<NPCSpawnMarker>(member))
   {
      if (mSpawnMarkerCount < MaxTargets)
         mSpawnMarkers[mSpawnMarkerCount++] = marker;
   }
}

void AIBehaviourModifier::clearTargets()
{
   for (U32 i = 0; i < MaxTargets; ++i)
   {
      mTargets[i] = nullptr;
      mSpawnMarkers[i] = nullptr;
   }
   mTargetCount = 0;
   mSpawnMarkerCount = 0;
}

void AIBehaviourModifier::onTargetsGathered()
{
   for (U32 i = 0; i < mSpawnMarkerCount; ++i)
      if (NPCSpawnMarker* marker = mSpawnMarkers[i])
         if (Player* spawned = marker->getSpawnedNPC(); spawned && mTargetCount < MaxTargets)
            mTargets[mTargetCount++] = spawned;
   if (Enabled)
   {
      mApplied = true;
      assignTable();
   }
}

void AIBehaviourModifier::assignTable()
{
   for (U32 i = 0; i < mTargetCount; ++i)
      if (Player* target = mTargets[i]; target && appliesTo(target->getName()))
         target->setAttackProbabilities(mModifierData);
}

void AIBehaviourModifier::repickAttacks()
{
   // Picking may run script, which can change the group (and so these
   // lists) or delete characters: the accepted targets are copied first.
   SimObjectPtr<Player> accepted[MaxTargets];
   U32 count = 0;
   for (U32 i = 0; i < mTargetCount; ++i)
      if (Player* target = mTargets[i]; target && appliesTo(target->getName()))
         accepted[count++] = target;
   for (U32 i = 0; i < count; ++i)
      if (Player* target = accepted[i])
      {
         SimObject* bank = target->findTimerBank();
         if (accepted[i])
            accepted[i]->pickNextAttack(bank);
      }
}
