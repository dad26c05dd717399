// Ghost updates through a local connection pair against the same updates
// encoded and decoded with protobuf.
//
// 256, 1024 and 4096 test objects, each with 12 bytes of state (three 32-bit
// fields, one state bit each), are ghosted to the client.  Then, round after
// round, every object changes all three fields, the dirty list is folded
// into the ghost records, and the server writes ghost parts of packets of
// 200 and 34464 bytes (ghostWritePacket: scoping, a priority call per
// pending record, the sort of the update zone, packUpdate, the packet's
// references) that the client reads (ghostReadPacket) and the server hears
// delivered (ghostPacketReceived), until nothing is pending.  Reported:
// updates per second, bits of the ghost part per update (the per-packet
// fields included), heap allocations per update.
//
// protobuf sends the same updates (index and the 12-byte payload) in
// packets of the same size: each packet a repeated field of updates,
// serialized and parsed into reused messages.  Its bits per update are the
// serialized packet's.  That is encoding alone, so the engine's codec is
// timed too: the same ghost parts written and read (entry header,
// packUpdate, unpackUpdate) without the connection's scoping, ranking,
// references and verdicts; codec/protobuf compares equal work.  Each side
// runs three times and the fastest run counts, so that other work on the
// machine disturbs the comparison less.
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platformTime.h"
#include "sim/netConnection.h"
#include "sim/netGhost.h"
#include "sim/netObject.h"
#include "sim/netStringTable.h"

#include "../benchCounting.h"
#include "netGhostBenchMessage.pb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

/// Updates per measured run, whatever the number of objects.
constexpr U32 UpdatesPerRun = 1 << 20;

U64 gReceived = 0;
U64 gChecksum = 0;

/// The state of every object in every round: a pseudo-random sequence.
U32 fieldValue(U32 round, U32 object, U32 field)
{
   U32 x = round * 0x9E3779B9u ^ object * 0x85EBCA6Bu ^ field * 0xC2B2AE35u;
   x ^= x >> 16;
   x *= 0x7FEB352Du;
   x ^= x >> 15;
   return x;
}

} // namespace

class BenchGhost : public NetObject
{
   typedef NetObject Parent;

public:
   U32 fields[3] = {};

   BenchGhost() { mNetFlags |= Ghostable; }

   U32 packUpdate(NetConnection*, U32 mask, BitStream* s) override
   {
      for (U32 i = 0; i < 3; ++i)
         if (s->writeFlag(mask & (1u << i)))
            s->writeInt(S32(fields[i]), 32);
      return 0;
   }
   void unpackUpdate(NetConnection*, BitStream* s) override
   {
      for (U32 i = 0; i < 3; ++i)
         if (s->readFlag())
            fields[i] = U32(s->readInt(32));
      gReceived++;
      gChecksum += fields[0] ^ fields[1] ^ fields[2];
   }
   DECLARE_CONOBJECT(BenchGhost);
};
IMPLEMENT_CO_NETOBJECT(BenchGhost);

class BenchConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   bool allowsRemoteCreation() override { return true; }
   void onConnectionEstablished(bool isInitiator) override
   {
      if (isInitiator)
         setIsConnectionToServer();
      setGhostTo(isInitiator);
      setGhostFrom(!isInitiator);
   }
   void setPacketSize(U32 size) { mCurRate.packetSize = size; }
   bool hasPendingUpdates() const { return mGhostZeroUpdateIndex != 0; }

   using NetConnection::ghostPacketReceived;
   using NetConnection::ghostReadPacket;
   using NetConnection::ghostWritePacket;
   DECLARE_CONOBJECT(BenchConnection);
};
IMPLEMENT_CONOBJECT(BenchConnection);

namespace {

struct Result
{
   double nsPerUpdate;
   double bitsPerUpdate;
   double newsPerUpdate;
   U64 checksum;
};

/// A ghosting pair with its objects ghosted on the client.
struct GhostBench
{
   BenchConnection* client;
   BenchConnection* server;
   std::vector<BenchGhost*> objects;
   std::vector<U8> packet;
   U64 bits = 0;

