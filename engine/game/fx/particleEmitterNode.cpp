// The emitter node and its datablock: the emitter of the client copy, the
// sound of the server copy, the update and the script methods.
#include "game/fx/particleEmitterNode.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"

IMPLEMENT_CO_DATABLOCK(NewParticleEmitterNodeData);
IMPLEMENT_CO_NETOBJECT(NewParticleEmitterNode);

// --- NewParticleEmitterNodeData -------------------------------------------------------------

void NewParticleEmitterNodeData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("timeMultiple", TypeF32, Offset(timeMultiple, NewParticleEmitterNodeData));
   addField("activeOnStartup", TypeBool, Offset(activeOnStartup, NewParticleEmitterNodeData));
}

bool NewParticleEmitterNodeData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Written as a negation so that a NaN fails it too. 0.001 becomes 0.01 and 500 becomes 100; a
   // NaN also ends at 100, as it does not compare below 0.01.
   if (!(timeMultiple >= 0.01f && timeMultiple <= 100.0f))
   {
      Con::warnf("NewParticleEmitterNodeData::onAdd(%s): timeMultiple must be between 0.01 and 100",
                 getName() ? getName() : "");
      timeMultiple = timeMultiple < 0.01f ? 0.01f : 100.0f;
   }
   return true;
}

void NewParticleEmitterNodeData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(timeMultiple);
   stream->write(U8(activeOnStartup ? 1 : 0));
}

void NewParticleEmitterNodeData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&timeMultiple);
   U8 active = 0;
   stream->read(&active);
   activeOnStartup = active != 0;
}

// --- NewParticleEmitterNode ------------------------------------------------------------------

NewParticleEmitterNode::NewParticleEmitterNode()
{
   mNetFlags |= Ghostable;
   mTypeMask |= EnvironmentObjectType;
   mPhysicsEnabled = false;
   mSoundEvent = StringTable->insert("");
}

NewParticleEmitterNode::~NewParticleEmitterNode() = default;

void NewParticleEmitterNode::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("emitter", TypeNewParticleEmitterDataBlockPtr,
            Offset(mEmitterDataBlock, NewParticleEmitterNode));
   addField("velocity", TypeF32, Offset(mVelocity, NewParticleEmitterNode));
   addField("active", TypeBool, Offset(mActive, NewParticleEmitterNode));
   addField("FMODSoundEvent", TypeString, Offset(mSoundEvent, NewParticleEmitterNode));
}

bool NewParticleEmitterNode::onNewDataBlock(GameBaseData* block)
{
   // Checked first: a datablock of another class leaves the object as it was.
   auto* data = dynamic_cast<NewParticleEmitterNodeData*>(block);
   if (!data)
      return false;
   mNodeData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   // The datablock's startup value replaces whatever mActive held; the mask bit is set only on a
   // real change.
   if (mNodeData->activeOnStartup != mActive)
   {
      mActive = mNodeData->activeOnStartup;
      setMaskBits(ActiveMask);
   }
   scriptOnNewDataBlock();
   return true;
}

bool NewParticleEmitterNode::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A server copy can have the pointer from its script field; a ghost has the id that
   // unpackUpdate read and looks it up here. An id of 0 means none was sent, and the add fails
   // without a message.
   if (!mEmitterDataBlock)
   {
      if (mEmitterDataBlockId == 0)
         return false;
      mEmitterDataBlock = dynamic_cast<NewParticleEmitterDataBlock*>(
         Sim::findObject(SimObjectId(mEmitterDataBlockId)));
      if (!mEmitterDataBlock)
      {
         Con::errorf("NewParticleEmitterNode::onAdd: Invalid packet, bad datablockId(mEmitterDatablock): %d",
                     mEmitterDataBlockId);
         return false;
      }
   }
   if (isGhost())
   {
      NewParticleEmitter* emitter = mEmitterDataBlock->createEmitter();
      // Has to come before registerObject: the emitter's own onAdd fails when it finds no
      // datablock.
      emitter->setDataBlock(mEmitterDataBlock);
      if (!emitter->registerObject())
      {
         Con::warnf("Could not register base emitter for particle of class: %s",
                    mDataBlock && mDataBlock->getName() ? mDataBlock->getName() : "");
         delete emitter;
         return false;
      }
      mEmitter = emitter;
      mEmitter->setDebugDraw(mDebug);
      // When the server copy can be reached directly it is told of its ghost, so that script
      // methods called on it can get at the emitter.
      if (auto* server = dynamic_cast<NewParticleEmitterNode*>(getServerObject()))
         server->mClientCopy = this;
   }
   mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
   resetWorldBox();
   addToScene();
   return true;
}

