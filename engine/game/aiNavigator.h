#pragma once
// Party navigators: each party character may own one, which proposes every
// server tick the point it should walk to (Player's tick passes it on while
// the character is out of combat and the current behaviour wants to move).
// A navigator is a small state machine over its own follow behaviours
// (aiFollowBehaviour.h): when the current behaviour asks for another state,
// the navigator makes that state's behaviour current, hands it the point just
// proposed and lets it propose again, once per tick.
//
// AILeaderNavigator steers the controlled character (mouse-up, mouse-down and
// a detour); AIFollowNavigator the companions (formation, a detour, and the
// ghost catch-up, which no behaviour asks for yet).  Navigators are plain
// objects owned by their Player, never script objects.

#include "game/aiFollowBehaviour.h"

class AINavigator
{
public:
   virtual ~AINavigator() = default;
   /// Forwards to the current behaviour; point may be null.
   virtual void reinitialize(const Point3F* point);
   virtual void setParameters(F32 value) {}
   /// The current behaviour's point, after at most one switch of behaviour.
   Point3F computeDestination(Player* player);

   void onReachedDestination(Player* player);
   void onDisablingNavigation(Player* player);
   /// False without a current behaviour.
   bool wantsToMove() const;
   AIFollowBehaviour* getCurrentBehaviour() const { return currentBehaviour; }

protected:
   /// The behaviour of a state; the navigator's own ones only.
   virtual AIFollowBehaviour* behaviourForState(S32 state) = 0;

   /// One of the navigator's own behaviours.
   AIFollowBehaviour* currentBehaviour = nullptr;
};

class AIFollowNavigator : public AINavigator
{
public:
   AIFollowNavigator();
   /// The formation's base angle (the datablock's followAngle).
   void setParameters(F32 value) override { angleBehaviour.setParameters(value); }

   AIAngleFollowBehaviour angleBehaviour;
   AIFollowerAvoidanceFollowBehaviour avoidanceBehaviour;
   AIGhostFollowBehaviour ghostBehaviour;

protected:
   AIFollowBehaviour* behaviourForState(S32 state) override;
};

class AILeaderNavigator : public AINavigator
{
public:
   AILeaderNavigator();
   /// Back to the mouse first.
   void reinitialize(const Point3F* point) override;

   AILeaderAvoidanceFollowBehaviour avoidanceBehaviour;
   AIMouseUpFollowBehaviour mouseUpBehaviour;
   AIMouseDownFollowBehaviour mouseDownBehaviour;

protected:
   AIFollowBehaviour* behaviourForState(S32 state) override;
};
