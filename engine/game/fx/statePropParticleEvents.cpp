// Particle and particle-light events: an emitter (or a particle light with
// its own emitter) per instance slot, made when the client copy takes its
// prop, restarted by the event's trigger and fed every frame while active.
#include "game/fx/statePropEvent.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/fx/light.h"
#include "game/fx/light_local.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "game/fx/statePropStream_local.h"
#include "math/mOrientation.h"
#include "ts/tsShapeInstance.h"

// Each event object holds settings shared by the props that use it, while what belongs to one
// prop, its emitter or light and whether it is active, sits in the EventSlot passed to every call.
// On a ghost, attach makes the object and leaves the slot idle, fire activates it, update places
// and feeds it each frame until it reports itself finished, and detach lets it go. Calls on a slot
// without an emitter or light do nothing, so a failed attach needs no handling later. The particle
// group is the exception to per-slot state: it is kept in the event itself.
IMPLEMENT_CO_DATABLOCK(StatePropParticleEvent);
IMPLEMENT_CO_DATABLOCK(StatePropParticleLightEvent);

namespace {

/// Milliseconds of a frame for an emitter: whole, never negative.
U32 frameMs(F32 dt)
{
   // The fraction is dropped, so 0.0167 s gives 16 ms and a frame under one millisecond gives 0.
   // The upper bound is tested before the cast because converting a float beyond the U32 range is
   // undefined; a NaN fails the first comparison and gives 0.
   const F32 ms = dt * 1000.0f;
   return ms > 0.0f ? (ms < 4294967295.0f ? U32(ms) : ~0u) : 0;
}

} // namespace

// --- particle --------------------------------------------------------------------------

StatePropParticleEvent::StatePropParticleEvent()
{
   kind = ParticleKind;
   mFrameWork = true;
}

// The group is a registered object of its own, so it has to be deleted along with the event that
// holds it.
StatePropParticleEvent::~StatePropParticleEvent() { deleteParticleGroup(); }

void StatePropParticleEvent::addParticleFields()
{
   addField("emitter", TypeNewParticleEmitterDataBlockPtr, Offset(emitter, StatePropParticleEvent));
   addField("nodeName", TypeString, Offset(nodeName, StatePropParticleEvent));
   addField("offset", TypePoint3F, Offset(offset, StatePropParticleEvent));
   addField("noOrientation", TypeBool, Offset(noOrientation, StatePropParticleEvent));
   addField("cleanUpStatePropParticlesOnStateChange", TypeBool,
            Offset(cleanUpStatePropParticlesOnStateChange, StatePropParticleEvent));
   addField("useDirection", TypeBool, Offset(useDirection, StatePropParticleEvent));
   addField("direction", TypePoint3F, Offset(direction, StatePropParticleEvent));
}

void StatePropParticleEvent::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addParticleFields();
}

bool StatePropParticleEvent::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   // After unpackParticleData only the emitter's id is known. It is turned into a pointer here,
   // and the flag is cleared only on success, so packing before that still sends the id. An id of
   // 0 passes this block without an error and is then reported by the check for a missing emitter.
   if (mEmitterIsId)
   {
      emitter = dynamic_cast<NewParticleEmitterDataBlock*>(Sim::findObject(SimObjectId(mEmitterId)));
      if (!emitter && mEmitterId != 0)
      {
         Con::errorf("StatePropParticleEvent:%s: Failed to find NewParticleEmitterDataBlock datablock "
                     "with id: %d.",
                     getObjectLabel(this).c_str(), mEmitterId);
         return false;
      }
      mEmitterIsId = false;
   }
   if (!emitter)
   {
      Con::errorf("StatePropParticleEvent:%s: Field emitter must be defined.", getObjectLabel(this).c_str());
      return false;
   }
   return true;
}

void StatePropParticleEvent::packParticleData(BitStream* stream)
{
   // An event that was unpacked but not yet preloaded has no emitter pointer, so it passes on the
   // id it received; otherwise the id comes from the emitter, or is 0 without one. The order and
   // width of these writes must match unpackParticleData exactly.
   stream->write(mEmitterIsId ? mEmitterId : (emitter ? S32(emitter->getId()) : 0));
   stream->writeString(nodeName ? nodeName : "");
   stream->writeSignedInt(toFixed1616(offset.x), 32);
   stream->writeSignedInt(toFixed1616(offset.y), 32);
   stream->writeSignedInt(toFixed1616(offset.z), 32);
   stream->writeFlag(noOrientation);
   stream->writeFlag(cleanUpStatePropParticlesOnStateChange);
}

