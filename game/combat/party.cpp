// Parties: joining and leaving, the members' statistics, random members and
// the script methods.
#include "game/combat/party.h"

#include "console/console.h"
#include "console/sim.h"
#include "game/combat/combatDirector.h"
#include "game/combat/combatItem.h"
#include "game/combat/combatMethods_local.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/player.h"
#include "math/mRandom.h"
#include "platform/platform.h"

using CombatMethods::findArgument;
using CombatMethods::idOf;

// Every way into or out of a party goes through addMember, removeMember or onDeleteNotify, and
// each of these raises the membership number that tells getLiveRandomMember when its kept list is
// stale. Plain queries walk the packed slots directly. Calls that can run script for a member
// first copy the ids into a MemberList and look each one up again, because that script may delete
// characters or reorder the slots. The script methods at the end are thin wrappers that use the
// same two ways of walking.
IMPLEMENT_CONOBJECT(Party);

namespace {

/// Whether the member's hit-point fraction is above 0, without dividing:
/// hit points and maximum of the same sign (positive points over a maximum
/// of 0 make an infinite fraction).  Random draws test every member.
bool isLiving(Player* member)
{
   // Zero points count as dead before any sign is compared, so a maximum of 0 needs no case of its
   // own.
   const S32 hitPoints = member->getHitPoints();
   if (hitPoints == 0)
      return false;
   // 30 points over a maximum of 100 give true != false, so living; -5 over -10 gives false !=
   // true, also living, as the fraction is 0.5; -5 over 100 gives false != false, so dead.
   return (hitPoints > 0) != member->hasNegativeMaxHitPoints();
}

} // namespace

// Members outlive the party, so their delete notifications must be withdrawn here, or a later
// deletion would call into a party that is gone. The members' in-a-party flags are left as they
// are; flush is what clears them.
Party::~Party()
{
   for (U32 i = 0; i < mMemberCount; ++i)
      clearNotify(mMembers[i]);
}

void Party::onDeleteNotify(SimObject* object)
{
   // The object is only compared by address and none of its flags are touched, as it is being
   // destroyed. addMember admits no duplicates, so one match is enough.
   for (U32 i = 0; i < mMemberCount; ++i)
      if (mMembers[i] == object)
      {
         vacateSlot(i);
         break;
      }
   Parent::onDeleteNotify(object);
}

// With members A B C D, vacating slot 1 gives A D C. For the last slot the member is copied onto
// itself and then cleared. The slot must be below the count, and the caller deals with the
// notification and the flags.
void Party::vacateSlot(U32 slot)
{
   ++mMembership;
   --mMemberCount;
   mMembers[slot] = mMembers[mMemberCount];
   mMembers[mMemberCount] = nullptr;
}

// Membership is tested before the size, so adding a present member to a full party still succeeds.
// That early return changes neither flags nor notifications, which keeps one notification per
// member.
bool Party::addMember(Player* player)
{
   if (!player)
      return false;
   if (isInParty(player))
      return true;
   if (mMemberCount == MaxMembers)
      return false;
   mMembers[mMemberCount++] = player;
   ++mMembership;
   deleteNotify(player);
   player->setInParty(true);
   // The flag is copied at this moment only. setEnemyParty does not reach members who joined
   // earlier, so the side has to be set before the party is filled.
   player->setIsEnemy(mIsEnemyParty);
   return true;
}

bool Party::removeMember(Player* player)
{
   for (U32 i = 0; player && i < mMemberCount; ++i)
      if (mMembers[i] == player)
      {
         clearNotify(player);
         player->setInParty(false);
         // The last member now sits in slot i, so the loop must not simply go on to i + 1; it
         // returns instead.
         vacateSlot(i);
         return true;
      }
   return false;
}

bool Party::isInParty(const Player* player) const
{
   for (U32 i = 0; player && i < mMemberCount; ++i)
      if (mMembers[i] == player)
         return true;
   return false;
}

void Party::flush()
{
   // Taking the last member each time means nothing is moved between slots, and the count drops by
   // one per pass until the loop ends.
   while (mMemberCount > 0)
      removeMember(mMembers[mMemberCount - 1]);
}

