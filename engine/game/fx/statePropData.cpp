// StatePropState and StateProp: fields, preload, datablock streams, and the
// three field types that name them.
#include "game/fx/stateProp.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "game/fx/light_local.h"
#include "game/fx/particleStream_local.h"
#include "game/fx/statePropEvent.h"
#include "game/fx/statePropStream_local.h"
#include "platform/platform.h"
#include "sim/contextInterface.h"
#include "ts/tsShape.h"

#include <cstdio>

IMPLEMENT_CO_DATABLOCK(StatePropState);
IMPLEMENT_CO_DATABLOCK(StateProp);

// The first two types back the states and events arrays that StateProp registers in
// initPersistFields.
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeStatePropStatePtr, StatePropState);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeStatePropEventPtr, StatePropEvent);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeStatePropPtr, StateProp);

// The label holds either a pointer to the object's own name or the id printed into its buffer, so
// it should not outlive the object. c_str() chooses between them when called, so a copied label
// refers to its own buffer. A temporary label used inside a message call lives until that call
// ends.
ObjectLabel getObjectLabel(const SimObject* object)
{
   ObjectLabel label;
   if (!object)
   {
      label.name = "?";
      return label;
   }
   const char* name = object->getName();
   if (name && name[0])
      label.name = name;
   else
      std::snprintf(label.idText, sizeof(label.idText), "%d", S32(object->getId()));
   return label;
}

namespace {

// Zero stands for an empty slot in the stream, and resolveIds turns it back into a null pointer.
S32 idOf(const SimObject* object) { return object ? S32(object->getId()) : 0; }

/// Resolves received ids into pointers of class T; false (with the message)
/// at the first id that names no T.
template <class T>
bool resolveIds(const StateProp* prop, const S32* ids, DataBlockRef<T>* entries, U32 count,
                const char* message)
{
   // Ids of 12, 0 and 40 become a pointer, null and a pointer, so gaps between slots survive. The
   // ids themselves are left unchanged, which lets the caller start again after a failure.
   for (U32 i = 0; i < count; ++i)
   {
      entries[i] = nullptr;
      if (ids[i] == 0)
         continue;
      // The dynamic cast makes an id that belongs to another kind of object fail in the same way
      // as an id that is not found.
      entries[i] = dynamic_cast<T*>(Sim::findObject(SimObjectId(ids[i])));
      if (!entries[i])
      {
         Con::errorf(message, getObjectLabel(prop).c_str(), ids[i]);
         return false;
      }
   }
   return true;
}

} // namespace

// --- StatePropState --------------------------------------------------------------------

StatePropState::StatePropState() = default;

void StatePropState::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("name", TypeString, Offset(name, StatePropState));
   addField("sequenceName", TypeString, Offset(sequenceName, StatePropState));
   addField("firstFrame", TypeS32, Offset(firstFrame, StatePropState));
   addField("lastFrame", TypeS32, Offset(lastFrame, StatePropState));
   addField("loop", TypeBool, Offset(loop, StatePropState));
   addField("randomInitialFrame", TypeBool, Offset(randomInitialFrame, StatePropState));
   addField("lifeTime", TypeS32, Offset(lifeTime, StatePropState));
   addField("lifeTimeVariance", TypeS32, Offset(lifeTimeVariance, StatePropState));
   addField("timeScale", TypeF32, Offset(timeScale, StatePropState));
   addField("nextStateName", TypeString, Offset(nextStateName, StatePropState));
   addField("nextStateOnCollision", TypeString, Offset(nextStateOnCollision, StatePropState));
   addField("removeCollisionInThisState", TypeBool,
            Offset(removeCollisionInThisState, StatePropState));
   addField("collideWithActors", TypeBool, Offset(collideWithActors, StatePropState));
   addField("collideWithProps", TypeBool, Offset(collideWithProps, StatePropState));
   addField("collideWithBounds", TypeBool, Offset(collideWithBounds, StatePropState));
}

bool StatePropState::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   // A state is found by its name, and findState passes over states without one, so a nameless
   // state is refused here.
   if (!name || !name[0])
   {
      // The message names the field as the prop scripts knew it.
      Con::errorf("StatePropState:%s: Field stateName must be defined.", getObjectLabel(this).c_str());
      return false;
   }
   return true;
}

