// Any bytes as a ghost update of a game object on a client.  The first byte
// picks a row of the kind table below (modulo its length); the second says
// what reads the rest:
//   bit 0  the update is a ghost's first, read into a new client copy that is
//          then registered, as a creation does;
//   bit 1  (without bit 0) the control object's packet data, read by the
//          ghost of the row's server object;
//   bit 2  (without bits 0 and 1) a strike event arriving at the client once
//          every server object has its ghost (its ghost indexes may name a
//          lightning, another object or none): with bit 3 a weather
//          lightning's, else a ground lightning's; then the row's ghost
//          steps;
//   else   a later update, read by the client's ghost of the row's server
//          object, ghosted through a local pair in a real round.
// A ghost that read an update or packet data then ticks, moves between ticks
// and advances a frame, as the client's process list has it do.  Each input
// gets a fresh pair.
//
// To cover a new ghosted class add one row to `Kinds`: the server class, its
// client copy, its datablock (registered as "Fuzz<class>Data") and what its
// server object needs before it is registered.  Rows go at the end, so that
// saved inputs whose first byte is below the old length keep their meaning.
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "game/combat/attackDebugRenderer.h"
#include "game/combat/behaviourBase.h"
#include "game/combat/combatChoreographer.h"
#include "game/combat/combatStatePropInstance.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/camera.h"
#include "game/contextZone.h"
#include "game/flyCamera.h"
#include "game/fx/billboards.h"
#include "game/fx/debris.h"
#include "game/fx/fireballAtmosphere.h"
#include "game/fx/fxRenderObject.h"
#include "game/fx/light.h"
#include "game/fx/lightning.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/particleEmitterNode.h"
#include "game/fx/precipitation.h"
#include "game/fx/spriteParticle.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropEvent.h"
#include "game/fx/statePropInstance.h"
#include "game/fx/weatherLightning.h"
#include "game/followCamera.h"
#include "game/missionArea.h"
#include "game/missionMarker.h"
#include "game/npcSpawnMarker.h"
#include "game/pathCamera.h"
#include "game/physicalZone.h"
#include "game/planarCamera.h"
#include "game/player.h"
#include "game/shapeBaseImageData.h"
#include "game/staticShape.h"
#include "game/trigger.h"
#include "game/tsStatic.h"
#include "sim/gameConnection.h"
#include "platform/platformTime.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include "fuzzNet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void quiet(U32, const char*) {}

/// A client copy of a class made as the ghost reader makes one.
template <class T>
struct ClientCopy : T
{
   ClientCopy() { this->mNetFlags |= NetObject::IsGhost; }
};

template <class T>
NetObject* makeCopy()
{
   return new ClientCopy<T>;
}

template <class T>
SimDataBlock* makeBlock()
{
   return new T;
}

/// Every shape datablock names the one shape `declareShared` builds.
template <class T>
SimDataBlock* makeShapeBlock()
{
   T* block = new T;
   block->shapeName = StringTable->insert("shapes/fuzz.dts");
   return block;
}

/// Characters wear the creator shape, so that an update's creator group
/// reads into a catalogue of types and items.
SimDataBlock* makePlayerBlock()
{
   auto* block = new PlayerData;
   block->shapeName = StringTable->insert("shapes/fuzzcreator.dts");
   return block;
}

SimDataBlock* makeAtmosphereBlock()
{
   auto* block = new FireballAtmosphereData;
   block->fireball = static_cast<DebrisData*>(Sim::findObject("FuzzFireball"));
   return block;
}

void setField(SimObject* object, const char* field, const char* value, const char* index = nullptr)
{
   object->setDataField(StringTable->insert(field), index, value);
}

/// Plays a sequence on the thread the update carries.
void playSequence(NetObject* object)
{
   static_cast<ShapeBase*>(object)->setThreadSequence(0, 1);
}

void useFuzzShape(NetObject* object)
{
   setField(object, "shapeName", "shapes/fuzz.dts");
}

void useFuzzEmitter(NetObject* object)
{
   setField(object, "emitter", "FuzzEmitter");
}

void useFuzzProp(NetObject* object)
{
   setField(object, "prop", "FuzzStateProp");
   setField(object, "stateName", "swing");
}

