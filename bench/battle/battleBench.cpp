// A 12-against-12 combat driven by script: the director, its queue and the
// parties against the script callbacks that drive them.
//
// Each request: script's "queueAttack" draws a living attacker and target
// from the two parties and queues the request (addCombatQueueItem); the
// director's tick hands it back through "AttackDequeued", whose one line
// ends the attack (doNextAttack) and skips the pause (eraseAttackDelay).
// 2,000 requests per round; every 100th is a flight, which goes to the front.
//
// The anchor is the interpreter running those same script lines alone: the
// director and parties replaced by script objects whose methods are empty
// (the random members their fixed ids), and "AttackDequeued" called with
// the texts a dequeue would hand over.  The director's share of the run is
// (combat - anchor) / combat.  Target: under 10% of the run.  Best of 200
// rounds each (or of ROUNDS: a profiler or instruction counter needs few)
// in the thread's CPU time (on a shared machine wall time also counts the
// waits for a core), the two kinds of round taking turns, so that a busy
// machine slows both alike: before each round the three names go to the
// objects it uses.  The request's index goes to script as the engine's own
// number writer makes it (formatInteger, which the director uses for its
// ids).  The C library's printf, which neither the director nor the script
// runs, was about 630 instructions of each request in both kinds, and its
// scattered code shared instruction cache sets with the director's.  With
// it, a cache simulation (32 KB, 8 ways) counted 42 instruction misses a
// combat request against 14 an anchor one, a difference counted as the
// director's; without it, none in either kind.
//
// BATTLE_VERBOSE set in the environment prints the console.  BATTLE_ONLY set
// to "combat" or "anchor" times that kind of round alone (the names still go
// back and forth), for a profiler or counter that should see one kind.
//
//    build/bench/bench/bench_battle [ROUNDS]
#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "game/combat/combatDirector.h"
#include "platform/formatNumber.h"
#include "shapes/shapeDesc.h"
#include "sim/netStringTable.h"
#include "ts/tsShape.h"

#include "../benchBest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int Requests = 2000;
constexpr int DefaultRounds = 200;
constexpr double Target = 0.10;

const char* const Setup = R"(
new SimGroup(LevelStatObjects) {
   new LevelStats() { name = "fighter"; level = 1; hitPoints = 100; attack1 = "Punch"; };
};
new Attack(Punch);
datablock PlayerData(FighterData) { shapeFile = "shapes/fighter.dts"; characterType = "fighter"; };
new CombatDirector(Director);
new Party(Heroes);
new Party(Enemies);
Enemies.setEnemyParty(true);
new SimGroup(Gang);
for ($i = 0; $i < 12; $i++)
{
   Heroes.addMember(new Player() { dataBlock = FighterData; });
   Gang.add(new Player() { dataBlock = FighterData; });
}
Director.setParties(Heroes, Enemies);
Director.beginCombat(Gang);

function queueAttack(%i)
{
   if (%i % 100 == 0)
      Director.addFleeingQueueItem();
   else
      Director.addCombatQueueItem(1, Heroes.getLiveRandomMember(), Enemies.getLiveRandomMember(), "hit", 0, 0, 0);
}
function AttackDequeued(%button, %attackers, %opponent, %aux, %flag, %deferred, %ai) { Director.doNextAttack(); Director.eraseAttackDelay(); }
function FleeCombat() { Director.doNextAttack(); Director.eraseAttackDelay(); }
)";

// The same script lines against objects that do nothing; they take the
// names "Director", "Heroes" and "Enemies" for the anchor's rounds.
const char* const Anchor = R"(
new ScriptObject(IdleDirectorObject) { class = "IdleDirector"; };
new ScriptObject(IdleHeroes) { class = "IdleParty"; };
new ScriptObject(IdleEnemies) { class = "IdleParty"; };
function IdleDirector::addFleeingQueueItem(%this) {}
function IdleDirector::addCombatQueueItem(%this, %button, %attackers, %opponent, %aux, %flag, %deferred, %frontRun) {}
function IdleDirector::doNextAttack(%this) {}
function IdleDirector::eraseAttackDelay(%this) {}
function IdleParty::getLiveRandomMember(%this) { return 4200; }
)";

