// StatePropInstance: taking a prop, choosing and adopting states, the state
// clock, event dispatch, self-deletion, mounting and the field-change hook.
#include "game/fx/statePropInstance.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/fx/light.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/stateProp.h"
#include "game/processList.h"
#include "game/shapeBase.h"
#include "math/mRandom.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Runs one placed prop: it takes the prop's shape, events and contexts, plays one named state at a
// time and fires that state's events. Changes to the prop or state pass through onStaticModified,
// which calls takeProp or chooseState and then marks what the server has to send. Each frame
// advanceTime moves the state clock, then the position, then dispatches events. Server and client
// copies run the same clock, but the server picks the follow-up state and the client waits for it.
// Script may run inside a state change or an event and delete the instance, so callers hold a
// SimObjectPtr to themselves across those calls. Taking a prop clears the state, so the prop must
// be set before the state name.
IMPLEMENT_CO_NETOBJECT(StatePropInstance);

namespace {

// The three masks share no bits, so takeStateCollideBits can add or remove one group without
// disturbing the other two.
constexpr U32 ActorBits = 0x1C00;
constexpr U32 PropBits = 0x6000;
constexpr U32 BoundsBits = 0xFF;

bool isSet(StringTableEntry name) { return name && name[0]; }

} // namespace

void StatePropInstance::markBits(U32 bits)
{
   // Only the server copy has anything to send.
   if (!isGhost())
      setMaskBits(bits);
}

StatePropInstance::StatePropInstance()
{
   mTypeMask |= EnvironmentObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   mPhysicsCategoryBits |= 0x122000;
   mContexts.setOwner(this);
   for (ColorF& color : mOverrideColors)
      color.set(0.0f, 0.0f, 0.0f, 0.0f);
   setProcessTicks(false);
}

StatePropInstance::~StatePropInstance()
{
   // A copy made from an update but never registered still holds what its
   // events attached.
   for (EventSlot& slot : mSlots)
      if (StatePropEvent* event = slot.event)
         event->detach(slot, this);
}

// Fields are bound straight to the members; the work that follows a write is done in
// onStaticModified, which compares these names as text. A field renamed here must be renamed there
// too.
void StatePropInstance::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("prop", TypeStatePropPtr, Offset(mProp, StatePropInstance));
   addField("stateName", TypeString, Offset(mStateName, StatePropInstance));
   addField("ignoreLights", TypeBool, Offset(mIgnoreLights, StatePropInstance));
   addField("contextCollisionDisabled", TypeBool, Offset(mContextCollisionDisabled, StatePropInstance));
   addField("contextIconsOnMouse", TypeBool, Offset(mContextIconsOnMouse, StatePropInstance));
   addGroup("Context");
   addField("Contexts", TypeContextDatablockPtr, Offset(mContexts.slots, StatePropInstance),
            ContextInterface::MaxContexts, nullptr);
   endGroup("Context");
}

// --- registration ----------------------------------------------------------------------

bool StatePropInstance::onAdd()
{
   if (!Parent::onAdd())
      return false;
   StringTableEntry own = getName();
   // A named instance gets a script namespace of its own linked to the class's, so script can
   // define methods for this one object.
   if (own && own[0] && Con::linkNamespaces(getClassName(), own))
      mNameSpace = Con::lookupNamespace(own);
   if (isGhost())
      linkToServerCopy();
   // Without a prop there is no shape to give bounds, so a box 10 units on a side stands in for
   // them.
   if (!mProp)
   {
      mObjBox = Box3F(-5.0f, -5.0f, -5.0f, 5.0f, 5.0f, 5.0f);
      resetWorldBox();
   }
   placePhysics();
   addToScene();
   return true;
}

void StatePropInstance::onRemove()
{
   if (isGhost())
      unlinkFromServerCopy();
   clearProp();
   // clearProp leaves mProp set, because takeProp calls it with the new prop already in place;
   // here the reference has to be dropped separately.
   mProp = nullptr;
   removeFromScene();
   Parent::onRemove();
}

void StatePropInstance::onDelete() { deleteObject(); }

void StatePropInstance::onDeleteNotify(SimObject* object)
{
   // The shape goes: its chain goes with it, so only the prop's side is left.
   if (mMountObject && object == static_cast<SimObject*>(mMountObject))
   {
      mMountObject = nullptr;
      mMountNext = nullptr;
      mMountNode = -1;
      mBody.wake();
   }
   Parent::onDeleteNotify(object);
}

// --- the prop --------------------------------------------------------------------------

