// Any bytes as a demo file given to a new game connection's playDemo, then
// played frame by frame until the connection is gone (or 300 frames).
//
// With GAME_FUZZ_WRITE_SEEDS set to a folder the program records demos
// there instead of fuzzing: a local client holding the ghost of a control
// shape and of a message object whose message changes, with a datablock,
// a "demo" field and moves.
#include "console/simDatablock.h"
#include "core/bitStream.h"
#include "game/processList.h"
#include "game/shapeBase.h"
#include "platform/platformFile.h"
#include "platform/platformTime.h"
#include "sim/gameConnection.h"

#include "fuzzNet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

/// A control object with a state of its own in its packet data.
class FuzzDemoShape : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   S32 state = 3;
   void writePacketData(GameConnection*, BitStream* stream) override { stream->writeInt(state, 32); }
   void readPacketData(GameConnection*, BitStream* stream) override { state = stream->readInt(32); }
   DECLARE_CONOBJECT(FuzzDemoShape);
};

} // namespace

IMPLEMENT_CO_NETOBJECT(FuzzDemoShape);

namespace {

void frame()
{
   advanceVirtualTime(32);
   gServerProcessList.advanceServerTime(32);
   NetConnection::checkSendToClients();
   gClientProcessList.advanceClientTime(32);
   NetConnection::checkSendToServer();
   Sim::advanceTime(32);
}

std::string inputPath()
{
   return (std::filesystem::temp_directory_path() / ("fuzz_demo_" + std::to_string(getpid()) + ".dem"))
       .string();
}

void writeSeeds(const std::string& folder)
{
   SimDataBlock* block = new SimDataBlock;
   if (block->assignId())
      block->registerObject("FuzzDemoBlock");
   GameConnection* client = new GameConnection;
   client->registerObject();
   if (client->connectLocal()[0] != 0)
      return;
   GameConnection* server = static_cast<GameConnection*>(client->getRemoteConnection());
   FuzzDemoShape* shape = new FuzzDemoShape;
   shape->registerObject();
   server->setControlObject(shape);
   Con::evaluate("$fuzzMessage = new SimpleNetObject();", false, nullptr);
   server->activateGhosting();
   for (int i = 0; i < 8; ++i)
      frame();

   // Demos are written in the user folder; the seeds are copied out of it.
   auto copyOut = [&folder](const char* name) {
      std::filesystem::copy_file(std::string(getUserDirectory()) + "/" + name, folder + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
   };
   client->setDataField(StringTable->insert("demoTitle"), nullptr, "seed");
   client->startDemoRecord("recording");
   for (int i = 0; i < 4; ++i)
      frame();
   Con::evaluate("$fuzzMessage.setMessage(\"changed\");", false, nullptr);
   shape->state = 9;
   for (int i = 0; i < 4; ++i)
      frame();
   client->stopDemoRecord();
   copyOut("recording");

   // A second one that starts while the message is on its way.
   Con::evaluate("$fuzzMessage.setMessage(\"again\");", false, nullptr);
   client->startDemoRecord("recording-busy");
   for (int i = 0; i < 3; ++i)
      frame();
   client->stopDemoRecord();
   copyOut("recording-busy");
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
   static const std::string path = inputPath();
   if (FILE* file = std::fopen(path.c_str(), "wb"))
   {
      std::fwrite(data, 1, size, file);
      std::fclose(file);
   }
   GameConnection* player = new GameConnection;
   player->registerObject();
   SimObjectId id = player->getId();
   if (player->playDemo(path.c_str()))
      for (int i = 0; i < 300 && Sim::findObject(id); ++i)
         frame();
   if (SimObject* object = Sim::findObject(id))
      object->deleteObject();
   NetConnection::clearLastError();
   return 0;
}
