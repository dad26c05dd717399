// The combat choreographer: gathering, the placement pass, ticking the
// movers, late arrivals and the updates of its movers.
#include "game/combat/combatChoreographer.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/wildcardMatch.h"
#include "game/combat/combatDirector.h"
#include "game/combat/combatMethods_local.h"
#include "game/combat/combatMover.h"
#include "game/npcSpawnMarker.h"
#include "game/player.h"
#include "platform/platform.h"
#include "sceneGraph/simPath.h"
#include "sim/gameConnection.h"

#include <algorithm>

// Runs the opening of a fight as a small state machine in processTick: placement fills the mover
// slots, later ticks run and free them, and the first tick on which nothing moves starts the
// attack phase. Gathering fills three separate lists of weak references; movers live in slots of
// their own, whose numbers need not equal character indices. Spawning, mover starts, mover ticks
// and callbacks can run script, so those paths work on copies and check that the object still
// exists before touching its members.
IMPLEMENT_CO_NETOBJECT(CombatChoreographer);

namespace {

const EnumTable::Enums sMovementTypes[] = {
   {CombatMover::JumpKind, "Jump"},
   {CombatMover::TeleportKind, "Teleport"},
   {CombatMover::WalkKind, "Walk"},
};
// The count must equal the number of rows above.
const EnumTable sMovementTypeTable(3, sMovementTypes);

bool matches(StringTableEntry pattern, const char* name)
{
   // An unset pattern matches nobody here, the opposite of appliesTo, where an unset Name accepts
   // everybody.
   return pattern && name && isWildcardMatch(pattern, name, false);
}

} // namespace

CombatChoreographer::CombatChoreographer() : defaultMovementType(CombatMover::TeleportKind)
{
   mNetFlags |= Ghostable | ScopeAlways;
   mTypeMask |= ShapeBaseObjectType;
}

CombatChoreographer::~CombatChoreographer() = default;

void CombatChoreographer::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("defaultMovementType", TypeEnum, Offset(defaultMovementType, CombatChoreographer), 1,
            &sMovementTypeTable);
   addField("teleportPlayers", TypeString, Offset(teleportPlayers, CombatChoreographer));
   addField("walkPlayers", TypeString, Offset(walkPlayers, CombatChoreographer));
   addField("jumpPlayers", TypeString, Offset(jumpPlayers, CombatChoreographer));
   addField("jumpTime", TypeF32, Offset(jumpTime, CombatChoreographer));
   addField("provideDefaultReturnMarkers", TypeBool, Offset(provideDefaultReturnMarkers, CombatChoreographer));
}

void CombatChoreographer::onRemove()
{
   // The movers go before the parent's removal runs. One that is inside its own tick lives on
   // through the reference tickMovers holds.
   for (auto& mover : mMovers)
      mover.reset();
   Parent::onRemove();
}

// The result can be null below the count too: a deleted mark clears its entry without shortening
// the list.
Marker* CombatChoreographer::getMark(U32 index) const { return index < mMarkCount ? mMarks[index] : nullptr; }

Player* CombatChoreographer::getCharacter(U32 index) const
{
   return index < mCharacterCount ? mCharacters[index] : nullptr;
}

// --- gathering ------------------------------------------------------------------------------

void CombatChoreographer::considerTarget(SimObject* member)
{
   // Each list fills up on its own, so a 25th mark is dropped while characters and spawn markers
   // are still taken.
   if (auto* mark = asGroupMember<Marker>(member))
   {
      if (mMarkCount < MaxSlots)
         mMarks[mMarkCount++] = mark;
   }
   else if (auto* character = asGroupMember<Player>(member))
      appendCharacter(character);
   else if (auto* marker = asGroupMember<NPCSpawnMarker>(member))
   {
      if (mSpawnMarkerCount < MaxSlots)
         mSpawnMarkers[mSpawnMarkerCount++] = marker;
   }
}

void CombatChoreographer::clearTargets()
{
   for (U32 i = 0; i < MaxSlots; ++i)
   {
      mMarks[i] = nullptr;
      mCharacters[i] = nullptr;
      mSpawnMarkers[i] = nullptr;
   }
   mMarkCount = mCharacterCount = mSpawnMarkerCount = 0;
}

