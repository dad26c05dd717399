// Any bytes as data packets arriving at an established local pair of game
// connections, at either end: the game's part (the checksum and moves going
// up; the move acknowledgement, the control object in full or as a
// position, and the camera going down), then the events (remote commands
// among them) and the ghosts.  The server end controls a shape whose ghost
// the client holds as its control object, so every path of the game part
// is reachable.
//
// Input: the first byte picks the end (bit 0: the server end), the rest is
// a series of packets, each a 16-bit little-endian length and that many
// bytes (what is left when a length runs past the end).  Each input gets a
// fresh pair brought to the same state, so the seed packets, recorded from
// the frames that follow that state, arrive as they were sent.  The client
// misses one file, so size messages and chunks of a file transfer are taken
// as a requester takes them.
//
// With GAME_FUZZ_WRITE_SEEDS set to a folder the program writes those seeds
// there instead of fuzzing.
#include "console/simDatablock.h"
#include "core/bitStream.h"
#include "game/processList.h"
#include "game/shapeBase.h"
#include "platform/platformTime.h"
#include "sim/gameConnection.h"
#include "sim/moveManager.h"
#include "sim/netStringTable.h"

#include "fuzzNet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// Keeps what it sends while recording is on.
class FuzzGameConnection : public GameConnection
{
   typedef GameConnection Parent;

public:
   static inline bool recording = false;
   /// Packets sent by the client end [0] and by the server end [1].
   static inline std::vector<std::vector<U8>> sent[2];

   void sendPacket(BitStream* stream) override
   {
      if (recording)
         sent[isConnectionToServer() ? 0 : 1].emplace_back(
             stream->getBuffer(), stream->getBuffer() + stream->getPosition());
      Parent::sendPacket(stream);
   }
   DECLARE_CONOBJECT(FuzzGameConnection);
};

/// A control object with a state of its own in its packet data.
class FuzzShape : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   S32 state = 3;
   char name[256] = "shape";
   void writePacketData(GameConnection*, BitStream* stream) override
   {
      stream->writeInt(state, 32);
      stream->writeString(name);
   }
   void readPacketData(GameConnection*, BitStream* stream) override
   {
      state = stream->readInt(32);
      stream->readString(name);
   }
   DECLARE_CONOBJECT(FuzzShape);
};

} // namespace

IMPLEMENT_CONOBJECT(FuzzGameConnection);
IMPLEMENT_CO_NETOBJECT(FuzzShape);

namespace {

/// The file the client misses: served from the main folder when seeds are written.
constexpr const char* SeedFileName = "fuzzSeedFile.txt";

void frame()
{
   advanceVirtualTime(32);
   gServerProcessList.advanceServerTime(32);
   NetConnection::checkSendToClients();
   gClientProcessList.advanceClientTime(32);
   NetConnection::checkSendToServer();
}

/// The shape's datablock: a game object is added only with one. Found by
/// name each time, since a packet may have the datablocks deleted.
ShapeBaseData* shapeData()
{
   ShapeBaseData* block = nullptr;
   if (Sim::findObject("FuzzShapeData", block))
      return block;
   block = new ShapeBaseData;
   if (!block->assignId() || !block->registerObject("FuzzShapeData"))
   {
      delete block;
      return nullptr;
   }
   return block;
}

/// A local pair whose client holds the ghost of the server's control object.
struct GamePair
{
   SimObjectId ids[3] = {};
   GameConnection* client = nullptr;
   GameConnection* server = nullptr;
   FuzzShape* shape = nullptr;

