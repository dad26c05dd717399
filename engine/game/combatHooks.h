#pragma once
// What the statistics layer of ShapeBase needs of combat's objects.
//
// The level statistics entries, the story-progress object with its
// difficulty, the stat bonus calculator, the combat director's initiative
// flags and the initiative timer banks are combat's classes (game/combat),
// built above this layer.  The statistics code reaches them through these
// hooks, which combat's classes register at start-up (their consoleInit).
// Until they are registered every question gets the answer of a game with
// none of those objects: no entry, difficulty 0, no bonus, no director, no
// bank.

#include "math/mPoint.h"
#include "platform/types.h"

class SimObject;

/// The fields of one level statistics entry that the statistics layer reads.
/// Combat's LevelStats holds them as its script fields.
struct LevelStatValues
{
   static constexpr U32 CountedAttacks = 4;

   StringTableEntry name = nullptr;
   S32 difficulty = 0;
   S32 level = 1;
   S32 XP = 0;
   S32 hitPoints = 1;
   S32 combat = 1;
   S32 magic = 1;
   S32 toughness = 1;
   S32 speed = 1;
   S32 minSpeed = -1;
   S32 maxSpeed = -1;
   F32 blockProbability = 0.1f;
   F32 criticalHitProbability = 0.05f;
   /// attack1 to attack4; null where unset.
   StringTableEntry attack[CountedAttacks] = {};

   /// How many of attack1 to attack4 are set.
   U32 countAttacks() const
   {
      U32 count = 0;
      for (StringTableEntry name : attack)
         count += name && name[0] ? 1 : 0;
      return count;
   }
};

namespace CombatHooks {

struct Table
{
   /// The entry's values when the object is a level statistics entry.
   const LevelStatValues* (*levelStats)(SimObject* object) = nullptr;
   /// The story-progress object's difficulty (0 without one).
   S32 (*currentDifficulty)() = nullptr;
   /// Whether the object is a stat bonus calculator.
   bool (*isStatBonusCalculator)(SimObject* object) = nullptr;
   /// The calculator's bonus of a kind (1 hit points, 2 combat, 3 toughness).
   S32 (*statBonus)(SimObject* calculator, S32 kind) = nullptr;
   /// True while a combat director exists, runs its initiative and has it
   /// unpaused: timed buffs count down only then.
   bool (*buffClockRunning)() = nullptr;
   /// The initiative timer bank whose player is the object, or null.
   SimObject* (*findTimerBank)(SimObject* owner) = nullptr;
   /// When the object is an attack: empties its target lists, aims it at
   /// the point and gives true (state props' attack events).
   bool (*aimAttack)(SimObject* object, const Point3F& point) = nullptr;
   /// The current director's combat state: NoDirector, OutOfCombat or InCombat.
   S32 (*directorState)() = nullptr;
   /// Member n of the current director's party (the controlled character's),
   /// null past the last one or without a director.
   SimObject* (*partyMember)(U32 index) = nullptr;
   /// The controlled character's combat proximity test (its server tick).
   void (*testForCombatProximity)(SimObject* player) = nullptr;
   /// The mean offset from the leader of the members of the character's
   /// party other than the leader (zero when none is); false without a
   /// director, a party or members.
   bool (*partyAverageOffset)(SimObject* player, SimObject* leader, Point3F* offset) = nullptr;
   /// The current director's enemyBeingTargeted (false without one).
   bool (*enemyBeingTargeted)() = nullptr;
   /// Whether the current director's queue holds an attack (not an effect)
   /// of the character: its idle and hit actions wait for it.
   bool (*playerAttackQueued)(SimObject* player) = nullptr;
   /// Whether the object is a cover prop (the game view's picks).
   bool (*isCoverProp)(SimObject* object) = nullptr;
   /// The current director's debug overlay, in the canvas's 2-D state.
   void (*renderDirectorDebug)() = nullptr;
};

/// What directorState answers.
enum DirectorState : S32
{
   NoDirector = -1,
   OutOfCombat = 0,
   InCombat = 1,
};

/// Each registration fills the entries it names (non-null) and keeps the rest.
void registerHooks(const Table& hooks);

const LevelStatValues* levelStats(SimObject* object);
S32 currentDifficulty();
bool isStatBonusCalculator(SimObject* object);
S32 statBonus(SimObject* calculator, S32 kind);
bool buffClockRunning();
SimObject* findTimerBank(SimObject* owner);
bool aimAttack(SimObject* object, const Point3F& point);
S32 directorState();
SimObject* partyMember(U32 index);
void testForCombatProximity(SimObject* player);
bool partyAverageOffset(SimObject* player, SimObject* leader, Point3F* offset);
bool enemyBeingTargeted();
bool playerAttackQueued(SimObject* player);
bool isCoverProp(SimObject* object);
void renderDirectorDebug();

} // namespace CombatHooks
