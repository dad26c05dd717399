// The Player's script methods, in the one order the class registers them
// (registration follows source order): the thumbstick reset, the object's
// own, movement, animation, networking, speech, the drawing with its debug
// switches and the party identity.
//
// Every position, facing or angle text with a number that is not finite
// leaves the character unchanged: such a number would reach the physics
// world.
#include "game/player.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "math/mRandom.h"

#include <cmath>

namespace {

bool isFinite(const Point3F& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// The vector of the text, false when a number in it is not finite.
bool scanFinite(const char* text, Point3F* out)
{
   *out = Con::scanVector(text);
   return isFinite(*out);
}

const char* formatInt(S32 value)
{
   char* text = Con::getReturnBuffer(16);
   strFormat(text, 16, "%d", value);
   return text;
}

} // namespace

ConsoleFunction(Player_resetLeftThumbstickInputs, void, 1, 1, "") { Player::resetLeftThumbstickInputs(); }

// --- the object ----------------------------------------------------------------------------

ConsoleMethod(Player, setAsPC, void, 2, 2, "") { object->setAsPC(); }

ConsoleMethod(Player, isPC, bool, 2, 2, "") { return object->isPC(); }

ConsoleMethod(Player, getClientObject, const char*, 2, 2, "")
{
   Player* client = object->isGhost() ? object : object->getClientObject();
   return client ? formatInt(S32(client->getId())) : "";
}

// --- movement ------------------------------------------------------------------------------

ConsoleMethod(Player, onCelltransition, void, 2, 2, "") { object->enableNavigationForControl(); }

ConsoleMethod(Player, stop, void, 2, 2, "") { object->stop(); }

ConsoleMethod(Player, setMoveDestination, void, 3, 5, "")
{
   Point3F point;
   if (scanFinite(argv[2], &point))
      object->setMoveDestination(point, argc > 4 && strToBool(argv[4]), true);
}

ConsoleMethod(Player, getMoveDestination, const char*, 2, 2, "")
{
   return Con::formatVector(object->getMoveDestination());
}

ConsoleMethod(Player, setDestination, bool, 3, 4, "")
{
   Point3F point;
   return scanFinite(argv[2], &point) && object->setMoveDestination(point, argc > 3 && strToBool(argv[3]), true);
}

ConsoleMethod(Player, persistentStopOnContact, void, 2, 2, "") { object->setPersistentStopOnContact(); }

ConsoleMethod(Player, enableGravityOnPlayer, void, 3, 3, "") { object->setGravityEnabled(strToBool(argv[2])); }

ConsoleMethod(Player, clearPhysics, void, 2, 2, "") { object->clearPhysics(); }

ConsoleMethod(Player, setDestinationYaw, void, 3, 3, "")
{
   const F32 yaw = strToFloat(argv[2]);
   if (std::isfinite(yaw))
      object->setDestinationFacing(Point3F(std::sin(yaw), std::cos(yaw), 0.0f));
}

ConsoleMethod(Player, setDestinationFacing, void, 3, 3, "")
{
   Point3F facing;
   if (scanFinite(argv[2], &facing))
      object->setDestinationFacing(facing);
}

ConsoleMethod(Player, getFacing, const char*, 2, 2, "")
{
   return Con::formatVector(object->getRenderTransform().getColumn3(1));
}

ConsoleMethod(Player, getBasisVector, const char*, 3, 3, "")
{
   Point3F axis;
   object->getBasisVector(strToInt(argv[2]), &axis);
   return Con::formatVector(axis);
}

ConsoleMethod(Player, faceTarget, void, 3, 3, "")
{
   Point3F target;
   if (scanFinite(argv[2], &target))
      object->turnToFace(target - object->getPosition());
}

ConsoleMethod(Player, returnToReturnMarker, void, 2, 2, "") { object->returnToReturnMarker(); }

ConsoleMethod(Player, gotoRandomPedDestination, bool, 3, 3, "")
{
   return object->gotoRandomPedDestination(argv[2]);
}

ConsoleMethod(Player, dumpOdeBodyPosition, void, 2, 2, "") { object->dumpBodyPosition(); }

ConsoleMethod(Player, dumpOdeGeomPosition, void, 2, 2, "") { object->dumpGeomPosition(); }

ConsoleMethod(Player, setSpeed, void, 3, 3, "")
{
   const F32 speed = strToFloat(argv[2]);
   if (std::isfinite(speed))
      object->setSpeed(speed);
}

ConsoleMethod(Player, getETA, F32, 2, 2, "") { return object->getETA(); }

ConsoleMethod(Player, testForPartyProximity, bool, 2, 2, "") { return object->isNearParty(); }

ConsoleMethod(Player, setContactNotification, void, 2, 2, "") { object->setContactNotification(); }

ConsoleMethod(Player, setFallResetPosition, void, 3, 3, "")
{
   Point3F point;
   if (scanFinite(argv[2], &point))
      object->setFallResetPosition(point);
}

ConsoleMethod(Player, setTransform, void, 3, 3, "")
{
   const MatrixF& current = object->getTransform();
   const MatrixF transform = Con::scanTransform(argv[2], current.getPosition(), AngAxisF(current));
   for (U32 i = 0; i < 16; ++i)
      if (!std::isfinite(transform[i]))
         return;
   object->setTransform(transform);
   object->stop();
}

// One argument, the lock flag (a count of 2 would leave it nothing to read).
ConsoleMethod(Player, ignoreMovement, void, 3, 3, "") { object->setMovementLocked(strToBool(argv[2])); }

// True when the lock is off: the inverse of the flag.
ConsoleMethod(Player, isPlayerMovementLocked, bool, 2, 2, "") { return !object->isMovementLocked(); }

// --- animation -----------------------------------------------------------------------------

ConsoleMethod(Player, isActuallyIdle, bool, 2, 2, "") { return object->isActuallyIdle(); }

ConsoleMethod(Player, getState, const char*, 2, 2, "") { return Player::getAnimStateName(object->getAnimState()); }

ConsoleMethod(Player, refreshAnimation, void, 2, 2, "") { object->playAnimState(-1.0f); }

ConsoleMethod(Player, setActionThread, bool, 3, 5, "")
{
   Con::errorf("%s->setActionThread( %s ) is deprecated, use setState to drive player animations.",
               object->getName() ? object->getName() : "", argv[2]);
   return false;
}

ConsoleMethod(Player, setClientActionThread, bool, 3, 6, "")
{
   Con::errorf("%s->setClientActionThread( %s ) is deprecated, use setState to drive player animations.",
               object->getName() ? object->getName() : "", argv[2]);
   return false;
}

ConsoleMethod(Player, setActionThreadFromEditor, void, 3, 3, "")
{
   PlayerData* data = object->getDataBlock();
   if (!data || !Con::getBoolVariable("$editingMission"))
      return;
   Player* client = object->isGhost() ? object : object->getClientObject();
   if (!client)
      return;
   for (U32 i = 0; i < data->actionCount; ++i)
      if (data->actionList[i].name && strcmp(data->actionList[i].name, argv[2]) == 0)
         client->setActionThread(S32(i), true, -1.0f, false);
}

ConsoleMethod(Player, getActionCount, S32, 2, 2, "")
{
   PlayerData* data = object->getDataBlock();
   return data ? S32(data->actionCount) : 0;
}

ConsoleMethod(Player, getActionName, const char*, 3, 3, "")
{
   PlayerData* data = object->getDataBlock();
   const S32 index = strToInt(argv[2]);
   if (!data || index < 0 || U32(index) >= data->actionCount)
      return "";
   return data->actionList[index].name;
}

ConsoleMethod(Player, setIdleState, void, 2, 2, "") { object->setAnimState(Player::IdleState, -1.0f); }

ConsoleMethod(Player, setAttackState, void, 2, 2, "") { object->setAnimState(Player::CombatAttackState, -1.0f); }

ConsoleMethod(Player, setPowerupState, void, 2, 2, "") { object->setAnimState(Player::CombatPowerupState, -1.0f); }

ConsoleMethod(Player, setIdleAnimationIndex, void, 3, 3, "")
{
   object->setAnimIndex(Player::IdleFamily, strToInt(argv[2]));
}

ConsoleMethod(Player, setCombatAnimationIndex, void, 3, 3, "")
{
   Player* server = object->getServerObject();
   (server ? server : object)->setAnimIndex(Player::CombatFamily, strToInt(argv[2]));
}

ConsoleMethod(Player, getCombatAnimationIndex, S32, 2, 2, "")
{
   Player* server = object->getServerObject();
   return (server ? server : object)->getAnimIndex(Player::CombatFamily);
}

ConsoleMethod(Player, setAttackAnimationIndex, void, 3, 3, "")
{
   object->setAnimIndex(Player::AttackFamily, strToInt(argv[2]));
}

ConsoleMethod(Player, setBlockAnimationIndex, void, 3, 3, "")
{
   object->setAnimIndex(Player::BlockFamily, strToInt(argv[2]));
}

ConsoleMethod(Player, setRunAnimationIndex, void, 3, 3, "")
{
   object->setAnimIndex(Player::RunFamily, strToInt(argv[2]));
}

// Script counts special attacks from 1.
ConsoleMethod(Player, setSpecialAttackState, void, 3, 3, "")
{
   object->setAnimIndex(Player::SpecialAttackFamily, strToInt(argv[2]) - 1);
   object->setAnimState(Player::CombatSpecialAttackState, -1.0f);
}

// The names compare exactly: "all" is no "All".
ConsoleMethod(Player, setTeamUpAttackState, void, 3, 3, "")
{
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

ConsoleMethod(Player, setVictoryState, void, 2, 2, "")
{
   object->setAnimIndex(Player::VictoryFamily, S32(U32(globalRandom.randI()) % 3));
   object->setAnimState(Player::CombatVictoryState, -1.0f);
}

ConsoleMethod(Player, setAnticipationState, void, 2, 2, "")
{
   object->setAnimState(Player::CombatAnticipateState, -1.0f);
}

ConsoleMethod(Player, setBlockState, void, 2, 2, "") { object->setAnimState(Player::CombatBlockState, -1.0f); }

ConsoleMethod(Player, setThrowState, void, 2, 2, "") { object->setAnimState(Player::CombatThrowState, -1.0f); }

ConsoleMethod(Player, setRecoverState, void, 2, 2, "") { object->setAnimState(Player::RecoverState, -1.0f); }

ConsoleMethod(Player, setHitState, void, 2, 2, "") { object->setAnimState(Player::CombatHitState, -1.0f); }

// With a true argument the character already lies at the action's end.
ConsoleMethod(Player, setDeathState, void, 2, 3, "")
{
   object->setAnimState(Player::DeathState, argc > 2 && strToBool(argv[2]) ? 1.0f : -1.0f);
}

ConsoleMethod(Player, setTalkState, void, 2, 2, "") { object->setAnimState(Player::TalkState, -1.0f); }

ConsoleMethod(Player, setChangeableAnimState, void, 3, 5, "")
{
   object->setAnimIndex(Player::ChangeableFamily, strToInt(argv[2]));
   if (argc > 3 && strToBool(argv[3]))
      object->setChangeableAnimReverse(true);
   F32 position = argc > 4 ? strToFloat(argv[4]) : -1.0f;
   if (!std::isfinite(position))
      position = -1.0f;
   object->setAnimState(Player::ChangeableAnimState, position);
}

ConsoleMethod(Player, getChangeableAnimIndex, S32, 2, 2, "")
{
   return object->getAnimIndex(Player::ChangeableFamily);
}

ConsoleMethod(Player, wakeUp, void, 2, 2, "") { object->wakeUp(); }

// --- networking ----------------------------------------------------------------------------

ConsoleMethod(Player, markContextIconsEnabled, void, 3, 3, "")
{
   object->markContextIconsEnabled(strToBool(argv[2]));
}

// --- speech bubbles ------------------------------------------------------------------------

ConsoleMethod(Player, setSpeechBubble, void, 3, 3, "") { object->setSpeechBubble(argv[2]); }

ConsoleMethod(Player, clearSpeechBubble, void, 2, 2, "") { object->clearSpeechBubble(); }

ConsoleMethod(Player, requestSpeak, void, 5, 5, "")
{
   object->requestSpeak(argv[2], strToInt(argv[3]), strToInt(argv[4]));
}

ConsoleMethod(Player, clearSpeak, void, 2, 2, "") { object->clearSpeak(); }

ConsoleMethod(Player, setHasSomethingToSay, void, 3, 3, "") { object->setHasSomethingToSay(strToBool(argv[2])); }

// --- drawing -------------------------------------------------------------------------------

ConsoleMethod(Player, markAsSelected, void, 4, 4, "")
{
   object->markAsSelected(strToBool(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(Player, showSelectibleHighlight, void, 3, 3, "")
{
   object->setShowSelectableHighlight(strToBool(argv[2]));
}

ConsoleFunction(toggleDestinationRendering, void, 0, 0, "") { gRenderDestinations = !gRenderDestinations; }

ConsoleFunction(togglePlayerDebugStickRendering, void, 0, 0, "") { gRenderDebugStick = !gRenderDebugStick; }

ConsoleFunction(toggleCombatProximityRendering, void, 0, 0, "")
{
   gRenderCombatProximity = !gRenderCombatProximity;
}

// --- party identity ------------------------------------------------------------------------

ConsoleMethod(Player, setOskel, void, 3, 3, "") { object->setOskel(strToBool(argv[2])); }

ConsoleMethod(Player, setPrane, void, 3, 3, "") { object->setPrane(strToBool(argv[2])); }

ConsoleMethod(Player, isOskel, bool, 2, 2, "") { return object->isOskel(); }

ConsoleMethod(Player, isPrane, bool, 2, 2, "") { return object->isPrane(); }

ConsoleMethod(Player, getPlayerCapsuleFullHeight, F32, 2, 2, "") { return object->getCapsuleHeight(); }