void CombatChoreographer::onTargetsGathered()
{
   // A rejected character leaves with its mark; the last of each moves in
   // and is examined in its turn.
   for (U32 i = 0; i < mCharacterCount;)
   {
      Player* character = mCharacters[i];
      // An entry whose character is gone is kept, so the characters after it stay at their
      // positions.
      if (!character || appliesTo(character->getName()))
      {
         ++i;
         continue;
      }
      // Characters A B C on marks 1 2 3 with A rejected become C B on 3 2: the pairs survive when
      // the counts are equal. With A B on 1 2 3 4 the result is B on mark 4. The index stays where
      // it is so that the character moved in is tested next.
      mCharacters[i] = mCharacters[--mCharacterCount];
      mCharacters[mCharacterCount] = nullptr;
      // A character beyond the marks has no mark of its own to take along.
      if (i < mMarkCount)
      {
         mMarks[i] = mMarks[--mMarkCount];
         mMarks[mMarkCount] = nullptr;
      }
   }
}

bool CombatChoreographer::holdsCharacter(Player* character) const
{
   for (U32 i = 0; i < mCharacterCount; ++i)
      if (mCharacters[i] == character)
         return true;
   return false;
}

void CombatChoreographer::appendCharacter(Player* character)
{
   if (mCharacterCount < MaxSlots)
      mCharacters[mCharacterCount++] = character;
}

// --- script switches ------------------------------------------------------------------------

bool CombatChoreographer::enable()
{
   // Marks are not asked for: without any, enabling succeeds and processTick idles until a
   // gathering finds one.
   if (mCharacterCount == 0 && mSpawnMarkerCount == 0)
      return false;
   Enabled = true;
   // mPlaced is left alone, so enabling again without a restart skips placement and raises the
   // attack phase callbacks once more when nothing moves.
   mAttackPhaseStarted = false;
   return true;
}

void CombatChoreographer::restart()
{
   Enabled = false;
   mPlaced = false;
}

// --- movers ---------------------------------------------------------------------------------

S32 CombatChoreographer::moverKindFor(Player* character) const
{
   const char* name = character->getName();
   // The order decides when several patterns fit: with teleportPlayers "B*" and walkPlayers "*b",
   // Bob teleports. A character that no pattern fits, or that has no name, gets the default.
   if (matches(teleportPlayers, name))
      return CombatMover::TeleportKind;
   if (matches(walkPlayers, name))
      return CombatMover::WalkKind;
   if (matches(jumpPlayers, name))
      return CombatMover::JumpKind;
   return defaultMovementType;
}

void CombatChoreographer::createMover(Player* character, U32 slot)
{
   const S32 kind = moverKindFor(character);
   mMovers[slot].reset(CombatMover::create(kind));
   // The kind is kept beside the mover because packUpdate sends it ahead of the mover's data, and
   // the client needs it to create the same sort.
   mMoverTypes[slot] = kind;
   mMoverDirty[slot] = true;
   mMoversCreated = true;
   setMaskBits(MoversMask);
}

U32 CombatChoreographer::freeSlot() const
{
   for (U32 slot = 0; slot < MaxSlots; ++slot)
      if (!mMovers[slot])
         return slot;
   return MaxSlots;
}

void CombatChoreographer::deleteMover(U32 slot)
{
   mMovers[slot].reset();
   // A dirty slot without a mover is sent as changed but empty, which makes the client drop its
   // own copy.
   mMoverDirty[slot] = true;
   setMaskBits(MoversMask);
}

bool CombatChoreographer::spawnMissing()
{
   SimObjectPtr<CombatChoreographer> self = this;
   // Spawning runs script and gathers the group again, which rebuilds the
   // lists: the markers are walked from a copy, and the characters they
   // spawn are appended once all have spawned, so that a gathering between
   // two spawns cannot drop the first one's character.
   SimObjectPtr<NPCSpawnMarker> markers[MaxSlots];
   const U32 markerCount = mSpawnMarkerCount;
   std::copy(mSpawnMarkers, mSpawnMarkers + markerCount, markers);
   SimObjectPtr<Player> spawned[MaxSlots];
   U32 spawnedCount = 0;
   for (U32 i = 0; i < markerCount; ++i)
   {
      NPCSpawnMarker* marker = markers[i];
      // Script run by an earlier spawn may have deleted this marker, which leaves null in the
      // copy.
      if (!marker || marker->isManualSpawn())
         continue;
      marker->spawnNPC();
      // Once the object is gone no member may be read; the false travels up and ends the tick.
      if (!self)
         return false;
      // The copy is read again because the spawn itself may have removed the marker.
      Player* character = markers[i] ? markers[i]->getSpawnedNPC() : nullptr;
      if (!character)
         Con::warnfCategory(Con::Assert, "Couldn't spawn NPC for some reason.  Missing datablock?");
      else
         spawned[spawnedCount++] = character;
   }
   // A gathering during the spawns may already have listed a character; adding it twice would give
   // it two movers.
   for (U32 i = 0; i < spawnedCount; ++i)
      if (Player* character = spawned[i]; character && !holdsCharacter(character))
         appendCharacter(character);
   return true;
}

