// Character updates: 64 characters with every group of the Player's update
// marked (party, a speech command, context icons, the creator group and the
// combat group), packed by the server copies and read by their client
// copies, once per tick.  A tick's updates go into one stream as a packet
// holds them: the string buffer for prefix-shared strings set, as the game
// connection sets it for every packet.  Reported: updates per second and
// bits per update.
//
// Anchor: the bit stream's raw write and read of the same number of bits
// (32-bit writes and reads, as bench_bitstream's raw fields), per update.
// Target: the updates within 2x of the anchor.  Each side runs five times,
// the sides taking turns, and the fastest run in the thread's CPU time
// counts (on a shared machine wall time also counts the waits for a core;
// RUNS times where given: a profiler or instruction counter needs one).  The speech command makes the client call
// "SpeakTS" in script with its anchor and position texts ("%f %f %f") for
// every update (its bubble is looked up by name again only once objects were
// named, renamed or deleted); the same updates without the speech group are
// reported too.  Each section's tick is a function of its own, so an
// instruction counter gives exact figures per update (callgrind: a
// function's inclusive cost over its calls, divided by 64).
//
//    build/bench/bench/bench_player_updates [RUNS]
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/player.h"
#include "sim/gameConnection.h"
#include "sim/netStringTable.h"

#include "../benchBest.h"
#include "../benchCharacters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr U32 Characters = 64;
constexpr U32 Ticks = 2000;
constexpr U32 AllGroups = Player::PartyMask | Player::SpeechMask | Player::CrapMask | Player::CombatMask |
                          Player::ContextIconsMask;

struct Pair
{
   std::vector<Player*> servers;
   std::vector<Player*> clients;
   std::vector<U8> buffer = std::vector<U8>(16384);
   /// The bits of the last tick's updates.
   U32 bits = 0;

   U64 checksum = 0;
};

inline void tickUpdates(Pair& pair, NetConnection* connection, U32 mask)
{
   char writeStrings[256] = {};
   BitStream out(pair.buffer.data(), S32(pair.buffer.size()));
   out.setStringBuffer(writeStrings);
   for (U32 i = 0; i < Characters; ++i)
      pair.servers[i]->packUpdate(connection, mask, &out);
   pair.bits = out.getCurPos();
   char readStrings[256] = {};
   BitStream in(pair.buffer.data(), S32(pair.buffer.size()));
   in.setStringBuffer(readStrings);
   for (U32 i = 0; i < Characters; ++i)
      pair.clients[i]->unpackUpdate(connection, &in);
   if (!out.isValid() || !in.isValid())
      std::abort();
}

[[gnu::noinline]] void tickAllGroups(Pair& pair, NetConnection* connection)
{
   tickUpdates(pair, connection, AllGroups);
}

[[gnu::noinline]] void tickWithoutSpeech(Pair& pair, NetConnection* connection)
{
   tickUpdates(pair, connection, AllGroups & ~Player::SpeechMask);
}

/// The same number of bits written and read raw.
[[gnu::noinline]] void tickRawAnchor(Pair& pair)
{
   BitStream out(pair.buffer.data(), S32(pair.buffer.size()));
   U32 left = pair.bits;
   for (; left >= 32; left -= 32)
      out.writeInt(S32(left), 32);
   if (left)
      out.writeInt(S32(left), S32(left));
   BitStream in(pair.buffer.data(), S32(pair.buffer.size()));
   for (left = pair.bits; left >= 32; left -= 32)
      pair.checksum += U32(in.readInt(32));
   if (left)
      pair.checksum += U32(in.readInt(S32(left)));
}

/// Of the last tick's packet bytes, still in the buffer: a change of what
/// goes on the wire shows.
U64 packetHash(const Pair& pair)
{
   U64 hash = 14695981039346656037ull;
   for (U32 b = 0; b < (pair.bits + 7) / 8; ++b)
      hash = (hash ^ pair.buffer[b]) * 1099511628211ull;
   return hash;
}

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   StringTable::create();
   Con::init();
   NetStringTable::create();
   Sim::init();
   Con::evaluate("function SpeakTS(%a, %p, %n, %v1, %v2, %c) {} function ShutUp(%n) {}", false, nullptr);

   PlayerData* data = makeManData("BenchManData", [](PlayerData*) {});
   GameConnection* connection = new GameConnection;
   Pair pair;
   for (U32 i = 0; i < Characters; ++i)
   {
      Player* server = new Player;
      server->setDataBlock(data);
      server->registerObject();
      server->setInParty(true);
      server->setOskel(i % 2 == 0);
      server->setSpeechCommand(Player::Speak, "BenchBubble", S32(i), -S32(i));
      server->markContextIconsEnabled(true);
      server->setRingMode(S32(i % 4));
      server->setIsEnemy(i % 3 == 0);
      Player* client = new ClientCopy(server);
      client->setDataBlock(data);
      client->registerObject();
      pair.servers.push_back(server);
      pair.clients.push_back(client);
   }

   // For information: without the speech group the client formats no
   // texts and calls no script.
   double quiet = 1e30, updates = 1e30, raw = 1e30;
   U32 quietBits = 0, bits = 0;
   U64 quietHash = 0, hash = 0;
   for (int run = 0; run < runs; ++run)
   {
      quiet = std::min(quiet, bestCpuSeconds(1, [&] {
                          for (U32 tick = 0; tick < Ticks; ++tick)
                             tickWithoutSpeech(pair, connection);
                       }));
      quietBits = pair.bits / Characters;
      quietHash = packetHash(pair);
      updates = std::min(updates, bestCpuSeconds(1, [&] {
                            for (U32 tick = 0; tick < Ticks; ++tick)
                               tickAllGroups(pair, connection);
                         }));
      bits = pair.bits / Characters;
      hash = packetHash(pair);
      // The anchor writes and reads as many bits as the updates just did.
      raw = std::min(raw, bestCpuSeconds(1, [&] {
                        for (U32 tick = 0; tick < Ticks; ++tick)
                           tickRawAnchor(pair);
                     }));
   }

   const double count = double(Ticks) * Characters;
   std::printf("player updates: %.0f updates/s, %u bits per update (packet hash %016llx)\n", count / updates, bits,
               (unsigned long long)hash);
   std::printf("raw bits anchor: %.0f updates/s (checksum %llu)\n", count / raw, (unsigned long long)pair.checksum);
   std::printf("ratio (updates time / anchor time): %.2f, target <= 2\n", updates / raw);
   // The anchor's time scaled to the smaller number of bits.
   std::printf("without the speech group: %.0f updates/s, %u bits per update, ratio %.2f (packet hash %016llx)\n",
               count / quiet, quietBits, quiet / (raw * quietBits / bits), (unsigned long long)quietHash);

   for (U32 i = 0; i < Characters; ++i)
   {
      pair.clients[i]->deleteObject();
      pair.servers[i]->deleteObject();
   }
   delete connection;
   return 0;
}
