#pragma once
// What the network fuzz targets share: starting the console, the simulation
// and the tagged-string table once, and a connection class a peer may
// create, as the game's is.  Include it in one source of a target only (it
// registers the class).

#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "sim/netConnection.h"
#include "sim/netStringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

/// With ghosting set before a pair is made, the server end of the pair sends
/// ghosts and the client end receives them, as the game connection's ends
/// do; both translate strings.
class FuzzConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   static inline bool ghosting = false;

   bool allowsRemoteCreation() override { return true; }
   void onConnectionEstablished(bool isInitiator) override
   {
      if (isInitiator)
         setIsConnectionToServer();
      if (!ghosting)
         return;
      setTranslatesStrings(true);
      setGhostTo(isInitiator);
      setGhostFrom(!isInitiator);
   }
   using NetConnection::ghostReadPacket;
   DECLARE_CONOBJECT(FuzzConnection);
};
IMPLEMENT_CONOBJECT(FuzzConnection);

inline void startNetFuzzing()
{
   StringTable::create();
   Con::init();
   Sim::init();
   NetStringTable::create();
}

/// A local pair made for one input and deleted after it (whatever is left
/// of it: a packet may delete either end).
struct FuzzPair
{
   FuzzConnection* client = nullptr;
   NetConnection* server = nullptr;
   SimObjectId clientId = 0;
   SimObjectId serverId = 0;

   FuzzPair()
   {
      client = new FuzzConnection;
      client->registerObject();
      clientId = client->getId();
      if (client->connectLocal()[0] != 0)
      {
         client = nullptr;
         return;
      }
      server = client->getRemoteConnection();
      serverId = server->getId();
   }
   ~FuzzPair()
   {
      for (SimObjectId id : {clientId, serverId})
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
   }
   FuzzPair(const FuzzPair&) = delete;
   FuzzPair& operator=(const FuzzPair&) = delete;

   bool made() const { return client != nullptr; }
};

/// Hands each packet of a series to deliver: each a 16-bit little-endian
/// length and that many bytes (what is left when a length runs past the
/// end).  deliver gives false to stop.
template <class Deliver>
void forEachPacket(const uint8_t* data, size_t size, Deliver deliver)
{
   std::vector<U8> packet;
   for (size_t at = 0; at < size;)
   {
      size_t length = size - at;
      if (length >= 2)
      {
         size_t stated = size_t(data[at]) | size_t(data[at + 1]) << 8;
         at += 2;
         length = stated < size - at ? stated : size - at;
      }
      packet.assign(data + at, data + at + length);
      at += length;
      if (!deliver(packet))
         return;
   }
}

/// Appends a packet to a series as forEachPacket reads it back.
inline void appendSeriesPacket(std::vector<U8>& series, const std::vector<U8>& packet)
{
   series.push_back(U8(packet.size()));
   series.push_back(U8(packet.size() >> 8));
   series.insert(series.end(), packet.begin(), packet.end());
}

inline void writeSeedFile(const std::string& path, const std::vector<U8>& bytes)
{
   if (FILE* file = std::fopen(path.c_str(), "wb"))
   {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
   }
}

/// With GAME_FUZZ_WRITE_SEEDS set to a folder, has the target write its
/// seeds there and ends the program instead of fuzzing.
template <class Write>
void writeSeedsIfAsked(Write write)
{
   if (const char* folder = std::getenv("GAME_FUZZ_WRITE_SEEDS"))
   {
      write(std::string(folder));
      std::exit(0);
   }
}