void StatePropState::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeStatePropText(stream, name);
   writeStatePropText(stream, sequenceName);
   stream->write(firstFrame);
   stream->write(lastFrame);
   stream->writeFlag(loop);
   stream->writeFlag(randomInitialFrame);
   stream->write(lifeTime);
   stream->write(lifeTimeVariance);
   // Fixed point keeps 16 fractional bits: 1.5 is sent as 98304 and returns exactly, while 0.1
   // returns as a nearby multiple of 1/65536. Values must stay within about 32768 either side of
   // zero to fit.
   stream->writeSignedInt(toFixed1616(timeScale), 32);
   writeStatePropText(stream, nextStateName);
   writeStatePropText(stream, nextStateOnCollision);
}

void StatePropState::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   // Reads follow packData's order exactly. The names come in through readStatePropName, since
   // event dispatch relies on interned name pointers being comparable.
   name = readStatePropName(stream);
   sequenceName = readStatePropName(stream);
   stream->read(&firstFrame);
   stream->read(&lastFrame);
   loop = stream->readFlag();
   randomInitialFrame = stream->readFlag();
   stream->read(&lifeTime);
   stream->read(&lifeTimeVariance);
   timeScale = fromFixed1616(stream->readSignedInt(32));
   nextStateName = readStatePropName(stream);
   nextStateOnCollision = readStatePropName(stream);
}

// --- StateProp -------------------------------------------------------------------------

StateProp::StateProp()
{
   // These three start on one shared interned entry, not null. shapeName stays null until it is
   // set, which is why preload tests the pointer before its first character.
   geometryType = StringTable->insert("");
   collisionSound = geometryType;
   collisionDecal = geometryType;
}

StateProp::~StateProp()
{
   // Gives back the reference that preload retained.
   if (mShape)
      mShape->release();
}

void StateProp::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("shapeName", TypeFilename, Offset(shapeName, StateProp));
   // The count makes this an indexed field: script fills states[0] to states[15], and the events
   // and contexts work the same way with their own limits.
   addField("states", TypeStatePropStatePtr, Offset(states, StateProp), MaxStates, nullptr);
   addField("events", TypeStatePropEventPtr, Offset(events, StateProp), MaxEvents, nullptr);
   addField("contexts", TypeContextDatablockPtr, Offset(contexts, StateProp), MaxContexts, nullptr);
   addField("hasRigidBody", TypeBool, Offset(hasRigidBody, StateProp));
   addField("saveState", TypeBool, Offset(saveState, StateProp));
   addField("orientOnVelocity", TypeBool, Offset(orientOnVelocity, StateProp));
   addField("geometryType", TypeString, Offset(geometryType, StateProp));
   addField("collisionSound", TypeString, Offset(collisionSound, StateProp));
   addField("collisionDecal", TypeString, Offset(collisionDecal, StateProp));
   addField("collisionDecalColor", TypeColorF, Offset(collisionDecalColor, StateProp));
   addField("substantialImpactThreshold", TypeF32, Offset(substantialImpactThreshold, StateProp));
   addField("overrideCollisionRadius", TypeF32, Offset(overrideCollisionRadius, StateProp));
   addField("noCollision", TypeBool, Offset(noCollision, StateProp));
   addField("bouncyThreshold", TypeF32, Offset(bouncyThreshold, StateProp));
   addField("bouncyness", TypeF32, Offset(bouncyness, StateProp));
   addField("disableBodyAtRest", TypeBool, Offset(disableBodyAtRest, StateProp));
   addField("mountScale", TypePoint3F, Offset(mountScale, StateProp));
}

bool StateProp::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Script methods can then be defined on one prop by its name.
   StringTableEntry own = getName();
   // Linking puts the object's name in front of its class in method lookup, so a method defined
   // for this prop is found before the class's. If the link fails, the prop keeps the namespace it
   // had and is still added.
   if (own && own[0] && Con::linkNamespaces(getClassName(), own))
      mNameSpace = Con::lookupNamespace(own);
   return true;
}