S32 StatePropInstance::findShapeNode(const char* name) const
{
   // Goes from text to the shape's name index and from that to the node. No shape, an empty name
   // and an unknown name all give -1.
   if (!mShapeInstance || !name || !name[0])
      return -1;
   TSShape* shape = mShapeInstance->getShape();
   const S32 nameIndex = shape ? shape->findName(name) : -1;
   return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
}

// Returns the instance to having no shape, state or events. Events are detached through the slots,
// not through mProp, so the old prop's events are released correctly even when mProp already
// points to the new one.
void StatePropInstance::clearProp()
{
   destroyPhysics();
   mToonLines.clear();
   mShapeInstance.reset();
   mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
   resetWorldBox();
   setRenderTransform(getTransform());
   mStateName = nullptr;
   mState = nullptr;
   // Just dropped, not destroyed: the thread belonged to the shape instance reset above.
   mThread = nullptr;
   mFrameScale = mStart = mEnd = mDirection = mElapsed = mExtraLife = mPosition = 0.0f;
   mEnded = false;
   for (EventSlot& slot : mSlots)
   {
      if (StatePropEvent* event = slot.event)
         event->detach(slot, this);
      slot.event = nullptr;
      slot.emitter = nullptr;
      slot.light = nullptr;
      slot.active = false;
   }
   mFiredMask = 0;
   mStateEvents = 0;
   mFrameWorkEvents = 0;
   // All ones differs from the waiting set unless 32 events wait at once, so the next
   // dispatchEvents works out the due time afresh.
   mDueWaiting = ~0u;
   mContexts.clear();
}

// With byId the prop is looked up from the id, where 0 means none; otherwise mProp has already
// been set by the caller. An id that finds no StateProp gives a warning and leaves the instance
// empty.
void StatePropInstance::takeProp(bool byId, S32 id)
{
   if (byId)
   {
      mProp = id ? dynamic_cast<StateProp*>(Sim::findObject(SimObjectId(id))) : nullptr;
      if (id && !mProp)
         Con::warnf("StatePropInstance:%s: Failed to find prop with id: %i", getObjectLabel(this).c_str(), id);
   }
   clearProp();
   if (!mProp)
      return;

   if (TSShape* shape = mProp->getShape())
   {
      // Through the resource, so the materials are looked up beside the shape.
      mShapeInstance = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(shape), isGhost());
      // Gives the client copy its own material list, apart from the one in the shape resource that
      // other instances share.
      if (isGhost())
         mShapeInstance->cloneMaterialList();
      mObjBox = shape->bounds;
      resetWorldBox();
      setRenderTransform(getTransform());
   }
   if (isGhost())
      collectToonLines();
   else
   {
      mHighlightColor = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
      mHighlightWidth = 3.0f;
      mHighlightActive = false;
   }
   for (U32 i = 0; i < MaxEvents; ++i)
   {
      mSlots[i].event = mProp->events[i];
      if (!mSlots[i].event)
         continue;
      // Each slot has one bit in the 32-bit masks, so MaxEvents must not exceed 32.
      if (mSlots[i].event->hasFrameWork())
         mFrameWorkEvents |= 1u << i;
      mSlots[i].event->attach(mSlots[i], this);
   }
   for (ContextDatablock* context : mProp->contexts)
      if (context)
         mContexts.addContextDatablock(context);
   createPhysics();
}

void StatePropInstance::setProp(StateProp* prop)
{
   mProp = prop;
   onStaticModified("prop");
}

// --- states ----------------------------------------------------------------------------

bool StatePropInstance::hasStateNamed(const char* name) const
{
   return mProp && mProp->findState(name) != nullptr;
}

void StatePropInstance::setStateName(const char* name)
{
   // Interned, so the pointer stays valid after the caller's string is gone. The hook is then
   // called by hand, giving the same result as a field write from script.
   mStateName = name ? StringTable->insert(name) : nullptr;
   onStaticModified("stateName");
}

// Changes state and has the client copy leave out one audio event. Choosing a state fires nothing
// by itself, as firing waits for dispatchEvents, so the flag can be set after the change. On the
// server it is set directly on the linked client copy.
void StatePropInstance::setStateSilently(const char* name)
{
   SimObjectPtr<StatePropInstance> self(this);
   setStateName(name);
   if (!self)
      return;
   if (isGhost())
      mSkipNextAudio = true;
   else if (StatePropInstance* client = mClientObject)
      client->mSkipNextAudio = true;
}