Player* Party::getMember(S32 index) const
{
   return index >= 0 && U32(index) < mMemberCount ? mMembers[index] : nullptr;
}

// This looks at the hit points alone, while isLiving also weighs the sign of the maximum. A member
// at -5 of -10 is dead here but can still be drawn by getLiveRandomMember.
bool Party::areAllPlayersDead() const
{
   for (U32 i = 0; i < mMemberCount; ++i)
      if (mMembers[i]->getHitPoints() > 0)
         return false;
   return true;
}

Player* Party::getRandomMember() const
{
   if (mMemberCount == 0)
      return nullptr;
   // The cast makes the remainder unsigned, so the index lies in 0 .. count - 1 whatever the sign
   // of the drawn number.
   return mMembers[U32(globalRandom.randI()) % mMemberCount];
}

Player* Party::getLiveRandomMember() const
{
   LivingMembers& living = mLiving;
   // The kept list holds bare pointers. They stay valid because a deleted member leaves through
   // vacateSlot, which changes mMembership and so forces a new walk before the list is read again.
   if (!living.kept || living.membership != mMembership ||
       living.hitPointChanges != ShapeBase::smHitPointChanges)
   {
      // A stat bonus calculator is asked for each member (and may change
      // the party): such a draw is kept for no other.
      bool asksScript = false;
      U32 count = 0;
      for (U32 i = 0; i < mMemberCount; ++i)
      {
         // Written always, kept when living: no branch on each member's state.
         Player* const member = mMembers[i];
         asksScript = asksScript || member->hasStatBonusCalculator();
         // The count never exceeds i, so this write stays inside the array. With A living, B dead
         // and C living, B lands in slot 1 and is overwritten by C, leaving A, C and a count of 2.
         living.members[count] = member;
         count += isLiving(member) ? 1u : 0u;
      }
      living.count = count;
      living.kept = !asksScript;
      living.membership = mMembership;
      living.hitPointChanges = ShapeBase::smHitPointChanges;
   }
   // Without a living member the function leaves before drawing, so the global generator does not
   // advance.
   if (living.count == 0)
      return nullptr;
   return living.members[U32(globalRandom.randI()) % living.count];
}

U32 Party::getLivingPartySize() const
{
   U32 count = 0;
   for (U32 i = 0; i < mMemberCount; ++i)
      if (isLiving(mMembers[i]))
         ++count;
   return count;
}

Player* Party::getPlayerByName(const char* name) const
{
   for (U32 i = 0; i < mMemberCount; ++i)
   {
      const char* memberName = mMembers[i]->getName();
      // Unnamed members are skipped. The name passed in goes straight to strcmp and must not be
      // null.
      if (memberName && strcmp(memberName, name) == 0)
         return mMembers[i];
   }
   return nullptr;
}

namespace {

/// The members as they are now: script run for one of them may delete
/// others, which the party then drops; each is checked before use.
struct MemberList
{
   // Ids are stored instead of pointers because an id can be looked up again after script has run,
   // while a pointer to a deleted character could not even be tested.
   SimObjectId ids[Party::MaxMembers];
   U32 count = 0;

   explicit MemberList(const Party& party)
   {
      for (U32 i = 0; i < party.getMemberCount(); ++i)
         ids[count++] = party.getMember(S32(i))->getId();
   }
   // Null when the object is gone. A character who merely left the party meanwhile is still
   // returned, since membership is not checked again.
   Player* get(U32 i) const { return dynamic_cast<Player*>(Sim::findObject(ids[i])); }
};

} // namespace

void Party::refreshMemberHitPoints()
{
   const MemberList members(*this);
   for (U32 i = 0; i < members.count; ++i)
      if (Player* member = members.get(i))
         member->refreshHitPoints();
}

bool Party::addXPToPlayers(S32 amount, bool livingOnly)
{
   const MemberList members(*this);
   bool rose = false;
   for (U32 i = 0; i < members.count; ++i)
   {
      Player* member = members.get(i);
      // The level-up result is collected with |= and not ||, so a first rise does not keep later
      // members from getting their experience. Living here means hit points above 0.
      if (member && (!livingOnly || member->getHitPoints() > 0))
         rose |= member->addXP(amount);
   }
   return rose;
}