bool CombatChoreographer::placeAll()
{
   SimObjectPtr<CombatChoreographer> self = this;
   // Starting a mover tells script of the character's new state: the
   // characters and marks are walked from copies.
   SimObjectPtr<Player> characters[MaxSlots];
   SimObjectPtr<Marker> marks[MaxSlots];
   const U32 characterCount = mCharacterCount;
   const U32 markCount = mMarkCount;
   std::copy(mCharacters, mCharacters + characterCount, characters);
   std::copy(mMarks, mMarks + markCount, marks);
   for (U32 i = 0; i < characterCount; ++i)
   {
      Player* character = characters[i];
      const U32 slot = freeSlot();
      // Skipping leaves the index running, so a deleted character's mark stays unused instead of
      // shifting everybody behind it.
      if (!character || slot == MaxSlots)
         continue;
      createMover(character, slot);
      // This reference keeps the mover alive through start, even if script empties the slot or
      // deletes the choreographer.
      std::shared_ptr<CombatMover> mover = mMovers[slot];
      // With 3 marks, characters 0 to 4 go to marks 0, 1, 2, 2, 2. There must be at least one
      // mark, since 0 - 1 wraps round to the largest U32; processTick checks that before calling.
      mover->start(character, marks[std::min(i, markCount - 1)], jumpTime);
      if (!self)
         return false;
   }
   return true;
}

bool CombatChoreographer::tickMovers(bool* alive)
{
   SimObjectPtr<CombatChoreographer> self = this;
   bool moved = false;
   for (U32 slot = 0; slot < MaxSlots; ++slot)
   {
      std::shared_ptr<CombatMover> mover = mMovers[slot];
      if (!mover)
         continue;
      // A mover that stops during its tick still counts as moving for that tick. It is deleted on
      // the next one, and only a pass in which no mover was ticked returns false.
      if (mover->isMoving())
      {
         mover->processTick();
         if (!self)
         {
            *alive = false;
            return moved;
         }
         setMaskBits(ProgressMask);
         moved = true;
      }
      else if (mMovers[slot] == mover)
         deleteMover(slot);
   }
   return moved;
}

void CombatChoreographer::processTick(const Move* move)
{
   SimObjectPtr<CombatChoreographer> self = this;
   Parent::processTick(move);
   if (!self || isGhost())
      return;
   // An enabled choreographer waits here until its group offers both a mark and somebody to place.
   if (!Enabled || mMarkCount == 0 || (mCharacterCount == 0 && mSpawnMarkerCount == 0))
      return;

   if (!mPlaced)
   {
      // The comparison only decides whether to spawn, not how many: with 5 marks and 4 characters
      // every marker that is not manual spawns, while with 4 and 4 none does.
      if (mMarkCount > mCharacterCount && mSpawnMarkerCount > 0 && !spawnMissing())
         return;
      // Spawning may have left no mark to go to.
      if (mMarkCount > 0 && !placeAll())
         return;
      // Set only after the whole pass has succeeded. The return leaves the movers' first tick to
      // the next call.
      mPlaced = true;
      return;
   }

   bool alive = true;
   if (tickMovers(&alive) || !alive)
      return;
   // Reaching this point means that no mover was ticked in this call; the flag tells whether any
   // were made since the last time that was so.
   const bool created = mMoversCreated;
   // Cleared first, so that a mover made by the callbacks below still turns
   // the initiative on when it ends.
   mMoversCreated = false;
   if (!mAttackPhaseStarted)
   {
      // Copied because an animation change may run script that gathers the group again.
      SimObjectPtr<Player> characters[MaxSlots];
      const U32 count = mCharacterCount;
      std::copy(mCharacters, mCharacters + count, characters);
      for (U32 i = 0; i < count; ++i)
      {
         if (characters[i])
            characters[i]->setAnimState(Player::IdleState, -1.0f);
         if (!self)
            return;
      }
      Con::executefObject(this, "onAttackPhaseStart");
      if (!self)
         return;
      // hasAttackPhaseStarted is therefore still false during the first callback and true during
      // the second.
      mAttackPhaseStarted = true;
      Con::executefObject(this, "onAttackPhaseStarted");
   }
   else if (created)
   {
      // This is the path for movers made after the phase began, as addCharacter makes them.
      // AllBanks also makes the director record the initiative as running.
      if (CombatDirector* director = CombatDirector::getCurrent())
         director->setInitiativeActive(true, CombatDirector::AllBanks);
   }
}