// Reading clears the flag, so one silent change mutes one audio event and later ones sound again.
bool StatePropInstance::takeSkipNextAudio()
{
   const bool skip = mSkipNextAudio;
   mSkipNextAudio = false;
   return skip;
}

// Stops the old state and starts the one named by mStateName. An unknown name leaves no state,
// with a warning; a null name keeps mState and adopts it again from its start.
void StatePropInstance::chooseState()
{
   if (!mProp)
      return;

   if (mThread && mShapeInstance)
      mShapeInstance->destroyThread(mThread);
   mThread = nullptr;
   mFrameScale = mStart = mEnd = mDirection = mElapsed = mExtraLife = mPosition = 0.0f;
   mEnded = false;
   mCollided = false;
   for (EventSlot& slot : mSlots)
   {
      StatePropEvent* event = slot.event;
      if (!event || !event->stateChangeKill)
         continue;
      // Particle kinds are just switched off and keep their emitter in the slot, while a trail is
      // released through detach.
      if (event->kind == StatePropEvent::ParticleKind || event->kind == StatePropEvent::ParticleLightKind)
         slot.active = false;
      else if (event->kind == StatePropEvent::MotionTrailKind)
         event->detach(slot, this);
   }
   for (EventSlot& slot : mSlots)
   {
      auto* particles = slot.event && slot.event->kind == StatePropEvent::ParticleKind
                           ? static_cast<StatePropParticleEvent*>(slot.event.get())
                           : nullptr;
      // The group belongs to the datablock, so this also removes the particles that other
      // instances of the prop made through the same event.
      if (particles && particles->cleanUpStatePropParticlesOnStateChange)
         particles->renewParticleGroup();
   }
   // Cleared even when the same state is chosen again, so its events can fire once more.
   mFiredMask = 0;

   if (mStateName)
   {
      mState = mProp->findState(mStateName);
      if (!mState)
         Con::warnf("StatePropInstance:%s: Failed to find state: %s in prop: %s", getObjectLabel(this).c_str(),
                    mStateName, getObjectLabel(mProp).c_str());
   }
   noteStateEvents();
   if (mState)
      adoptState();
}

void StatePropInstance::adoptState()
{
   StatePropState* state = mState;
   // Adds a random share of the variance, cut to whole milliseconds: a lifeTime of 1000 with a
   // variance of 200 and a draw of 0.5 ends at 1100. Server and client draw separately, so their
   // ends may differ.
   mExtraLife = F32(S32(F32(state->lifeTimeVariance) * globalRandom.randF()));

   if (isSet(state->sequenceName))
   {
      TSShape* shape = mShapeInstance ? mShapeInstance->getShape() : nullptr;
      if (shape)
      {
         const S32 nameIndex = shape->findName(state->sequenceName);
         const S32 sequence = nameIndex < 0 ? -1 : shape->findSequence(nameIndex);
         // If the sequence is missing or no thread can be added, mThread stays null. The state
         // then ends by time or collision, and frame triggers cannot fire because mFrameScale is
         // 0.
         if (sequence >= 0 && (mThread = mShapeInstance->addThread()) != nullptr)
         {
            mShapeInstance->setSequence(mThread, sequence, 0.0f);
            const S32 frames = shape->sequences[sequence].numKeyframes;
            // Frames become fractions of the sequence. With 30 keyframes, firstFrame 15 and
            // lastFrame 0, the start is 0.5, the end 0 and the direction -1, so it plays
            // backwards. The floor of 1 avoids a division by zero.
            mFrameScale = F32(frames > 0 ? frames : 1);
            mStart = state->firstFrame == -1 ? 0.0f : F32(state->firstFrame) / mFrameScale;
            mEnd = state->lastFrame == -1 ? 1.0f : F32(state->lastFrame) / mFrameScale;
            mDirection = mEnd >= mStart ? 1.0f : -1.0f;
            mPosition = mStart;
            // Applies to the first pass; when the loop comes round, advanceState returns to
            // mStart.
            if (state->loop && state->randomInitialFrame)
               mPosition = mStart + (mEnd - mStart) * globalRandom.randF();
            mShapeInstance->setPos(mThread, mPosition);
            mShapeInstance->setTimeScale(mThread, mDirection * state->timeScale);
         }
         else
            Con::warnf("StatePropInstance:%s: Couldn't find sequence: %s for state: %s of prop: %s",
                       getObjectLabel(this).c_str(), state->sequenceName, state->name,
                       getObjectLabel(mProp).c_str());
      }
      else
         Con::warnf("StatePropInstance:%s: State: %s uses sequence: %s but prop: %s has no shape.",
                    getObjectLabel(this).c_str(), state->name, state->sequenceName,
                    getObjectLabel(mProp).c_str());
   }

   if (state->removeCollisionInThisState)
      destroyPhysics();
   else
   {
      // An earlier state may have removed the physics, so it is asked for again before this
      // state's collision bits are set.
      createPhysics();
      takeStateCollideBits();
   }

   // Kept last because the script may delete the instance or choose another state; by then this
   // state is fully set up, and chooseState does nothing after adoptState returns.
   if (!isGhost() && mProp->saveState && getId() != 0)
      callScript("onAdoptNewState", Con::getIntArg(S32(state->getId())));
}

