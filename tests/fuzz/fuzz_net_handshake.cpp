// Any bytes as packet events reaching the network interface, with a client
// connecting to a server in this process: the transport carries what either
// end sends across (packets to the server's address arrive from the
// client's), so forged packets meet the handshake in every state a real one
// passes through.
//
// Input: the first byte picks the sender of the fuzzed packets (bit 0: the
// server's address, else the client's; bit 1: a third address), the rest is
// a series of packets, each a 16-bit little-endian length and that many
// bytes; an empty packet lets 3 s pass and runs the interface's per-frame
// pass instead.
//
// With GAME_FUZZ_WRITE_SEEDS set to a folder the program writes the packets
// of a handshake that succeeds there instead of fuzzing.
#include "core/bitStream.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"
#include "sim/netInterface.h"

#include "../sim/packetTransport.h"
#include "fuzzNet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const NetAddress ServerAddress = makeTestAddress(1, 1001);
const NetAddress ClientAddress = makeTestAddress(2, 1002);
const NetAddress ThirdAddress = makeTestAddress(3, 1003);

/// Keeps what it sends until the pump carries it across.
class LoopTransport : public RecordingTransport
{
public:
   bool keepAll = false;
   std::vector<Sent> all;

   void send(const NetAddress* to, const U8* data, U32 size) override
   {
      RecordingTransport::send(to, data, size);
      if (keepAll)
         all.push_back(sent.back());
   }
};

NetInterface* gInterface;
LoopTransport gTransport;

void receive(const NetAddress& from, const std::vector<U8>& bytes) { postPacketFrom(from, bytes); }

/// Carries what was sent across, a bounded number of packets.
void pump()
{
   for (U32 carried = 0; carried < 32 && !gTransport.sent.empty(); ++carried)
   {
      RecordingTransport::Sent packet = gTransport.sent.front();
      gTransport.sent.erase(gTransport.sent.begin());
      receive(sameAddress(packet.to, ServerAddress) ? ClientAddress : ServerAddress, packet.bytes);
   }
   gTransport.sent.clear();
}

void passTime()
{
   advanceVirtualTime(3000);
   NetConnection::checkSendToClients();
   NetConnection::checkSendToServer();
   gInterface->processPendingConnections();
}

/// Deletes every connection an input left.
void clearConnections()
{
   for (const NetAddress* address : {&ServerAddress, &ClientAddress, &ThirdAddress})
      while (NetConnection* connection = NetConnection::findConnection(address))
         connection->deleteObject();
   while (NetConnection* connection = NetConnection::getConnectionList())
      connection->deleteObject();
   gTransport.sent.clear();
   // The pass drops the pending entries of deleted connections.
   passTime();
}

FuzzConnection* startClient()
{
   FuzzConnection* client = new FuzzConnection;
   client->registerObject();
   client->connect(&ServerAddress);
   return client;
}

void writeSeeds(const std::string& folder)
{
   gTransport.keepAll = true;
   FuzzConnection* client = startClient();
   SimObjectId id = client->getId();
   pump();
   gTransport.keepAll = false;
   if (SimObject* object = Sim::findObject(id))
      object->deleteObject();
   // One seed per packet, from the address that sent it, and one with the
   // whole exchange from the client's side.
   std::vector<U8> clientSide = {0};
   for (size_t i = 0; i < gTransport.all.size(); ++i)
   {
      const RecordingTransport::Sent& packet = gTransport.all[i];
      bool fromServer = !sameAddress(packet.to, ServerAddress);
      std::vector<U8> bytes = {U8(fromServer ? 1 : 0)};
      appendSeriesPacket(bytes, packet.bytes);
      writeSeedFile(folder + "/packet" + std::to_string(i + 1), bytes);
      if (!fromServer)
         appendSeriesPacket(clientSide, packet.bytes);
   }
   writeSeedFile(folder + "/client-series", clientSide);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
   startNetFuzzing();
   gInterface = new NetInterface;
   NetTransport::set(&gTransport);
   writeSeedsIfAsked(writeSeeds);
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
      return 0;
   const NetAddress& from = (data[0] & 2) ? ThirdAddress : (data[0] & 1) ? ServerAddress : ClientAddress;
   SimObjectId client = startClient()->getId();
   forEachPacket(data + 1, size - 1, [&](std::vector<U8>& packet) {
      if (packet.empty())
         passTime();
      else
         receive(from, packet);
      pump();
      return true;
   });
   if (SimObject* object = Sim::findObject(client))
      object->deleteObject();
   clearConnections();
   return 0;
}
