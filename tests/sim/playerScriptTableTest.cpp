// The character's script interface as the console holds it: the "Player"
// namespace lists its methods in the interface's order, each with its
// argument counts and result kind, and the documentation dump shows them in
// that order whatever file or layer holds each body.
#include "console/console.h"
#include "console/consoleNamespace.h"
#include "core/stringTable.h"
#include "game/player.h"

#include "console/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Name, least and greatest argument counts (name and object included; 0 takes
// any number) and the result kind as the dump prints it.
const char* const ExpectedMethods =
   "setAsPC 2 2 void isPC 2 2 bool getClientObject 2 2 string onCelltransition 2 2 void "
   "stop 2 2 void setMoveDestination 3 5 void getMoveDestination 2 2 string "
   "setDestination 3 4 bool persistentStopOnContact 2 2 void enableGravityOnPlayer 3 3 void "
   "clearPhysics 2 2 void setDestinationYaw 3 3 void setDestinationFacing 3 3 void "
   "getFacing 2 2 string getBasisVector 3 3 string faceTarget 3 3 void "
   "returnToReturnMarker 2 2 void gotoRandomPedDestination 3 3 bool "
   "dumpOdeBodyPosition 2 2 void dumpOdeGeomPosition 2 2 void setSpeed 3 3 void "
   "getETA 2 2 float testForPartyProximity 2 2 bool setContactNotification 2 2 void "
   "setFallResetPosition 3 3 void setTransform 3 3 void ignoreMovement 3 3 void "
   "isPlayerMovementLocked 2 2 bool isActuallyIdle 2 2 bool getState 2 2 string "
   "refreshAnimation 2 2 void setActionThread 3 5 bool setClientActionThread 3 6 bool "
   "setActionThreadFromEditor 3 3 void getActionCount 2 2 int getActionName 3 3 string "
   "setIdleState 2 2 void setAttackState 2 2 void setPowerupState 2 2 void "
   "setIdleAnimationIndex 3 3 void setCombatAnimationIndex 3 3 void "
   "getCombatAnimationIndex 2 2 int setAttackAnimationIndex 3 3 void "
   "setBlockAnimationIndex 3 3 void setRunAnimationIndex 3 3 void "
   "setSpecialAttackState 3 3 void setTeamUpAttackState 3 3 void setVictoryState 2 2 void "
   "setAnticipationState 2 2 void setBlockState 2 2 void setThrowState 2 2 void "
   "setRecoverState 2 2 void setHitState 2 2 void setDeathState 2 3 void setTalkState 2 2 void "
   "setChangeableAnimState 3 5 void getChangeableAnimIndex 2 2 int wakeUp 2 2 void "
   "StopGenericParticleEffect 3 3 void StartTriggerSpew 2 2 void "
   "setCurrentMountPropName 3 3 void setAltCurrentMountPropName 3 3 void "
   "setPersistentPropName 3 3 void throwItem 4 5 void setWeapon 3 3 void unmountWeapon 3 3 void "
   "setWeaponByUpgradeNumber 3 3 void getWeaponPowerRating 2 2 float setLockdownNode 3 3 void "
   "markContextIconsEnabled 3 3 void setIsSummon 3 3 void "
   "killedEnemyWithPerfectSpecialAttack 2 2 void inParty 2 2 bool isEnemy 2 2 bool "
   "setCurrentAttack 3 3 void getOpponent 2 2 int setOpponent 3 3 void getAttackByIndex 3 3 int "
   "setEncounter 3 3 void getEncounter 2 2 int getDistractionCount 2 2 int "
   "setDistractionCount 3 3 void decrementDistractionCount 2 2 void setReturnMarker 3 3 void "
   "getReturnMarker 2 2 int getNextAttackID 2 2 int pickNextAttack 3 3 void "
   "getCurrentWeaponDamageBonus 2 2 int setFavouredTarget 3 3 void getAITargetSelection 3 3 int "
   "setBlockingStateOff 2 2 void setBlockingStatePartial 2 2 void setBlockingStateOn 2 2 void "
   "setCannotAttack 2 3 void getCannotAttack 0 0 bool setIsBlockedFromAttack 3 3 void "
   "onEndCombat 2 2 void isStunned 2 2 bool incrementHitCounter 2 2 bool "
   "resetHitCounter 2 2 void getHitCounterMultiplier 2 2 float getHitCounter 2 2 int "
   "loadHitCounter 3 3 void fillAttackInitiative 2 2 void fillCriticalInitiative 2 2 void "
   "doCameraShake 3 3 void doBasicHitEffect 4 4 void doGoryHitEffect 3 3 void "
   "doBloodGeyser 2 2 void doGibs 2 2 void doBloodSprayAt 5 5 void "
   "doGenericSprayEmitter 4 6 int doDirectionalGenericSprayEmitter 5 6 int "
   "doGenericSprayEmitterNoOrient 4 5 int stopGenericSprayEmitter 3 3 void "
   "setSprayEmissionWhenHidden 4 4 void dropDecalUnderPlayer 3 3 void showZZZs 2 2 void "
   "setStunned 3 3 void getNeckJointPosition 2 2 string getJointPositionByName 3 3 string "
   "activeateParticleForce 3 3 void PlayHypnoEffect 4 4 int setSpeechBubble 3 3 void "
   "clearSpeechBubble 2 2 void requestSpeak 5 5 void clearSpeak 2 2 void "
   "setHasSomethingToSay 3 3 void markAsSelected 4 4 void showSelectibleHighlight 3 3 void "
   "randomCrap 2 2 void setCrap 4 4 void setNextCrapItemType 3 4 void dumpCrap 2 2 void "
   "getCrapItems 2 2 string getCurrentCrapItemType 3 3 string getCurrentCrapMouth 2 2 string "
   "getCurrentCrapNose 2 2 string getCurrentCrapEyes 2 2 string "
   "getCurrentCrapEyebrows 2 2 string getItemColorIRGB 4 4 string "
   "getItemTypeColorHue 5 5 string getItemTypeColorIRGB 5 6 string "
   "SyncCrapWithGameState 2 2 void doAttackMove 6 7 void doPositionedAttackMove 6 6 void "
   "getBasicAttackPosition 4 5 string finishMeleeAttack 3 3 void resetCombatMovement 2 2 void "
   "setAsComrade 2 2 void enableAIFollowMode 2 2 void disableAIFollowMode 2 2 void "
   "setLeaderNavigation 2 2 void setFollowerNavigation 2 2 void setOskel 3 3 void "
   "setPrane 3 3 void isOskel 2 2 bool isPrane 2 2 bool getPlayerCapsuleFullHeight 2 2 float ";

