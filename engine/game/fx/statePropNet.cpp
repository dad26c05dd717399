// StatePropInstance's two copies: the ghost update, the direct link between
// a client copy and its server copy in one process, and override colours.
#include "game/fx/statePropInstance.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleStream_local.h"
#include "game/fx/stateProp.h"
#include "sim/netConnection.h"

namespace {

const char* nameText(const SimObject* object)
{
   // An unnamed object can give null here, which must not reach the %s of the error messages
   // below.
   const char* name = object->getName();
   return name ? name : "";
}

} // namespace

// --- the link --------------------------------------------------------------------------

StatePropInstance* StatePropInstance::getServerCopy()
{
   if (!isGhost())
      return this;
   // Null when the ghost has no server object of this class in the process, so callers must test
   // the result.
   return dynamic_cast<StatePropInstance*>(getServerObject());
}

StatePropInstance* StatePropInstance::getClientCopy()
{
   if (isGhost())
      return this;
   // Null until linkToServerCopy has run on the client copy, and again after unlinkFromServerCopy.
   return mClientObject;
}

void StatePropInstance::linkToServerCopy()
{
   StatePropInstance* server = dynamic_cast<StatePropInstance*>(getServerObject());
   if (!server)
   {
      Con::errorf("Client StatePropInstance: %s (%i) doesn't have a valid server object pointer.",
                  nameText(this), S32(getId()));
      return;
   }
   // A server copy holds one client copy: the first to link keeps the place, and a later one is
   // reported and left unlinked.
   if (server->mClientObject)
   {
      Con::errorf("Server StatePropInstance: %s (%i) already is refrencing a client.", nameText(server),
                  S32(server->getId()));
      return;
   }
   server->mClientObject = this;
   // setOutlineHighlight reaches a client copy only through the pointer just set, so a highlight
   // that is already active is caught up here.
   applyOutlineHighlight(*server);
}

void StatePropInstance::unlinkFromServerCopy()
{
   StatePropInstance* server = dynamic_cast<StatePropInstance*>(getServerObject());
   if (!server)
      return;
   // A client copy that was refused in linkToServerCopy also comes through here; without this
   // comparison it would cut the link of the copy that holds it.
   if (server->mClientObject == this)
      server->mClientObject = nullptr;
   else
      Con::errorf("Server StatePropInstance: %s (%i) is refrencing a different client.", nameText(server),
                  S32(server->getId()));
}

// --- override colours ------------------------------------------------------------------

void StatePropInstance::pushOverrideColors()
{
   // Entries past the count are made transparent: with a count of 2, entries 2 to 5 get alpha 0.
   for (U32 i = mOverrideColorCount; i < MaxOverrideColors; ++i)
      mOverrideColors[i].alpha = 0.0f;
   for (EventSlot& slot : mSlots)
   {
      NewParticleEmitter* emitter = slot.emitter;
      if (!emitter)
         continue;
      // Clearing first makes the list replace the emitter's old colours instead of adding to them;
      // a count of 0 leaves the emitter with none.
      emitter->clearOverrideColors();
      for (U32 i = 0; i < mOverrideColorCount; ++i)
         emitter->addOverrideColor(mOverrideColors[i]);
   }
}

void StatePropInstance::setOverrideColors(NewParticleEmitter* emitter)
{
   if (!emitter)
      return;
   const U32 count = emitter->getOverrideColorCount();
   // The array has room for six, so an emitter reporting 8 colours would give its first 6. They
   // are copied before the push, which clears the slot emitters and so possibly this very emitter.
   mOverrideColorCount = count < MaxOverrideColors ? count : MaxOverrideColors;
   for (U32 i = 0; i < mOverrideColorCount; ++i)
      mOverrideColors[i] = emitter->getOverrideColor(i);
   pushOverrideColors();
   markBits(ColorMask);
}

// --- the update ------------------------------------------------------------------------

