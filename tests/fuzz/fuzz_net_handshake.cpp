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

#include "fuzzNet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

NetAddress makeAddress(U8 last)
{
   NetAddress address = {};
   address.type = NetAddress::Loopback;
   address.netNum[0] = 10;
   address.netNum[3] = last;
   address.port = U16(1000 + last);
   return address;
}

const NetAddress ServerAddress = makeAddress(1);
const NetAddress ClientAddress = makeAddress(2);
const NetAddress ThirdAddress = makeAddress(3);

bool same(const NetAddress& a, const NetAddress& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

class LoopTransport : public NetTransport
{
public:
   struct Sent
   {
      NetAddress to;
      std::vector<U8> bytes;
   };
   std::vector<Sent> queue;
   bool keepAll = false;
   std::vector<Sent> all;

   void send(const NetAddress* to, const U8* data, U32 size) override
   {
      queue.push_back({*to, std::vector<U8>(data, data + size)});
      if (keepAll)
         all.push_back(queue.back());
   }
   bool compareAddresses(const NetAddress* a, const NetAddress* b) override { return same(*a, *b); }
   void addressToString(const NetAddress* address, char* text, U32 size) override
   {
      strFormat(text, size, "10.0.0.%u", address->netNum[3]);
   }
};

NetInterface* gInterface;
LoopTransport gTransport;

void receive(const NetAddress& from, const std::vector<U8>& bytes)
{
   static U8 record[sizeof(PacketReceiveEvent)];
   if (bytes.size() > PacketReceiveEvent::MaxPacketDataSize)
      return;
   auto* event = reinterpret_cast<PacketReceiveEvent*>(record);
   event->header.type = PacketReceiveEventType;
   event->header.size = U16(PacketReceiveEvent::PacketHeadSize + bytes.size());
   event->sourceAddress = from;
   if (!bytes.empty())
      std::memcpy(event->data, bytes.data(), bytes.size());
   gInterface->processPacketReceiveEvent(event);
}

/// Carries what was sent across, a bounded number of packets.
void pump()
{
   for (U32 carried = 0; carried < 32 && !gTransport.queue.empty(); ++carried)
   {
      LoopTransport::Sent packet = gTransport.queue.front();
      gTransport.queue.erase(gTransport.queue.begin());
      receive(same(packet.to, ServerAddress) ? ClientAddress : ServerAddress, packet.bytes);
   }
   gTransport.queue.clear();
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
   gTransport.queue.clear();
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
      const LoopTransport::Sent& packet = gTransport.all[i];
      bool fromServer = !same(packet.to, ServerAddress);
      std::vector<U8> bytes = {U8(fromServer ? 1 : 0), U8(packet.bytes.size()),
                               U8(packet.bytes.size() >> 8)};
      bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
      if (FILE* file = std::fopen((folder + "/packet" + std::to_string(i + 1)).c_str(), "wb"))
      {
         std::fwrite(bytes.data(), 1, bytes.size(), file);
         std::fclose(file);
      }
      if (!fromServer)
         clientSide.insert(clientSide.end(), bytes.begin() + 1, bytes.end());
   }
   if (FILE* file = std::fopen((folder + "/client-series").c_str(), "wb"))
   {
      std::fwrite(clientSide.data(), 1, clientSide.size(), file);
      std::fclose(file);
   }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
   startNetFuzzing();
   gInterface = new NetInterface;
   NetTransport::set(&gTransport);
   if (const char* folder = std::getenv("GAME_FUZZ_WRITE_SEEDS"))
   {
      writeSeeds(folder);
      std::exit(0);
   }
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