   GamePair()
   {
      client = new FuzzGameConnection;
      client->registerObject();
      ids[0] = client->getId();
      if (client->connectLocal()[0] != 0)
      {
         client = nullptr;
         return;
      }
      server = static_cast<GameConnection*>(client->getRemoteConnection());
      ids[1] = server->getId();
      shape = new FuzzShape;
      shape->setDataBlock(shapeData());
      shape->registerObject();
      ids[2] = shape->getId();
      Sim::getRootGroup()->addObject(shape);
      client->addMissingFile(SeedFileName);
      server->setControlObject(shape);
      server->activateGhosting();
      for (int i = 0; i < 6; ++i)
         frame();
      // A pair that broke while settling is no pair to fuzz.
      if (!Sim::findObject(ids[0]) || !Sim::findObject(ids[1]) || !Sim::findObject(ids[2]))
         client = nullptr;
   }
   ~GamePair()
   {
      for (SimObjectId id : ids)
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
   }
   GamePair(const GamePair&) = delete;
   GamePair& operator=(const GamePair&) = delete;

   bool made() const { return client != nullptr; }
};

void writeSeed(const std::string& path, U8 end, const std::vector<std::vector<U8>>& packets)
{
   std::vector<U8> bytes = {end};
   for (const std::vector<U8>& packet : packets)
      appendSeriesPacket(bytes, packet);
   writeSeedFile(path, bytes);
}

/// Records the frames after the fuzzing state, with moves, a changed
/// control state and remote commands both ways, as seeds.
void writeSeeds(const std::string& folder)
{
   GamePair pair;
   if (!pair.made())
      return;
   char command[NetStringTable::TagTextSize];
   NetStringTable::formatTag(command, gNetStringTable->addString("Go"));
   char text[NetStringTable::TagTextSize];
   NetStringTable::formatTag(text, gNetStringTable->addString("%1 wins"));
   // Everything happens before the first recorded frame: a later packet
   // acknowledges packets a fresh pair has not sent, so it is refused.
   MoveManager::mForwardAction = 1.0f;
   MoveManager::mYaw = 0.5f;
   MoveManager::mTriggerCount[0] = 1;
   Con::executef("commandToServer", command, "5", text, "guard");
   std::string serverEnd = std::to_string(pair.server->getId());
   Con::executef("commandToClient", serverEnd.c_str(), command, text, "thief", "-12345");
   pair.shape->state = 4;
   // Datablocks, the mission checksum and a file going down; the request
   // going up.
   SimDataBlock* block = new SimDataBlock;
   if (block->assignId())
      block->registerObject("FuzzSeedBlock");
   pair.server->transmitDataBlocks(9);
   pair.server->setMissionCRC(0x1234);
   if (FILE* file = std::fopen(SeedFileName, "wb"))
   {
      std::fputs("seventy bytes of a file that the server sends in two chunks to client", file);
      std::fclose(file);
   }
   pair.client->sendNextFileDownloadRequest();
   FuzzGameConnection::recording = true;
   frame();
   frame();
   frame();
   FuzzGameConnection::recording = false;
   std::remove(SeedFileName);
   for (int end = 0; end < 2; ++end)
   {
      // The packets one end sent arrive at the other.
      const std::vector<std::vector<U8>>& packets = FuzzGameConnection::sent[end];
      const char* to = end == 0 ? "server" : "client";
      writeSeed(folder + "/" + to + "-series", U8(end == 0 ? 1 : 0), packets);
      for (size_t i = 0; i < packets.size(); ++i)
         writeSeed(folder + "/" + to + "-packet" + std::to_string(i + 1), U8(end == 0 ? 1 : 0),
                   {packets[i]});
   }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
   startNetFuzzing();
   writeSeedsIfAsked(writeSeeds);
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1)
      return 0;

   GamePair pair;
   if (!pair.made())
      return 0;
   NetConnection* target = (data[0] & 1) ? pair.server : pair.client;
   SimObjectId targetId = target->getId();

   forEachPacket(data + 1, size - 1, [&](std::vector<U8>& packet) {
      BitStream stream(packet.data(), S32(packet.size()));
      target->processRawPacket(&stream);
      // A packet may have deleted the end it reached.
      if (!Sim::findObject(targetId))
         return false;
      // The ends go on talking between packets, as they would.
      frame();
      return Sim::findObject(targetId) != nullptr;
   });
   return 0;
}
