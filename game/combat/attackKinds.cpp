// The attack kinds: whom each one takes, and the shape the debug view draws.
//
// Selections append to the lists attackTrigger emptied and ignore
// candidates once a list holds 8.  The party handed in is the attacker's
// opposing party; "the other party" (friendly fire) is the director's other
// one, and no friend is taken while the director's parties are not set.
#include "game/combat/attack.h"

#include "console/simSet.h"
#include "game/combat/combatDirector.h"
#include "game/combat/combatStatePropInstance.h"
#include "game/combat/party.h"
#include "game/player.h"

#include <cmath>

IMPLEMENT_CONOBJECT(ArcAttack);
IMPLEMENT_CONOBJECT(AreaAttack);
IMPLEMENT_CONOBJECT(PartyAttack);
IMPLEMENT_CONOBJECT(SingleTargetAttack);
IMPLEMENT_CONOBJECT(SpecialSingleTargetAttack);
IMPLEMENT_CONOBJECT(TeamUpSpecialAttack);

namespace {

constexpr F32 Pi = 3.14159265358979f;

/// The director's other party, or none (no director, or its parties unset).
Party* friendsOf(Party* party)
{
   CombatDirector* director = CombatDirector::getCurrent();
   return director ? director->getOtherParty(party) : nullptr;
}

/// |d|, read as 0 when every component is within 0.01 of 0.
F32 distanceOf(const Point3F& d)
{
   if (d.x * d.x <= 0.0001f && d.y * d.y <= 0.0001f && d.z * d.z <= 0.0001f)
      return 0.0f;
   return d.len();
}

F32 horizontalDistanceOf(const Point3F& d)
{
   if (d.x * d.x <= 0.0001f && d.y * d.y <= 0.0001f)
      return 0.0f;
   return std::sqrt(d.x * d.x + d.y * d.y);
}

/// The heading of a direction, measured from +y toward +x.
F32 headingOf(F32 x, F32 y) { return std::atan2(x, y); }

/// Each object of the group until visit answers false (no script runs in
/// between, so the group cannot change under the walk).
template <class Visit> void forEachInGroup(SimGroup* group, Visit visit)
{
   if (!group)
      return;
   for (U32 i = 0; i < group->size(); ++i)
   {
      SimObject* object = (*group)[i];
      if (!visit(object))
         return;
   }
}

} // namespace

// --- arc --------------------------------------------------------------------------------------

bool ArcAttack::isInArc(const Point3F& origin, const Point3F& aim, const Point3F& candidate)
{
   const F32 aimHeading = headingOf(aim.x - origin.x, aim.y - origin.y);
   const Point3F d = candidate - origin;
   if (!(distanceOf(d) < F32(arcRange)))
      return false;
   // atan2 answers within [-pi, pi], so the difference needs one turn at most.
   F32 diff = headingOf(d.x, d.y) - aimHeading;
   while (diff > Pi)
      diff -= 2.0f * Pi;
   while (diff < -Pi)
      diff += 2.0f * Pi;
   return std::fabs(diff) < F32(arcHalfAngle);
}

void ArcAttack::selectTargets(Player* attacker, Party* party)
{
   if (!attacker || !party)
      return;
   const Point3F origin = attacker->getPosition();
   for (U32 i = 0; i < party->getMemberCount(); ++i)
   {
      Player* member = party->getMember(S32(i));
      if (canTakeMember(member) && isInArc(origin, targetPosition, member->getPosition()))
         addTarget(member);
   }
   if (!canDamageFriends)
      return;
   if (Party* friends = friendsOf(party))
      for (U32 i = 0; i < friends->getMemberCount(); ++i)
      {
         Player* member = friends->getMember(S32(i));
         if (member && isInArc(origin, targetPosition, member->getPosition()))
            addTarget(member);
      }
}

void ArcAttack::selectTargetsFromOpponent(Player* attacker, Party* party) { selectTargets(attacker, party); }

void ArcAttack::selectProps(Player* attacker, SimGroup* propGroup)
{
   propCount = 0;
   if (!attacker || !propGroup || targetCount == 0)
      return;
   const Point3F origin = attacker->getPosition();
   forEachInGroup(propGroup, [&](SimObject* object) {
      CombatStatePropInstance* prop = asCoverProp(object);
      if (prop && isInArc(origin, targetPosition, prop->getPosition()))
         return addProp(prop);
      return true;
   });
}

