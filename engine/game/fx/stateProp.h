#pragma once
// State-prop datablocks: StatePropState (one state of a prop's state
// machine) and StateProp (a prop: its shape, up to 16 states, 16 events, 4
// click contexts and its physics settings).  StatePropInstance
// (statePropInstance.h) runs them; the events are in statePropEvent.h.
//
// Names are interned without regard to case, so a state and the events of
// that state share one name pointer: the per-frame dispatch compares
// pointers, and only choosing a state compares texts.
//
// Datablock streams (after SimDataBlock's own; strings at most 255
// characters):
//   StatePropState  name, sequenceName, firstFrame (32), lastFrame (32),
//                   loop flag, randomInitialFrame flag, lifeTime (32),
//                   lifeTimeVariance (32), timeScale in 16.16 (signed 32),
//                   nextStateName, nextStateOnCollision.
//   StateProp       shapeName, 16 state ids, 16 event ids, 4 context ids
//                   (32 bits each, 0 for none), flags hasRigidBody,
//                   saveState, orientOnVelocity, noCollision, then
//                   bouncyThreshold and bouncyness raw, mountScale as a
//                   compressed point (0.01), geometryType, collisionSound,
//                   collisionDecal, collisionDecalColor as 4 bytes,
//                   substantialImpactThreshold in 16.16, overrideCollisionRadius raw.
// A received StateProp holds ids until its preload resolves them.

#include "console/simDatablock.h"
#include "core/stringTable.h"
#include "math/mColor.h"
#include "math/mPoint.h"

class ContextDatablock;
class StatePropEvent;
class TSShape;

/// The text that stands for an object in the state-prop messages: its name,
/// else its id in decimal, "?" for none.  Each label has its own buffer, so
/// several labels can appear in one message.
struct ObjectLabel
{
   char idText[16] = {};
   const char* name = nullptr;
   const char* c_str() const { return name ? name : idText; }
};
ObjectLabel getObjectLabel(const SimObject* object);

class StatePropState : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   StatePropState();

   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropState);

   StringTableEntry name = nullptr;
   StringTableEntry sequenceName = nullptr;
   S32 firstFrame = -1;
   S32 lastFrame = -1;
   bool loop = false;
   bool randomInitialFrame = false;
   /// Milliseconds; -1 never times out.
   S32 lifeTime = -1;
   S32 lifeTimeVariance = 0;
   F32 timeScale = 1.0f;
   StringTableEntry nextStateName = nullptr;
   StringTableEntry nextStateOnCollision = nullptr;
   bool removeCollisionInThisState = false;
   bool collideWithActors = true;
   bool collideWithProps = true;
   bool collideWithBounds = true;
};

class StateProp : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   static constexpr U32 MaxStates = 16;
   static constexpr U32 MaxEvents = 16;
   static constexpr U32 MaxContexts = 4;

   StateProp();
   ~StateProp() override;

   bool onAdd() override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// The first state, in slot order, whose name equals the text without
   /// regard to case; none when no state does.
   StatePropState* findState(const char* stateName) const;
   /// The loaded shape, or none.
   TSShape* getShape() const { return mShape; }
   bool holdsIds() const { return mHoldsIds; }

   static void initPersistFields();
   DECLARE_CONOBJECT(StateProp);

   StringTableEntry shapeName = nullptr;
   DataBlockRef<StatePropState> states[MaxStates];
   DataBlockRef<StatePropEvent> events[MaxEvents];
   DataBlockRef<ContextDatablock> contexts[MaxContexts];
   bool hasRigidBody = false;
   bool saveState = false;
   bool orientOnVelocity = false;
   StringTableEntry geometryType = nullptr;
   StringTableEntry collisionSound = nullptr;
   StringTableEntry collisionDecal = nullptr;
   ColorF collisionDecalColor = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   F32 substantialImpactThreshold = 2.0f;
   F32 overrideCollisionRadius = 0.0f;
   bool noCollision = false;
   F32 bouncyThreshold = 0.0f;
   F32 bouncyness = 1.0f;
   bool disableBodyAtRest = false;
   Point3F mountScale = Point3F(1.0f, 1.0f, 1.0f);

private:
   /// A counted reference, or null.
   TSShape* mShape = nullptr;
   /// The received entries' ids, kept apart from the pointers until preload
   /// resolves them.
   S32 mStateIds[MaxStates] = {};
   S32 mEventIds[MaxEvents] = {};
   S32 mContextIds[MaxContexts] = {};
   bool mHoldsIds = false;
};