void NewParticleEmitterNode::onRemove()
{
   removeFromScene();
   if (isGhost())
   {
      // The emitter is let go, not deleted outright, so its live particles can finish. The pointer
      // is dropped at once because deleteWhenEmpty may already have deleted the emitter.
      if (mEmitter)
         mEmitter->deleteWhenEmpty();
      mEmitter = nullptr;
      if (auto* server = dynamic_cast<NewParticleEmitterNode*>(getServerObject()))
         server->mClientCopy = nullptr;
   }
   stopSound();
   Parent::onRemove();
}

void NewParticleEmitterNode::onGroupAdd()
{
   Parent::onGroupAdd();
   // Once grouped, the emitter does not join the cleanup group when it is let go, since
   // deleteWhenEmpty leaves a grouped emitter where it is.
   if (getGroup() && mEmitter)
      getGroup()->addObject(mEmitter);
}

void NewParticleEmitterNode::setHidden(bool hidden)
{
   // Only a real change resets: hiding removes the live particles at once, and showing again
   // starts the emission schedule from the beginning.
   if (hidden != isHidden() && mEmitter)
      mEmitter->reset(true);
   Parent::setHidden(hidden);
}

void NewParticleEmitterNode::setActive(bool active)
{
   mActive = active;
   setMaskBits(ActiveMask);
   // Only the stop is done here; processTick starts the sound. Particles already alive are left to
   // age and die, since an inactive node merely stops emitting.
   if (!active)
      stopSound();
}

void NewParticleEmitterNode::stopSound()
{
   if (!mSoundPlaying)
      return;
   SoundSystem::stopEvent(mSound);
   mSound = {};
   mSoundPlaying = false;
}

void NewParticleEmitterNode::setDebug(bool debug)
{
   mDebug = debug;
   if (mEmitter)
      mEmitter->setDebugDraw(debug);
}

NewParticleEmitterNode* NewParticleEmitterNode::getClientCopy()
{
   return isGhost() ? this : mClientCopy.getObject();
}

void NewParticleEmitterNode::rebuildEmitter(NewParticleEmitterDataBlock* dataBlock)
{
   // A server copy never holds an emitter, so nothing happens there.
   if (!dataBlock || !mEmitter)
      return;
   mEmitterDataBlock = dataBlock;
   NewParticleEmitter* emitter = dataBlock->createEmitter();
   emitter->setDataBlock(dataBlock);
   // The old emitter is retired only once the new one is registered, so a failure leaves the old
   // one running and mEmitter is still set for the call at the end.
   if (emitter->registerObject())
   {
      mEmitter->deleteWhenEmpty();
      mEmitter = emitter;
   }
   else
   {
      Con::warnf("Could not register base emitter for particle of class: %s",
                 mDataBlock && mDataBlock->getName() ? mDataBlock->getName() : "");
      delete emitter;
   }
   mEmitter->setDebugDraw(mDebug);
}

void NewParticleEmitterNode::processTick(const Move* move)
{
   Parent::processTick(move);
   // The sound starts on the first tick that finds the node active with an event named;
   // mSoundPlaying keeps later ticks from starting it again.
   if (mSoundEvent && mSoundEvent[0] && !mSoundPlaying && mActive)
   {
      const Point3F position = getPosition();
      mSound = SoundSystem::playEvent(mSoundEvent, &position);
      mSoundPlaying = true;
   }
}

