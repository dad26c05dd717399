// The follow behaviours (see aiFollowBehaviour.h for the states).
#include "game/aiFollowBehaviour.h"

#include "console/sim.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "game/player.h"
#include "gui/core/guiCanvas.h"
#include "math/mMatrix.h"
#include "math/mRandom.h"
#include "physics/vode.h"
#include "platform/platformTime.h"

// Works out, tick by tick, where a party character should walk, using rays against the world and
// the position of the controlled character. Each behaviour answers with a point and leaves the
// state it wants in nextState; the caller reads that after computeDestination and hands the point
// to the next behaviour, so a returned point is often the next one's goal. reinitialize must run
// before a behaviour is used again, because it clears the nextState of its last run. The ray
// counter and observer are shared by all behaviours, and the ghost walk also changes the player's
// gravity and collision bits, which have to be put back afterwards.
U32 AIFollowBehaviour::smRayCasts = 0;
void (*AIFollowBehaviour::smRayObserver)(const Point3F& from, const Point3F& to) = nullptr;

namespace {

const Point3F RayRaise(0.0f, 0.0f, AIFollowBehaviour::RayHeight);

/// A drawn value: base - jitter + 2 x jitter x r, r from the global generator.
F32 drawAround(F32 base, F32 jitter) { return base - jitter + 2.0f * jitter * globalRandom.randF(); }

// Null when nothing is controlled or the controlled object is no Player; callers then stay where
// they are.
Player* leaderPlayer() { return dynamic_cast<Player*>(getControlPlayer()); }

bool isGround(const vode::RayCastResult& hit) { return (hit.categoryBits & AIFollowBehaviour::GroundCategory) != 0; }

} // namespace

bool AIFollowBehaviour::castRay(Player* player, const Point3F& from, const Point3F& to, vode::RayCastResult* hit)
{
   // Counted before the cast, so misses count too.
   ++smRayCasts;
   if (smRayObserver)
      smRayObserver(from, to);
   return vode::castRay(hit, from, to, RayMask, player);
}

bool AIFollowBehaviour::probeDown(Player* player, const Point3F& point, vode::RayCastResult* hit)
{
   // The ray covers 20 units from the top down, so a roof less than 10 above the point is met
   // before the floor.
   const Point3F reach(0.0f, 0.0f, 10.0f);
   return castRay(player, point + reach, point - reach, hit);
}

bool AIFollowBehaviour::isMouseDown()
{
   auto* canvas = dynamic_cast<GuiCanvas*>(Sim::findObject("Canvas"));
   return canvas && canvas->mouseButtonDown();
}

// --- angle: the formation --------------------------------------------------------------

AIAngleFollowBehaviour::AIAngleFollowBehaviour() { drawFormation(); }

// A new angleBase from setParameters takes effect only at the next draw, since the angle in use
// was computed from the old one.
void AIAngleFollowBehaviour::drawFormation()
{
   // With base 3 and jitter 0.5, r = 0 gives 2.5 and r near 1 gives nearly 3.5.
   distance = drawAround(distanceBase, distanceJitter);
   angle = drawAround(angleBase, angleJitter);
   const F32 radius = drawAround(catchUpBase, catchUpJitter);
   // Kept squared to compare with lenSquared; a drawn radius of 4 to 6 is stored as 16 to 36.
   catchUpRadiusSquared = radius * radius;
}

void AIAngleFollowBehaviour::reinitialize(const Point3F*)
{
   hasDestination = false;
   following = false;
   nextState = AngleState;
}