// One method as the test compares it. Both the expected table and the parsed dump are turned into
// lists of these, so a single comparison covers name, counts, kind and order.
struct Method
{
   std::string name;
   // Argument counts as the console entry stores them; -1 marks a dumped name for which no entry
   // was found.
   S32 least;
   S32 most;
   std::string kind;
   // Compares all four fields; the comparison of the two vectors relies on it.
   bool operator==(const Method&) const = default;
};

// Lets gtest print a mismatch readably, for example "setCrap 4-4 void", instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Method& m)
{
   return out << m.name << " " << m.least << "-" << m.most << " " << m.kind;
}

// Splits the table on white space into groups of four words. "setAsPC 2 2 void" becomes one record
// with both counts 2. Each piece of the literal has to end in a space, or its last word would
// merge with the next piece's first. A malformed group ends the loop early, which the size check
// in the test then shows.
std::vector<Method> expectedMethods()
{
   std::vector<Method> out;
   std::istringstream words(ExpectedMethods);
   // Reused for each group; the four reads overwrite every field before the record is copied into
   // the list.
   Method m;
   while (words >> m.name >> m.least >> m.most >> m.kind)
      out.push_back(m);
   return out;
}

// Walks the namespace's own list and returns the first entry whose name matches exactly, case
// included, or null. Parent namespaces are not searched, so an inherited method does not count as
// found.
Namespace::Entry* findEntry(Namespace* ns, const std::string& name)
{
   for (Namespace::Entry* e = ns->mEntryList; e; e = e->mNext)
      if (name == e->mFunctionName)
         return e;
   return nullptr;
}

} // namespace