S32 Party::getTotalXP() const
{
   // Twelve S32 values always fit in 64 bits, so the additions themselves cannot overflow.
   S64 total = 0;
   for (U32 i = 0; i < mMemberCount; ++i)
      total += mMembers[i]->getXP();
   return S32(total);
}

// The player must not be null but need not be a member. With the player at x = 10 and others at 12
// and 16, the offsets 2 and 6 average to 4; with nobody else the result is the zero vector.
Point3F Party::getAverageOffset(const Player* player) const
{
   Point3F sum(0.0f, 0.0f, 0.0f);
   U32 count = 0;
   const Point3F origin = player->getPosition();
   for (U32 i = 0; i < mMemberCount; ++i)
      if (mMembers[i] != player)
      {
         sum += mMembers[i]->getPosition() - origin;
         ++count;
      }
   if (count)
      sum /= F32(count);
   return sum;
}

S32 Party::lureMembersToItem(SimObject* object, S32 distractionCount)
{
   auto* item = dynamic_cast<CombatItem*>(object);
   if (!item || !item->getItemData())
      return 0;
   F32 distance = item->getItemData()->closeDistance;
   const Point3F itemPosition = item->getPosition();
   S32 lured = 0;
   // Script answers the lure question and the director's callbacks run:
   // members may leave or go on the way.
   const MemberList members(*this);
   const SimObjectPtr<CombatItem> itemRef(item);
   for (U32 i = 0; i < members.count && itemRef; ++i)
   {
      Player* member = members.get(i);
      // The fraction test is negated so that a value that is not a number is skipped too.
      if (!member || !(member->getHitPointFraction() > 0.0f) || member->getHitPoints() <= 0)
         continue;
      ShapeBaseData* data = member->getDataBlock();
      const bool lures = item->canLure(data && data->characterType ? data->characterType : "");
      // canLure may have run script, so the member is looked up again and tested for null before
      // its protections are read.
      member = members.get(i);
      if (!itemRef || !member || !lures || member->isProtected(true) || member->isProtected(false))
         continue;
      Point3F away = member->getPosition() - itemPosition;
      const F32 length = away.len();
      // A member standing on the item is sent along x.
      away = length > 0.0f ? away / length : Point3F(1.0f, 0.0f, 0.0f);
      member->setDistractionCount(distractionCount);
      member->clearProtections();
      if (CombatDirector* director = CombatDirector::getCurrent())
         director->removePlayerAttacks(member);
      // Removing the attacks can run callbacks as well, hence another lookup before the member is
      // used further.
      member = members.get(i);
      if (!member)
         continue;
      if (InitiativeTimerBank* bank = InitiativeTimerBank::findForPlayer(member))
      {
         bank->setProcessTicks(true);
         bank->setMaskBits(InitiativeTimerBank::TimerMask);
      }
      // With the item at x = 10, the member at x = 14 and a distance of 2, the destination is x =
      // 12 and the facing is -2 along x, toward the item.
      member->setMoveDestination(itemPosition + away * distance, true, true);
      member->setDestinationFacing(-away * distance);
      member->setStopOnContact(true);
      ++lured;
      // Only a member really sent moves the distance on: from a closeDistance of 2, those lured
      // stop at 2, 2.5 and 3, whoever was skipped between them.
      distance += 0.5f;
   }
   return lured;
}

// --- script methods --------------------------------------------------------------------------

namespace {

/// Runs the call on every member, script-safe.
template <class Call> void forEachMember(const Party& party, Call call)
{
   const MemberList members(party);
   for (U32 i = 0; i < members.count; ++i)
      if (Player* member = members.get(i))
         call(member);
}

} // namespace

ConsoleMethod(Party, setEnemyParty, void, 3, 3, "(enemy)") { object->setEnemyParty(strToBool(argv[2])); }

ConsoleMethod(Party, areAllPlayersDead, bool, 2, 2, "()") { return object->areAllPlayersDead(); }

ConsoleMethod(Party, addMember, void, 3, 3, "(player)") { object->addMember(findArgument<Player>(argv[2])); }