/// A 4 x 2 sheet whose last cell runs a command on the server object.
void useSheet(NetObject* object)
{
   setField(object, "horizontalCount", "4");
   setField(object, "verticalCount", "2");
   setField(object, "switchTime", "0.01");
   setField(object, "callbackCommand", "$fuzzSheetEnds++;");
}

void useSignTexture(NetObject* object)
{
   setField(object, "Texture", "fuzz/sign");
}

/// Nothing in the game ghosts a timer bank of its own accord; the fuzzer
/// makes its server bank ghostable so that later updates reach a ghost.
struct GhostableFlag : NetObject
{
   static constexpr U32 NetObject::*flags = &GhostableFlag::mNetFlags;
};

void makeGhostable(NetObject* object)
{
   object->*GhostableFlag::flags |= NetObject::Ghostable;
}

/// The choreographer's group: two characters on two marks, the first
/// jumping at half size, so that its updates carry movers of both kinds
/// whose characters have ghosts.
SimGroup* sStage = nullptr;

void stageChoreographer(NetObject* object)
{
   auto* choreographer = static_cast<CombatChoreographer*>(object);
   auto* group = sStage = new SimGroup;
   if (!group->registerObject())
      abort();
   Sim::getRootGroup()->addObject(group);
   auto* data = static_cast<GameBaseData*>(Sim::findObject("FuzzPlayerData"));
   for (int i = 0; i < 2; ++i)
   {
      auto* mark = new Marker;
      auto* character = new Player;
      character->setDataBlock(data);
      if (!mark->registerObject() || !character->registerObject())
         abort();
      mark->setTransform(MatrixF(Point3F(0.0f, 0.0f, 1.0f), Point3F(4.0f * i, 2.0f, 0.0f)));
      character->setScopeAlways();
      if (i == 0)
         character->setScale(Point3F(0.5f, 0.5f, 0.5f));
      group->addObject(mark);
      group->addObject(character);
   }
   Sim::getRootGroup()->removeObject(choreographer);
   group->addObject(choreographer);
   setField(choreographer, "jumpPlayers", "*");
   setField(choreographer, "jumpTime", "100");
   choreographer->enable();
   choreographer->processTick(nullptr);
}

struct Kind
{
   const char* className;
   NetObject* (*copy)();
   /// Null for the classes that take no datablock.
   SimDataBlock* (*block)();
   /// Null when the server object needs nothing before it is registered.
   void (*prepare)(NetObject* server);
   /// Null when it needs nothing after.
   void (*added)(NetObject* server);
};

