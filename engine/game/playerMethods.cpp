// The Player's script methods of the object's own, movement, animation,
// networking, speech, the drawing with its debug switches and the party
// identity; their counts and their place in the interface come from the
// character's script table (game/playerScriptTable.h).
//
// Every position, facing or angle text with a number that is not finite
// (or too large for the world) is refused with a console error and leaves
// the character unchanged: such a number would reach the physics world.
#include "game/player.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "game/playerScriptTable.h"
#include "math/mRandom.h"

#include <cmath>

namespace {

// Turns script calls into calls on a Player: each body reads its text arguments, which start at
// argv[2], passes them on as numbers, flags or vectors, and formats any text result. World
// positions and facings go through the Con::scan helpers first, and the character is called only
// when the scan succeeds. Optional arguments are read only after argc shows they are there. Where
// an animation has variants, the index is set before the state, so the state starts with the new
// variant in place.
const char* formatInt(S32 value)
{
   // Sixteen bytes hold any S32: the longest text, -2147483648, takes 11 characters and the
   // terminator.
   char* text = Con::getReturnBuffer(16);
   strFormat(text, 16, "%d", value);
   return text;
}

} // namespace

// A plain function, not a method: it calls a static member, so script needs no character for it.
PlayerFunction(Player_resetLeftThumbstickInputs, void) { Player::resetLeftThumbstickInputs(); }

// --- the object ----------------------------------------------------------------------------

PlayerMethod(setAsPC, void) { object->setAsPC(); }

PlayerMethod(isPC, bool) { return object->isPC(); }

PlayerMethod(getClientObject, const char*)
{
   // A ghost is its own client object. A server character gives the one linked to it, and without
   // one script gets an empty text, not an id of 0.
   Player* client = object->isGhost() ? object : object->getClientObject();
   return client ? formatInt(S32(client->getId())) : "";
}

// --- movement ------------------------------------------------------------------------------

PlayerMethod(onCelltransition, void) { object->enableNavigationForControl(); }

PlayerMethod(stop, void) { object->stop(); }

PlayerMethod(setMoveDestination, void)
{
   Point3F point;
   // The flag is read from argv[4], not from argv[3] as in setDestination; with fewer arguments it
   // is false.
   if (Con::scanWorldVector(argv[0], argv[2], &point))
      object->setMoveDestination(point, argc > 4 && strToBool(argv[4]), true);
}

PlayerMethod(getMoveDestination, const char*)
{
   return Con::formatVector(object->getMoveDestination());
}

PlayerMethod(setDestination, bool)
{
   Point3F point;
   // The scan must come first: && then keeps an unread point from reaching the character. False
   // covers both a refused text and a false result from the character.
   return Con::scanWorldVector(argv[0], argv[2], &point) && object->setMoveDestination(point, argc > 3 && strToBool(argv[3]), true);
}

PlayerMethod(persistentStopOnContact, void) { object->setPersistentStopOnContact(); }

PlayerMethod(enableGravityOnPlayer, void) { object->setGravityEnabled(strToBool(argv[2])); }

PlayerMethod(clearPhysics, void) { object->clearPhysics(); }

PlayerMethod(setDestinationYaw, void)
{
   F32 yaw;
   // The yaw is in radians, measured from +Y towards +X: 0 gives (0, 1, 0) and pi/2 gives about
   // (1, 0, 0). The result is a flat vector of length 1.
   if (Con::scanWorldNumber(argv[0], argv[2], &yaw))
      object->setDestinationFacing(Point3F(std::sin(yaw), std::cos(yaw), 0.0f));
}

PlayerMethod(setDestinationFacing, void)
{
   Point3F facing;
   if (Con::scanWorldVector(argv[0], argv[2], &facing))
      object->setDestinationFacing(facing);
}

PlayerMethod(getFacing, const char*)
{
   // Column 1 is the Y axis, the same forward that yaw 0 means in setDestinationYaw.
   return Con::formatVector(object->getRenderTransform().getColumn3(1));
}

