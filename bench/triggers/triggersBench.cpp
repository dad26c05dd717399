// Animation triggers: 100 characters' client copies, each dispatching one
// frame's triggers (the dispatcher's rows and the combat-sound checks of a
// datablock that sets all 25 combat and 25 interruptible sounds: 88 named
// queries a character), with one trigger of a name nobody asks for fired
// each frame, so that every query runs and none acts.  Reported: character
// frames per second.
//
// Anchor: the same number of queries on the same shape instances by names
// hashed once at start (TSShapeInstance::checkAnimTriggerByHash), with the
// same trigger fired.  Target: the dispatch within 1.2x of the anchor.  The
// sides take turns 15 times (RUNS where given) and each one's least CPU time
// counts.  The same queries hashing each name as they go are reported
// too.
//
//    build/bench/bench/bench_triggers [RUNS]
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/player.h"
#include "sim/netStringTable.h"
#include "ts/tsShapeInstance.h"

#include "../benchBest.h"
#include "../benchCharacters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr U32 Characters = 100;
constexpr U32 Frames = 2000;
/// The dispatcher's 34 names and the 54 combat-sound names.
constexpr U32 QueriesPerCharacter = 88;
/// The trigger slot fired every frame, named "benchTrigger".
constexpr S32 FiredSlot = 0;

const char* const DispatcherNames[] = {
   "leftStep", "rightStep", "mountPropOn", "mountPropOff", "altMountPropOn", "altMountPropOff",
   "mountStateProp", "unmountStateProp", "setStatePropState", "throwItem", "boom", "genericAttack",
   "genericParticleEffect", "stopGenericParticleEffect", "bloodPool", "BrannocDarkSteamEffect", "shake",
   "specialAttackShake", "GRStomp", "leftHandAttack", "rightHandAttack", "rightHandDING", "startTrail", "endTrail",
   "startWeaponTrail", "endWeaponTrail", "doScriptCall", "colorAdjustment", "stopMount0", "restartMount0",
   "stopCurrentLockNode", "restartCurrentLockNode", "hit", "lastHit",
};

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
   StringTable::create();
   Con::init();
   NetStringTable::create();
   Sim::init();

   PlayerData* data = makeManData("BenchManData", [](PlayerData* block) {
      for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
      {
         block->combatSound[i][0] = StringTable->insert("bench/swing");
         block->interruptibleSound[i][0] = StringTable->insert("bench/grunt");
      }
   });
   // The shape's trigger table: the fired name first, then the names the
   // content places in animations.
   TSShape* shape = data->getShape();
   std::fill(std::begin(shape->triggerNameHashes), std::end(shape->triggerNameHashes), 0);
   shape->triggerNameHashes[FiredSlot] = TSShape::animTriggerNameHash("benchTrigger");
   for (U32 i = 0; i < std::size(DispatcherNames); ++i)
      shape->triggerNameHashes[i + 1] = TSShape::animTriggerNameHash(DispatcherNames[i]);

   std::vector<Player*> servers;
   std::vector<Player*> clients;
   for (U32 i = 0; i < Characters; ++i)
   {
      Player* server = new Player;
      server->setDataBlock(data);
      server->registerObject();
      Player* client = new ClientCopy(server);
      client->setDataBlock(data);
      client->registerObject();
      servers.push_back(server);
      clients.push_back(client);
   }

   // The anchor: the same queries by hashes made once.
   std::vector<S32> hashes;
   for (const char* name : DispatcherNames)
      hashes.push_back(TSShape::animTriggerNameHash(name));
   char name[64];
   for (const char* prefix : {"combatSoundTrigger", "interruptibleSoundTrigger"})
      for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
      {
         std::snprintf(name, sizeof(name), "%s%u", prefix, i);
         hashes.push_back(TSShape::animTriggerNameHash(name));
      }
   for (U32 i = 0; i < PlayerData::NumHitSounds; ++i)
   {
      std::snprintf(name, sizeof(name), "combatHitSoundTrigger%u", i);
      hashes.push_back(TSShape::animTriggerNameHash(name));
   }
   if (hashes.size() != QueriesPerCharacter)
   {
      std::fprintf(stderr, "%zu anchor queries, expected %u\n", hashes.size(), QueriesPerCharacter);
      return 1;
   }
   U64 found = 0;
   auto dispatchFrames = [&] {
      for (U32 frame = 0; frame < Frames; ++frame)
         for (Player* client : clients)
         {
            client->getShapeInstance()->setFiredTrigger(FiredSlot, true);
            client->dispatchAnimTriggers();
         }
   };
   auto anchorFrames = [&] {
      for (U32 frame = 0; frame < Frames; ++frame)
         for (Player* client : clients)
         {
            TSShapeInstance* instance = client->getShapeInstance();
            instance->setFiredTrigger(FiredSlot, true);
            StringTableEntry a = nullptr;
            StringTableEntry b = nullptr;
            for (S32 hash : hashes)
               found += instance->checkAnimTriggerByHash(hash, true, &a, &b);
         }
   };
   // The two sides take turns, so that a busy spell of the machine falls on
   // both alike.
   double dispatch = 1e30;
   double anchor = 1e30;
   for (int run = 0; run < runs; ++run)
   {
      dispatch = std::min(dispatch, bestCpuSeconds(1, dispatchFrames));
      anchor = std::min(anchor, bestCpuSeconds(1, anchorFrames));
   }

   // For information: the same queries hashing each name as they go.
   std::vector<std::string> names(DispatcherNames, DispatcherNames + std::size(DispatcherNames));
   for (const char* prefix : {"combatSoundTrigger", "interruptibleSoundTrigger"})
      for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
         names.push_back(prefix + std::to_string(i));
   for (U32 i = 0; i < PlayerData::NumHitSounds; ++i)
      names.push_back("combatHitSoundTrigger" + std::to_string(i));
   const double byName = bestCpuSeconds(runs, [&] {
      for (U32 frame = 0; frame < Frames; ++frame)
         for (Player* client : clients)
         {
            TSShapeInstance* instance = client->getShapeInstance();
            instance->setFiredTrigger(FiredSlot, true);
            for (const std::string& text : names)
               found += instance->checkAnimTrigger(text.c_str(), true);
         }
   });

   const double count = double(Frames) * Characters;
   std::printf("trigger dispatch: %.0f character frames/s (%u queries each)\n", count / dispatch,
               QueriesPerCharacter);
   std::printf("hashed-query anchor: %.0f character frames/s (found %llu)\n", count / anchor,
               (unsigned long long)found);
   std::printf("ratio (dispatch time / anchor time): %.2f, target <= 1.2\n", dispatch / anchor);
   std::printf("names hashed at each query: %.0f character frames/s\n", count / byName);

   for (U32 i = 0; i < Characters; ++i)
   {
      clients[i]->deleteObject();
      servers[i]->deleteObject();
   }
   return 0;
}
