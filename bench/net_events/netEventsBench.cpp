// One million small guaranteed-ordered events (a 32-bit value and a
// 16-character text) through a local connection pair that loses 10% of its
// packets, against the same messages encoded and decoded with protobuf.
//
// Reports events per second and wire bytes per event (every data packet the
// sender wrote, lost ones included, divided by the events delivered), and
// for protobuf the bytes of each message inside a batch (its field tag and
// length included) and the time to encode and decode it.  protobuf's side
// is encoding alone, so the engine's codec is timed too: the events written
// into packets and read back as the connection writes and reads them (the
// entry flags, class id, pack and unpack, 126 events a packet as the
// window allows) into one reused event, without the connection's queues,
// sequence checks, resends and loss; codec/protobuf compares equal work.
// Target: the engine within 2x of protobuf, whole (connection and all).
// Heap allocations (operator new) per event are counted on every side.
// Each side runs three times, the sides taking turns, and the fastest run in
// the thread's CPU time counts (on a shared machine wall time also counts
// the waits for a core; RUNS times where given: a profiler or instruction
// counter needs one).
//
//    build/bench/bench/bench_net_events [RUNS]
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platformTime.h"
#include "sim/netConnection.h"
#include "sim/netEvent.h"

#include "../benchBest.h"
#include "../benchCounting.h"
#include "netBenchMessage.pb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr U32 EventCount = 1000000;
constexpr U32 TextLength = 16;

/// The payloads: pseudo-random values and lowercase texts.
struct Payload
{
   U32 value;
   char text[TextLength + 1];
};

std::vector<Payload> makePayloads()
{
   std::vector<Payload> payloads(EventCount);
   U32 state = 12345;
   for (Payload& p : payloads)
   {
      state = state * 1664525u + 1013904223u;
      p.value = state;
      for (U32 i = 0; i < TextLength; ++i)
      {
         state = state * 1664525u + 1013904223u;
         p.text[i] = char('a' + (state >> 24) % 26);
      }
      p.text[TextLength] = 0;
   }
   return payloads;
}

U64 gProcessed = 0;
U64 gChecksum = 0;

} // namespace

class BenchEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   U32 value = 0;
   char text[TextLength + 1] = {};

   void write(NetConnection* c, BitStream* s) override { pack(c, s); }
   void pack(NetConnection*, BitStream* s) override
   {
      s->writeInt(S32(value), 32);
      s->writeString(text, TextLength);
   }
   void unpack(NetConnection*, BitStream* s) override
   {
      value = U32(s->readInt(32));
      char buffer[256];
      s->readString(buffer);
      memcpy(text, buffer, TextLength);
      text[TextLength] = 0;
   }
   void process(NetConnection*) override
   {
      gProcessed++;
      gChecksum += value + U8(text[0]);
   }
   DECLARE_CONOBJECT(BenchEvent);
};
IMPLEMENT_CO_NETEVENT(BenchEvent, 0);

class BenchConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   U64 wireBytes = 0;
   bool allowsRemoteCreation() override { return true; }
   void writePacket(BitStream* stream, PacketNotify* note) override
   {
      Parent::writePacket(stream, note);
      wireBytes += stream->getPosition();
   }
   DECLARE_CONOBJECT(BenchConnection);
};
IMPLEMENT_CONOBJECT(BenchConnection);

