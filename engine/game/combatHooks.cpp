// The hooks through which the statistics layer asks combat's objects.
#include "game/combatHooks.h"

namespace CombatHooks {
namespace {

// One table serves all the queries below. While a slot is empty, its query gives a fixed neutral
// answer instead of calling anything, so callers need not check whether combat has registered.
Table sHooks;

// An empty hook leaves the slot as it was, so several callers can each register part of the table.
// If one table sets only levelStats and a later one only statBonus, both stay set; where both set
// the same slot, the later wins. Passing an empty hook therefore cannot unregister one.
template <class Hook> void take(Hook& slot, Hook hook)
{
   if (hook)
      slot = hook;
}

} // namespace

// Each slot is copied by name, so a hook added to Table needs its own line here or its
// registration is silently dropped.
void registerHooks(const Table& hooks)
{
   take(sHooks.levelStats, hooks.levelStats);
   take(sHooks.currentDifficulty, hooks.currentDifficulty);
   take(sHooks.isStatBonusCalculator, hooks.isStatBonusCalculator);
   take(sHooks.statBonus, hooks.statBonus);
   take(sHooks.buffClockRunning, hooks.buffClockRunning);
   take(sHooks.findTimerBank, hooks.findTimerBank);
   take(sHooks.aimAttack, hooks.aimAttack);
   take(sHooks.directorState, hooks.directorState);
   take(sHooks.partyMember, hooks.partyMember);
   take(sHooks.testForCombatProximity, hooks.testForCombatProximity);
   take(sHooks.partyAverageOffset, hooks.partyAverageOffset);
   take(sHooks.enemyBeingTargeted, hooks.enemyBeingTargeted);
   take(sHooks.playerAttackQueued, hooks.playerAttackQueued);
   take(sHooks.isCoverProp, hooks.isCoverProp);
   take(sHooks.renderDirectorDebug, hooks.renderDirectorDebug);
}

const LevelStatValues* levelStats(SimObject* object)
{
   // A null object is answered here and never reaches the hook. Callers cannot tell it from a
   // missing hook, as both give null.
   return object && sHooks.levelStats ? sHooks.levelStats(object) : nullptr;
}

S32 currentDifficulty() { return sHooks.currentDifficulty ? sHooks.currentDifficulty() : 0; }

bool isStatBonusCalculator(SimObject* object)
{
   return object && sHooks.isStatBonusCalculator && sHooks.isStatBonusCalculator(object);
}

S32 statBonus(SimObject* calculator, S32 kind)
{
   // The kind is passed on unchecked, so its range is for the hook to judge.
   return calculator && sHooks.statBonus ? sHooks.statBonus(calculator, kind) : 0;
}

bool buffClockRunning() { return sHooks.buffClockRunning && sHooks.buffClockRunning(); }

SimObject* findTimerBank(SimObject* owner)
{
   return owner && sHooks.findTimerBank ? sHooks.findTimerBank(owner) : nullptr;
}

bool aimAttack(SimObject* object, const Point3F& point)
{
   return object && sHooks.aimAttack && sHooks.aimAttack(object, point);
}
// The fallback here is the named state NoDirector, not a plain 0.
S32 directorState() { return sHooks.directorState ? sHooks.directorState() : NoDirector; }

// The index goes to the hook without a bounds check.
SimObject* partyMember(U32 index) { return sHooks.partyMember ? sHooks.partyMember(index) : nullptr; }

void testForCombatProximity(SimObject* player)
{
   if (player && sHooks.testForCombatProximity)
      sHooks.testForCombatProximity(player);
}

bool partyAverageOffset(SimObject* player, SimObject* leader, Point3F* offset)
{
   // Without a hook, or with either object null, the offset is left unwritten, so callers must
   // test the result before reading it.
   return player && leader && sHooks.partyAverageOffset && sHooks.partyAverageOffset(player, leader, offset);
}

bool enemyBeingTargeted() { return sHooks.enemyBeingTargeted && sHooks.enemyBeingTargeted(); }

bool playerAttackQueued(SimObject* player)
{
   return player && sHooks.playerAttackQueued && sHooks.playerAttackQueued(player);
}

bool isCoverProp(SimObject* object) { return object && sHooks.isCoverProp && sHooks.isCoverProp(object); }

void renderDirectorDebug()
{
   if (sHooks.renderDirectorDebug)
      sHooks.renderDirectorDebug();
}

} // namespace CombatHooks