const Kind Kinds[] = {
   {"GameBase", makeCopy<GameBase>, makeBlock<GameBaseData>, nullptr, nullptr},
   {"ShapeBase", makeCopy<ShapeBase>, makeShapeBlock<ShapeBaseData>, nullptr, playSequence},
   {"StaticShape", makeCopy<StaticShape>, makeShapeBlock<StaticShapeData>, nullptr, playSequence},
   {"ScopeAlwaysShape", makeCopy<ScopeAlwaysShape>, makeShapeBlock<ScopeAlwaysShapeData>, nullptr, playSequence},
   {"Camera", makeCopy<Camera>, makeBlock<CameraData>, nullptr, nullptr},
   {"FlyCamera", makeCopy<FlyCamera>, makeBlock<FlyCameraData>, nullptr, nullptr},
   {"FollowCamera", makeCopy<FollowCamera>, makeBlock<FollowCameraData>, nullptr, nullptr},
   {"PathCamera", makeCopy<PathCamera>, makeBlock<PathCameraData>, nullptr, nullptr},
   {"PlanarCamera", makeCopy<PlanarCamera>, makeBlock<PlanarCameraData>, nullptr, nullptr},
   {"Trigger", makeCopy<Trigger>, makeBlock<TriggerData>, nullptr, nullptr},
   {"PhysicalZone", makeCopy<PhysicalZone>, nullptr, nullptr, nullptr},
   {"MissionArea", makeCopy<MissionArea>, nullptr, nullptr, nullptr},
   {"MissionMarker", makeCopy<MissionMarker>, makeShapeBlock<MissionMarkerData>, nullptr, nullptr},
   {"WayPoint", makeCopy<WayPoint>, makeShapeBlock<MissionMarkerData>, nullptr, nullptr},
   {"SpawnSphere", makeCopy<SpawnSphere>, makeShapeBlock<MissionMarkerData>, nullptr, nullptr},
   {"TSStatic", makeCopy<TSStatic>, nullptr, useFuzzShape, nullptr},
   {"ContextZone", makeCopy<ContextZone>, makeBlock<GameBaseData>, nullptr, nullptr},
   {"NewParticleEmitterNode", makeCopy<NewParticleEmitterNode>, makeBlock<NewParticleEmitterNodeData>,
    useFuzzEmitter, nullptr},
   {"Light", makeCopy<Light>, nullptr, nullptr, nullptr},
   {"StormLight", makeCopy<StormLight>, nullptr, nullptr, nullptr},
   {"ParticleLight", makeCopy<ParticleLight>, nullptr, useFuzzEmitter, nullptr},
   {"FireballAtmosphere", makeCopy<FireballAtmosphere>, makeAtmosphereBlock, nullptr, nullptr},
   {"Lightning", makeCopy<Lightning>, makeBlock<LightningData>, nullptr, nullptr},
   {"WeatherLightning", makeCopy<WeatherLightning>, makeBlock<WeatherLightningData>, nullptr, nullptr},
   {"Precipitation", makeCopy<Precipitation>, makeBlock<PrecipitationData>, nullptr, nullptr},
   {"StatePropInstance", makeCopy<StatePropInstance>, nullptr, useFuzzProp, nullptr},
   {"Player", makeCopy<Player>, makePlayerBlock, nullptr, nullptr},
   {"NPCSpawnMarker", makeCopy<NPCSpawnMarker>, nullptr, nullptr, nullptr},
   {"BillboardedQuad", makeCopy<BillboardedQuad>, nullptr, nullptr, nullptr},
   {"AnimatedBillboardedQuad", makeCopy<AnimatedBillboardedQuad>, nullptr, useSheet, nullptr},
   {"BillboardedObject", makeCopy<BillboardedObject>, nullptr, useFuzzShape, nullptr},
   {"fxRenderObject", makeCopy<fxRenderObject>, nullptr, useSignTexture, nullptr},
   {"CombatStatePropInstance", makeCopy<CombatStatePropInstance>, nullptr, useFuzzProp, nullptr},
   {"InitiativeTimerBank", makeCopy<InitiativeTimerBank>, nullptr, makeGhostable, nullptr},
   {"CombatChoreographer", makeCopy<CombatChoreographer>, makeBlock<BehaviourBaseData>, nullptr, stageChoreographer},
   {"AttackDebugRenderer", makeCopy<AttackDebugRenderer>, nullptr, nullptr, nullptr},
};
constexpr U32 KindCount = sizeof(Kinds) / sizeof(Kinds[0]);

NetObject* sServerObjects[KindCount];
/// Reads the control object's packet data: a game connection that has no
/// ghosts, so every ghost index resolves to none.
GameConnection* sPacketConnection = nullptr;

/// The server objects leave their scene before the containers go at exit.
void deleteServerObjects()
{
   ITickable::advanceAllTime(0);
   for (NetObject*& object : sServerObjects)
      if (object)
      {
         object->deleteObject();
         object = nullptr;
      }
   delete sPacketConnection;
   sPacketConnection = nullptr;
   if (sStage)
      sStage->deleteObject();
   sStage = nullptr;
}

SimDataBlock* declare(SimDataBlock* block, const char* name)
{
   if (!block->assignId() || !block->registerObject(name))
      abort();
   char error[SimDataBlock::PreloadErrorSize] = {};
   if (!block->preload(true, error))
   {
      std::fprintf(stderr, "%s: %s\n", name, error);
      abort();
   }
   return block;
}

