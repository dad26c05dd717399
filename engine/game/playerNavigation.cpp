// The character's follow-navigation switches and their script methods.  The
// navigators themselves are in aiNavigator.cpp; the server tick asks the
// active one for a destination (playerPhysics.cpp).
#include "game/player.h"

#include "console/console.h"
#include "game/aiNavigator.h"

namespace {

void replaceNavigators(AINavigator*& active, AINavigator*& parked, AINavigator* made)
{
   delete active;
   delete parked;
   parked = nullptr;
   active = made;
}

} // namespace

void Player::setLeaderNavigation()
{
   replaceNavigators(mNavigator, mParkedNavigator, new AILeaderNavigator);
   mNavigator->setParameters(0.0f);
}

void Player::setFollowerNavigation()
{
   replaceNavigators(mNavigator, mParkedNavigator, new AIFollowNavigator);
   mNavigator->setParameters(mDataBlock ? mDataBlock->followAngle : 0.0f);
}

void Player::setAsComrade()
{
   mIsComrade = true;
   setFollowerNavigation();
}

void Player::suspendNavigator()
{
   if (!mNavigator)
      return;
   delete mParkedNavigator;
   mParkedNavigator = mNavigator;
   mNavigator = nullptr;
}

void Player::resumeNavigator()
{
   if (!mParkedNavigator)
      return;
   delete mNavigator;
   mNavigator = mParkedNavigator;
   mParkedNavigator = nullptr;
   const Point3F at = getPosition();
   mNavigator->reinitialize(&at);
}

void Player::enableNavigationForControl()
{
   resumeNavigator();
   if (mNavigator)
   {
      const Point3F at = getPosition();
      mNavigator->reinitialize(&at);
   }
   if (isPC() && hasBody() && !hasAttachedBody())
      attachBody();
}

ConsoleMethod(Player, setAsComrade, void, 2, 2, "") { object->setAsComrade(); }

ConsoleMethod(Player, setLeaderNavigation, void, 2, 2, "") { object->setLeaderNavigation(); }

ConsoleMethod(Player, setFollowerNavigation, void, 2, 2, "") { object->setFollowerNavigation(); }

ConsoleMethod(Player, disableAIFollowMode, void, 2, 2, "") { object->suspendNavigator(); }

ConsoleMethod(Player, enableAIFollowMode, void, 2, 2, "") { object->resumeNavigator(); }