Point3F AIAngleFollowBehaviour::computeDestination(Player* player)
{
   const Point3F own = player->getPosition();
   Player* leader = leaderPlayer();
   if (!leader)
   {
      following = false;
      return own;
   }
   // The radius is tested only until a walk begins. Once following is set the companion keeps its
   // drawn place, until arrival, a missing leader or a failed offset clears the flag.
   if (!following)
   {
      // Near enough to an idle party: stand; each catch-up ends at a
      // slightly different place.
      if ((leader->getPosition() - own).lenSquared() <= catchUpRadiusSquared)
         return own;
      drawFormation();
   }
   // New targets are made only while the leader moves; otherwise a walk already begun is finished,
   // and a companion without one stands.
   const S32 leaderState = leader->getAnimState();
   if (leaderState != Player::MoveState && leaderState != Player::ControllerState)
      return hasDestination ? player->getMoveDestination() : own;

   Point3F offset;
   if (!CombatHooks::partyAverageOffset(player, leader, &offset))
   {
      following = false;
      return own;
   }
   // Per axis this means within 0.01 units. Such an offset has no usable direction to scale, so
   // the x axis stands in for it.
   const F32 nearlyZero = 0.0001f;
   if (offset.x * offset.x <= nearlyZero && offset.y * offset.y <= nearlyZero && offset.z * offset.z <= nearlyZero)
      offset.set(1.0f, 0.0f, 0.0f);
   // Turned about the vertical axis only, then scaled: with angle 0 and distance 3, an offset of
   // (0, 2, 0) becomes (0, 3, 0).
   offset = MatrixF(Point3F(0.0f, 0.0f, angle)).mulV(offset);
   offset.normalize(distance);
   hasDestination = true;
   following = true;
   const Point3F target = leader->getPosition() + offset;

   const Point3F eye = own + RayRaise;
   vode::RayCastResult hit;
   if (!castRay(player, eye, target + RayRaise, &hit))
      return target;
   // Blocked on the way: free ground at the target is reached by a detour.
   vode::RayCastResult below;
   if (!probeDown(player, target, &below) || isGround(below))
   {
      // The navigator passes the returned target to the detour, which takes it as its goal.
      nextState = AvoidanceState;
      return target;
   }
   // Something stands on the spot itself: stop short of the obstacle.
   const Point3F toHit = hit.point - eye;
   const F32 length = toHit.len();
   // Leaves room for the body plus half a unit: a hit 4 away with max.x of 0.5 gives 3, so toHit
   // is scaled by 0.75. The test below also keeps a zero length out of the division.
   const F32 shortOf = length - player->getObjBox().max.x - 0.5f;
   if (!(shortOf > 0.0f))
      return own;
   return eye + toHit * (shortOf / length);
}

// --- avoidance: the detour -------------------------------------------------------------

void AIAvoidanceFollowBehaviour::reinitialize(const Point3F* point)
{
   if (!point)
      return;
   startTime = getVirtualMilliseconds();
   goalPoint = *point;
   lastSample = *point;
   avoiding = false;
   nextState = AvoidanceState;
}

void AIAvoidanceFollowBehaviour::onReachedDestination(Player*)
{
   // Swaps the detour point for the goal, so that a proposal still within the 500 ms hands
   // goalPoint to the return state; the leader's mouse-up walk then has its old target again.
   detourPoint = goalPoint;
   nextState = getReturnState();
}

Point3F AIAvoidanceFollowBehaviour::computeDestination(Player* player)
{
   const Point3F own = player->getPosition();
   if (avoiding)
   {
      const U32 now = getVirtualMilliseconds();
      // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps.
      if (now - startTime <= DetourMilliseconds)
         return detourPoint;
      if ((goalPoint - lastSample).len() >= ProgressDistance)
      {
         startTime = now;
         lastSample = own;
         return detourPoint;
      }
      nextState = getReturnState();
      return own;
   }

   const Point3F goal = goalPoint + RayRaise;
   vode::RayCastResult hit;
   // The first call after reinitialize does the ray work; with avoiding set, later calls reuse
   // detourPoint without casting.
   if (!castRay(player, own + RayRaise, goal, &hit))
   {
      nextState = getReturnState();
      return goalPoint;
   }
   // Probe sideways along the obstacle, nearer first, one side then the other.
   Point3F side(hit.normal.y, -hit.normal.x, 0.0f);
   // The side is the hit normal turned a quarter round the vertical: normal (0, 1, 0) gives (1, 0,
   // 0), so the probes lie at x +1, -1, +2, -2 and on to -4. A vertical normal gives length zero
   // and must not be divided by.
   const F32 sideLength = side.len();
   if (sideLength > 0.0001f)
      side /= sideLength;
   avoiding = true;
   for (S32 k = 1; k <= ProbeSteps; ++k)
      for (F32 sign : {1.0f, -1.0f})
      {
         const Point3F probe = hit.point + side * (sign * F32(k));
         vode::RayCastResult blocked;
         if (!castRay(player, probe, goal, &blocked))
         {
            detourPoint = probe;
            return probe;
         }
      }
   // None of the eight probes sees the goal, so the goal itself goes back to the return state.
   detourPoint = goalPoint;
   nextState = getReturnState();
   return goalPoint;
}