PlayerMethod(getBasisVector, const char*)
{
   Point3F axis;
   object->getBasisVector(strToInt(argv[2]), &axis);
   return Con::formatVector(axis);
}

PlayerMethod(faceTarget, void)
{
   Point3F target;
   // The text is a world point, so the position is subtracted to get a direction: (5, 2, 0) seen
   // from (1, 2, 0) gives (4, 0, 0), which is not normalized here.
   if (Con::scanWorldVector(argv[0], argv[2], &target))
      object->turnToFace(target - object->getPosition());
}

PlayerMethod(returnToReturnMarker, void) { object->returnToReturnMarker(); }

PlayerMethod(gotoRandomPedDestination, bool)
{
   return object->gotoRandomPedDestination(argv[2]);
}

PlayerMethod(dumpOdeBodyPosition, void) { object->dumpBodyPosition(); }

PlayerMethod(dumpOdeGeomPosition, void) { object->dumpGeomPosition(); }

PlayerMethod(setSpeed, void)
{
   F32 speed;
   if (Con::scanWorldNumber(argv[0], argv[2], &speed))
      object->setSpeed(speed);
}

PlayerMethod(getETA, F32) { return object->getETA(); }

PlayerMethod(testForPartyProximity, bool) { return object->isNearParty(); }

PlayerMethod(setContactNotification, void) { object->setContactNotification(); }

PlayerMethod(setFallResetPosition, void)
{
   Point3F point;
   if (Con::scanWorldVector(argv[0], argv[2], &point))
      object->setFallResetPosition(point);
}

PlayerMethod(setTransform, void)
{
   const MatrixF& current = object->getTransform();
   MatrixF transform;
   // The transform is built in a local before the character is touched, so a refused text neither
   // moves nor stops it.
   if (!Con::scanWorldTransform(argv[0], argv[2], &transform, current.getPosition(), AngAxisF(current)))
      return;
   object->setTransform(transform);
   object->stop();
}

// One argument, the lock flag (a count of 2 would leave it nothing to read).
PlayerMethod(ignoreMovement, void) { object->setMovementLocked(strToBool(argv[2])); }

// True when the lock is off: the inverse of the flag.
PlayerMethod(isPlayerMovementLocked, bool) { return !object->isMovementLocked(); }

// --- animation -----------------------------------------------------------------------------

PlayerMethod(isActuallyIdle, bool) { return object->isActuallyIdle(); }

PlayerMethod(getState, const char*) { return Player::getAnimStateName(object->getAnimState()); }

// Plays the current state again without choosing a new one. Here and in the state methods below,
// -1 means that no place in the action is named; 1 is its end.
PlayerMethod(refreshAnimation, void) { object->playAnimState(-1.0f); }

PlayerMethod(setActionThread, bool)
{
   // Only this error line is produced; the character is left alone and the result is always false.
   // An unnamed object needs the empty text because %s must not get null.
   Con::errorf("%s->setActionThread( %s ) is deprecated, use setState to drive player animations.",
               object->getName() ? object->getName() : "", argv[2]);
   return false;
}

PlayerMethod(setClientActionThread, bool)
{
   Con::errorf("%s->setClientActionThread( %s ) is deprecated, use setState to drive player animations.",
               object->getName() ? object->getName() : "", argv[2]);
   return false;
}

PlayerMethod(setActionThreadFromEditor, void)
{
   PlayerData* data = object->getDataBlock();
   // Works only while the mission editor is on, and needs the datablock for the action names.
   if (!data || !Con::getBoolVariable("$editingMission"))
      return;
   Player* client = object->isGhost() ? object : object->getClientObject();
   if (!client)
      return;
   // Unnamed actions are skipped, as strcmp cannot take null. The search does not end at a match:
   // were two actions to share the name, both would be set, in index order.
   for (U32 i = 0; i < data->actionCount; ++i)
      if (data->actionList[i].name && strcmp(data->actionList[i].name, argv[2]) == 0)
         client->setActionThread(S32(i), true, -1.0f, false);
}

