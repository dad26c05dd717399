// The party navigators (see aiNavigator.h).
#include "game/aiNavigator.h"

// Forwards each call to whichever behaviour is current and changes that behaviour when it asks for
// another state. currentBehaviour points at a member of the same navigator, so nothing is
// allocated or freed, and a plain copy would still point into the original.
void AINavigator::reinitialize(const Point3F* point)
{
   if (currentBehaviour)
      currentBehaviour->reinitialize(point);
}

Point3F AINavigator::computeDestination(Player* player)
{
   // Needs a current behaviour, which both constructors set; unlike the forwarding calls, it does
   // not test for null.
   const Point3F proposed = currentBehaviour->computeDestination(player);
   if (currentBehaviour->getNextState() == currentBehaviour->getStateId())
      return proposed;
   currentBehaviour = behaviourForState(currentBehaviour->getNextState());
   // Reinitialized before it proposes, to drop what its last run left behind. A state it asks for
   // in turn waits for the next call, so two behaviours cannot bounce within one tick.
   currentBehaviour->reinitialize(&proposed);
   return currentBehaviour->computeDestination(player);
}

void AINavigator::onReachedDestination(Player* player)
{
   if (currentBehaviour)
      currentBehaviour->onReachedDestination(player);
}

void AINavigator::onDisablingNavigation(Player* player)
{
   if (currentBehaviour)
      currentBehaviour->onDisablingNavigation(player);
}

bool AINavigator::wantsToMove() const { return currentBehaviour && currentBehaviour->wantsToMove(); }

AIFollowNavigator::AIFollowNavigator()
{
   currentBehaviour = &angleBehaviour;
   currentBehaviour->reinitialize(nullptr);
}

AIFollowBehaviour* AIFollowNavigator::behaviourForState(S32 state)
{
   switch (state)
   {
   case AIFollowBehaviour::AvoidanceState:
      return &avoidanceBehaviour;
   case AIFollowBehaviour::GhostState:
      return &ghostBehaviour;
   default:
      return &angleBehaviour;
   }
}

AILeaderNavigator::AILeaderNavigator()
{
   currentBehaviour = &mouseUpBehaviour;
   currentBehaviour->reinitialize(nullptr);
}

void AILeaderNavigator::reinitialize(const Point3F* point)
{
   // Selected first, so that the point reaches the mouse-up behaviour and not a detour in
   // progress.
   currentBehaviour = &mouseUpBehaviour;
   AINavigator::reinitialize(point);
}

AIFollowBehaviour* AILeaderNavigator::behaviourForState(S32 state)
{
   switch (state)
   {
   case AIFollowBehaviour::MouseUpState:
      return &mouseUpBehaviour;
   case AIFollowBehaviour::MouseDownState:
      return &mouseDownBehaviour;
   case AIFollowBehaviour::AvoidanceState:
      return &avoidanceBehaviour;
   default:
      return currentBehaviour;
   }
}