/// A state prop of the fuzz shape: a swinging and a looping state, and an
/// event of each kind that keeps something per instance.
void declareStateProp()
{
   SimDataBlock* swing = new StatePropState;
   setField(swing, "name", "swing");
   setField(swing, "sequenceName", "fire");
   setField(swing, "nextStateName", "idle");
   declare(swing, "FuzzSwing");
   SimDataBlock* idle = new StatePropState;
   setField(idle, "name", "idle");
   setField(idle, "sequenceName", "idle");
   setField(idle, "loop", "1");
   declare(idle, "FuzzIdle");

   const char* const kinds[][2] = {{"StatePropParticleEvent", "FuzzSmoke"},
                                   {"StatePropParticleLightEvent", "FuzzGlow"},
                                   {"StatePropMotionTrailEvent", "FuzzTrail"},
                                   {"StatePropAudioEvent", "FuzzSound"}};
   SimDataBlock* prop = new StateProp;
   setField(prop, "shapeName", "shapes/fuzz.dts");
   setField(prop, "states", "FuzzSwing", "0");
   setField(prop, "states", "FuzzIdle", "1");
   for (U32 i = 0; i < 4; ++i)
   {
      SimDataBlock* event = static_cast<SimDataBlock*>(ConsoleObject::create(kinds[i][0]));
      setField(event, "stateName", i % 2 ? "idle" : "swing");
      setField(event, "triggerFrame", "1");
      setField(event, "emitter", "FuzzEmitter");
      setField(event, "nodeName0", "lid");
      setField(event, "nodeName1", "eye");
      setField(event, "stateChangeKill", "1");
      declare(event, kinds[i][1]);
      char index[4];
      std::snprintf(index, sizeof(index), "%u", i);
      setField(prop, "events", kinds[i][1], index);
   }
   declare(prop, "FuzzStateProp");
}

/// The creator shape's types and items: a shirt of two items (one of two
/// meshes), a hat and hands of one each, each type with a toon shader named
/// after it, then the nodes, body and sequences of the fuzz shape.
const char* const CreatorShapeText =
   "shader toon\nparam name string shirt\nparam redColor float3 \"1 0 0\"\n"
   "param greenColor float3 \"0 0.5 0\"\nparam blueColor float3 \"0.25 0.25 1\"\n"
   "shader toon\nparam name string hat\nparam redColor float3 \"0.5 0.5 0\"\n"
   "param greenColor float3 \"0 0.25 0.5\"\nparam blueColor float3 \"1 1 1\"\n"
   "shader toon\nparam name string hands\n"
   "material shirt shader 0\nmaterial hat shader 1\nmaterial hands shader 2\n"
   "node root\nnode eye parent root translate 0 0.5 1\nnode lid parent root translate 0 0 1\n"
   "object body node root\nmesh box 1 1 1\n"
   "object shirt_red node root\nmesh box 1 1 1 material shirt\n"
   "object shirt_red-lod node root\nmesh box 1 1 1 material shirt\n"
   "object shirt_blue node root\nmesh box 1 1 1 material shirt\n"
   "object hat_top node lid\nmesh box 0.5 0.5 0.1 material hat\n"
   "object hands_Glove1 node root\nmesh box 0.2 0.2 0.2 material hands\n"
   "detail detail64 64\n"
   "sequence fire keys 4\nspin lid 0 0 1\n"
   "sequence idle cyclic keys 4\nspin lid 0 0 1\n";

void addShape(const char* text, const char* path)
{
   std::string error;
   TSShape* shape = buildShapeFromText(text, error);
   if (!shape)
      abort();
   shape->setPath(path);
   ResourceMgr::getShared()->add(shape);
}

/// What the rows' datablocks and server objects name: a shape with two
/// sequences and a few nodes, the creator shape, an emitter of one particle
/// and a fireball.
void declareShared()
{
   addShape("node root\nnode eye parent root translate 0 0.5 1\n"
            "node lid parent root translate 0 0 1\n"
            "object body node root\nmesh box 1 1 1\n"
            "object top node lid\nmesh box 0.5 0.5 0.1\n"
            "detail detail64 64\n"
            "sequence fire keys 4\nspin lid 0 0 1\n"
            "sequence idle cyclic keys 4\nspin lid 0 0 1\n",
            "shapes/fuzz.dts");
   addShape(CreatorShapeText, "shapes/fuzzcreator.dts");

   SimDataBlock* particle = new SpriteParticleDataBlock;
   setField(particle, "lifetime", "500");
   // No texture: nothing is drawn here.
   setField(particle, "textureName", "", "0");
   declare(particle, "FuzzParticle");
   SimDataBlock* emitter = new NewParticleEmitterDataBlock;
   setField(emitter, "name", "FuzzParticle", "0");
   declare(emitter, "FuzzEmitter");
   declare(new DebrisData, "FuzzFireball");
   declareStateProp();
}