PlayerMethod(getActionCount, S32)
{
   PlayerData* data = object->getDataBlock();
   return data ? S32(data->actionCount) : 0;
}

PlayerMethod(getActionName, const char*)
{
   PlayerData* data = object->getDataBlock();
   const S32 index = strToInt(argv[2]);
   // Valid indices run from 0 to actionCount - 1: with 5 actions, both -1 and 5 give an empty
   // text.
   if (!data || index < 0 || U32(index) >= data->actionCount)
      return "";
   return data->actionList[index].name;
}

PlayerMethod(setIdleState, void) { object->setAnimState(Player::IdleState, -1.0f); }

PlayerMethod(setAttackState, void) { object->setAnimState(Player::CombatAttackState, -1.0f); }

PlayerMethod(setPowerupState, void) { object->setAnimState(Player::CombatPowerupState, -1.0f); }

PlayerMethod(setIdleAnimationIndex, void)
{
   // Chooses the variant without setting a state; setIdleState does that.
   object->setAnimIndex(Player::IdleFamily, strToInt(argv[2]));
}

PlayerMethod(setCombatAnimationIndex, void)
{
   // The setter and the getter below both prefer the server object, so an index set through a
   // ghost is read back from the same character. Without a server object, the object itself is
   // used.
   Player* server = object->getServerObject();
   (server ? server : object)->setAnimIndex(Player::CombatFamily, strToInt(argv[2]));
}

PlayerMethod(getCombatAnimationIndex, S32)
{
   Player* server = object->getServerObject();
   return (server ? server : object)->getAnimIndex(Player::CombatFamily);
}

PlayerMethod(setAttackAnimationIndex, void)
{
   object->setAnimIndex(Player::AttackFamily, strToInt(argv[2]));
}

PlayerMethod(setBlockAnimationIndex, void)
{
   object->setAnimIndex(Player::BlockFamily, strToInt(argv[2]));
}

PlayerMethod(setRunAnimationIndex, void)
{
   object->setAnimIndex(Player::RunFamily, strToInt(argv[2]));
}

// Script counts special attacks from 1.
PlayerMethod(setSpecialAttackState, void)
{
   // Attack 1 becomes index 0, attack 3 index 2.
   object->setAnimIndex(Player::SpecialAttackFamily, strToInt(argv[2]) - 1);
   object->setAnimState(Player::CombatSpecialAttackState, -1.0f);
}

// The names compare exactly: "all" is no "All".
PlayerMethod(setTeamUpAttackState, void)
{
   // Any other text keeps 3, so an unknown name still starts a team-up attack.
   S32 variant = 3;
   if (strcmp(argv[2], "All") == 0)
      variant = 0;
   else if (strcmp(argv[2], "OskelPrane") == 0)
      variant = 1;
   else if (strcmp(argv[2], "CrapPrane") == 0)
      variant = 2;
   object->setAnimIndex(Player::TeamUpFamily, variant);
   object->setAnimState(Player::CombatTeamUpAttackState, -1.0f);
}

PlayerMethod(setVictoryState, void)
{
   // The cast comes before the remainder to keep the variant within 0 to 2: -5 % 3 would be -2,
   // while U32(-5) % 3 is 2.
   object->setAnimIndex(Player::VictoryFamily, S32(U32(globalRandom.randI()) % 3));
   object->setAnimState(Player::CombatVictoryState, -1.0f);
}

PlayerMethod(setAnticipationState, void)
{
   object->setAnimState(Player::CombatAnticipateState, -1.0f);
}

PlayerMethod(setBlockState, void) { object->setAnimState(Player::CombatBlockState, -1.0f); }

PlayerMethod(setThrowState, void) { object->setAnimState(Player::CombatThrowState, -1.0f); }