void StatePropParticleEvent::unpackParticleData(BitStream* stream)
{
   stream->read(&mEmitterId);
   // The old pointer is dropped so that nothing uses the previous emitter before preload has
   // looked up the new id.
   emitter = nullptr;
   mEmitterIsId = true;
   nodeName = readStatePropName(stream);
   offset.x = fromFixed1616(stream->readSignedInt(32));
   offset.y = fromFixed1616(stream->readSignedInt(32));
   offset.z = fromFixed1616(stream->readSignedInt(32));
   noOrientation = stream->readFlag();
   cleanUpStatePropParticlesOnStateChange = stream->readFlag();
}

void StatePropParticleEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   packParticleData(stream);
}

void StatePropParticleEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   unpackParticleData(stream);
}

void StatePropParticleEvent::deleteParticleGroup()
{
   // Deleting a SimGroup deletes its members too, which is how the particles collected in it
   // disappear at once instead of living out their time.
   if (SimGroup* group = mParticleGroup)
      group->deleteObject();
   mParticleGroup = nullptr;
}

void StatePropParticleEvent::renewParticleGroup()
{
   deleteParticleGroup();
   auto* group = new SimGroup;
   // If registration fails, the group is freed by hand and mParticleGroup stays null from the
   // deletion above.
   if (group->registerObject())
      mParticleGroup = group;
   else
      delete group;
}

void StatePropParticleEvent::attach(EventSlot& slot, StatePropInstance* instance)
{
   if (!instance->isGhost() || !emitter)
      return;
   // The old emitter is only told to go when empty, so particles already in the air finish. The
   // slot is cleared before the new emitter is made, so a failed registration leaves it empty
   // rather than pointing at the retired one.
   if (NewParticleEmitter* old = slot.emitter)
      old->deleteWhenEmpty();
   slot.emitter = nullptr;
   NewParticleEmitter* made = emitter->createEmitter();
   if (cleanUpStatePropParticlesOnStateChange)
      renewParticleGroup();
   // The emitter gets its datablock before it is registered, and it enters the slot only once
   // registration has succeeded.
   made->setDataBlock(emitter);
   if (!made->registerObject())
   {
      delete made;
      return;
   }
   slot.emitter = made;
   slot.active = false;
}

void StatePropParticleEvent::detach(EventSlot& slot, StatePropInstance*)
{
   NewParticleEmitter* current = slot.emitter;
   if (!current)
      return;
   current->deleteWhenEmpty();
   slot.emitter = nullptr;
   // Without the clean-up flag the particles outlast the detach; with it the group takes them away
   // immediately. A slot that had no emitter returned earlier and leaves the group alone.
   if (cleanUpStatePropParticlesOnStateChange)
      deleteParticleGroup();
}

void StatePropParticleEvent::fire(EventSlot& slot, StatePropInstance* instance)
{
   NewParticleEmitter* current = slot.emitter;
   if (!instance->isGhost() || !current)
      return;
   // An endless emitter that runs already goes on as it is.
   if (slot.active && current->hasEndlessLifetime())
      return;
   // An emitter with a limited lifetime gets here even while it is running, so a repeated trigger
   // starts it over.
   slot.active = true;
   current->reset(false);
}

MatrixF StatePropParticleEvent::computeEmitterTransform(const MatrixF& start,
                                                        StatePropInstance* instance) const
{
   const Point3F& scale = instance->getScale();
   const MatrixF& render = instance->getRenderTransform();
   MatrixF result;
   TSShapeInstance* shapeInstance = instance->getShapeInstance();
   // A node that is found takes precedence over noOrientation. A missing name, shape or node gives
   // -1 and falls through to the two placements relative to the prop itself.
   const S32 node = nodeName && shapeInstance ? instance->findShapeNode(nodeName) : -1;
   if (node >= 0)
   {
      MatrixF nodeTransform;
      shapeInstance->getNodeTransform(&nodeTransform, node);
      // The node's position is in unscaled shape space and the render matrix is applied without
      // the scale, so the scale is multiplied in here. A node at height 1 on a prop scaled by 2
      // must end up at height 2.
      nodeTransform.setPosition(nodeTransform.getPosition() * scale);
      result.mul(render, nodeTransform * start);
   }
   else if (noOrientation)
   {
      // Only the prop's position is used: the rotation stays that of start, so turning the prop
      // does not turn the emission.
      result = start;
      result.setPosition(start.getPosition() + render.getPosition());
   }
   else
      result.mul(render, start);
   // The offset runs along the axes of the result, not the world's, and grows with the prop. With
   // an unrotated result at (10, 0, 5), scale 2 and offset (0, 0, 1), the emitter lands at (10, 0,
   // 7).
   result.setPosition(result.mulP(offset * scale));
   return result;
}

