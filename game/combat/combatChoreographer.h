#pragma once
// The combat choreographer: the behaviour (behaviourBase.h) that puts every
// fighter of its group on its own mark when a fight begins.
//
// It gathers up to 24 Markers, characters and NPC spawn markers of its
// group, in group order, so that character i goes to mark i; a character
// whose name "Name" rejects leaves with the mark at its position (the last
// character and the last mark move into the gap).  Script enables it when
// the combat starts.  The next tick is the placement pass: when there are
// more marks than characters the spawn markers that are not "ManualSpawn"
// spawn their characters, then every character gets a mover
// (combatMover.h) towards its mark (the last mark for characters beyond
// the marks).  The following ticks run the movers; once none moves the
// characters go idle and "onAttackPhaseStart" and "onAttackPhaseStarted"
// are raised, once per enable.  Characters that join later through
// addNPCToCombat get movers at once, and when those have finished every
// fighter's initiative is switched on again.
//
// The choreographer is ghosted to every client.  Updates carry, after the
// shape's:
//   flag   the update goes to the connection controlling the object and is
//          not the first: nothing follows
//   S32    defaultMovementType
//   flag   movers made or deleted: for each of the 24 slots a flag (changed),
//          and when set a flag (a mover is there) followed by its kind (S32)
//          and its data
//   flag   progress: for each slot a flag (a mover is there) followed by its
//          progress
// Clients make their own movers from these and move the jumps between
// ticks.

#include "game/combat/behaviourBase.h"

#include <memory>

class CombatMover;
class Marker;
class NPCSpawnMarker;
class Player;

class CombatChoreographer : public BehaviourBase
{
   typedef BehaviourBase Parent;

public:
   static constexpr U32 MaxSlots = 24;

   enum ChoreographerMasks : U32
   {
      MoversMask = Parent::NextFreeMask,
      ProgressMask = Parent::NextFreeMask << 1,
      NextFreeMask = Parent::NextFreeMask << 2,
   };

   CombatChoreographer();
   ~CombatChoreographer() override;

   void onRemove() override;
   void processTick(const Move* move) override;
   void interpolateTick(F32 delta) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   void considerTarget(SimObject* member) override;
   void clearTargets() override;
   void onTargetsGathered() override;
   bool hasRoomForTargets() const override
   {
      return mMarkCount < MaxSlots || mCharacterCount < MaxSlots || mSpawnMarkerCount < MaxSlots;
   }

   /// False when it holds neither characters nor spawn markers.
   bool enable();
   /// Off, and the next enable places everybody again.
   void restart();
   /// A character joining a running fight (a null mark: one of the marks).
   void addCharacter(Player* character, Marker* mark);

   U32 getMarkCount() const { return mMarkCount; }
   Marker* getMark(U32 index) const;
   U32 getCharacterCount() const { return mCharacterCount; }
   Player* getCharacter(U32 index) const;
   U32 getSpawnMarkerCount() const { return mSpawnMarkerCount; }
   CombatMover* getMover(U32 slot) const { return slot < MaxSlots ? mMovers[slot].get() : nullptr; }
   S32 getMoverType(U32 slot) const { return slot < MaxSlots ? mMoverTypes[slot] : 0; }
   bool isPlaced() const { return mPlaced; }
   bool hasAttackPhaseStarted() const { return mAttackPhaseStarted; }

   static void initPersistFields();
   DECLARE_CONOBJECT(CombatChoreographer);

private:
   /// The mover kind the patterns and the default give the character.
   S32 moverKindFor(Player* character) const;
   /// Makes the character's mover in the slot.
   void createMover(Player* character, U32 slot);
   /// The first empty mover slot, MaxSlots when none is.
   U32 freeSlot() const;
   bool holdsCharacter(Player* character) const;
   void appendCharacter(Player* character);
   /// Spawns the characters of the spawn markers that are not manual.
   /// False when the choreographer was deleted meanwhile.
   bool spawnMissing();
   /// Movers for every character.  False when deleted meanwhile.
   bool placeAll();
   /// Ticks the movers; true when one of them still moves.  `alive` turns
   /// false when the choreographer was deleted meanwhile.
   bool tickMovers(bool* alive);
   void deleteMover(U32 slot);

   S32 defaultMovementType;
   StringTableEntry teleportPlayers = nullptr;
   StringTableEntry walkPlayers = nullptr;
   StringTableEntry jumpPlayers = nullptr;
   F32 jumpTime = 1.0f;
   bool provideDefaultReturnMarkers = true;

   SimObjectPtr<Marker> mMarks[MaxSlots];
   U32 mMarkCount = 0;
   SimObjectPtr<Player> mCharacters[MaxSlots];
   U32 mCharacterCount = 0;
   SimObjectPtr<NPCSpawnMarker> mSpawnMarkers[MaxSlots];
   U32 mSpawnMarkerCount = 0;
   /// Shared only so that a mover whose tick calls script outlives a
   /// choreographer deleted by that script until its tick returns.
   std::shared_ptr<CombatMover> mMovers[MaxSlots];
   S32 mMoverTypes[MaxSlots] = {};
   bool mMoverDirty[MaxSlots] = {};
   bool mPlaced = false;
   bool mAttackPhaseStarted = false;
   bool mMoversCreated = false;
};