void start()
{
   startNetFuzzing();
   Con::addOutputListener(quiet);
   FuzzConnection::ghosting = true;
   declareShared();
   sPacketConnection = new GameConnection;
   for (U32 kind = 0; kind < KindCount; ++kind)
   {
      const Kind& row = Kinds[kind];
      NetObject* object = static_cast<NetObject*>(ConsoleObject::create(row.className));
      if (row.block)
      {
         const std::string name = std::string("Fuzz") + row.className + "Data";
         auto* block = static_cast<GameBaseData*>(declare(row.block(), name.c_str()));
         static_cast<GameBase*>(object)->setDataBlock(block);
      }
      if (row.prepare)
         row.prepare(object);
      // A path camera and a trigger are ghosted only while the world is
      // being edited (a trigger until its next tick).
      object->onEditorEnable();
      if (!object->registerObject())
         abort();
      object->setScopeAlways();
      Sim::getRootGroup()->addObject(object);
      sServerObjects[kind] = object;
      if (row.added)
         row.added(object);
   }
   // Image records of shape updates name an image datablock by id: one
   // exists (declared last, so that the rows' datablocks keep their ids),
   // with a firing state, a state emitter and a spin.
   SimDataBlock* image = makeShapeBlock<ShapeBaseImageData>();
   setField(image, "stateName", "Ready", "0");
   setField(image, "stateTransitionOnTriggerDown", "Fire", "0");
   setField(image, "stateName", "Fire", "1");
   setField(image, "stateFire", "1", "1");
   setField(image, "stateEjectShell", "1", "1");
   setField(image, "stateEmitter", "FuzzEmitter", "1");
   setField(image, "stateSequence", "fire", "1");
   setField(image, "stateTimeoutValue", "0.05", "1");
   setField(image, "stateTransitionOnTimeout", "Ready", "1");
   setField(image, "stateSpinThread", "SpinUp", "1");
   declare(image, "FuzzImage");
   std::atexit(deleteServerObjects);
}

/// What the client's process list does with a ghost between packets.
void step(NetObject* copy)
{
   if (GameBase* ghost = dynamic_cast<GameBase*>(copy))
   {
      ghost->processTick(nullptr);
      ghost->interpolateTick(0.5f);
      ghost->advanceTime(0.016f);
   }
   else if (ITickable* tickable = dynamic_cast<ITickable*>(copy))
   {
      tickable->processTick();
      tickable->interpolateTick(0.5f);
      tickable->advanceTime(0.016f);
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (start(), true);
   (void)started;
   if (size < 2)
      return 0;
   // A frame of no time between inputs: what the last input queued for
   // deletion on the tickable lists (a state prop's particle lights) goes.
   ITickable::advanceAllTime(0);
   const U32 kind = data[0] % KindCount;
   const bool first = (data[1] & 0x1) != 0;
   const bool packetData = (data[1] & 0x2) != 0;
   const bool strikeEvent = (data[1] & 0x4) != 0;

   FuzzPair pair;
   if (!pair.made())
      return 0;
   std::vector<U8> bytes(data + 2, data + size);
   BitStream stream(bytes.data(), S32(bytes.size()));
   NetConnection::clearLastError();

   if (first)
   {
      NetObject* copy = Kinds[kind].copy();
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
   else if (strikeEvent && (data[1] & 0x8))
   {
      WeatherLightningStrikeEvent event;
      event.unpack(pair.client, &stream);
      if (!NetConnection::hasLastError() && stream.isValid())
         event.process(pair.client);
   }
   else if (strikeEvent)
   {
      LightningStrikeEvent event;
      event.unpack(pair.client, &stream);
      if (!NetConnection::hasLastError() && stream.isValid())
         event.process(pair.client);
   }
   else
      copy->unpackUpdate(pair.client, &stream);
   if (!NetConnection::hasLastError())
      step(copy);
   return 0;
}
