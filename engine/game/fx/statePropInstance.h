#pragma once
// StatePropInstance: the live object of a state prop.  It shows the prop's
// shape, plays the prop's states and fires their events through 16 event
// slots (entry i of the prop's events drives slot i).
//
// The state machine: no state; in state S (clock and thread advance); S
// ended (waiting for the state to be sent, for the server's next state, or
// for ever without a next state).  Setting stateName enters the named state
// from anywhere (the same name restarts it, the empty name restarts the
// current one); the end of a state's time or of a non-looping range enters
// nextStateName (the server decides, the client follows); a looping range
// wraps to its start and clears the fired mask without leaving the state.
// Taking a prop clears the state, so the state must be set after the prop.
//
// The two copies (statePropNet.cpp): every instance made on the server is
// ghosted to every client.  The server copy chooses states and runs attack
// and script events; the client copy runs its own clock from the state
// names it receives and plays sound, particle, light, shake, quad and trail
// events.  In one process the two hold direct pointers to each other.
//
// Update, mask first (32 bits), then per set bit in this order: 8 prop id
// (32, 0 for none), 16 state name (string), 32 transform (affine) and scale
// (3 raw floats), 64 joint display flag, 128 ignoreLights flag, 4 hidden
// flag, 256 contextCollisionDisabled and contextIconsOnMouse flags then four
// context ids (32 each, -1 for empty), 512 override colour count (32, at
// most 6) and the colours as 4 bytes each.
//
// Physics (statePropPhysics.cpp, the server copy only): a collision shape
// made of the shape's "collision-" details, a rigid body (hasRigidBody) or
// the simple geom every scene object has.  The client copy follows the
// server copy's body every frame without updates.
//
// Per frame and instance the work is bounded: one clock step and 16 slots
// matched by interned name pointers; nothing is allocated.

#include "core/iTickable.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropEvent.h"
#include "game/statePropMount.h"
#include "math/mColor.h"
#include "physics/vodeCollisionShape.h"
#include "render/toonOutline.h"
#include "sim/contextInterface.h"
#include "sim/sceneObject.h"

#include <memory>
#include <vector>

class Shader;
class ShapeBase;
class StateProp;
class StatePropState;
class TSShapeInstance;
class TSThread;

class StatePropInstance : public SceneObject, public virtual ITickable, public MountedStateProp
{
   typedef SceneObject Parent;

public:
   static constexpr U32 MaxEvents = 16;
   static constexpr U32 MaxOverrideColors = 6;

   enum StatePropMasks : U32
   {
      PropMask = 0x8,
      StateMask = 0x10,
      TransformMask = 0x20,
      JointMask = 0x40,
      IgnoreLightsMask = 0x80,
      ContextMask = 0x100,
      ColorMask = 0x200,
   };
   /// The context-picking category, off while contextCollisionDisabled is set.
   static constexpr U32 ContextCategoryBit = 0x20000;

   StatePropInstance();
   ~StatePropInstance() override;

   // --- SimObject and SceneObject ---------------------------------------------------------

   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   void onDeleteNotify(SimObject* object) override;
   void setHidden(bool hidden) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool hasContext() override { return true; }
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   /// A planar shadow while the prop hangs on a shape-base object (a
   /// character's hand), onto the plane through that object's feet.
   void prepShadowRenderImage(SceneState* state, Lighting::Light* light) override;
   ContextInterface* getContextInterface() override { return &mContexts; }

   // --- physics (statePropPhysics.cpp) ----------------------------------------------------

   void createPhysics() override;
   void destroyPhysics() override;
   void updatePhysicsTransform() override;
   void updatePhysicsSize() override;
   void updatePhysicsCategory() override;
   void updatePhysicsCollide() override;
   bool onPhysicsContact(dContact* contact, dxGeom* other, bool isFirst) override;
   dxGeom* getPhysicsGeom() const override;
   void renderPhysicsDebug(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor) override;
   /// The rigid body's velocities; a client copy reads its server copy's
   /// body; zero without one.
   Point3F getVelocity() const override;
   /// Sets the body of the object it is called on.
   void setVelocity(const Point3F& velocity) override;
   Point3F getAngularVelocity() const;
   /// The server copy's body only.
   void setAngularVelocity(const Point3F& velocity);
   bool usesCollisionShape() const { return mUsesCollisionShape; }
   /// The body's geom kind (vode::BodyGeom::Kind), -1 before the first body.
   S32 getBodyKind() const { return mBodyKind; }
   const vode::BodyGeom& getBody() const { return mBody; }
   const vode::CollisionShape& getCollisionShape() const { return mCollisionShape; }