Point3F AILeaderAvoidanceFollowBehaviour::computeDestination(Player* player)
{
   // Tested before the detour logic, so a press also overrides a return state set on arrival.
   if (isMouseDown())
   {
      nextState = MouseDownState;
      return goalPoint;
   }
   return AIAvoidanceFollowBehaviour::computeDestination(player);
}

// --- ghost: catching up through the world -----------------------------------------------

void AIGhostFollowBehaviour::reinitialize(const Point3F*)
{
   hasDestination = false;
   nextState = GhostState;
}

Point3F AIGhostFollowBehaviour::computeDestination(Player* player)
{
   // The search runs once per reinitialize, and its result, even a failed one, is repeated from
   // here.
   if (hasDestination)
      return destination;
   const Point3F own = player->getPosition();
   destination = own;
   Player* leader = leaderPlayer();
   const Point3F toLeader = leader ? leader->getPosition() - own : Point3F(0.0f, 0.0f, 0.0f);
   const F32 leaderDistance = toLeader.len();
   if (leader && leaderDistance > LeaderNear)
   {
      // Probes whole steps from 5 up to but not including the leader's distance: for a leader 8
      // away, 5, 6 and 7.
      const Point3F direction = toLeader / leaderDistance;
      // Whole units counted as integers: a float step would stall far out.
      for (U32 step = U32(LeaderNear); F32(step) < leaderDistance; ++step)
      {
         vode::RayCastResult below;
         if (probeDown(player, own + direction * F32(step), &below) && isGround(below))
         {
            // Switched off only once ground is found, so a failed search leaves the player's
            // physics untouched. onDisablingNavigation undoes both.
            player->setGravityEnabled(false);
            player->setCollisionBits(0);
            destination = below.point;
            hasDestination = true;
            return destination;
         }
      }
   }
   hasDestination = true;
   nextState = AngleState;
   return own;
}

void AIGhostFollowBehaviour::onReachedDestination(Player* player)
{
   onDisablingNavigation(player);
   nextState = AngleState;
}

// Also run on arrival. It sets fixed values and does not restore saved ones, so a call without a
// ghost walk still enables gravity and overwrites the collision bits.
void AIGhostFollowBehaviour::onDisablingNavigation(Player* player)
{
   player->setGravityEnabled(true);
   player->setCollisionBits(Player::PhysicsCollide);
}

// --- the leader: mouse up and mouse down ----------------------------------------------------

void AIMouseUpFollowBehaviour::reinitialize(const Point3F* point)
{
   if (point)
      target = *point;
   else
      targetSet = false;
   // pathChecked is cleared because the cached ray result belongs to the previous target.
   wantsMove = false;
   pathChecked = false;
   nextState = MouseUpState;
}

Point3F AIMouseUpFollowBehaviour::computeDestination(Player* player)
{
   if (isMouseDown())
   {
      nextState = MouseDownState;
      return target;
   }
   const Point3F own = player->getPosition();
   if (!targetSet)
   {
      // Without a target the character adopts its own position, which amounts to standing still.
      target = own;
      targetSet = true;
      wantsMove = true;
      return target;
   }
   // One ray per target: the result is kept until the next reinitialize, so obstacles that move
   // later go unnoticed.
   if (!pathChecked)
   {
      vode::RayCastResult hit;
      pathBlocked = castRay(player, own + RayRaise, target + RayRaise, &hit);
      if (pathBlocked)
         obstaclePoint = hit.point;
      pathChecked = true;
   }
   // The detour waits until the character is within 3 units of the hit; until then it walks
   // straight on.
   if (pathBlocked && (own - obstaclePoint).lenSquared() <= ObstacleNearSquared)
      nextState = AvoidanceState;
   // Height is ignored. Offsets of 0.5 and 0.5 give 0.5, which counts as arrived; 0.6 and 0.5 give
   // 0.61, which does not.
   const F32 dx = target.x - own.x;
   const F32 dy = target.y - own.y;
   wantsMove = dx * dx + dy * dy >= ArrivedSquared;
   return target;
}

Point3F AIMouseDownFollowBehaviour::computeDestination(Player* player)
{
   // On release the point returned below becomes the mouse-up target, so a walk under way
   // continues to its destination.
   if (!isMouseDown())
      nextState = MouseUpState;
   return player->isWalking() ? player->getMoveDestination() : player->getPosition();
}
