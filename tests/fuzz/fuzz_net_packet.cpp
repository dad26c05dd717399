// Any bytes as game packets arriving at an established local pair: the
// first byte picks the end (bit 0: the server end), the rest is a series of
// packets, each a 16-bit little-endian length and that many bytes (what is
// left when a length runs past the end).  Each input gets a fresh pair, so
// it starts from the state the seed packets were sent in.
#include "core/bitStream.h"
#include "sim/netEvent.h"

#include "fuzzNet.h"

#include <cstdint>
#include <vector>

namespace {

/// An event with an ordinary body: a number and a text.
class FuzzEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   S32 value = 0;
   char text[256] = {};
   void write(NetConnection* c, BitStream* s) override { pack(c, s); }
   void pack(NetConnection*, BitStream* s) override
   {
      s->writeInt(value, 32);
      s->writeString(text);
   }
   void unpack(NetConnection*, BitStream* s) override
   {
      value = s->readInt(32);
      s->readString(text);
   }
   void process(NetConnection*) override {}
   DECLARE_CONOBJECT(FuzzEvent);
};
IMPLEMENT_CO_NETEVENT(FuzzEvent, 0);


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (startNetFuzzing(), true);
   (void)started;
   if (size < 1)
      return 0;

   FuzzPair pair;
   if (!pair.made())
      return 0;
   NetConnection* target = (data[0] & 1) ? pair.server : pair.client;
   SimObjectId targetId = target->getId();

   forEachPacket(data + 1, size - 1, [&](std::vector<U8>& packet) {
      BitStream stream(packet.data(), S32(packet.size()));
      target->processRawPacket(&stream);
      // A packet may have deleted the end it reached.
      return Sim::findObject(targetId) != nullptr;
   });
   return 0;
}