   GhostBench(U32 count, U32 packetSize)
   {
      client = new BenchConnection;
      client->registerObject();
      if (client->connectLocal()[0] != 0)
         std::abort();
      server = static_cast<BenchConnection*>(client->getRemoteConnection());
      server->activateGhosting();
      for (int i = 0; i < 8 && !server->isGhostingActive(); ++i)
      {
         advanceVirtualTime(32);
         client->checkPacketSend();
         server->checkPacketSend();
      }
      server->setPacketSize(packetSize);
      // Room for the item that may start at the packet size and run past it.
      packet.resize(packetSize + 1024);
      for (U32 i = 0; i < count; ++i)
      {
         BenchGhost* object = new BenchGhost;
         object->registerObject();
         server->objectLocalScopeAlways(object);
         objects.push_back(object);
      }
      flush();
      bits = 0;
   }
   ~GhostBench()
   {
      client->deleteObject();
      server->deleteObject();
      for (BenchGhost* object : objects)
         object->deleteObject();
   }

   /// Packets until nothing is pending, each read by the client and
   /// delivered.
   void flush()
   {
      while (server->hasPendingUpdates())
      {
         NetConnection::PacketNotify* note = server->allocNotify();
         BitStream out(packet.data(), S32(packet.size()));
         server->ghostWritePacket(&out, note);
         bits += out.getCurPos();
         BitStream in(packet.data(), S32(out.getPosition()));
         client->ghostReadPacket(&in);
         server->ghostPacketReceived(note);
         delete note;
      }
   }

   Result run(U32 rounds)
   {
      gReceived = 0;
      gChecksum = 0;
      U64 newsBefore = gNews.load();
      auto start = std::chrono::steady_clock::now();
      for (U32 round = 0; round < rounds; ++round)
      {
         for (U32 i = 0; i < objects.size(); ++i)
         {
            BenchGhost* object = objects[i];
            for (U32 f = 0; f < 3; ++f)
               object->fields[f] = fieldValue(round, i, f);
            object->setMaskBits(7);
         }
         NetObject::collapseDirtyList();
         flush();
      }
      double elapsed = secondsSince(start);
      double updates = double(gReceived);
      if (gReceived != U64(rounds) * objects.size())
         std::fprintf(stderr, "%llu updates arrived, %llu sent\n", (unsigned long long)gReceived,
                      (unsigned long long)(U64(rounds) * objects.size()));
      return {elapsed * 1e9 / updates, double(bits) / updates,
              double(gNews.load() - newsBefore) / updates, gChecksum};
   }
};

Result runEngine(U32 count, U32 packetSize)
{
   GhostBench bench(count, packetSize);
   return bench.run(UpdatesPerRun / count);
}

/// The ghost parts alone: every object's update in index order, packets
/// filled as the connection fills them, read back into client copies.
Result runCodec(U32 count, U32 packetSize)
{
   const U32 rounds = UpdatesPerRun / count;
   std::vector<BenchGhost> objects(count);
   std::vector<BenchGhost> ghosts(count);
   std::vector<U8> packet(packetSize + 1024);
   U32 indexBits = 3;
   while ((count - 1) >> indexBits)
      indexBits++;
   U64 bits = 0;
   gReceived = 0;
   gChecksum = 0;
   U64 newsBefore = gNews.load();
   auto start = std::chrono::steady_clock::now();
   for (U32 round = 0; round < rounds; ++round)
   {
      for (U32 i = 0; i < count; ++i)
         for (U32 f = 0; f < 3; ++f)
            objects[i].fields[f] = fieldValue(round, i, f);
      U32 next = 0;
      while (next < count)
      {
         BitStream out(packet.data(), S32(packet.size()));
         out.writeFlag(true);
         out.writeInt(S32(indexBits - 3), NetConnection::GhostIndexBitSize);
         while (next < count && out.getCurPos() <= packetSize * 8)
         {
            out.writeInt(S32(1u | next << 1), S32(indexBits + 2));
            objects[next].packUpdate(nullptr, 7, &out);
            next++;
         }
         out.writeFlag(false);
         bits += out.getCurPos();

         BitStream in(packet.data(), S32(out.getPosition()));
         in.readFlag();
         const S32 width = in.readInt(NetConnection::GhostIndexBitSize) + 3;
         while (in.readFlag())
         {
            U32 entry = U32(in.readInt(width + 1));
            ghosts[entry & ((1u << width) - 1)].unpackUpdate(nullptr, &in);
         }
      }
   }
   double elapsed = secondsSince(start);
   double updates = double(gReceived);
   return {elapsed * 1e9 / updates, double(bits) / updates,
           double(gNews.load() - newsBefore) / updates, gChecksum};
}

Result runProtobuf(U32 count, U32 packetSize)
{
   const U32 rounds = UpdatesPerRun / count;
   NetBenchGhostPacket out;
   NetBenchGhostPacket in;
   std::vector<U8> buffer(packetSize + 1024);
   std::vector<U32> received(count * 3);
   U64 bytes = 0;
   U64 updates = 0;
   U64 checksum = 0;
   U64 newsBefore = gNews.load();
   auto start = std::chrono::steady_clock::now();
   for (U32 round = 0; round < rounds; ++round)
   {
      U32 next = 0;
      while (next < count)
      {
         // Updates while the packet has room, as the engine's writer does:
         // the last one may run past the packet size.
         out.clear_updates();
         size_t size = 0;
         while (next < count && size <= packetSize)
         {
            U8 payload[12];
            for (U32 f = 0; f < 3; ++f)
            {
               U32 v = fieldValue(round, next, f);
               std::memcpy(payload + 4 * f, &v, 4);
            }
            NetBenchGhostUpdate* update = out.add_updates();
            update->set_index(next);
            update->set_payload(payload, sizeof(payload));
            size_t one = update->ByteSizeLong();
            size += one + 1 + (one >= 128 ? 2 : 1);
            next++;
         }
         size_t written = out.ByteSizeLong();
         out.SerializeToArray(buffer.data(), int(written));
         bytes += written;
         in.ParseFromArray(buffer.data(), int(written));
         for (const NetBenchGhostUpdate& update : in.updates())
         {
            const std::string& payload = update.payload();
            U32* fields = &received[update.index() * 3];
            std::memcpy(fields, payload.data(), 12);
            checksum += fields[0] ^ fields[1] ^ fields[2];
            updates++;
         }
      }
   }
   double elapsed = secondsSince(start);
   return {elapsed * 1e9 / double(updates), double(bytes) * 8 / double(updates),
           double(gNews.load() - newsBefore) / double(updates), checksum};
}

} // namespace