void StatePropInstance::takeStateCollideBits()
{
   const StatePropState* state = mState;
   if (isGhost() || !state || !mProp || !mProp->hasRigidBody || mProp->noCollision)
      return;
   // Each group is either added or removed, so no bits are left over from the state before.
   state->collideWithActors ? addCollisionBits(ActorBits) : removeCollisionBits(ActorBits);
   state->collideWithProps ? addCollisionBits(PropBits) : removeCollisionBits(PropBits);
   state->collideWithBounds ? addCollisionBits(BoundsBits) : removeCollisionBits(BoundsBits);
}

// --- the frame -------------------------------------------------------------------------

bool StatePropInstance::advanceState(F32 dt)
{
   // The result is false just when a state change has deleted the instance, and the caller must
   // then touch nothing more. An ended state stops its clock here and holds its pose.
   if (!mState || mEnded)
      return true;
   StatePropState* state = mState;
   mElapsed += dt * 1000.0f;
   // Compared in milliseconds, while dt is in seconds. A negative lifeTime never times out; 0 with
   // no variance ends on the first frame.
   const bool timedOut = state->lifeTime >= 0 && mElapsed >= F32(state->lifeTime) + mExtraLife;

   bool atEnd = false;
   if (mThread)
   {
      if (std::fabs(mEnd - mStart) > 1.1920929e-7f)
      {
         mShapeInstance->advanceTime(dt);
         // The server needs just the thread's position; posing the nodes is left to the client
         // copy.
         if (isGhost())
            mShapeInstance->animate();
      }
      const F32 previous = mPosition;
      mPosition = mShapeInstance->getPos(mThread);
      if (mDirection > 0.0f)
      {
         // Moving backwards during forward play means the sequence wrapped within this frame: from
         // 0.95 to 0.05, say. The position is pinned to mEnd so the end is not missed. The other
         // branch mirrors this for reverse play.
         if (previous > mPosition)
         {
            mShapeInstance->setPos(mThread, mEnd);
            mPosition = mEnd;
         }
         atEnd = mPosition >= mEnd;
      }
      else
      {
         if (previous < mPosition)
         {
            mShapeInstance->setPos(mThread, mEnd);
            mPosition = mEnd;
         }
         atEnd = mPosition <= mEnd;
      }
      // A looping state does not end by reaching its last frame. Its events are armed again for
      // the next pass, but mElapsed runs on, so lifeTime covers all passes together.
      if (atEnd && state->loop)
      {
         mShapeInstance->setPos(mThread, mStart);
         mPosition = mStart;
         mFiredMask = 0;
         atEnd = false;
      }
   }

   mEnded = timedOut || atEnd || mCollided;
   if (!mEnded)
      return true;

   // Tested before the collision, so when both happen in one frame nextStateName wins.
   if ((timedOut || atEnd) && isSet(state->nextStateName))
   {
      // mEnded stays true, which holds the client copy still until the server's next state
      // arrives.
      if (isGhost())
         return true;
      if (!mStateSent)
      {
         // Once the clients have the state, the test passes.
         mEnded = false;
         return true;
      }
      mStateName = state->nextStateName;
      SimObjectPtr<StatePropInstance> self(this);
      onStaticModified("stateName");
      return bool(self);
   }
   if (mCollided)
   {
      // With no collision state named, the null name makes chooseState adopt the current state
      // again from its start.
      if (!isGhost())
      {
         mStateName = isSet(state->nextStateOnCollision) ? state->nextStateOnCollision : nullptr;
         SimObjectPtr<StatePropInstance> self(this);
         onStaticModified("stateName");
         if (!self)
            return false;
      }
      mCollided = false;
      return true;
   }
   // No next state follows, so the pose is held exactly at mEnd even if the last step went beyond
   // it.
   if (atEnd && mThread)
   {
      mShapeInstance->setPos(mThread, mEnd);
      mPosition = mEnd;
   }
   return true;
}