bool installFighterShape()
{
   std::string error;
   TSShape* shape = buildShapeFromText("node root\nobject body node root\nmesh box 1 1 2 at 0 0 1\ndetail detail1 1\n",
                                       error);
   if (!shape)
   {
      std::fprintf(stderr, "bench_battle: %s\n", error.c_str());
      return false;
   }
   shape->setPath("shapes/fighter.dts");
   ResourceMgr::getShared()->add(shape);
   return true;
}

} // namespace

int main(int argc, char** argv)
{
   const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultRounds;
   FrameAllocator::init();
   StringTable::create();
   Con::init();
   if (getenv("BATTLE_VERBOSE"))
      Con::addOutputListener([](U32, const char* text) { std::fprintf(stderr, "%s\n", text); });
   NetStringTable::create();
   Sim::init();
   if (!installFighterShape())
      return 1;
   Con::evaluate(Setup);
   CombatDirector* director = CombatDirector::getCurrent();
   if (!director || !director->combatActive)
   {
      std::fprintf(stderr, "bench_battle: the combat did not begin\n");
      return 1;
   }

   Con::evaluate(Anchor);
   const char* const names[] = {"Director", "Heroes", "Enemies"};
   const char* const idleNames[] = {"IdleDirectorObject", "IdleHeroes", "IdleEnemies"};
   SimObject* real[3];
   SimObject* idle[3];
   for (int i = 0; i < 3; ++i)
   {
      real[i] = Sim::findObject(names[i]);
      idle[i] = Sim::findObject(idleNames[i]);
      if (!real[i] || !idle[i])
      {
         std::fprintf(stderr, "bench_battle: %s is missing\n", real[i] ? idleNames[i] : names[i]);
         return 1;
      }
   }
   auto nameFor = [&](SimObject* const* users, SimObject* const* others) {
      for (int i = 0; i < 3; ++i)
      {
         others[i]->assignName("");
         users[i]->assignName(names[i]);
      }
   };

   // One round: each request queued by script, then handed on by the
   // caller's step (the director's tick, or the callbacks called directly).
   auto timeRound = [&](auto&& handOn) {
      return bestCpuSeconds(1, [&] {
         char index[16];
         for (int i = 0; i < Requests; ++i)
         {
            formatInteger(index, sizeof(index), i);
            Con::executef("queueAttack", index);
            handOn(i);
         }
      });
   };
   const char* const only = getenv("BATTLE_ONLY");
   const bool combatRounds = !only || std::strcmp(only, "anchor") != 0;
   const bool anchorRounds = !only || std::strcmp(only, "combat") != 0;
   double combat = 1e30;
   double anchor = 1e30;
   bool drained = true;
   for (int r = 0; r < Rounds; ++r)
   {
      nameFor(real, idle);
      if (combatRounds)
         combat = std::min(combat, timeRound([&](int) { director->processTick(); }));
      drained = drained && director->getQueue().empty() && !director->waitingForNextAttack;

      nameFor(idle, real);
      if (anchorRounds)
         anchor = std::min(anchor, timeRound([](int i) {
                           if (i % 100 == 0)
                              Con::executef("FleeCombat");
                           else
                              Con::executef("AttackDequeued", "1", "4200", "4200", "hit", "0", "0", "");
                        }));
   }

   if (!combatRounds || !anchorRounds)
   {
      std::printf("%s  %d requests in %8.3f ms\n", combatRounds ? "combat" : "anchor", Requests,
                  (combatRounds ? combat : anchor) * 1e3);
      Sim::shutdown();
      return drained ? 0 : 1;
   }
   const double share = (combat - anchor) / combat;
   std::printf("combat  %d requests in %8.3f ms: %8.0f requests/s\n", Requests, combat * 1e3, Requests / combat);
   std::printf("anchor  the same callbacks alone %8.3f ms\n", anchor * 1e3);
   std::printf("director, queue and parties: %4.1f%% of the run (target under %.0f%%)  %s\n", share * 100.0,
               Target * 100.0, share < Target ? "met" : "missed");
   if (!drained)
      std::printf("the queue was not drained: %u left\n", director->getQueue().size());
   Sim::shutdown();
   return drained && share < Target ? 0 : 1;
}
