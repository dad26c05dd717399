// An area attack on 8 targets driven by script: attackTrigger, then
// calculateDamage, then applyDamage, with the script's "exploitsWeakness",
// "isResisted" and "onTargetDamaged" answering for every target.
//
// The anchor is the interpreter making the same script calls alone: the
// driving function with its three method calls against an object whose
// methods are empty, and every callback the strike raises (weakness and
// resistance for each target, each target's "onTargetDamaged" and its
// datablock's "onDamage" as its hit points fall, and the closing
// "onDamageApplied") made directly with the same arguments: 37 calls.
// The attack's share of the run is (attack - anchor) / anchor: what the
// attack adds to its script calls.  Target: under 25%.  Best of 200 rounds
// of 2,000 strikes each in the thread's CPU time (on a shared machine wall
// time also counts the waits for a core), the attack's and the anchor's
// rounds taking turns.
//
// ATTACKS_VERBOSE set in the environment prints the console.
//
//    build/bench/bench/bench_attacks
#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "game/combat/attack.h"
#include "game/player.h"
#include "sim/netStringTable.h"

#include "../benchBest.h"
#include "../benchCharacters.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Strikes = 2000;
constexpr int Rounds = 200;
constexpr double Target = 0.25;

// Hit points enough for every strike of every round.
const char* const Setup = R"(
new SimGroup(LevelStatObjects) {
   new LevelStats() { name = "fighter"; level = 1; hitPoints = "2000000000"; toughness = 2;
                      criticalHitProbability = 0; };
};
$hero = new Player(Hero) { dataBlock = FighterData; };
$enemies = new Party(Enemies);
for ($i = 0; $i < 8; $i++)
{
   $foe = new Player() { dataBlock = FighterData; position = $i SPC "3 0"; };
   $foe.setHitPoints("2000000000");
   Enemies.addMember($foe);
}
new AreaAttack(Blast) { radius = 10; weaponRatingMin = 10; weaponRatingMax = 20; };
Blast.setTargetPositionWithPosition("3 3 0");
function Blast::exploitsWeakness(%this, %data, %target) { return 0; }
function Blast::isResisted(%this, %data, %target) { return 0; }
function Blast::onTargetDamaged(%this, %target) { $damaged++; }
function strike(%attack)
{
   %attack.attackTrigger($hero, $enemies, false, "");
   %attack.calculateDamage(5, 10, 0, 0, false);
   %attack.applyDamage();
}
new ScriptObject(IdleBlast) { class = "IdleAttack"; };
function IdleAttack::attackTrigger(%this, %attacker, %party, %useOpponent, %props) {}
function IdleAttack::calculateDamage(%this, %weapon, %bonus, %magic, %unused, %pc) { return 0; }
function IdleAttack::applyDamage(%this) {}
)";

} // namespace

int main()
{
   FrameAllocator::init();
   StringTable::create();
   Con::init();
   if (getenv("ATTACKS_VERBOSE"))
      Con::addOutputListener([](U32, const char* text) { std::fprintf(stderr, "%s\n", text); });
   NetStringTable::create();
   Sim::init();
   makeManData("FighterData", [](PlayerData* data) { data->characterType = StringTable->insert("fighter"); });
   Con::evaluate(Setup);
   Attack* blast = nullptr;
   if (!Sim::findObject("Blast", blast))
   {
      std::fprintf(stderr, "bench_attacks: no attack\n");
      return 1;
   }
   Con::executef("strike", "Blast");
   if (blast->getTargetCount() != 8)
   {
      std::fprintf(stderr, "bench_attacks: the attack took %u targets, not 8\n", blast->getTargetCount());
      return 1;
   }

   // The texts the attack hands its callbacks.
   char block[16], ids[Attack::MaxTargets][16], loss[16] = "2";
   SimObject* data = blast->getTarget(0)->getDataBlock();
   std::snprintf(block, sizeof(block), "%d", S32(data->getId()));
   for (U32 t = 0; t < Attack::MaxTargets; ++t)
      std::snprintf(ids[t], sizeof(ids[t]), "%d", S32(blast->getTarget(S32(t))->getId()));

   auto strikeAttack = [&](int strikes) {
      for (int i = 0; i < strikes; ++i)
         Con::executef("strike", "Blast");
   };
   auto strikeAnchor = [&](int strikes) {
      for (int i = 0; i < strikes; ++i)
      {
         Con::executef("strike", "IdleBlast");
         for (U32 t = 0; t < Attack::MaxTargets; ++t)
         {
            Con::executefObject(blast, "exploitsWeakness", block, ids[t]);
            Con::executefObject(blast, "isResisted", block, ids[t]);
         }
         for (U32 t = 0; t < Attack::MaxTargets; ++t)
         {
            Con::executefObject(blast, "onTargetDamaged", ids[t]);
            Con::executefObject(data, "onDamage", ids[t], loss, loss);
         }
         Con::executefObject(blast, "onDamageApplied");
      }
   };

   // One kind of strike alone, for a profiler or an instruction counter:
   // ATTACKS_ONE=attack,2000 or anchor,2000 (0 strikes counts the set-up).
   if (const char* one = getenv("ATTACKS_ONE"))
   {
      char kind[16] = "";
      int strikes = 0;
      if (std::sscanf(one, "%15[a-z],%d", kind, &strikes) != 2 || strikes < 0)
         return 1;
      const bool isAttack = !std::strcmp(kind, "attack");
      if (!isAttack && std::strcmp(kind, "anchor"))
         return 1;
      if (isAttack)
         strikeAttack(strikes);
      else
         strikeAnchor(strikes);
      std::printf("%s: %d strikes\n", kind, strikes);
      Sim::shutdown();
      return 0;
   }

   // Rounds of the two alternate, so that both meet the same load of a
   // shared machine; each keeps its fastest round.
   Con::setIntVariable("$damaged", 0);
   double attack = 1e30, anchor = 1e30;
   for (int round = 0; round < Rounds; ++round)
   {
      attack = std::min(attack, bestCpuSeconds(1, [&] { strikeAttack(Strikes); }));
      anchor = std::min(anchor, bestCpuSeconds(1, [&] { strikeAnchor(Strikes); }));
   }
   // Every strike damaged every target, and so did every anchor strike.
   const bool allDamaged = Con::getFloatVariable("$damaged") == F32(2 * Rounds * Strikes * 8);

   const double share = (attack - anchor) / anchor;
   std::printf("attack  %d strikes on 8 targets in %8.3f ms: %8.0f strikes/s\n", Strikes, attack * 1e3,
               Strikes / attack);
   std::printf("anchor  the same %d script calls per strike alone %8.3f ms\n", 4 + 4 * 8 + 1, anchor * 1e3);
   std::printf("the attack adds %4.1f%% to its script calls (target under %.0f%%)  %s\n", share * 100.0,
               Target * 100.0, share < Target ? "met" : "missed");
   if (!allDamaged)
      std::printf("not every strike damaged every target: %s of %d\n", Con::getVariable("$damaged"),
                  2 * Rounds * Strikes * 8);
   Sim::shutdown();
   return allDamaged && share < Target ? 0 : 1;
}