void StatePropInstance::noteStateEvents()
{
   mStateEvents = 0;
   mDueWaiting = ~0u;
   if (!mState)
      return;
   // Matches names by pointer, which relies on both being interned. The set is taken once per
   // chosen state, so dispatchEvents compares no names.
   for (U32 i = 0; i < MaxEvents; ++i)
      if (mSlots[i].event && mSlots[i].event->stateName == mState->name)
         mStateEvents |= 1u << i;
}

inline bool StatePropInstance::isDue(const StatePropEvent* event) const
{
   // Either trigger is enough. Frame 15 of 30 gives 0.5: forward play fires at or above it,
   // reverse play at or below it. Testing for "reached" rather than "equal" keeps a long frame
   // from stepping over a trigger.
   bool fires = event->triggerTime >= 0 && mElapsed >= F32(event->triggerTime);
   if (!fires && event->triggerFrame >= 0 && mFrameScale > 0.0f)
   {
      const F32 frame = F32(event->triggerFrame) / mFrameScale;
      fires = (mDirection > 0.0f && mPosition >= frame) || (mDirection < 0.0f && mPosition <= frame);
   }
   return fires;
}

// Caches the earliest trigger time of the waiting events. One frame trigger among them turns
// mDueByTime off, since animation position cannot be foretold from the clock. With nothing waiting
// the time is infinite, so dispatchEvents returns at once.
void StatePropInstance::noteDueTime(U32 waiting)
{
   mDueWaiting = waiting;
   mDueChangeCount = StatePropEvent::smChangeCount;
   mDueAt = std::numeric_limits<F32>::infinity();
   mDueByTime = true;
   // Clearing the lowest set bit visits just the waiting slots: 0110 becomes 0100, then 0.
   for (; waiting; waiting &= waiting - 1)
   {
      const StatePropEvent* event = mSlots[__builtin_ctz(waiting)].event;
      if (event->triggerFrame >= 0)
         mDueByTime = false;
      if (event->triggerTime >= 0)
         mDueAt = std::min(mDueAt, F32(event->triggerTime));
   }
}

void StatePropInstance::dispatchEvents(F32 dt)
{
   // Most frames nothing fires and no event has per-frame work: one look at
   // the triggers ends the frame (the walk below tests them again).
   if (!mFrameWorkEvents)
   {
      U32 waiting = mStateEvents & ~mFiredMask;
      if (waiting != mDueWaiting || mDueChangeCount != StatePropEvent::smChangeCount)
         noteDueTime(waiting);
      if (mDueByTime)
      {
         if (!(mElapsed >= mDueAt))
            return;
      }
      else
      {
         while (waiting && !isDue(mSlots[__builtin_ctz(waiting)].event))
            waiting &= waiting - 1;
         if (!waiting)
            return;
      }
   }
   // The slots of the current state's events not yet fired, and those with
   // per-frame work; the others have nothing to do.  Only firing can reach
   // script, which may choose another state or prop: the sets are taken
   // again after each firing.
   U32 pending = (mStateEvents & ~mFiredMask) | mFrameWorkEvents;
   while (pending)
   {
      const U32 i = U32(__builtin_ctz(pending));
      const U32 bit = 1u << i;
      pending &= pending - 1;
      EventSlot& slot = mSlots[i];
      StatePropEvent* event = slot.event;
      if (mStateEvents & ~mFiredMask & bit)
      {
         if (isDue(event))
         {
            // Marked before firing, because fire may choose a new state and clear the mask;
            // marking afterwards would wrongly count this slot as fired in that new state.
            mFiredMask |= bit;
            SimObjectPtr<StatePropInstance> self(this);
            event->fire(slot, this);
            if (!self)
               return;
            // Keeps the slots after this one: for slot 2, bit is 4 and the mask drops slots 0 to
            // 2. For slot 31 the shift gives 0 and nothing is left. A new state's events in
            // earlier slots wait for the next frame.
            const U32 later = ~((bit << 1) - 1);
            pending = ((mStateEvents & ~mFiredMask) | mFrameWorkEvents) & later;
            // Firing put another prop's event in this slot, so the old event must not be updated
            // with it.
            if (slot.event != event)
               continue;
         }
      }
      if (mFrameWorkEvents & bit)
         event->update(dt, slot, this);
   }
}