void StatePropParticleEvent::update(F32 dt, EventSlot& slot, StatePropInstance* instance)
{
   NewParticleEmitter* current = slot.emitter;
   if (!instance->isGhost() || !slot.active || !current)
      return;
   const MatrixF start = useDirection ? createOrientFromUpDir(direction) : MatrixF();
   const MatrixF transform = computeEmitterTransform(start, instance);
   // On a client copy the velocity is read from the server copy's body, and is zero when there is
   // no server copy.
   const Point3F velocity = instance->getVelocity();
   current->setScale(instance->getScale());
   current->emitParticles(true, transform, velocity, frameMs(dt),
                          cleanUpStatePropParticlesOnStateChange ? getParticleGroup() : nullptr);
   // Once finished, the slot stays idle until the next fire; the emitter itself is kept for reuse.
   if (current->isFinished())
      slot.active = false;
}

// --- particle light --------------------------------------------------------------------

StatePropParticleLightEvent::StatePropParticleLightEvent() { kind = ParticleLightKind; }

void StatePropParticleLightEvent::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("type", TypeEnum, Offset(type, StatePropParticleLightEvent), 1,
            &Light::getTypeTable());
   addField("mask", TypeEnum, Offset(mask, StatePropParticleLightEvent), 1,
            &Light::getMaskTable());
   addField("noiseFreq", TypeF32, Offset(noiseFreq, StatePropParticleLightEvent));
   addField("noiseScale", TypeF32, Offset(noiseScale, StatePropParticleLightEvent));
   addField("lightScale", TypeF32, Offset(lightScale, StatePropParticleLightEvent));
}

void StatePropParticleLightEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   // The type travels as a single byte, so its values must stay within 0 to 255.
   stream->write(U8(type));
   stream->write(mask);
   stream->write(noiseFreq);
   stream->write(noiseScale);
   stream->write(lightScale);
}

void StatePropParticleLightEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   // The byte is read into a U8 first: reading straight into a wider member would consume more
   // bytes than were written and shift every field after it.
   U8 typeByte = 0;
   stream->read(&typeByte);
   type = typeByte;
   stream->read(&mask);
   stream->read(&noiseFreq);
   stream->read(&noiseScale);
   stream->read(&lightScale);
}

void StatePropParticleLightEvent::attach(EventSlot& slot, StatePropInstance* instance)
{
   if (!instance->isGhost())
      return;
   // Any earlier light is released first, since the slot holds just one and overwriting the
   // pointer would lose it.
   detach(slot, instance);
   auto* light = new ParticleLight;
   // A client copy in every operation: it lights through the client's
   // lighting manager and is never sent anywhere.
   light->markClientCopy();
   light->setEmitter(emitter);
   if (!light->registerObject())
   {
      delete light;
      return;
   }
   light->setType(U32(type));
   light->setMask(U32(mask));
   light->setNoiseFreq(noiseFreq);
   light->setNoiseScale(noiseScale);
   // The event drives the light.
   light->setProcessTicks(false);
   slot.light = light;
   slot.active = false;
}

void StatePropParticleLightEvent::detach(EventSlot& slot, StatePropInstance*)
{
   ParticleLight* light = slot.light;
   if (!light)
      return;
   // The light lets go of the emitter before it is put on the delete list, as it is not destroyed
   // on the spot here.
   light->setEmitter(nullptr);
   ITickable::moveToDeleteList(light);
   slot.light = nullptr;
}

void StatePropParticleLightEvent::fire(EventSlot& slot, StatePropInstance* instance)
{
   ParticleLight* light = slot.light;
   if (!instance->isGhost() || !light)
      return;
   slot.active = true;
   // Unlike a particle event, a light has no exception for endless effects: each trigger stops
   // what is running.
   light->stopEffects();
}

void StatePropParticleLightEvent::update(F32 dt, EventSlot& slot, StatePropInstance* instance)
{
   ParticleLight* light = slot.light;
   if (!instance->isGhost() || !slot.active || !light)
      return;
   // The start matrix is the identity, so useDirection and direction have no effect on a light;
   // node, noOrientation and offset apply as they do for particles.
   const MatrixF transform = computeEmitterTransform(MatrixF(), instance);
   light->setScale(instance->getScale());
   // Each frame's particles start where the prop is now, not spread back
   // along its way from the last frame.
   light->updateFromProp(false, transform, instance->getVelocity(), dt);
   if (light->isEffectFinished())
      slot.active = false;
}