namespace {

struct Result
{
   double nsPerEvent;
   double bytesPerEvent;
   double newsPerEvent;
};

Result runEngine(const std::vector<Payload>& payloads)
{
   BenchConnection* client = new BenchConnection;
   client->registerObject();
   if (client->connectLocal()[0] != 0)
      std::abort();
   NetConnection* server = client->getRemoteConnection();
   client->setSimulatedNetParams(0.1f, 0);
   // Agree the packet size first.
   for (int i = 0; i < 4; ++i)
   {
      client->checkPacketSend();
      server->checkPacketSend();
   }
   client->wireBytes = 0;

   gProcessed = 0;
   gChecksum = 0;
   U64 newsBefore = gNews.load();
   const double start = threadCpuSeconds();
   U32 posted = 0;
   while (gProcessed < EventCount)
   {
      // Keep a few packets' worth queued, as a game posting steadily would.
      while (posted < EventCount && posted - U32(gProcessed) < 4096)
      {
         BenchEvent* event = new BenchEvent;
         event->value = payloads[posted].value;
         memcpy(event->text, payloads[posted].text, TextLength + 1);
         client->postNetEvent(event);
         posted++;
      }
      advanceVirtualTime(32);
      client->checkPacketSend();
      server->checkPacketSend();
   }
   const double elapsed = threadCpuSeconds() - start;
   U64 news = gNews.load() - newsBefore;
   Result result{elapsed * 1e9 / EventCount, double(client->wireBytes) / EventCount,
                 double(news) / EventCount};
   client->deleteObject();
   server->deleteObject();
   return result;
}

/// The event part of packets alone: consecutive ordered events, each read
/// into one reused event and processed.
Result runCodec(const std::vector<Payload>& payloads)
{
   constexpr U32 EventsPerPacket = 126;
   const U32 classId = U32(BenchEvent::dynClassRep.getClassId(AbstractClassRep::NetClassGroupGame));
   BenchEvent sent;
   BenchEvent received;
   std::vector<U8> packet(EventsPerPacket * 64 + 64);
   U64 bits = 0;
   gProcessed = 0;
   gChecksum = 0;
   U64 newsBefore = gNews.load();
   const double start = threadCpuSeconds();
   for (U32 next = 0; next < EventCount;)
   {
      BitStream out(packet.data(), S32(packet.size()));
      for (U32 n = 0; n < EventsPerPacket && next < EventCount; ++n, ++next)
      {
         out.writeFlag(true);
         out.writeFlag(true);  // the sequence number follows the last one
         AbstractClassRep::writeClassId(&out, classId, AbstractClassRep::NetClassTypeEvent,
                                        AbstractClassRep::NetClassGroupGame);
         sent.value = payloads[next].value;
         memcpy(sent.text, payloads[next].text, TextLength + 1);
         sent.pack(nullptr, &out);
      }
      out.writeFlag(false);
      bits += out.getCurPos();

      BitStream in(packet.data(), S32(out.getPosition()));
      while (in.readFlag())
      {
         in.readFlag();
         if (AbstractClassRep::readClassId(&in, AbstractClassRep::NetClassTypeEvent,
                                           AbstractClassRep::NetClassGroupGame) != S32(classId))
            std::abort();
         received.unpack(nullptr, &in);
         received.process(nullptr);
      }
   }
   const double elapsed = threadCpuSeconds() - start;
   return {elapsed * 1e9 / EventCount, double(bits) / 8 / EventCount,
           double(gNews.load() - newsBefore) / EventCount};
}

Result runProtobuf(const std::vector<Payload>& payloads)
{
   NetBenchMessage out;
   NetBenchMessage in;
   std::vector<U8> buffer(64);
   U64 bytes = 0;
   U64 checksum = 0;
   U64 newsBefore = gNews.load();
   const double start = threadCpuSeconds();
   for (const Payload& p : payloads)
   {
      out.set_value(p.value);
      out.set_text(p.text, TextLength);
      size_t size = out.ByteSizeLong();
      out.SerializeToArray(buffer.data(), int(size));
      in.ParseFromArray(buffer.data(), int(size));
      checksum += in.value() + U8(in.text()[0]);
      // Inside a batch each message also costs its field tag and length.
      bytes += size + 2;
   }
   const double elapsed = threadCpuSeconds() - start;
   if (checksum != gChecksum)
      std::fprintf(stderr, "checksums differ: %llu %llu\n", (unsigned long long)checksum,
                   (unsigned long long)gChecksum);
   // The batch form confirms the per-message cost of tag and length.
   NetBenchBatch batch;
   for (U32 i = 0; i < 1000; ++i)
   {
      NetBenchMessage* m = batch.add_messages();
      m->set_value(payloads[i].value);
      m->set_text(payloads[i].text, TextLength);
   }
   if (batch.ByteSizeLong() != [&] {
          size_t sum = 0;
          for (const NetBenchMessage& m : batch.messages())
             sum += m.ByteSizeLong() + 2;
          return sum;
       }())
      std::fprintf(stderr, "batch size differs from the per-message count\n");
   return {elapsed * 1e9 / EventCount, double(bytes) / EventCount,
           double(gNews.load() - newsBefore) / EventCount};
}

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
   StringTable::create();
   Con::init();
   Sim::init();
   std::vector<Payload> payloads = makePayloads();

   Result engine = runEngine(payloads);
   Result codec = runCodec(payloads);
   Result proto = runProtobuf(payloads);
   for (int run = 1; run < runs; ++run)
   {
      Result e = runEngine(payloads);
      Result c = runCodec(payloads);
      Result p = runProtobuf(payloads);
      if (e.nsPerEvent < engine.nsPerEvent)
         engine = e;
      if (c.nsPerEvent < codec.nsPerEvent)
         codec = c;
      if (p.nsPerEvent < proto.nsPerEvent)
         proto = p;
   }

   std::printf("events: %u, loss 10%%\n", EventCount);
   std::printf("engine:   %8.0f events/s  %6.1f ns/event  %5.2f wire bytes/event  %4.2f allocations/event\n",
               1e9 / engine.nsPerEvent, engine.nsPerEvent, engine.bytesPerEvent, engine.newsPerEvent);
   std::printf("codec:    %8.0f events/s  %6.1f ns/event  %5.2f wire bytes/event  %4.2f allocations/event"
               " (write + read, no connection)\n",
               1e9 / codec.nsPerEvent, codec.nsPerEvent, codec.bytesPerEvent, codec.newsPerEvent);
   std::printf("protobuf: %8.0f events/s  %6.1f ns/event  %5.2f wire bytes/event  %4.2f allocations/event"
               " (encode + decode)\n",
               1e9 / proto.nsPerEvent, proto.nsPerEvent, proto.bytesPerEvent, proto.newsPerEvent);
   std::printf("time ratio codec/protobuf: %.2f (equal work), engine/protobuf: %.2f\n",
               codec.nsPerEvent / proto.nsPerEvent, engine.nsPerEvent / proto.nsPerEvent);

   Sim::shutdown();
   Con::shutdown();
   StringTable::destroy();
   return 0;
}