// The dump supplies names, order and result kinds, but no argument counts. Those are looked up in
// the namespace by name, and the merged records are then compared with the table.
TEST(PlayerScriptInterface, TheDumpListsEveryMethodInOrderWithItsCountsAndKind)
{
   ConsoleCapture capture;
   Con::executef("dumpConsoleClasses");
   std::vector<std::string> lines = capture.texts();
   // rfind with position 0 tests for a prefix: the line must begin with this text, while the
   // parent class after it is left open. The two spaces after "class" are part of the dump's
   // format.
   auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("class  Player : public ", 0) == 0;
   });
   // Both checks stop the test on failure, because the lines after them step on from head.
   ASSERT_NE(head, lines.end());
   ASSERT_EQ(*(head + 1), "  public:");

   Namespace* ns = Namespace::find(StringTable->insert("Player"));
   std::vector<Method> listed;
   // Starts after the class line and the "public:" line, and goes on until a line that is not a
   // method.
   for (auto line = head + 2; line != lines.end(); ++line)
   {
      // "   <kind> <name>() {}": the usage texts are empty, so no parameters.
      std::istringstream words(*line);
      // For "   void setAsPC() {}" the words are "void", "setAsPC()" and "{}". A line of another
      // form, such as the end of the class, ends the list. The size check comes before compare, so
      // that taking two characters off the end cannot underflow.
      std::string kind, call, body;
      if (!(words >> kind >> call >> body) || body != "{}" || call.size() < 3 ||
          call.compare(call.size() - 2, 2, "()") != 0)
         break;
      // Cuts off the "()" and begins with counts of -1. If the lookup fails they stay, and as the
      // table has no negative counts the record cannot match by accident.
      Method m{call.substr(0, call.size() - 2), -1, -1, kind};
      if (Namespace::Entry* e = findEntry(ns, m.name))
      {
         m.least = e->mMinArgs;
         m.most = e->mMaxArgs;
      }
      listed.push_back(m);
   }
   std::vector<Method> expected = expectedMethods();
   // Guards the table itself: if an edit breaks its parsing, this number fails as well as the long
   // comparison below.
   EXPECT_EQ(expected.size(), 159u);
   // Compares position by position, so a method registered in a different place fails even if its
   // counts and kind are right.
   EXPECT_EQ(listed, expected);
}

// Global functions live in the global namespace and not under "Player". Their counts include the
// function's own name, so 1 and 1 means a call without arguments.
TEST(PlayerScriptInterface, TheGlobalsTakeTheirCounts)
{
   struct Global
   {
      const char* name;
      S32 least;
      S32 most;
   };
   const Global globals[] = {{"Player_resetLeftThumbstickInputs", 1, 1},
                             {"toggleDestinationRendering", 0, 0},
                             {"togglePlayerDebugStickRendering", 0, 0},
                             {"toggleCombatProximityRendering", 0, 0}};
   for (const Global& g : globals)
   {
      Namespace::Entry* e = findEntry(Namespace::global(), g.name);
      // Stops the test at a missing function, since the checks below read through the pointer.
      ASSERT_NE(e, nullptr) << g.name;
      EXPECT_EQ(e->mMinArgs, g.least) << g.name;
      EXPECT_EQ(e->mMaxArgs, g.most) << g.name;
      // The entry's type shows that the function is registered as one without a result.
      EXPECT_EQ(e->mType, Namespace::Entry::VoidCallbackType) << g.name;
   }
}