   // --- ITickable -------------------------------------------------------------------------

   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32 dt) override;
   void onDelete() override;

   // --- the state machine -----------------------------------------------------------------

   /// As a script assignment of stateName.
   void setStateName(const char* name);
   /// setStateName, and the client copy's next audio event stays silent.
   void setStateSilently(const char* name);
   /// As a script assignment of prop.
   void setProp(StateProp* prop);
   bool hasStateNamed(const char* name) const;
   /// The server copy deletes itself after that many seconds (0: never).
   void setSelfDeleteTime(F32 seconds) { mSelfDeleteTime = seconds; }
   void setCollisionWaitTime(F32 seconds) { mCollisionWaitTime = seconds; }
   F32 getSelfDeleteTime() const { return mSelfDeleteTime; }
   F32 getCollisionWaitTime() const { return mCollisionWaitTime; }
   /// Flips the debug skeleton and sends it.
   void toggleJointDisplay();

   StateProp* getProp() const { return mProp; }
   StatePropState* getState() const { return mState; }
   StringTableEntry getStateName() const { return mStateName; }
   TSShapeInstance* getShapeInstance() const { return mShapeInstance.get(); }
   /// The node of the prop's shape of that name, -1 when none.
   S32 findShapeNode(const char* name) const;
   const EventSlot& getEventSlot(U32 i) const { return mSlots[i]; }
   U32 getFiredMask() const { return mFiredMask; }
   F32 getElapsed() const { return mElapsed; }
   F32 getPositionInRange() const { return mPosition; }
   bool isEnded() const { return mEnded; }
   bool isStateSent() const { return mStateSent; }
   bool getJointDisplay() const { return mJointDisplay; }
   /// True once after a silent state change (then cleared).
   bool takeSkipNextAudio();

   // --- the two copies (statePropNet.cpp) -------------------------------------------------

   /// On a client copy its server copy, else the object itself.
   StatePropInstance* getServerCopy();
   /// On a server copy its client copy, else the object itself.
   StatePropInstance* getClientCopy();
   /// Takes the emitter's override colours and pushes them to every slot's emitter.
   void setOverrideColors(NewParticleEmitter* emitter);
   U32 getOverrideColorCount() const { return mOverrideColorCount; }
   const ColorF& getOverrideColor(U32 i) const { return mOverrideColors[i]; }

   // --- toon outlines (statePropOutline.cpp) -------------------------------------------

   /// A toon shader of the client copy's own material list, with the line
   /// colour and width its material gives it.
   using ToonLine = ::ToonLine;
   /// On the server copy: the client copy's toon shaders draw their outlines
   /// in that colour and width, whether or not their materials draw lines.
   /// Nothing on a client copy.
   void setOutlineHighlight(const ColorF& color, F32 width);
   /// On the server copy: each outline is back to its material's own.
   void clearOutlineHighlight();
   bool isOutlineHighlighted() const { return mHighlightActive; }
   const std::vector<ToonLine>& getToonLines() const { return mToonLines; }

   // --- mounting --------------------------------------------------------------------------

   SceneObject* getPropObject() override { return this; }
   void mountToObject(ShapeBase* object, MountedStateProp* next, S32 node) override;
   void unmount() override;
   void clearMount() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropInstance);