void CombatChoreographer::interpolateTick(F32 delta)
{
   Parent::interpolateTick(delta);
   for (const auto& mover : mMovers)
      if (mover && mover->isMoving())
         mover->interpolateTick(delta);
}

void CombatChoreographer::addCharacter(Player* character, Marker* mark)
{
   CombatDirector* director = CombatDirector::getCurrent();
   // Late arrivals are accepted only while a director has a combat running and the list has room.
   if (!character || mCharacterCount >= MaxSlots || !director || !director->combatActive)
      return;
   // Counts the listed characters plus each spawn marker whose living character is somebody else:
   // 2 characters and 1 such marker give position 3.
   U32 position = mCharacterCount;
   for (U32 i = 0; i < mSpawnMarkerCount; ++i)
      if (NPCSpawnMarker* marker = mSpawnMarkers[i])
         if (Player* spawned = marker->getSpawnedNPC(); spawned && spawned != character)
            ++position;
   appendCharacter(character);
   // Without a mark given the character goes to the mark at its position,
   // or the last mark beyond them; with no mark at all it gets no mover.
   const bool defaultMark = !mark && provideDefaultReturnMarkers;
   if (defaultMark && mMarkCount == 0)
      return;
   // The character is already listed by now, so with all slots taken it remains in the fight and
   // merely gets no mover.
   const U32 slot = freeSlot();
   if (slot == MaxSlots)
      return;
   createMover(character, slot);
   std::shared_ptr<CombatMover> mover = mMovers[slot];
   if (mark)
      mover->start(character, mark, jumpTime);
   else if (defaultMark)
      mover->start(character, mMarks[std::min(position, mMarkCount - 1)], jumpTime);
}

// --- updates ----------------------------------------------------------------------------------

U32 CombatChoreographer::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   auto* game = dynamic_cast<GameConnection*>(connection);
   const bool controlling = game && game->getControlObject() == this;
   if (stream->writeFlag(controlling && !(mask & InitialUpdateMask)))
      return retMask;
   stream->write(defaultMovementType);
   if (stream->writeFlag(mask & MoversMask))
      for (U32 slot = 0; slot < MaxSlots; ++slot)
      {
         // The second flag is written only when the first is set, and unpackUpdate reads them
         // under the same condition.
         if (stream->writeFlag(mMoverDirty[slot]) && stream->writeFlag(bool(mMovers[slot])))
         {
            stream->write(mMoverTypes[slot]);
            mMovers[slot]->packData(connection, stream);
         }
         mMoverDirty[slot] = false;
      }
   if (stream->writeFlag(mask & ProgressMask))
      for (const auto& mover : mMovers)
         if (stream->writeFlag(bool(mover)))
            mover->packProgress(stream);
   return retMask;
}

// The reads must follow the writes of packUpdate exactly, because the stream carries no field
// names.
void CombatChoreographer::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (stream->readFlag())
      return;
   stream->read(&defaultMovementType);
   if (stream->readFlag())
      for (U32 slot = 0; slot < MaxSlots && stream->isValid(); ++slot)
      {
         if (!stream->readFlag())
            continue;
         if (!stream->readFlag())
         {
            mMovers[slot].reset();
            continue;
         }
         S32 kind = 0;
         stream->read(&kind);
         mMovers[slot].reset(CombatMover::create(kind));
         mMoverTypes[slot] = kind;
         mMovers[slot]->unpackData(connection, stream);
      }
   if (stream->readFlag())
      for (U32 slot = 0; slot < MaxSlots && stream->isValid(); ++slot)
         if (stream->readFlag() && mMovers[slot])
            mMovers[slot]->unpackProgress(stream);
}

// --- script ---------------------------------------------------------------------------------

ConsoleMethod(CombatChoreographer, enable, bool, 2, 2, "()") { return object->enable(); }

ConsoleMethod(CombatChoreographer, restart, void, 2, 2, "()") { object->restart(); }

ConsoleMethod(CombatChoreographer, addNPCToCombat, void, 3, 4, "(character [, mark])")
{
   // argv[2] is the first real argument; the method name and the object come before it.
   Player* character = CombatMethods::findArgument<Player>(argv[2]);
   if (!character)
      return;
   Marker* mark = argc > 3 ? CombatMethods::findArgument<Marker>(argv[3]) : nullptr;
   object->addCharacter(character, mark);
}