/// With arguments (a packet size and a number of objects) only that case runs.
int main(int argc, char** argv)
{
   StringTable::create();
   Con::init();
   Sim::init();
   NetStringTable::create();

   std::printf("%u updates per run, 12 bytes of state each; best of 3 runs\n", UpdatesPerRun);
   std::vector<U32> packetSizes = {200, 34464};
   std::vector<U32> counts = {256, 1024, 4096};
   if (argc == 3)
   {
      packetSizes = {U32(std::strtoul(argv[1], nullptr, 10))};
      counts = {U32(std::strtoul(argv[2], nullptr, 10))};
   }
   for (U32 packetSize : packetSizes)
   {
      for (U32 count : counts)
      {
         Result engine = runEngine(count, packetSize);
         Result codec = runCodec(count, packetSize);
         Result proto = runProtobuf(count, packetSize);
         for (int run = 1; run < 3; ++run)
         {
            Result e = runEngine(count, packetSize);
            Result c = runCodec(count, packetSize);
            Result p = runProtobuf(count, packetSize);
            if (e.nsPerUpdate < engine.nsPerUpdate)
               engine = e;
            if (c.nsPerUpdate < codec.nsPerUpdate)
               codec = c;
            if (p.nsPerUpdate < proto.nsPerUpdate)
               proto = p;
         }
         if (engine.checksum != proto.checksum || codec.checksum != proto.checksum)
            std::fprintf(stderr, "checksums differ\n");
         std::printf("packet %5u bytes, %4u objects:\n", packetSize, count);
         std::printf("  engine:   %9.0f updates/s %7.1f ns/update %6.1f bits/update %5.3f allocations/update\n",
                     1e9 / engine.nsPerUpdate, engine.nsPerUpdate, engine.bitsPerUpdate,
                     engine.newsPerUpdate);
         std::printf("  codec:    %9.0f updates/s %7.1f ns/update %6.1f bits/update %5.3f allocations/update\n",
                     1e9 / codec.nsPerUpdate, codec.nsPerUpdate, codec.bitsPerUpdate,
                     codec.newsPerUpdate);
         std::printf("  protobuf: %9.0f updates/s %7.1f ns/update %6.1f bits/update %5.3f allocations/update\n",
                     1e9 / proto.nsPerUpdate, proto.nsPerUpdate, proto.bitsPerUpdate,
                     proto.newsPerUpdate);
         std::printf("  time ratio codec/protobuf: %.2f (equal work), engine/protobuf: %.2f\n",
                     codec.nsPerUpdate / proto.nsPerUpdate, engine.nsPerUpdate / proto.nsPerUpdate);
      }
   }

   NetStringTable::destroy();
   Sim::shutdown();
   Con::shutdown();
   StringTable::destroy();
   return 0;
}
