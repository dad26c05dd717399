// Staging an encounter: loading a group of 300 objects (120 characters, 120
// marks and 60 NPC spawn markers) whose first members are three behaviours,
// an AI modifier, a combat choreographer and a second modifier with a name
// pattern.  Every object that joins the group makes each behaviour gather
// its targets from the whole group again, so loading the group gathers
// about 3 x 300 x 300 / 2 members.  Anchor: loading the same group without
// the behaviours.  Target: within 2x.  The two loads take turns, best of 15
// rounds each, in thread CPU time; the group is deleted between rounds
// (not timed).
//
// STAGING_VERBOSE set in the environment prints the console.
//
//    build/bench/bench/bench_staging
#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "sim/netStringTable.h"

#include "../benchBest.h"
#include "../benchCharacters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Rounds = 15;
constexpr double Target = 2.0;
constexpr U32 Objects = 300;

const char* const Setup = R"(
datablock AIBehaviourModifierData(BenchTable) { activeOnStartup = true; AttackProbabilities[2] = "50 30 20"; };
datablock BehaviourBaseData(BenchStaging) { activeOnStartup = false; };
function loadStage(%behaviours)
{
   %group = new SimGroup(Stage);
   if (%behaviours)
   {
      %group.add(new AIBehaviourModifier() { dataBlock = BenchTable; });
      %group.add(new CombatChoreographer() { dataBlock = BenchStaging; jumpPlayers = "guard*"; });
      %group.add(new AIBehaviourModifier() { dataBlock = BenchTable; Name = "guard*"; });
   }
   for (%i = 0; %i < 120; %i++)
   {
      %group.add(new Player("Guard" @ %i) { dataBlock = BenchFighterData; position = %i SPC "0 0"; });
      %group.add(new Marker() { position = %i SPC "5 0"; });
      if (%i % 2 == 0)
         %group.add(new NPCSpawnMarker() { PlayerDatablock = BenchFighterData; });
   }
   return %group;
}
)";

double loadSeconds(bool behaviours, U32* members)
{
   const double start = threadCpuSeconds();
   Con::evaluate(behaviours ? "$stage = loadStage(true);" : "$stage = loadStage(false);");
   const double seconds = threadCpuSeconds() - start;
   auto* stage = dynamic_cast<SimGroup*>(Sim::findObject("Stage"));
   *members = stage ? stage->size() : 0;
   if (stage)
      stage->deleteObject();
   return seconds;
}

} // namespace

int main()
{
   FrameAllocator::init();
   StringTable::create();
   Con::init();
   if (getenv("STAGING_VERBOSE"))
      Con::addOutputListener([](U32, const char* text) { std::fprintf(stderr, "%s\n", text); });
   NetStringTable::create();
   Sim::init();
   makeManData("BenchFighterData", [](PlayerData*) {});
   Con::evaluate(Setup);

   double with = 1e30;
   double without = 1e30;
   U32 withMembers = 0;
   U32 withoutMembers = 0;
   for (int round = 0; round < Rounds; ++round)
   {
      with = std::min(with, loadSeconds(true, &withMembers));
      without = std::min(without, loadSeconds(false, &withoutMembers));
   }
   if (withMembers != Objects + 3 || withoutMembers != Objects)
   {
      std::fprintf(stderr, "bench_staging: the groups held %u and %u objects\n", withMembers, withoutMembers);
      return 1;
   }
   const double ratio = with / without;
   std::printf("loading a %u-object encounter group with three behaviours: %8.3f ms\n", Objects, with * 1e3);
   std::printf("anchor: the same group without them:                   %8.3f ms\n", without * 1e3);
   std::printf("ratio %5.2fx (target within %.0fx)  %s\n", ratio, Target, ratio <= Target ? "met" : "missed");
   Sim::shutdown();
   return ratio <= Target ? 0 : 1;
}