private:
   /// Drops the prop (physics, shape instance, state, slots, contexts);
   /// with an id, first looks the prop up by it.
   void takeProp(bool byId, S32 id);
   void clearProp();
   /// Leaves the current state and enters the one stateName names.
   void chooseState();
   void adoptState();
   /// A rigid body's collide bits from the current state's three flags.
   void takeStateCollideBits();
   /// False when the object was deleted by a script the state change ran.
   bool advanceState(F32 dt);
   void dispatchEvents(F32 dt);
   /// Whether the event's trigger has come: the state's clock or the
   /// animation's position has reached it.
   bool isDue(const StatePropEvent* event) const;
   /// Finds the slots whose events belong to the current state (by their
   /// interned names), once per state choice.
   void noteStateEvents();
   /// Reads the time triggers of the waiting events into mDueAt.
   void noteDueTime(U32 waiting);
   void takeMountTransform();
   /// The object takes its server copy's body's transform; false when the
   /// frame ends here (the mission editor puts the body to sleep).
   bool followBody(F32 dt);
   /// Physics made while the fields were read (before registration) takes
   /// the transform and scale the object was given after its prop.
   void placePhysics();
   /// The body's geom from the scaled box (a sphere of the override radius
   /// when the prop sets one), its mass of the density (or kept).
   void sizeBody(F32 density);
   /// The prop's effects of a contact with static world geometry.
   void playImpact(const dContact& contact, const Point3F& normal);
   /// The world transform of the mount node of the shape the prop hangs on.
   bool getMountTransform(MatrixF* out) const;
   // Drawing (statePropRender.cpp).
   void queuePropImage(SceneState* state, bool translucent);
   /// The transform, turned along the velocity with orientOnVelocity.
   MatrixF getDrawTransform() const;
   void renderQuad(SceneState* state, StatePropBillboardQuadEvent& event, const MatrixF& draw);
   void renderPropShadow(SceneState* state, const Lighting::Light& light);
   void markBits(U32 bits);
   void pushOverrideColors();
   /// On a client copy, after its shape instance is made.
   void collectToonLines();
   /// The server copy's highlight onto this client copy's lines.
   void applyOutlineHighlight(const StatePropInstance& server);
   void linkToServerCopy();
   void unlinkFromServerCopy();

   // Script fields.
   DataBlockRef<StateProp> mProp;
   StringTableEntry mStateName = nullptr;
   bool mIgnoreLights = false;
   bool mContextCollisionDisabled = false;
   bool mContextIconsOnMouse = false;
   ContextInterface mContexts;

   std::unique_ptr<TSShapeInstance> mShapeInstance;
   DataBlockRef<StatePropState> mState;
   TSThread* mThread = nullptr;

   // The state clock.  Positions run 0..1 over the sequence; key frame f
   // lies at f / mFrameScale.
   F32 mFrameScale = 0.0f;
   F32 mStart = 0.0f;
   F32 mEnd = 0.0f;
   F32 mDirection = 0.0f;
   F32 mElapsed = 0.0f;  ///< ms in the state
   F32 mExtraLife = 0.0f;  ///< ms drawn at adoption
   F32 mPosition = 0.0f;
   bool mEnded = false;

   // What every frame reads, next to the clock.
   U32 mFiredMask = 0;
   /// Slots whose events belong to the current state, and slots whose
   /// events have per-frame work.
   U32 mStateEvents = 0;
   U32 mFrameWorkEvents = 0;
   /// The waiting events' time triggers as last read: while neither the
   /// waiting set (mDueWaiting, ~0 for none read) nor any event changed
   /// (mDueChangeCount), one comparison with mDueAt, the elapsed time the
   /// first of them is due at (infinity for none), tells whether one is.
   /// Not used (mDueByTime clear) when one of them waits for a frame.
   U32 mDueWaiting = ~0u;
   U32 mDueChangeCount = 0;
   F32 mDueAt = 0.0f;
   bool mDueByTime = false;
   F32 mSelfDeleteTime = 0.0f;
   F32 mPhysicsTime = 0.0f;

   EventSlot mSlots[MaxEvents];

   bool mJointDisplay = false;
   bool mCollided = false;
   bool mStateSent = true;
   bool mSkipNextAudio = false;
   F32 mCollisionWaitTime = 0.0f;

   // Physics: one of the three kinds while physics is active.
   vode::CollisionShape mCollisionShape;
   vode::BodyGeom mBody;
   S32 mBodyKind = -1;
   bool mUsesCollisionShape = false;
   /// Seconds since the last impact sound and decal.
   F32 mSinceImpact = 0.0f;
   /// Simulation ms of the last contact with static world geometry.
   U32 mLastStaticContact = 0;

   /// On a server copy: its client copy in this process.
   SimObjectPtr<StatePropInstance> mClientObject;
   ColorF mOverrideColors[MaxOverrideColors];
   U32 mOverrideColorCount = 0;

   /// Client copy: filled when the prop is taken, emptied when it is dropped.
   std::vector<ToonLine> mToonLines;
   /// Server copy: the outline highlight, reset when a prop is taken.
   ColorF mHighlightColor = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   F32 mHighlightWidth = 3.0f;
   bool mHighlightActive = false;
};
