// Any bytes as a ghost update of a game object on a client: the first byte
// picks the class (GameBase, ShapeBase, StaticShape, ScopeAlwaysShape) and
// whether the update is a ghost's first (read into a new client copy, which
// is then registered, as a creation does) or a later one (read by the
// client's ghost of a server object, ghosted through a local pair in a real
// round).  Each input gets a fresh pair.
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "game/staticShape.h"
#include "platform/platformTime.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include "fuzzNet.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void quiet(U32, const char*) {}

const char* const Classes[] = {"GameBase", "ShapeBase", "StaticShape", "ScopeAlwaysShape"};
const char* const Blocks[] = {"FuzzGameData", "FuzzShapeData", "FuzzStaticData", "FuzzScopeData"};
NetObject* sServerObjects[4];

/// A client copy of a class made as the ghost reader makes one.
template <class T>
struct ClientCopy : T
{
   ClientCopy() { this->mNetFlags |= NetObject::IsGhost; }
};

NetObject* makeCopy(U32 kind)
{
   switch (kind)
   {
   case 0: return new ClientCopy<GameBase>;
   case 1: return new ClientCopy<ShapeBase>;
   case 2: return new ClientCopy<StaticShape>;
   default: return new ClientCopy<ScopeAlwaysShape>;
   }
}

/// The server objects leave their scene before the containers go at exit.
void deleteServerObjects()
{
   for (NetObject*& object : sServerObjects)
      if (object)
      {
         object->deleteObject();
         object = nullptr;
      }
}

SimDataBlock* declare(SimDataBlock* block, const char* name)
{
   if (!block->assignId() || !block->registerObject(name))
      abort();
   char error[SimDataBlock::PreloadErrorSize] = {};
   if (!block->preload(true, error))
      abort();
   return block;
}

void start()
{
   startNetFuzzing();
   Con::addOutputListener(quiet);
   FuzzConnection::ghosting = true;

   // The shape every shape datablock names: two sequences and a few nodes.
   std::string error;
   TSShape* shape = buildShapeFromText("node root\nnode eye parent root translate 0 0.5 1\n"
                                       "node lid parent root translate 0 0 1\n"
                                       "object body node root\nmesh box 1 1 1\n"
                                       "object top node lid\nmesh box 0.5 0.5 0.1\n"
                                       "detail detail64 64\n"
                                       "sequence fire keys 4\nspin lid 0 0 1\n"
                                       "sequence idle cyclic keys 4\nspin lid 0 0 1\n",
                                       error);
   if (!shape)
      abort();
   shape->setPath("shapes/fuzz.dts");
   ResourceMgr::getShared()->add(shape);

   declare(new GameBaseData, Blocks[0]);
   for (U32 kind = 1; kind < 4; ++kind)
   {
      ShapeBaseData* block = kind == 1 ? new ShapeBaseData : kind == 2 ? new StaticShapeData : new ScopeAlwaysShapeData;
      block->shapeName = StringTable->insert("shapes/fuzz.dts");
      declare(block, Blocks[kind]);
   }
   for (U32 kind = 0; kind < 4; ++kind)
   {
      GameBase* object = static_cast<GameBase*>(ConsoleObject::create(Classes[kind]));
      object->setDataBlock(dynamic_cast<GameBaseData*>(Sim::findObject(Blocks[kind])));
      if (!object->registerObject())
         abort();
      object->setScopeAlways();
      Sim::getRootGroup()->addObject(object);
      sServerObjects[kind] = object;
      if (ShapeBase* shapeBase = dynamic_cast<ShapeBase*>(object))
         shapeBase->setThreadSequence(0, 1);
   }
   std::atexit(deleteServerObjects);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (start(), true);
   (void)started;
   if (size == 0)
      return 0;
   const U32 kind = data[0] & 3;
   const bool first = (data[0] & 4) != 0;

   FuzzPair pair;
   if (!pair.made())
      return 0;
   std::vector<U8> bytes(data + 1, data + size);
   BitStream stream(bytes.data(), S32(bytes.size()));
   NetConnection::clearLastError();

   if (first)
   {
      NetObject* copy = makeCopy(kind);
      copy->unpackUpdate(pair.client, &stream);
      if (NetConnection::hasLastError() || !stream.isValid() || !copy->registerObject())
         delete copy;
      else
         copy->deleteObject();
      return 0;
   }

   pair.server->activateGhosting();
   for (int i = 0; i < 8 && !pair.server->isGhostingActive(); ++i)
   {
      advanceVirtualTime(32);
      pair.client->checkPacketSend();
      pair.server->checkPacketSend();
   }
   S32 index = pair.server->getGhostIndex(sServerObjects[kind]);
   if (NetObject* ghost = index < 0 ? nullptr : pair.client->resolveGhost(index))
      ghost->unpackUpdate(pair.client, &stream);
   return 0;
}
