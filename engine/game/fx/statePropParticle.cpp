/*
 * Lets a particle emitter throw out whole state props. The datablock names a prop and a first
 * state; each particle's init makes a StatePropInstance, scales it, gives it prop and state, and
 * then places it and sets it moving. From there the instance runs on its own clock and physics and
 * deletes itself after the particle's lifetime. The particle keeps a pointer to it, through which
 * override colours are later handed on.
 */
#include "game/fx/statePropParticle.h"

#include "console/consoleTypes.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "math/mQuat.h"

IMPLEMENT_CO_DATABLOCK(StatePropParticleDataBlock);

namespace {

// 255 characters and the terminator just fill the 256-byte buffer in unpackData.
constexpr U32 MaxNameLength = 255;

Point3F scaleOf(const NewParticleEmitter* emitter)
{
   // Without an emitter the scale is 1, which leaves the size product in init unchanged.
   return emitter ? emitter->getScale() : Point3F(1.0f, 1.0f, 1.0f);
}

} // namespace

// --- the datablock -----------------------------------------------------------------

void StatePropParticleDataBlock::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Prop");
   addField("propName", TypeString, Offset(propName, StatePropParticleDataBlock));
   addField("initialStateName", TypeString, Offset(initialStateName, StatePropParticleDataBlock));
   addField("collisionWaitTime", TypeF32, Offset(collisionWaitTime, StatePropParticleDataBlock));
   endGroup("Prop");
}

StatePropParticleDataBlock::StatePropParticleDataBlock()
   : initialStateName(StringTable->insert("state0"))
{
}

StatePropParticleDataBlock::~StatePropParticleDataBlock() = default;

NewParticle* StatePropParticleDataBlock::AllocateParticle(NewParticleEmitter* emitter)
{
   return mPool.allocate(emitter);
}

void StatePropParticleDataBlock::ReleaseParticle(NewParticle* particle)
{
   mPool.release(particle);
}

StateProp* StatePropParticleDataBlock::findProp()
{
   // Looked up on first use and kept once found; a failed search is repeated on the next call, so
   // a prop defined later is still picked up.
   if (!mProp && propName && propName[0])
      mProp = dynamic_cast<StateProp*>(Sim::findObject(propName));
   return mProp;
}

void StatePropParticleDataBlock::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->writeString(propName ? propName : "", MaxNameLength);
   stream->writeString(initialStateName ? initialStateName : "", MaxNameLength);
   stream->write(collisionWaitTime);
}

void StatePropParticleDataBlock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   char name[256];
   stream->readString(name);
   // Interned at once, because the buffer is reused for the next string.
   propName = StringTable->insert(name);
   stream->readString(name);
   initialStateName = StringTable->insert(name);
   stream->read(&collisionWaitTime);
}

// --- the particle --------------------------------------------------------------------

StatePropParticle::~StatePropParticle() = default;

void StatePropParticle::init(const MatrixF& birth, const Point3F& emitterVelocity,
                             NewParticleDataBlock* data, SimSet* group)
{
   Parent::init(birth, emitterVelocity, data, group);
   propData = static_cast<StatePropParticleDataBlock*>(data);
   // Reset before the early returns, so that setOverrideColor finds null when no instance was
   // made.
   prop = nullptr;
   StateProp* propBlock = propData->findProp();
   if (!propBlock)
      return;

   auto* instance = new StatePropInstance;
   if (!instance->registerObject())
   {
      delete instance;
      return;
   }
   // The checks below test this pointer and not the local one: it turns null when the object is
   // deleted, while the local one would dangle.
   prop = instance;

   // The size already holds the emitter's scale and the size factor; they
   // enter a second time here.
   const Point3F emitterScale = scaleOf(emitter);
   const Point3F own = instance->getScale();
   const F32 factor = 1.0f + sizeFactor;
   // For example, size 3, own scale 1, emitter scale 2 and sizeFactor 0.5 give 3 * 1 * 2 * 1.5 =
   // 9.
   instance->setScale(Point3F(getSizeX() * own.x * emitterScale.x * factor,
                              getSizeY() * own.y * emitterScale.y * factor,
                              getSizeZ() * own.z * emitterScale.z * factor));

   // Taking the prop and entering the state may run script that deletes it.
   instance->setProp(propBlock);
   if (!prop)
      return;
   instance->setStateName(propData->initialStateName);
   if (!prop)
      return;

   const Point3F& axis = propData->rotationAxis;
   MatrixF turn;
   AngAxisF(axis, spin).setMatrix(&turn);
   MatrixF placed;
   // The spin is applied first, in the particle's own space, so it turns the prop about its origin
   // without moving it.
   placed.mul(transform, turn);
   instance->setTransform(placed);
   instance->setVelocity(initialVelocity);
   // The spin rate curve is read at time 0 only: a rate of 3 with an offset of -1 gives the axis
   // times 2.
   instance->setAngularVelocity(
      axis * (propData->evalCurve(propData->spinRate, 0.0f) + spinRateOffset));
   instance->setCollisionWaitTime(propData->collisionWaitTime);
   // Milliseconds to seconds: 2500 becomes 2.5. A lifetime of 0 would mean that the instance never
   // deletes itself.
   instance->setSelfDeleteTime(F32(lifetime) * 0.001f);

   SimSet* home = group ? group : dynamic_cast<SimGroup*>(Sim::findObject("MissionCleanup"));
   if (home)
      home->addObject(instance);
}

void StatePropParticle::setOverrideColor(const ColorF&)
{
   // The colour passed in is not used; the instance takes the emitter's whole list.
   if (StatePropInstance* instance = prop)
      instance->setOverrideColors(emitter);
}
