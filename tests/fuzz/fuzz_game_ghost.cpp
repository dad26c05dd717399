// Any bytes as a ghost update of a game object on a client: the first byte
// picks the class (its low four bits: GameBase, ShapeBase, StaticShape,
// ScopeAlwaysShape, the five cameras, Trigger, PhysicalZone, MissionArea,
// the three mission markers and the scenery TSStatic; with bit 0x40
// ContextZone) and
// whether the update is a ghost's first (read into a new client copy, which
// is then registered, as a creation does) or a later one (read by the
// client's ghost of a server object, ghosted through a local pair in a real
// round), or (bit 0x20) the control object's packet data read by that
// ghost.  A ghost that read an update or packet data then ticks, moves
// between ticks and advances a frame, as the client's process list has it
// do.  Each input gets a fresh pair.
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "game/camera.h"
#include "game/contextZone.h"
#include "game/flyCamera.h"
#include "game/followCamera.h"
#include "game/missionArea.h"
#include "game/missionMarker.h"
#include "game/pathCamera.h"
#include "game/physicalZone.h"
#include "game/planarCamera.h"
#include "game/staticShape.h"
#include "game/trigger.h"
#include "game/tsStatic.h"
#include "sim/gameConnection.h"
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

constexpr U32 KindCount = 17;
const char* const Classes[KindCount] = {"GameBase",    "ShapeBase",    "StaticShape",
                                        "ScopeAlwaysShape", "Camera",  "FlyCamera",
                                        "FollowCamera", "PathCamera",  "PlanarCamera",
                                        "Trigger", "PhysicalZone", "MissionArea",
                                        "MissionMarker", "WayPoint", "SpawnSphere", "TSStatic",
                                        "ContextZone"};
/// Null for the classes that take no datablock.
const char* const Blocks[KindCount] = {"FuzzGameData",   "FuzzShapeData", "FuzzStaticData",
                                       "FuzzScopeData",  "FuzzCameraData", "FuzzFlyData",
                                       "FuzzFollowData", "FuzzPathData",  "FuzzPlanarData",
                                       "FuzzTriggerData", nullptr, nullptr,
                                       "FuzzMarkerData", "FuzzMarkerData", "FuzzMarkerData",
                                       nullptr, "FuzzGameData"};
NetObject* sServerObjects[KindCount];
/// Reads the control object's packet data: a game connection that has no
/// ghosts, so every ghost index resolves to none.
GameConnection* sPacketConnection = nullptr;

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
   case 3: return new ClientCopy<ScopeAlwaysShape>;
   case 4: return new ClientCopy<Camera>;
   case 5: return new ClientCopy<FlyCamera>;
   case 6: return new ClientCopy<FollowCamera>;
   case 7: return new ClientCopy<PathCamera>;
   case 8: return new ClientCopy<PlanarCamera>;
   case 9: return new ClientCopy<Trigger>;
   case 10: return new ClientCopy<PhysicalZone>;
   case 11: return new ClientCopy<MissionArea>;
   case 12: return new ClientCopy<MissionMarker>;
   case 13: return new ClientCopy<WayPoint>;
   case 14: return new ClientCopy<SpawnSphere>;
   case 15: return new ClientCopy<TSStatic>;
   default: return new ClientCopy<ContextZone>;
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
   delete sPacketConnection;
   sPacketConnection = nullptr;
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
   declare(new CameraData, Blocks[4]);
   declare(new FlyCameraData, Blocks[5]);
   declare(new FollowCameraData, Blocks[6]);
   declare(new PathCameraData, Blocks[7]);
   declare(new PlanarCameraData, Blocks[8]);
   declare(new TriggerData, Blocks[9]);
   MissionMarkerData* marker = new MissionMarkerData;
   marker->shapeName = StringTable->insert("shapes/fuzz.dts");
   declare(marker, Blocks[12]);
   sPacketConnection = new GameConnection;
   for (U32 kind = 0; kind < KindCount; ++kind)
   {
      NetObject* object = static_cast<NetObject*>(ConsoleObject::create(Classes[kind]));
      if (GameBase* gameBase = dynamic_cast<GameBase*>(object))
         gameBase->setDataBlock(dynamic_cast<GameBaseData*>(Sim::findObject(Blocks[kind])));
      else if (TSStatic* scenery = dynamic_cast<TSStatic*>(object))
         scenery->setDataField(StringTable->insert("shapeName"), nullptr, "shapes/fuzz.dts");
      // A path camera and a trigger are ghosted only while the world is
      // being edited (a trigger until its next tick).
      object->onEditorEnable();
      if (!object->registerObject())
         abort();
      object->setScopeAlways();
      Sim::getRootGroup()->addObject(object);
      sServerObjects[kind] = object;
      if (ShapeBase* shapeBase = dynamic_cast<ShapeBase*>(object);
          shapeBase && kind < 4)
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
   const U32 kind = ((data[0] & 0x0f) | ((data[0] & 0x40) ? 16 : 0)) % KindCount;
   const bool first = (data[0] & 0x10) != 0;
   const bool packetData = (data[0] & 0x20) != 0;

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
   NetObject* copy = index < 0 ? nullptr : pair.client->resolveGhost(index);
   if (!copy)
      return 0;
   GameBase* ghost = dynamic_cast<GameBase*>(copy);
   if (packetData && ghost)
      ghost->readPacketData(sPacketConnection, &stream);
   else
      copy->unpackUpdate(pair.client, &stream);
   if (NetConnection::hasLastError() || !ghost)
      return 0;
   ghost->processTick(nullptr);
   ghost->interpolateTick(0.5f);
   ghost->advanceTime(0.016f);
   return 0;
}
