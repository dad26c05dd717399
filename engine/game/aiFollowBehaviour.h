#pragma once
// Follow behaviours: the small steps a party navigator (aiNavigator.h) is
// made of.  Every server tick the navigator's current behaviour proposes the
// point its character should walk to and names, through getNextState, the
// state it wants next; when that differs from its own the navigator switches
// to the behaviour of that state, hands it the point just proposed
// (reinitialize) and lets it propose again.
//
// States: 0 angle (a companion keeps its place in a loose formation round the
// controlled character), 1 avoidance (a detour round whatever blocks the
// straight line to a goal), 2 ghost (a companion left far behind slips
// through the world to a ground point nearer the leader), 3 mouse-up and
// 4 mouse-down (the controlled character walks where the mouse sent it).
//
// Proposing the character's own position means "stand": Player's
// setMoveDestination takes a point within reach as an arrival.  Every ray is
// cast against the movement categories with the walking character left out;
// a hit whose categories hold the walkable-ground bit is ground.

#include "math/mPoint.h"
#include "platform/types.h"

namespace vode {
struct RayCastResult;
}
class Player;

class AIFollowBehaviour
{
public:
   enum State : S32
   {
      AngleState = 0,
      AvoidanceState = 1,
      GhostState = 2,
      MouseUpState = 3,
      MouseDownState = 4,
   };
   /// The categories the rays meet, and the one that marks walkable ground.
   static constexpr U32 RayMask = 0x6eff;
   static constexpr U32 GroundCategory = 0x200;
   /// Rays between two characters run this far above their feet.
   static constexpr F32 RayHeight = 0.5f;

   virtual ~AIFollowBehaviour() = default;
   /// point: where to pick up from, or null.
   virtual void reinitialize(const Point3F* point) {}
   virtual void setParameters(F32 value) {}
   virtual Point3F computeDestination(Player* player) = 0;
   virtual void onReachedDestination(Player* player) {}
   virtual void onDisablingNavigation(Player* player) {}
   virtual S32 getNextState() const { return nextState; }
   virtual S32 getStateId() const = 0;
   virtual bool wantsToMove() const { return true; }

   /// Every ray the behaviours cast, counted for measurements; a
   /// measurement may also watch each ray (null: none).
   static U32 smRayCasts;
   static void (*smRayObserver)(const Point3F& from, const Point3F& to);
   /// The nearest hit between the points, the player left out.
   static bool castRay(Player* player, const Point3F& from, const Point3F& to, vode::RayCastResult* hit);
   /// The first hit straight down through the point, from 10 above to 10
   /// below.
   static bool probeDown(Player* player, const Point3F& point, vode::RayCastResult* hit);
   /// The canvas's left mouse button is held (false without a canvas).
   static bool isMouseDown();

   S32 nextState = 0;
};

/// A companion's place in the formation: the leader's position plus the
/// party's average offset from the leader, turned by a drawn angle and
/// scaled to a drawn distance.  It waits while it stands within a drawn
/// catch-up radius of the leader.
class AIAngleFollowBehaviour : public AIFollowBehaviour
{
public:
   AIAngleFollowBehaviour();
   void reinitialize(const Point3F* point) override;
   /// The base angle (radians) round which the angle is drawn.
   void setParameters(F32 value) override { angleBase = value; }
   Point3F computeDestination(Player* player) override;
   void onReachedDestination(Player* player) override { following = false; }
   S32 getStateId() const override { return AngleState; }
   /// Draws distance, angle and catch-up radius anew.
   void drawFormation();

   bool hasDestination = false;
   bool following = false;
   F32 distanceBase = 3.0f;
   F32 distanceJitter = 0.5f;
   F32 distance = 0.0f;
   F32 angleBase = 0.0f;
   F32 angleJitter = 0.2f;
   F32 angle = 0.0f;
   F32 catchUpBase = 5.0f;
   F32 catchUpJitter = 1.0f;
   F32 catchUpRadiusSquared = 0.0f;
};

/// A detour round an obstacle: the first of eight sideways probes at the
/// hit from which the goal is in clear line.  A detour gives up 500 ms after
/// it began unless the character has moved 0.3 from where it was sampled;
/// then it returns to the state the navigator came from.
class AIAvoidanceFollowBehaviour : public AIFollowBehaviour
{
public:
   static constexpr U32 DetourMilliseconds = 500;
   static constexpr F32 ProgressDistance = 0.3f;
   static constexpr S32 ProbeSteps = 4;

   void reinitialize(const Point3F* point) override;
   Point3F computeDestination(Player* player) override;
   void onReachedDestination(Player* player) override;
   S32 getStateId() const override { return AvoidanceState; }
   virtual S32 getReturnState() const = 0;

   bool avoiding = false;
   U32 startTime = 0;
   Point3F detourPoint{0.0f, 0.0f, 0.0f};
   Point3F goalPoint{0.0f, 0.0f, 0.0f};
   Point3F lastSample{0.0f, 0.0f, 0.0f};
};

class AIFollowerAvoidanceFollowBehaviour : public AIAvoidanceFollowBehaviour
{
public:
   S32 getReturnState() const override { return AngleState; }
};

/// The leader's detour; a press of the mouse button hands the walk back to
/// the mouse at once.
class AILeaderAvoidanceFollowBehaviour : public AIAvoidanceFollowBehaviour
{
public:
   Point3F computeDestination(Player* player) override;
   S32 getReturnState() const override { return MouseUpState; }
};

/// Catching up through the world: the first ground point on the line to the
/// leader from 5 units on, walked to without gravity or collisions.
class AIGhostFollowBehaviour : public AIFollowBehaviour
{
public:
   static constexpr F32 LeaderNear = 5.0f;

   void reinitialize(const Point3F* point) override;
   Point3F computeDestination(Player* player) override;
   void onReachedDestination(Player* player) override;
   void onDisablingNavigation(Player* player) override;
   S32 getStateId() const override { return GhostState; }

   bool hasDestination = false;
   Point3F destination{0.0f, 0.0f, 0.0f};
};

/// The leader after the mouse button was let go: walks on to the target
/// until within sqrt(0.55) of it horizontally, and hands over to a detour
/// when the line to the target is blocked within 3 units.
class AIMouseUpFollowBehaviour : public AIFollowBehaviour
{
public:
   static constexpr F32 ArrivedSquared = 0.55f;
   static constexpr F32 ObstacleNearSquared = 9.0f;

   void reinitialize(const Point3F* point) override;
   Point3F computeDestination(Player* player) override;
   S32 getStateId() const override { return MouseUpState; }
   bool wantsToMove() const override { return wantsMove; }

   Point3F target{0.0f, 0.0f, 0.0f};
   Point3F obstaclePoint{0.0f, 0.0f, 0.0f};
   bool targetSet = false;
   bool wantsMove = false;
   bool pathChecked = false;
   bool pathBlocked = true;
};

/// The leader while the mouse button is held: script sets the destination
/// (the game view's clicks); the behaviour re-issues it every tick.
class AIMouseDownFollowBehaviour : public AIFollowBehaviour
{
public:
   void reinitialize(const Point3F* point) override { nextState = MouseDownState; }
   Point3F computeDestination(Player* player) override;
   S32 getStateId() const override { return MouseDownState; }
};