void ArcAttack::debugRender(Vector<Point3F>& points, Player* attacker)
{
   Player* aimed = targetedPlayer;
   if (!attacker || !aimed)
      return;
   const Point3F origin = attacker->getPosition();
   const Point3F toward = aimed->getPosition() - origin;
   const F32 aimHeading = headingOf(toward.x, toward.y);
   const F32 z = origin.z + 0.5f;
   const F32 step = 2.0f * F32(arcHalfAngle) * 0.1f;
   const F32 range = F32(arcRange);
   for (U32 k = 0; k < 10; ++k)
   {
      const F32 h0 = aimHeading - F32(arcHalfAngle) + F32(k) * step;
      const F32 h1 = h0 + step;
      points.push_back(Point3F(0.0f, 0.0f, z));
      points.push_back(Point3F(range * std::sin(h1), range * std::cos(h1), z));
      points.push_back(Point3F(range * std::sin(h0), range * std::cos(h0), z));
   }
}

// --- area -------------------------------------------------------------------------------------

void AreaAttack::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("radius", TypeS32, Offset(radius, AreaAttack));
}

void AreaAttack::selectTargets(Player* attacker, Party* party)
{
   if (!attacker || !party)
      return;
   for (U32 i = 0; i < party->getMemberCount(); ++i)
   {
      Player* member = party->getMember(S32(i));
      if (!canTakeMember(member))
         continue;
      // The opposing party is measured on the ground, to the capsule's edge.
      const F32 distance = horizontalDistanceOf(member->getPosition() - targetPosition);
      if (distance <= F32(radius) + member->getCapsuleRadius())
         addTarget(member);
   }
   if (!canDamageFriends)
      return;
   if (Party* friends = friendsOf(party))
      for (U32 i = 0; i < friends->getMemberCount(); ++i)
      {
         Player* member = friends->getMember(S32(i));
         if (member && (member->getPosition() - targetPosition).len() <= F32(radius))
            addTarget(member);
      }
}

void AreaAttack::selectTargetsFromOpponent(Player* attacker, Party* party) { selectTargets(attacker, party); }

void AreaAttack::selectProps(Player*, SimGroup* propGroup)
{
   CombatStatePropInstance* aimed = targetedProp;
   if (aimed)
      addProp(aimed);
   forEachInGroup(propGroup, [&](SimObject* object) {
      CombatStatePropInstance* prop = asCoverProp(object);
      if (prop && prop != aimed && (prop->getPosition() - targetPosition).len() <= F32(radius))
         return addProp(prop);
      return true;
   });
}

void AreaAttack::debugRender(Vector<Point3F>& points, Player* attacker)
{
   Player* first = getTarget(0);
   if (!attacker || !first)
      return;
   const Point3F origin = attacker->getPosition();
   const Point3F centre = first->getPosition() - origin;
   const F32 z = origin.z + 0.5f;
   const F32 r = F32(radius);
   const F32 step = 0.34906587f;
   for (U32 k = 0; k < 18; ++k)
   {
      const F32 a0 = F32(k) * step;
      const F32 a1 = a0 + step;
      points.push_back(Point3F(centre.x, centre.y, z));
      points.push_back(Point3F(centre.x + r * std::cos(a0), centre.y + r * std::sin(a0), z));
      points.push_back(Point3F(centre.x + r * std::cos(a1), centre.y + r * std::sin(a1), z));
   }
}

// --- party and single target ------------------------------------------------------------------

void PartyAttack::selectTargets(Player*, Party* party)
{
   if (!party)
      return;
   for (U32 i = 0; i < party->getMemberCount(); ++i)
   {
      Player* member = party->getMember(S32(i));
      if (canTakeMember(member))
         addTarget(member);
   }
}

void PartyAttack::selectTargetsFromOpponent(Player* attacker, Party* party) { selectTargets(attacker, party); }

void SingleTargetAttack::selectTargets(Player*, Party*)
{
   if (Player* aimed = targetedPlayer)
      addTarget(aimed);
   else if (CombatStatePropInstance* prop = targetedProp)
      addProp(prop);
}

void SingleTargetAttack::selectTargetsFromOpponent(Player* attacker, Party*)
{
   Player* opponent = attacker ? attacker->getOpponent() : nullptr;
   if (!opponent)
      return;
   selectTarget(opponent, false);
   addTarget(opponent);
}