PlayerMethod(setRecoverState, void) { object->setAnimState(Player::RecoverState, -1.0f); }

PlayerMethod(setHitState, void) { object->setAnimState(Player::CombatHitState, -1.0f); }

// With a true argument the character already lies at the action's end.
PlayerMethod(setDeathState, void)
{
   // && binds before ?:, so a missing argument and a false one both pass -1.
   object->setAnimState(Player::DeathState, argc > 2 && strToBool(argv[2]) ? 1.0f : -1.0f);
}

PlayerMethod(setTalkState, void) { object->setAnimState(Player::TalkState, -1.0f); }

PlayerMethod(setChangeableAnimState, void)
{
   object->setAnimIndex(Player::ChangeableFamily, strToInt(argv[2]));
   // A false or missing argument makes no call here; it does not switch the reverse off.
   if (argc > 3 && strToBool(argv[3]))
      object->setChangeableAnimReverse(true);
   F32 position = argc > 4 ? strToFloat(argv[4]) : -1.0f;
   // NaN and infinity count as no position given, the same as a missing argument.
   if (!std::isfinite(position))
      position = -1.0f;
   object->setAnimState(Player::ChangeableAnimState, position);
}

PlayerMethod(getChangeableAnimIndex, S32)
{
   return object->getAnimIndex(Player::ChangeableFamily);
}

PlayerMethod(wakeUp, void) { object->wakeUp(); }

// --- networking ----------------------------------------------------------------------------

PlayerMethod(markContextIconsEnabled, void)
{
   object->markContextIconsEnabled(strToBool(argv[2]));
}

// --- speech bubbles ------------------------------------------------------------------------

PlayerMethod(setSpeechBubble, void) { object->setSpeechBubble(argv[2]); }

// Lets go of the bubble, on a server character for its client object too. No "ShutUp" call is
// made, unlike with clearSpeak.
PlayerMethod(clearSpeechBubble, void) { object->clearSpeechBubble(); }

PlayerMethod(requestSpeak, void)
{
   // The bubble must name an existing object; otherwise an error is logged, no command is sent,
   // and script is not told, as the false result is dropped here. The two numbers reach "SpeakTS"
   // on the client unchanged.
   object->requestSpeak(argv[2], strToInt(argv[3]), strToInt(argv[4]));
}

// Sends a stop command to the ghost, which then calls "ShutUp" with its bubble name.
PlayerMethod(clearSpeak, void) { object->clearSpeak(); }

PlayerMethod(setHasSomethingToSay, void) { object->setHasSomethingToSay(strToBool(argv[2])); }

// --- drawing -------------------------------------------------------------------------------

PlayerMethod(markAsSelected, void)
{
   object->markAsSelected(strToBool(argv[2]), strToBool(argv[3]));
}

PlayerMethod(showSelectibleHighlight, void)
{
   object->setShowSelectableHighlight(strToBool(argv[2]));
}

// This switch and the two below are globals, not kept per character. Each call inverts the value,
// so two calls cancel out.
PlayerFunction(toggleDestinationRendering, void) { gRenderDestinations = !gRenderDestinations; }

PlayerFunction(togglePlayerDebugStickRendering, void) { gRenderDebugStick = !gRenderDebugStick; }

PlayerFunction(toggleCombatProximityRendering, void)
{
   gRenderCombatProximity = !gRenderCombatProximity;
}

// --- party identity ------------------------------------------------------------------------

PlayerMethod(setOskel, void) { object->setOskel(strToBool(argv[2])); }

// Leaves the Oskel flag as it is, so one character can carry both. Either setter marks the party
// group, which sends both flags together.
PlayerMethod(setPrane, void) { object->setPrane(strToBool(argv[2])); }

PlayerMethod(isOskel, bool) { return object->isOskel(); }

PlayerMethod(isPrane, bool) { return object->isPrane(); }

PlayerMethod(getPlayerCapsuleFullHeight, F32) { return object->getCapsuleHeight(); }