ConsoleMethod(Party, removeMember, void, 3, 3, "(player)") { object->removeMember(findArgument<Player>(argv[2])); }

ConsoleMethod(Party, isInParty, bool, 3, 3, "(player)") { return object->isInParty(findArgument<Player>(argv[2])); }

ConsoleMethod(Party, getRandomMember, S32, 2, 2, "()") { return idOf(object->getRandomMember()); }

ConsoleMethod(Party, getLiveRandomMember, S32, 2, 2, "()") { return idOf(object->getLiveRandomMember()); }

ConsoleMethod(Party, refreshMemberHitPoints, void, 2, 2, "()") { object->refreshMemberHitPoints(); }

ConsoleMethod(Party, addXPToLivingPlayers, bool, 3, 3, "(amount)")
{
   return object->addXPToPlayers(strToInt(argv[2]), true);
}

ConsoleMethod(Party, addXPToAllPlayers, bool, 3, 3, "(amount)")
{
   return object->addXPToPlayers(strToInt(argv[2]), false);
}

ConsoleMethod(Party, getTotalXP, S32, 2, 2, "()") { return object->getTotalXP(); }

ConsoleMethod(Party, setPartyLevel, void, 3, 3, "(level)")
{
   const S32 level = strToInt(argv[2]);
   forEachMember(*object, [level](Player* member) { member->setLevel(level); });
}

ConsoleMethod(Party, setPartyToAlmostMaxLevel, void, 2, 2, "()")
{
   forEachMember(*object, [](Player* member) { member->setToAlmostMaxLevel(); });
}

ConsoleMethod(Party, getPartySize, S32, 2, 2, "()") { return S32(object->getMemberCount()); }

ConsoleMethod(Party, getLivingPartySize, S32, 2, 2, "()") { return S32(object->getLivingPartySize()); }

ConsoleMethod(Party, getPlayer, S32, 3, 3, "(index)") { return idOf(object->getMember(strToInt(argv[2]))); }

ConsoleMethod(Party, getPlayerByName, S32, 3, 3, "(name)") { return idOf(object->getPlayerByName(argv[2])); }

ConsoleMethod(Party, lockPartyMovement, void, 2, 2, "()")
{
   forEachMember(*object, [](Player* member) { member->setMovementLocked(true); });
}

ConsoleMethod(Party, unlockPartyMovement, void, 2, 2, "()")
{
   forEachMember(*object, [](Player* member) { member->setMovementLocked(false); });
}

ConsoleMethod(Party, lureMembersToItem, S32, 4, 4, "(item, distractionCount)")
{
   // An argument that names no object ends as a null cast in lureMembersToItem, which then returns
   // 0.
   return object->lureMembersToItem(Sim::findObject(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(Party, flush, void, 2, 2, "()") { object->flush(); }

ConsoleMethod(Party, refreshProtections, void, 2, 2, "()")
{
   forEachMember(*object, [](Player* member) { member->refreshProtections(); });
}

ConsoleMethod(Party, returnToReturnMarkers, void, 2, 2, "()")
{
   forEachMember(*object, [](Player* member) { member->returnToReturnMarker(); });
}

namespace {

/// Each member's initiative timer bank, for members that have one.
template <class Call> void forEachMemberBank(const Party& party, Call call)
{
   forEachMember(party, [&call](Player* member) {
      // The cast filters out both a missing bank and an object of another class, so the call gets
      // a real bank.
      if (auto* bank = dynamic_cast<InitiativeTimerBank*>(member->findTimerBank()))
         call(*bank);
   });
}

} // namespace

ConsoleMethod(Party, restartTimers, void, 2, 2, "()")
{
   forEachMemberBank(*object, [](InitiativeTimerBank& bank) { bank.restartTimers(); });
}

// A bank not in use gives a pause back instead of taking one.
ConsoleMethod(Party, pauseTimers, void, 2, 2, "()")
{
   forEachMemberBank(*object, [](InitiativeTimerBank& bank) { bank.pause(); });
}

ConsoleMethod(Party, unpauseTimers, void, 2, 2, "()")
{
   forEachMemberBank(*object, [](InitiativeTimerBank& bank) { bank.unpause(); });
}
