// Initiative timer banks: 24 fighters' banks of 21 timers each run 10 s of
// game time (313 ticks of 32 ms) through the tickables' own pass.  Every
// fighter has a GameStateBonusCalculator whose three entries all add to hit
// points, so each tick of each bank asks script "TestGameStateFlag" three
// times for the hit-point fraction; a timer that runs out raises
// "onTimerExpiration", whose script charges the bank again (resetInitiative).
// Reported: bank ticks per second, and the cost of one "TestGameStateFlag"
// call: (the run with the calculators - the same run without them) / calls.
//
// Anchor: Lua 5.4 (scripts/deps.sh --bench installs lua5.4) calling a C
// function through pcall the same number of times (flag.lua: pcall of
// rawget on a table of flags, the lookup a flag test makes), timed inside
// Lua.  Target: a callback within 2x of Lua's call.  Best of 20 rounds.
//
// INITIATIVE_VERBOSE set in the environment prints the console.
//
//    build/bench/bench/bench_initiative
#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "core/iTickable.h"
#include "core/stringTable.h"
#include "sim/netStringTable.h"

#include "../benchBest.h"
#include "../benchCharacters.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int Banks = 24;
constexpr int TimersPerBank = 21;
constexpr U32 Ticks = 313;
constexpr int Rounds = 20;
constexpr double Target = 2.0;

// 21 attacks of 1 to 3 s, so that timers run out all through the run.
const char* const Setup = R"(
new SimGroup(LevelStatObjects) {
   new LevelStats() { name = "fighter"; level = 1; hitPoints = 100; speed = 1; attackInitiativePoints = 2; };
};
new GameState(KXAGameState);
$GameStateFlag["SawTheDock"] = 1;
function TestGameStateFlag(%flag) { return $GameStateFlag[%flag]; }
function findGUIDatablock(%id) { return 1; }
function InventoryProxy::onInventoryItemCountChange(%proxy, %menu, %count) {}
function InitiativeTimerBank::onTimerExpiration(%bank, %object, %menu, %handle)
{
   $expirations++;
   %bank.resetInitiative(%handle);
}
new SimSet(InitiativeTimerGroup);
for ($i = 0; $i < 21; $i++)
   new Attack("Move" @ $i) { initiativePoints = 1 + $i % 3; };
function makeFighter(%f)
{
   %fighter = new Player("Fighter" @ %f) { dataBlock = BenchFighterData; };
   %fighter.setStatBonusObj(new GameStateBonusCalculator() {
      gameStateField1 = "SawTheDock"; statBonusCategory1 = "HP"; bonusAmount1 = 10;
      gameStateField2 = "WonTheDuel"; statBonusCategory2 = "HP"; bonusAmount2 = 20;
      gameStateField3 = "SawTheDock"; statBonusCategory3 = "HP"; bonusAmount3 = 5; });
   %fighter.setHitPoints(50);
   %items = new Inventory();
   for ($i = 0; $i < 21; $i++)
      %items.addObject("Move" @ $i);
   %bank = new InitiativeTimerBank();
   InitiativeTimerGroup.add(%bank);
   %bank.attachToInventory(%items, %fighter);
   %bank.activate();
}
for ($f = 0; $f < 24; $f++)
   makeFighter($f);
)";

const char* const CountingFlagTest =
   "function TestGameStateFlag(%flag) { $flagTests++; return $GameStateFlag[%flag]; }";
const char* const PlainFlagTest = "function TestGameStateFlag(%flag) { return $GameStateFlag[%flag]; }";

double runBanks()
{
   return bestWallSeconds(Rounds, [] { ITickable::advanceAllTime(Ticks * ITickable::TickMs); });
}

/// Lua's seconds per pcall of a C function, or a negative value without Lua.
double luaSecondsPerCall(long calls)
{
   const std::string command = "lua5.4 " GAME_SOURCE_DIR "/bench/initiative/flag.lua " + std::to_string(calls);
   FILE* pipe = popen(command.c_str(), "r");
   if (!pipe)
      return -1.0;
   double best = -1.0;
   if (std::fscanf(pipe, "%lf", &best) != 1)
      best = -1.0;
   return pclose(pipe) == 0 ? best / double(calls) : -1.0;
}

} // namespace

int main()
{
   FrameAllocator::init();
   StringTable::create();
   Con::init();
   if (getenv("INITIATIVE_VERBOSE"))
      Con::addOutputListener([](U32, const char* text) { std::fprintf(stderr, "%s\n", text); });
   NetStringTable::create();
   Sim::init();
   makeManData("BenchFighterData", [](PlayerData* data) { data->characterType = StringTable->insert("fighter"); });
   Con::evaluate(Setup);
   auto* banks = dynamic_cast<SimSet*>(Sim::findObject("InitiativeTimerGroup"));
   if (!banks || banks->size() != Banks)
   {
      std::fprintf(stderr, "bench_initiative: the banks were not made\n");
      return 1;
   }

   // One counting round first; the timed rounds call the plain function.
   Con::evaluate(CountingFlagTest);
   Con::setIntVariable("$flagTests", 0);
   Con::setIntVariable("$expirations", 0);
   ITickable::advanceAllTime(Ticks * ITickable::TickMs);
   const long flagTests = Con::getIntVariable("$flagTests");
   const long expirations = Con::getIntVariable("$expirations");
   Con::evaluate(PlainFlagTest);
   const double withCalls = runBanks();

   Con::evaluate(CountingFlagTest);
   Con::evaluate("for ($f = 0; $f < 24; $f++) (\"Fighter\" @ $f).setStatBonusObj(0);");
   Con::setIntVariable("$flagTests", 0);
   const double without = runBanks();
   const bool quiet = Con::getIntVariable("$flagTests") == 0;

   const double bankTicks = double(Banks) * Ticks;
   const double perCall = flagTests > 0 ? (withCalls - without) / double(flagTests) : 0.0;
   std::printf("%d banks of %d timers, %u ticks: %8.3f ms, %10.0f bank ticks/s\n", Banks, TimersPerBank, Ticks,
               withCalls * 1e3, bankTicks / withCalls);
   std::printf("  %ld TestGameStateFlag calls, %ld onTimerExpiration callbacks per run\n", flagTests, expirations);
   std::printf("without the calculators: %8.3f ms, %10.0f bank ticks/s\n", without * 1e3, bankTicks / without);
   std::printf("one TestGameStateFlag call: %7.1f ns\n", perCall * 1e9);
   const double lua = luaSecondsPerCall(flagTests * 20);
   if (lua < 0.0)
   {
      std::printf("anchor: lua5.4 did not run (scripts/deps.sh --bench installs it)\n");
      return 1;
   }
   const double ratio = perCall / lua;
   std::printf("anchor: Lua 5.4 pcall of a C function %7.1f ns; callback %5.2fx (target within %.0fx)  %s\n",
               lua * 1e9, ratio, Target, ratio <= Target ? "met" : "missed");
   Sim::shutdown();
   return quiet && ratio <= Target ? 0 : 1;
}