U32 StatePropInstance::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   // The mask goes first because the blocks carry no tags: unpackUpdate knows only from these bits
   // which blocks follow, and must read them in exactly this order.
   stream->writeInt(S32(mask), 32);
   if (mask & PropMask)
      stream->writeInt(mProp ? S32(mProp->getId()) : 0, 32);
   if (mask & StateMask)
   {
      stream->writeString(mStateName ? mStateName : "");
      // An ended state waits for this flag before the machine moves on; packing the name for any
      // one connection sets it.
      mStateSent = true;
   }
   if (mask & TransformMask)
   {
      stream->writeAffineTransform(getTransform());
      stream->write(mObjScale.x);
      stream->write(mObjScale.y);
      stream->write(mObjScale.z);
   }
   if (mask & JointMask)
      stream->writeFlag(mJointDisplay);
   if (mask & IgnoreLightsMask)
      stream->writeFlag(mIgnoreLights);
   // This is bit 4, yet its flag follows those of the higher bits 64 and 128; the reader has it in
   // the same place.
   if (mask & HiddenMask)
      stream->writeFlag(isHidden());
   if (mask & ContextMask)
   {
      stream->writeFlag(mContextCollisionDisabled);
      stream->writeFlag(mContextIconsOnMouse);
      for (ContextDatablock* context : mContexts.slots)
         stream->writeInt(context ? S32(context->getId()) : -1, 32);
   }
   if (mask & ColorMask)
   {
      stream->write(mOverrideColorCount);
      for (U32 i = 0; i < mOverrideColorCount; ++i)
         writeColorBytes(stream, mOverrideColors[i]);
   }
   // Only the parent's leftover bits are returned; the blocks written here ask for no resend.
   return retMask;
}

void StatePropInstance::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   const U32 mask = U32(stream->readInt(32));
   // Entering a state can run script that deletes this object. The guarded pointer then turns
   // null, and no member may be touched after that.
   SimObjectPtr<StatePropInstance> self(this);
   // The prop has to be taken before the state is chosen, since taking it drops the current state.
   if (mask & PropMask)
      takeProp(true, stream->readInt(32));
   if (mask & StateMask)
   {
      char name[256] = {};
      stream->readString(name);
      // The name is interned because state events are matched by comparing name pointers, not
      // text.
      mStateName = name[0] ? StringTable->insert(name) : nullptr;
      chooseState();
      if (!self)
         return;
   }
   if (mask & TransformMask)
   {
      MatrixF transform;
      stream->readAffineTransform(&transform);
      Point3F scale;
      stream->read(&scale.x);
      stream->read(&scale.y);
      stream->read(&scale.z);
      setTransform(transform);
      // The render transform is set as well, so the drawn position jumps together with the
      // simulated one.
      setRenderTransform(transform);
      setScale(scale);
   }
   if (mask & JointMask)
      mJointDisplay = stream->readFlag();
   if (mask & IgnoreLightsMask)
      mIgnoreLights = stream->readFlag();
   if (mask & HiddenMask)
      setHidden(stream->readFlag());
   if (mask & ContextMask)
   {
      mContextCollisionDisabled = stream->readFlag();
      mContextIconsOnMouse = stream->readFlag();
      // An id that finds no object, or one of another class, leaves the slot null.
      for (DataBlockRef<ContextDatablock>& slot : mContexts.slots)
         slot = dynamic_cast<ContextDatablock*>(Sim::findObject(SimObjectId(stream->readInt(32))));
   }
   if (mask & ColorMask)
   {
      U32 count = 0;
      stream->read(&count);
      // No server sends more than an emitter holds.
      if (count > MaxOverrideColors)
      {
         // The count limits the writes into the six-entry array below, so it is tested before it
         // is stored; on this path the old count and colours stay as they were.
         NetConnection::setLastError("Invalid packet StatePropInstance::unpackUpdate()");
         return;
      }
      mOverrideColorCount = count;
      for (U32 i = 0; i < count; ++i)
         readColorBytes(stream, &mOverrideColors[i]);
      pushOverrideColors();
   }
}
