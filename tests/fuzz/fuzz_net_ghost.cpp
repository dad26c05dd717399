// Any bytes as the ghost part of a packet arriving at a client connection
// that holds a few ghosts: three scope-always SimpleNetObjects and a marker
// the editor shows (a transform and a colour per update), ghosted through a
// local pair in a real round.  Each input gets a
// fresh pair, so it starts from that state.
#include "core/bitStream.h"
#include "platform/platformTime.h"
#include "sceneGraph/simPath.h"
#include "sim/netObject.h"

#include "fuzzNet.h"

#include <cstdint>
#include <vector>

namespace {

void start()
{
   startNetFuzzing();
   FuzzConnection::ghosting = true;
   for (int i = 0; i < 3; ++i)
   {
      SimObject* object = static_cast<SimObject*>(ConsoleObject::create("SimpleNetObject"));
      object->registerObject();
      Sim::getRootGroup()->addObject(object);
   }
   Con::setBoolVariable("$editingMission", true);
   Marker* marker = new Marker;
   marker->registerObject();
   Sim::getRootGroup()->addObject(marker);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (start(), true);
   (void)started;

   FuzzPair pair;
   if (!pair.made())
      return 0;
   pair.server->activateGhosting();
   for (int i = 0; i < 8 && !pair.server->isGhostingActive(); ++i)
   {
      advanceVirtualTime(32);
      pair.client->checkPacketSend();
      pair.server->checkPacketSend();
   }

   std::vector<U8> bytes(data, data + size);
   BitStream stream(bytes.data(), S32(bytes.size()));
   NetConnection::clearLastError();
   pair.client->ghostReadPacket(&stream);
   return 0;
}