void StatePropInstance::advanceTime(F32 dt)
{
   // Also stops the state clock, the self-delete countdown and the events, which carry on from the
   // same point afterwards.
   if (mHidden || isProcessListPaused())
      return;
   if (!isGhost() && mSelfDeleteTime != 0.0f)
   {
      // The time is in seconds and 0 means no deletion is pending. Zeroing it before queueing
      // keeps the instance from being queued again.
      if (dt >= mSelfDeleteTime)
      {
         mSelfDeleteTime = 0.0f;
         ITickable::moveToDeleteList(this);
         return;
      }
      mSelfDeleteTime -= dt;
   }

   if (!advanceState(dt))
      return;
   mPhysicsTime += dt;
   // On the server a mount takes the place of the rigid body as the source of the position. Events
   // are dispatched after this, so sounds and attacks use this frame's position.
   if (mMountObject && !isGhost())
      takeMountTransform();
   else if (mProp && mProp->hasRigidBody && !followBody(dt))
      return;
   if (mStateEvents | mFrameWorkEvents)
      dispatchEvents(dt);
}

// --- mounting --------------------------------------------------------------------------

void StatePropInstance::takeMountTransform()
{
   // The server copy writes the same transform and scale straight into the linked client copy, so
   // both move in the same frame. Without a client copy or a mount transform, neither is moved.
   StatePropInstance* client = mClientObject;
   MatrixF transform;
   if (isGhost() || !client || !getMountTransform(&transform))
      return;
   const Point3F scale = mMountObject->getScale() * (mProp ? mProp->mountScale : Point3F(1.0f, 1.0f, 1.0f));
   setTransform(transform);
   setRenderTransform(transform);
   setScale(scale);
   client->setTransform(transform);
   client->setRenderTransform(transform);
   client->setScale(scale);
}

void StatePropInstance::mountToObject(ShapeBase* object, MountedStateProp* next, S32 node)
{
   if (mMountObject)
      unmount();
   mMountObject = object;
   mMountNext = next;
   mMountNode = node;
   // Asks to be told when the shape is deleted, so that onDeleteNotify can drop the links before
   // they dangle.
   if (object)
      deleteNotify(object);
   // The hand carries it now.
   mBody.sleep();
}

void StatePropInstance::unmount()
{
   if (ShapeBase* mount = mMountObject)
      mount->unmountStateProp(this);
}

// Clears the prop's side of the mount and withdraws the delete notice asked for in mountToObject.
// The shape's own chain is not changed here.
void StatePropInstance::clearMount()
{
   if (mMountObject)
      clearNotify(mMountObject);
   mMountObject = nullptr;
   mMountNext = nullptr;
   mMountNode = -1;
   mBody.wake();
}

// --- hidden and the field-change hook --------------------------------------------------

void StatePropInstance::setHidden(bool hidden)
{
   Parent::setHidden(hidden);
   if (isGhost())
      return;
   if (hidden)
      destroyPhysics();
   else
      createPhysics();
}

void StatePropInstance::toggleJointDisplay()
{
   mJointDisplay = !mJointDisplay;
   markBits(JointMask);
}

void StatePropInstance::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   if (!slotName)
      return;
   if (!strCompareNoCase(slotName, "prop"))
   {
      // mProp already holds the new value, so no id is looked up.
      takeProp(false, 0);
      markBits(PropMask);
   }
   else if (!strCompareNoCase(slotName, "stateName"))
   {
      if (mStateName && !mStateName[0])
         mStateName = nullptr;
      // Adopting a state may call onAdoptNewState, and that script may delete this instance.
      SimObjectPtr<StatePropInstance> self(this);
      chooseState();
      if (!self)
         return;
      markBits(StateMask);
      // Holds advanceState on this state until it has been sent, so a very short state is not
      // replaced before clients receive it.
      mStateSent = false;
   }
   else if (!strCompareNoCase(slotName, "position") || !strCompareNoCase(slotName, "rotation") ||
            !strCompareNoCase(slotName, "scale"))
      markBits(TransformMask);
   else if (!strCompareNoCase(slotName, "ignoreLights"))
      markBits(IgnoreLightsMask);
   else if (!strCompareNoCase(slotName, "contextCollisionDisabled"))
   {
      if (mContextCollisionDisabled)
         removeCategoryBits(ContextCategoryBit);
      else
         addCategoryBits(ContextCategoryBit);
      markBits(ContextMask);
   }
   else if (!strCompareNoCase(slotName, "Contexts"))
      markBits(ContextMask);
}