void NewParticleEmitterNode::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   if (!isGhost() || isHidden() || !mActive || !mEmitter)
      return;
   const F32 timeMultiple = mNodeData ? mNodeData->timeMultiple : 1.0f;
   const F32 ms = seconds * timeMultiple * 1000.0f;
   // Whole milliseconds, clamped to what U32 holds. A frame of 0.016 s with a timeMultiple of 2
   // makes a 32 ms emission step; the multiple does not reach the emitter's own advanceTime.
   const U32 elapsed = ms > 0.0f ? (ms < 4294967295.0f ? U32(ms) : ~0u) : 0;
   const MatrixF& transform = getTransform();
   // Passing false for useLastPosition puts every batch of the step at the current position
   // instead of spreading them along the path. The velocity lies along the node's up axis, scaled
   // by mVelocity.
   mEmitter->emitParticles(false, transform, transform.getColumn3(2) * mVelocity, elapsed,
                           nullptr);
}

U32 NewParticleEmitterNode::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   // Transform and scale go out in each update whatever the mask says; unpackUpdate must read in
   // the same order.
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = 0; column < 4; ++column)
         stream->write(mObjToWorld(row, column));
   stream->write(mObjScale.x);
   stream->write(mObjScale.y);
   stream->write(mObjScale.z);
   if (stream->writeFlag(mEmitterDataBlock != nullptr))
      stream->write(U32(mEmitterDataBlock->getId()));
   // When this flag is clear the ghost keeps the active state it has.
   if (stream->writeFlag(mask & ActiveMask))
      stream->write(U8(mActive ? 1 : 0));
   stream->writeFlag(mDebug);
   return retMask;
}

void NewParticleEmitterNode::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   MatrixF transform;
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = 0; column < 4; ++column)
         stream->read(&transform(row, column));
   Point3F scale;
   stream->read(&scale.x);
   stream->read(&scale.y);
   stream->read(&scale.z);
   U32 id = 0;
   if (stream->readFlag())
      stream->read(&id);
   mEmitterDataBlockId = S32(id);
   if (stream->readFlag())
   {
      U8 active = 0;
      stream->read(&active);
      mActive = active != 0;
   }
   const bool debug = stream->readFlag();
   // Debug, scale and transform wait in locals up to this point, so a broken stream does not move
   // the object.
   if (!stream->isValid())
      return;
   setDebug(debug);
   setScale(scale);
   setTransform(transform);
}

// --- script methods --------------------------------------------------------------------------

ConsoleMethod(NewParticleEmitterNode, resetEmitter, void, 2, 2, "")
{
   // The sound is stopped on the object called, while the emitter is rebuilt on the client copy.
   // processTick starts the sound again on a later tick if the node is active.
   object->stopSound();
   if (NewParticleEmitterNode* client = object->getClientCopy())
      client->rebuildEmitter(client->getEmitterDataBlock());
}

ConsoleMethod(NewParticleEmitterNode, setEmitterDataBlock, void, 3, 3, "")
{
   // The argument is tried as an object id first, then as a name; an object of another class is
   // ignored without a message.
   SimObject* found = Sim::findObject(SimObjectId(strToInt(argv[2])));
   if (!found)
      found = Sim::findObject(argv[2]);
   auto* block = dynamic_cast<NewParticleEmitterDataBlock*>(found);
   if (!block)
      return;
   if (NewParticleEmitterNode* client = object->getClientCopy())
      client->rebuildEmitter(block);
}

// Acts on the object itself; the change reaches a ghost through ActiveMask, not through
// getClientCopy.
ConsoleMethod(NewParticleEmitterNode, activate, void, 2, 2, "") { object->setActive(true); }

ConsoleMethod(NewParticleEmitterNode, deactivate, void, 2, 2, "") { object->setActive(false); }

ConsoleMethod(NewParticleEmitterNode, setHidden, void, 3, 3, "")
{
   object->setHidden(strToBool(argv[2]));
}

ConsoleMethod(NewParticleEmitterNode, enableDebug, void, 3, 3, "")
{
   NewParticleEmitterNode* client = object->getClientCopy();
   (client ? client : object)->setDebug(strToBool(argv[2]));
}
