// Any bytes as the ghost part of a packet arriving at a client connection
// that holds a few ghosts: three scope-always SimpleNetObjects (indexes 4093
// to 4095) ghosted through a local pair in a real round.  Each input gets a
// fresh pair, so it starts from that state.
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platformTime.h"
#include "sim/netConnection.h"
#include "sim/netObject.h"
#include "sim/netStringTable.h"

#include <cstdint>
#include <vector>

namespace {

/// The game's connection in miniature: a peer may create it, the server end
/// sends ghosts, the client end receives them.
class FuzzGhostConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   bool allowsRemoteCreation() override { return true; }
   void onConnectionEstablished(bool isInitiator) override
   {
      if (isInitiator)
         setIsConnectionToServer();
      setTranslatesStrings(true);
      setGhostTo(isInitiator);
      setGhostFrom(!isInitiator);
   }
   using NetConnection::ghostReadPacket;
   DECLARE_CONOBJECT(FuzzGhostConnection);
};
IMPLEMENT_CONOBJECT(FuzzGhostConnection);

void start()
{
   StringTable::create();
   Con::init();
   Sim::init();
   NetStringTable::create();
   for (int i = 0; i < 3; ++i)
   {
      SimObject* object = static_cast<SimObject*>(ConsoleObject::create("SimpleNetObject"));
      object->registerObject();
      Sim::getRootGroup()->addObject(object);
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (start(), true);
   (void)started;

   FuzzGhostConnection* client = new FuzzGhostConnection;
   client->registerObject();
   SimObjectId clientId = client->getId();
   if (client->connectLocal()[0] != 0)
      return 0;
   NetConnection* server = client->getRemoteConnection();
   SimObjectId serverId = server->getId();

   server->activateGhosting();
   for (int i = 0; i < 8 && !server->isGhostingActive(); ++i)
   {
      advanceVirtualTime(32);
      client->checkPacketSend();
      server->checkPacketSend();
   }

   std::vector<U8> bytes(data, data + size);
   BitStream stream(bytes.data(), S32(bytes.size()));
   NetConnection::clearLastError();
   client->ghostReadPacket(&stream);

   for (SimObjectId id : {clientId, serverId})
      if (SimObject* object = Sim::findObject(id))
         object->deleteObject();
   return 0;
}
