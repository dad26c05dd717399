// The character's follow-navigation switches and their script methods.  The
// navigators themselves are in aiNavigator.cpp; the server tick asks the
// active one for a destination (playerPhysics.cpp).
#include "game/player.h"

#include "console/console.h"
#include "game/aiNavigator.h"
#include "game/playerScriptTable.h"

namespace {

// Switches a character between leading and following by replacing the navigator it owns.
// Suspending moves the active navigator to the parked slot, and resuming moves it back; choosing a
// new one deletes both, so a later resume cannot bring back the old mode.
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
   // A second suspend returns above, so it cannot lose the parked navigator.
   delete mParkedNavigator;
   mParkedNavigator = mNavigator;
   mNavigator = nullptr;
}

void Player::resumeNavigator()
{
   // With nothing parked, the active navigator keeps running undisturbed.
   if (!mParkedNavigator)
      return;
   delete mNavigator;
   mNavigator = mParkedNavigator;
   mParkedNavigator = nullptr;
   const Point3F at = getPosition();
   // The character may have moved meanwhile, so navigation starts afresh from its present place.
   mNavigator->reinitialize(&at);
}

void Player::enableNavigationForControl()
{
   resumeNavigator();
   // Covers a navigator that was never parked, which resumeNavigator leaves alone.
   if (mNavigator)
   {
      const Point3F at = getPosition();
      mNavigator->reinitialize(&at);
   }
   // The body is attached only when it exists and is not attached already.
   if (isPC() && hasBody() && !hasAttachedBody())
      attachBody();
}

PlayerMethod(setAsComrade, void) { object->setAsComrade(); }

PlayerMethod(setLeaderNavigation, void) { object->setLeaderNavigation(); }

PlayerMethod(setFollowerNavigation, void) { object->setFollowerNavigation(); }

PlayerMethod(disableAIFollowMode, void) { object->suspendNavigator(); }

PlayerMethod(enableAIFollowMode, void) { object->resumeNavigator(); }
