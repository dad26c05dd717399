#pragma once
// The character's script interface as one ordered table: the global
// thumbstick reset, the methods of the "Player" namespace and the debug
// drawing switches, in the order the interface registers them (the class
// itself registers between the thumbstick reset and the methods, through
// the class list).  A row holds the name, the least and greatest argument
// counts (the name and, for methods, the object included; a greatest count
// of 0 takes any number) and the result kind.
//
// Bodies live beside the code they drive, in whatever file and layer that
// is, and bind to their row with PlayerMethod / PlayerFunction:
//
//   PlayerMethod(isPC, bool) { return object->isPC(); }
//
// The counts come from the row, the usage text is empty, and a body whose
// name has no row or whose result type is not the row's kind does not
// compile.  Every record takes its row's line in this file as its place in
// the console's start-up order, so the namespace, the documentation dump
// and the refusal messages follow the table whatever file holds the body.
// Names in the table are distinct (checked when it compiles); a row bound
// by two bodies is reported by the console's start-up check for records
// registered twice.

#include "console/console.h"

#include <string_view>
#include <type_traits>

class Player;

namespace PlayerScript {

enum class Kind
{
   None,
   Bool,
   Int,
   Float,
   Text,
};

struct Row
{
   const char* name;
   S32 minArgs;
   S32 maxArgs;
   Kind kind;
   bool isMethod;
   /// The row's line in this file: its place in the start-up order.
   S32 line;
};

/// The file every record of the interface names as its place; a fixed text
/// so the order does not hang on how a build spells include paths.
inline constexpr char TableFile[] = "game/playerScriptTable.h";

#define PLAYER_METHOD_ROW(name, least, most, kind)                                              \
   Row { #name, least, most, Kind::kind, true, __LINE__ }
#define PLAYER_FUNCTION_ROW(name, least, most, kind)                                            \
   Row { #name, least, most, Kind::kind, false, __LINE__ }

inline constexpr Row Table[] = {
   PLAYER_FUNCTION_ROW(Player_resetLeftThumbstickInputs, 1, 1, None),
   // the object
   PLAYER_METHOD_ROW(setAsPC, 2, 2, None),
   PLAYER_METHOD_ROW(isPC, 2, 2, Bool),
   PLAYER_METHOD_ROW(getClientObject, 2, 2, Text),
   // movement and physics
   PLAYER_METHOD_ROW(onCelltransition, 2, 2, None),
   PLAYER_METHOD_ROW(stop, 2, 2, None),
   PLAYER_METHOD_ROW(setMoveDestination, 3, 5, None),
   PLAYER_METHOD_ROW(getMoveDestination, 2, 2, Text),
   PLAYER_METHOD_ROW(setDestination, 3, 4, Bool),
   PLAYER_METHOD_ROW(persistentStopOnContact, 2, 2, None),
   PLAYER_METHOD_ROW(enableGravityOnPlayer, 3, 3, None),
   PLAYER_METHOD_ROW(clearPhysics, 2, 2, None),
   PLAYER_METHOD_ROW(setDestinationYaw, 3, 3, None),
   PLAYER_METHOD_ROW(setDestinationFacing, 3, 3, None),
   PLAYER_METHOD_ROW(getFacing, 2, 2, Text),
   PLAYER_METHOD_ROW(getBasisVector, 3, 3, Text),
   PLAYER_METHOD_ROW(faceTarget, 3, 3, None),
   PLAYER_METHOD_ROW(returnToReturnMarker, 2, 2, None),
   PLAYER_METHOD_ROW(gotoRandomPedDestination, 3, 3, Bool),
   PLAYER_METHOD_ROW(dumpOdeBodyPosition, 2, 2, None),
   PLAYER_METHOD_ROW(dumpOdeGeomPosition, 2, 2, None),
   PLAYER_METHOD_ROW(setSpeed, 3, 3, None),
   PLAYER_METHOD_ROW(getETA, 2, 2, Float),
   PLAYER_METHOD_ROW(testForPartyProximity, 2, 2, Bool),
   PLAYER_METHOD_ROW(setContactNotification, 2, 2, None),
   PLAYER_METHOD_ROW(setFallResetPosition, 3, 3, None),
   PLAYER_METHOD_ROW(setTransform, 3, 3, None),
   // One bool, which it must be given: the object and the name make three.
   PLAYER_METHOD_ROW(ignoreMovement, 3, 3, None),
   PLAYER_METHOD_ROW(isPlayerMovementLocked, 2, 2, Bool),
   // animation states and actions
   PLAYER_METHOD_ROW(isActuallyIdle, 2, 2, Bool),
   PLAYER_METHOD_ROW(getState, 2, 2, Text),
   PLAYER_METHOD_ROW(refreshAnimation, 2, 2, None),
   PLAYER_METHOD_ROW(setActionThread, 3, 5, Bool),
   PLAYER_METHOD_ROW(setClientActionThread, 3, 6, Bool),
   PLAYER_METHOD_ROW(setActionThreadFromEditor, 3, 3, None),
   PLAYER_METHOD_ROW(getActionCount, 2, 2, Int),
   PLAYER_METHOD_ROW(getActionName, 3, 3, Text),
   PLAYER_METHOD_ROW(setIdleState, 2, 2, None),
   PLAYER_METHOD_ROW(setAttackState, 2, 2, None),
   PLAYER_METHOD_ROW(setPowerupState, 2, 2, None),
   PLAYER_METHOD_ROW(setIdleAnimationIndex, 3, 3, None),
   PLAYER_METHOD_ROW(setCombatAnimationIndex, 3, 3, None),
   PLAYER_METHOD_ROW(getCombatAnimationIndex, 2, 2, Int),
   PLAYER_METHOD_ROW(setAttackAnimationIndex, 3, 3, None),
   PLAYER_METHOD_ROW(setBlockAnimationIndex, 3, 3, None),
   PLAYER_METHOD_ROW(setRunAnimationIndex, 3, 3, None),
   PLAYER_METHOD_ROW(setSpecialAttackState, 3, 3, None),
   PLAYER_METHOD_ROW(setTeamUpAttackState, 3, 3, None),
   PLAYER_METHOD_ROW(setVictoryState, 2, 2, None),
   PLAYER_METHOD_ROW(setAnticipationState, 2, 2, None),
   PLAYER_METHOD_ROW(setBlockState, 2, 2, None),
   PLAYER_METHOD_ROW(setThrowState, 2, 2, None),
   PLAYER_METHOD_ROW(setRecoverState, 2, 2, None),
   PLAYER_METHOD_ROW(setHitState, 2, 2, None),
   PLAYER_METHOD_ROW(setDeathState, 2, 3, None),
   PLAYER_METHOD_ROW(setTalkState, 2, 2, None),
   PLAYER_METHOD_ROW(setChangeableAnimState, 3, 5, None),
   PLAYER_METHOD_ROW(getChangeableAnimIndex, 2, 2, Int),
   PLAYER_METHOD_ROW(wakeUp, 2, 2, None),
   // animation triggers
   PLAYER_METHOD_ROW(StopGenericParticleEffect, 3, 3, None),
   PLAYER_METHOD_ROW(StartTriggerSpew, 2, 2, None),
   // weapons and mounted props
   PLAYER_METHOD_ROW(setCurrentMountPropName, 3, 3, None),
   PLAYER_METHOD_ROW(setAltCurrentMountPropName, 3, 3, None),
   PLAYER_METHOD_ROW(setPersistentPropName, 3, 3, None),
   PLAYER_METHOD_ROW(throwItem, 4, 5, None),
   PLAYER_METHOD_ROW(setWeapon, 3, 3, None),
   PLAYER_METHOD_ROW(unmountWeapon, 3, 3, None),
   PLAYER_METHOD_ROW(setWeaponByUpgradeNumber, 3, 3, None),
   PLAYER_METHOD_ROW(getWeaponPowerRating, 2, 2, Float),
   PLAYER_METHOD_ROW(setLockdownNode, 3, 3, None),
   // networking
   PLAYER_METHOD_ROW(markContextIconsEnabled, 3, 3, None),
   // combat
   PLAYER_METHOD_ROW(setIsSummon, 3, 3, None),
   PLAYER_METHOD_ROW(killedEnemyWithPerfectSpecialAttack, 2, 2, None),
   PLAYER_METHOD_ROW(inParty, 2, 2, Bool),
   PLAYER_METHOD_ROW(isEnemy, 2, 2, Bool),
   PLAYER_METHOD_ROW(setCurrentAttack, 3, 3, None),
   PLAYER_METHOD_ROW(getOpponent, 2, 2, Int),
   PLAYER_METHOD_ROW(setOpponent, 3, 3, None),
   PLAYER_METHOD_ROW(getAttackByIndex, 3, 3, Int),
   PLAYER_METHOD_ROW(setEncounter, 3, 3, None),
   PLAYER_METHOD_ROW(getEncounter, 2, 2, Int),
   PLAYER_METHOD_ROW(getDistractionCount, 2, 2, Int),
   PLAYER_METHOD_ROW(setDistractionCount, 3, 3, None),
   PLAYER_METHOD_ROW(decrementDistractionCount, 2, 2, None),
   PLAYER_METHOD_ROW(setReturnMarker, 3, 3, None),
   PLAYER_METHOD_ROW(getReturnMarker, 2, 2, Int),
   PLAYER_METHOD_ROW(getNextAttackID, 2, 2, Int),
   PLAYER_METHOD_ROW(pickNextAttack, 3, 3, None),
   PLAYER_METHOD_ROW(getCurrentWeaponDamageBonus, 2, 2, Int),
   PLAYER_METHOD_ROW(setFavouredTarget, 3, 3, None),
   PLAYER_METHOD_ROW(getAITargetSelection, 3, 3, Int),
   PLAYER_METHOD_ROW(setBlockingStateOff, 2, 2, None),
   PLAYER_METHOD_ROW(setBlockingStatePartial, 2, 2, None),
   PLAYER_METHOD_ROW(setBlockingStateOn, 2, 2, None),
   PLAYER_METHOD_ROW(setCannotAttack, 2, 3, None),
   PLAYER_METHOD_ROW(getCannotAttack, 0, 0, Bool),
   PLAYER_METHOD_ROW(setIsBlockedFromAttack, 3, 3, None),
   PLAYER_METHOD_ROW(onEndCombat, 2, 2, None),
   PLAYER_METHOD_ROW(isStunned, 2, 2, Bool),
   PLAYER_METHOD_ROW(incrementHitCounter, 2, 2, Bool),
   PLAYER_METHOD_ROW(resetHitCounter, 2, 2, None),
   PLAYER_METHOD_ROW(getHitCounterMultiplier, 2, 2, Float),
   PLAYER_METHOD_ROW(getHitCounter, 2, 2, Int),
   PLAYER_METHOD_ROW(loadHitCounter, 3, 3, None),
   PLAYER_METHOD_ROW(fillAttackInitiative, 2, 2, None),
   PLAYER_METHOD_ROW(fillCriticalInitiative, 2, 2, None),
   // effects
   PLAYER_METHOD_ROW(doCameraShake, 3, 3, None),
   PLAYER_METHOD_ROW(doBasicHitEffect, 4, 4, None),
   PLAYER_METHOD_ROW(doGoryHitEffect, 3, 3, None),
   PLAYER_METHOD_ROW(doBloodGeyser, 2, 2, None),
   PLAYER_METHOD_ROW(doGibs, 2, 2, None),
   PLAYER_METHOD_ROW(doBloodSprayAt, 5, 5, None),
   PLAYER_METHOD_ROW(doGenericSprayEmitter, 4, 6, Int),
   PLAYER_METHOD_ROW(doDirectionalGenericSprayEmitter, 5, 6, Int),
   PLAYER_METHOD_ROW(doGenericSprayEmitterNoOrient, 4, 5, Int),
   PLAYER_METHOD_ROW(stopGenericSprayEmitter, 3, 3, None),
   PLAYER_METHOD_ROW(setSprayEmissionWhenHidden, 4, 4, None),
   PLAYER_METHOD_ROW(dropDecalUnderPlayer, 3, 3, None),
   PLAYER_METHOD_ROW(showZZZs, 2, 2, None),
   PLAYER_METHOD_ROW(setStunned, 3, 3, None),
   PLAYER_METHOD_ROW(getNeckJointPosition, 2, 2, Text),
   PLAYER_METHOD_ROW(getJointPositionByName, 3, 3, Text),
   PLAYER_METHOD_ROW(activeateParticleForce, 3, 3, None),
   PLAYER_METHOD_ROW(PlayHypnoEffect, 4, 4, Int),
   // speech bubbles
   PLAYER_METHOD_ROW(setSpeechBubble, 3, 3, None),
   PLAYER_METHOD_ROW(clearSpeechBubble, 2, 2, None),
   PLAYER_METHOD_ROW(requestSpeak, 5, 5, None),
   PLAYER_METHOD_ROW(clearSpeak, 2, 2, None),
   PLAYER_METHOD_ROW(setHasSomethingToSay, 3, 3, None),
   // drawing
   PLAYER_METHOD_ROW(markAsSelected, 4, 4, None),
   PLAYER_METHOD_ROW(showSelectibleHighlight, 3, 3, None),
   // creator looks
   PLAYER_METHOD_ROW(randomCrap, 2, 2, None),
   PLAYER_METHOD_ROW(setCrap, 4, 4, None),
   PLAYER_METHOD_ROW(setNextCrapItemType, 3, 4, None),
   PLAYER_METHOD_ROW(dumpCrap, 2, 2, None),
   PLAYER_METHOD_ROW(getCrapItems, 2, 2, Text),
   PLAYER_METHOD_ROW(getCurrentCrapItemType, 3, 3, Text),
   PLAYER_METHOD_ROW(getCurrentCrapMouth, 2, 2, Text),
   PLAYER_METHOD_ROW(getCurrentCrapNose, 2, 2, Text),
   PLAYER_METHOD_ROW(getCurrentCrapEyes, 2, 2, Text),
   PLAYER_METHOD_ROW(getCurrentCrapEyebrows, 2, 2, Text),
   PLAYER_METHOD_ROW(getItemColorIRGB, 4, 4, Text),
   PLAYER_METHOD_ROW(getItemTypeColorHue, 5, 5, Text),
   PLAYER_METHOD_ROW(getItemTypeColorIRGB, 5, 6, Text),
   PLAYER_METHOD_ROW(SyncCrapWithGameState, 2, 2, None),
   // attack moves
   PLAYER_METHOD_ROW(doAttackMove, 6, 7, None),
   PLAYER_METHOD_ROW(doPositionedAttackMove, 6, 6, None),
   PLAYER_METHOD_ROW(getBasicAttackPosition, 4, 5, Text),
   PLAYER_METHOD_ROW(finishMeleeAttack, 3, 3, None),
   PLAYER_METHOD_ROW(resetCombatMovement, 2, 2, None),
   // follow navigation
   PLAYER_METHOD_ROW(setAsComrade, 2, 2, None),
   PLAYER_METHOD_ROW(enableAIFollowMode, 2, 2, None),
   PLAYER_METHOD_ROW(disableAIFollowMode, 2, 2, None),
   PLAYER_METHOD_ROW(setLeaderNavigation, 2, 2, None),
   PLAYER_METHOD_ROW(setFollowerNavigation, 2, 2, None),
   // party identity
   PLAYER_METHOD_ROW(setOskel, 3, 3, None),
   PLAYER_METHOD_ROW(setPrane, 3, 3, None),
   PLAYER_METHOD_ROW(isOskel, 2, 2, Bool),
   PLAYER_METHOD_ROW(isPrane, 2, 2, Bool),
   PLAYER_METHOD_ROW(getPlayerCapsuleFullHeight, 2, 2, Float),
   // debug drawing switches
   PLAYER_FUNCTION_ROW(toggleDestinationRendering, 0, 0, None),
   PLAYER_FUNCTION_ROW(togglePlayerDebugStickRendering, 0, 0, None),
   PLAYER_FUNCTION_ROW(toggleCombatProximityRendering, 0, 0, None),
};

#undef PLAYER_METHOD_ROW
#undef PLAYER_FUNCTION_ROW

inline constexpr S32 TableSize = S32(sizeof(Table) / sizeof(Table[0]));

/// The row of the name (methods and functions apart), -1 when there is none.
constexpr S32 rowOf(std::string_view name, bool isMethod)
{
   for (S32 i = 0; i < TableSize; ++i)
      if (Table[i].isMethod == isMethod && name == Table[i].name)
         return i;
   return -1;
}

constexpr U32 hashName(std::string_view name)
{
   U32 hash = 2166136261u;
   for (char c : name)
      hash = (hash ^ U8(c)) * 16777619u;
   return hash;
}

/// Pairs are compared by hash first, so the check stays within what every
/// compiler evaluates at compile time.
constexpr bool namesAreDistinct()
{
   U32 hashes[TableSize] = {};
   for (S32 i = 0; i < TableSize; ++i)
      hashes[i] = hashName(Table[i].name);
   for (S32 i = 0; i < TableSize; ++i)
      for (S32 j = i + 1; j < TableSize; ++j)
         if (hashes[i] == hashes[j] && std::string_view(Table[i].name) == Table[j].name)
            return false;
   return true;
}
static_assert(namesAreDistinct(), "a name stands twice in the character's script table");

template <class T>
constexpr Kind kindOf()
{
   if constexpr (std::is_same_v<T, void>)
      return Kind::None;
   else if constexpr (std::is_same_v<T, bool>)
      return Kind::Bool;
   else if constexpr (std::is_same_v<T, S32>)
      return Kind::Int;
   else if constexpr (std::is_same_v<T, F32>)
      return Kind::Float;
   else
   {
      static_assert(std::is_same_v<T, const char*>, "a script result is void, bool, S32, F32 or text");
      return Kind::Text;
   }
}

/// The row of a body known to have one (the static_assert before it says so);
/// the records take it in a constant, so that no search runs at start-up.
constexpr const Row& rowFor(std::string_view name, bool isMethod)
{
   return Table[rowOf(name, isMethod) < 0 ? 0 : rowOf(name, isMethod)];
}

} // namespace PlayerScript

#define PLAYER_SCRIPT_CHECK(name, returnType, isMethod)                                         \
   static_assert(PlayerScript::rowOf(#name, isMethod) >= 0,                                     \
                 #name " has no row in the character's script table");                          \
   static_assert(PlayerScript::kindOf<returnType>() == PlayerScript::rowFor(#name, isMethod).kind, \
                 #name " does not return its row's result kind")

#define PlayerMethod(name, returnType)                                                          \
   PLAYER_SCRIPT_CHECK(name, returnType, true);                                                 \
   static inline returnType pm_##name(Player*, S32, const char** argv);                         \
   static returnType pmc_##name(SimObject* object, S32 argc, const char** argv)                 \
   {                                                                                            \
      return ConsoleInternal::callMethod<returnType, Player>(pm_##name, object, argc, argv);    \
   }                                                                                            \
   static constexpr const PlayerScript::Row& pmrow_##name = PlayerScript::rowFor(#name, true);  \
   ConsoleRecord static constinit const ConsoleConstructor pmr_##name(                          \
       "Player", #name, pmc_##name, "", pmrow_##name.minArgs, pmrow_##name.maxArgs,             \
       PlayerScript::TableFile, pmrow_##name.line);                                             \
   static inline returnType pm_##name([[maybe_unused]] Player* object,                          \
                                      [[maybe_unused]] S32 argc,                                \
                                      [[maybe_unused]] const char** argv)

#define PlayerFunction(name, returnType)                                                        \
   PLAYER_SCRIPT_CHECK(name, returnType, false);                                                \
   static returnType pf_##name(SimObject*, S32, const char** argv);                             \
   static constexpr const PlayerScript::Row& pfrow_##name = PlayerScript::rowFor(#name, false); \
   ConsoleRecord static constinit const ConsoleConstructor pfr_##name(                          \
       nullptr, #name, pf_##name, "", pfrow_##name.minArgs, pfrow_##name.maxArgs,               \
       PlayerScript::TableFile, pfrow_##name.line);                                             \
   static returnType pf_##name([[maybe_unused]] SimObject*, [[maybe_unused]] S32 argc,          \
                               [[maybe_unused]] const char** argv)
