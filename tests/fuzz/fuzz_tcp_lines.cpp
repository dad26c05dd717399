// Any bytes received by a TCP object, as a series of receive events (each a
// 16-bit little-endian length and that many bytes): every line handed over
// holds no line end, and the pending part never passes its cap.
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "sim/tcpObject.h"

#include "fuzzNet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class CheckingTCPObject : public TCPObject
{
public:
   bool onLine(const char* line) override
   {
      size_t length = std::strlen(line);
      if (std::memchr(line, '\n', length) || length > 0xFFFF)
         std::abort();
      return TCPObject::onLine(line);
   }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (startNetFuzzing(), true);
   (void)started;

   CheckingTCPObject object;
   object.setTag(5);
   forEachPacket(data, size, [&](std::vector<U8>& packet) {
      TCPObject::dispatchReceive(5, packet.data(), U32(packet.size()));
      if (object.getPendingSize() >= TCPObject::MaxPendingLine)
         std::abort();
      return true;
   });
   object.onDisconnect();
   return 0;
}