bool StateProp::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   // The order below matters: the shape is loaded, received ids become pointers, and then the
   // states are checked. Checking earlier would reject a received prop, whose state pointers are
   // null until its ids are resolved.
   if (!Parent::preload(server, errorBuffer))
      return false;

   // A prop without a shape name skips loading and can still pass preload, so users of getShape()
   // have to handle null.
   if (shapeName && shapeName[0])
   {
      TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(shapeName));
      // Repeating preload with the same shape leaves the reference count alone. For a different
      // one, the new shape is retained before the old is released. A failed load, or a resource
      // that is not a TSShape, gives null here, so the old shape is dropped and the error below is
      // reported.
      if (shape != mShape)
      {
         if (shape)
            shape->retain();
         if (mShape)
            mShape->release();
         mShape = shape;
      }
      if (!mShape)
      {
         Con::errorf("StateProp:%s: Failed to load shape: %s.", getObjectLabel(this).c_str(), shapeName);
         return false;
      }
   }

   // A prop defined by script already holds pointers and skips this block.
   if (mHoldsIds)
   {
      if (!resolveIds(this, mStateIds, states, MaxStates,
                      "StateProp:%s: Failed to find StatePropState datablock with id: %d."))
         return false;
      if (!resolveIds(this, mEventIds, events, MaxEvents,
                      "StateProp:%s: Failed to find StatePropEvent datablock with id: %d."))
         return false;
      if (!resolveIds(this, mContextIds, contexts, MaxContexts,
                      "StateProp:%s: Failed to find ContextDatablock with id: %d."))
         return false;
      // Cleared after all three arrays have resolved. If one fails, the flag stays set, so a later
      // preload resolves everything again and packData goes on sending the ids.
      mHoldsIds = false;
   }

   // One filled slot is enough, and it can be any slot: a prop with a state in slot 5 alone
   // passes.
   for (StatePropState* state : states)
      if (state)
         return true;
   Con::errorf("StateProp:%s: No states defined.", getObjectLabel(this).c_str());
   return false;
}

StatePropState* StateProp::findState(const char* stateName) const
{
   if (!stateName)
      return nullptr;
   // Empty slots and nameless states are passed over. With "Idle" in slot 2 and "idle" in slot 7,
   // a search for "IDLE" returns slot 2, so the later state cannot be reached by name.
   for (StatePropState* state : states)
      if (state && state->name && !strCompareNoCase(state->name, stateName))
         return state;
   return nullptr;
}

void StateProp::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeStatePropText(stream, shapeName);
   // Until preload has resolved the ids, the pointers are null and would be written as zeros.
   // Sending the stored ids instead lets a received prop be packed again without losing its
   // references.
   for (U32 i = 0; i < MaxStates; ++i)
      stream->write(mHoldsIds ? mStateIds[i] : idOf(states[i]));
   for (U32 i = 0; i < MaxEvents; ++i)
      stream->write(mHoldsIds ? mEventIds[i] : idOf(events[i]));
   for (U32 i = 0; i < MaxContexts; ++i)
      stream->write(mHoldsIds ? mContextIds[i] : idOf(contexts[i]));
   stream->writeFlag(hasRigidBody);
   stream->writeFlag(saveState);
   stream->writeFlag(orientOnVelocity);
   stream->writeFlag(noCollision);
   stream->write(bouncyThreshold);
   stream->write(bouncyness);
   // unpackData must pass the same 0.01, as the written numbers have meaning only with that scale.
   stream->writeCompressedPoint(mountScale, 0.01f);
   writeStatePropText(stream, geometryType);
   writeStatePropText(stream, collisionSound);
   writeStatePropText(stream, collisionDecal);
   writeColorBytes(stream, collisionDecalColor);
   stream->writeSignedInt(toFixed1616(substantialImpactThreshold), 32);
   stream->write(overrideCollisionRadius);
}

void StateProp::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   shapeName = readStatePropName(stream);
   // Each slot's id is stored and its pointer cleared, so nothing left from an earlier definition
   // can be mistaken for the new one. No lookup happens here, so the datablocks named by the ids
   // need not exist yet.
   for (U32 i = 0; i < MaxStates; ++i)
   {
      stream->read(&mStateIds[i]);
      states[i] = nullptr;
   }
   for (U32 i = 0; i < MaxEvents; ++i)
   {
      stream->read(&mEventIds[i]);
      events[i] = nullptr;
   }
   for (U32 i = 0; i < MaxContexts; ++i)
   {
      stream->read(&mContextIds[i]);
      contexts[i] = nullptr;
   }
   hasRigidBody = stream->readFlag();
   saveState = stream->readFlag();
   orientOnVelocity = stream->readFlag();
   noCollision = stream->readFlag();
   stream->read(&bouncyThreshold);
   stream->read(&bouncyness);
   stream->readCompressedPoint(&mountScale, 0.01f);
   // Both text readers take what writeStatePropText wrote. These three use the text reader, while
   // shapeName above uses the name reader.
   geometryType = readStatePropText(stream);
   collisionSound = readStatePropText(stream);
   collisionDecal = readStatePropText(stream);
   readColorBytes(stream, &collisionDecalColor);
   substantialImpactThreshold = fromFixed1616(stream->readSignedInt(32));
   stream->read(&overrideCollisionRadius);
   // From here on the ids are the authority: packData writes them, and the next preload resolves
   // them.
   mHoldsIds = true;
}
