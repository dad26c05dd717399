#pragma once
// State-prop events: datablocks that belong to one named state of a prop
// and fire once when the state's clock or animation reaches their trigger
// (statePropInstance.cpp decides when).  Entry i of a StateProp's events
// drives event slot i of every instance of the prop.
//
// The instance calls, per slot: attach when it takes its prop, fire at the
// trigger, update every frame (in any state), detach when it drops the prop.
// The two copies of an instance divide the work: sound, particles,
// particle lights, camera shakes, quads and trails run on the client copy;
// attacks and script calls on the server copy.
//
// Kinds (the 32-bit number instances test): 0 audio (and the plain base
// class), 1 particle, 2 particle light, 3 camera shake, 4 attack, 5 script,
// 6 billboard quad, 7 motion trail.  One file per family:
// statePropEvent.cpp (base, audio, camera shake, attack, script),
// statePropParticleEvents.cpp (particle, particle light),
// statePropDrawEvents.cpp (billboard quad, motion trail).
//
// Datablock streams (after SimDataBlock's own; strings at most 255
// characters; "raw" is 4 bytes as stored):
//   base        stateName, triggerFrame (32), triggerTime (32), kind (32),
//               stateChangeKill flag
//   audio       + soundEventName
//   attack      + attackObjectName
//   script      + funcName, userData
//   particle    + emitter id (32, 0 for none), nodeName, offset x, y, z in
//               16.16 (signed 32), noOrientation flag,
//               cleanUpStatePropParticlesOnStateChange flag
//   light       + the particle part, type (8), mask, noiseFreq, noiseScale,
//               lightScale raw
//   shake       + duration, frequency, amplitude, falloff raw
//   quad        + nodeName, textureName, clampZ, clampAll flags, color (4
//               bytes), overrideColor flag, scaleX, scaleY, offset raw,
//               offsetFromNode compressed (0.01), zRotation raw,
//               disableDepthTest, disableColorFalloff flags
//   trail       + nodeName0, nodeName1, textureName, color (4 bytes),
//               lifetime raw
//
// The particle group of cleanUpStatePropParticlesOnStateChange and the
// motion trail's handle belong to the event datablock, so every instance
// of a prop shares them.

#include "console/simDatablock.h"
#include "console/simObject.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

class NewParticleEmitter;
class NewParticleEmitterDataBlock;
class ParticleLight;
class SimGroup;
class StatePropEvent;
class StatePropInstance;

/// What an instance keeps for the event of one slot.
struct EventSlot
{
   DataBlockRef<StatePropEvent> event;
   SimObjectPtr<NewParticleEmitter> emitter;
   SimObjectPtr<ParticleLight> light;
   bool active = false;
};

class StatePropEvent : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   enum Kind : S32
   {
      AudioKind,
      ParticleKind,
      ParticleLightKind,
      CameraShakeKind,
      AttackKind,
      ScriptKind,
      BillboardQuadKind,
      MotionTrailKind,
   };

   StatePropEvent();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void onStaticModified(const char* slotName) override;

   /// Grows whenever the fields of some event may have changed (a field
   /// set, a block received or preloaded): an instance keeps what it read of
   /// its events' triggers only while this stands.
   static U32 smChangeCount;

   /// Releases what the event keeps in the slot.
   virtual void detach(EventSlot& slot, StatePropInstance* instance) {}
   /// Prepares the slot when the instance takes its prop.
   virtual void attach(EventSlot& slot, StatePropInstance* instance) {}
   /// The event's action, once per trigger.
   virtual void fire(EventSlot& slot, StatePropInstance* instance) {}
   /// Every frame, in any state; dt in seconds.
   virtual void update(F32 dt, EventSlot& slot, StatePropInstance* instance) {}
   virtual void copyOverrideColors(NewParticleEmitter* emitter) {}
   /// Whether update does anything: the instance calls it only then (set
   /// by the constructors of the kinds that have per-frame work).
   bool hasFrameWork() const { return mFrameWork; }

   static void initPersistFields();
   static void addEventFields();
   DECLARE_CONOBJECT(StatePropEvent);

   StringTableEntry stateName = nullptr;
   S32 triggerFrame = -1;
   S32 triggerTime = -1;
   S32 kind = AudioKind;
   bool stateChangeKill = false;

protected:
   bool mFrameWork = false;
};

class StatePropAudioEvent : public StatePropEvent
{
   typedef StatePropEvent Parent;

public:
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropAudioEvent);

   StringTableEntry soundEventName = nullptr;
};

class StatePropParticleEvent : public StatePropEvent
{
   typedef StatePropEvent Parent;

public:
   StatePropParticleEvent();
   ~StatePropParticleEvent() override;

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void detach(EventSlot& slot, StatePropInstance* instance) override;
   void attach(EventSlot& slot, StatePropInstance* instance) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;
   void update(F32 dt, EventSlot& slot, StatePropInstance* instance) override;

   /// Where the emitter stands for the instance, from the start matrix.
   MatrixF computeEmitterTransform(const MatrixF& start, StatePropInstance* instance) const;
   /// Deletes the particle group and registers a new one.
   void renewParticleGroup();
   void deleteParticleGroup();
   SimGroup* getParticleGroup() const { return mParticleGroup; }

   static void initPersistFields();
   static void addParticleFields();
   DECLARE_CONOBJECT(StatePropParticleEvent);

   DataBlockRef<NewParticleEmitterDataBlock> emitter;
   StringTableEntry nodeName = nullptr;
   Point3F offset = Point3F(0.0f, 0.0f, 0.0f);
   bool noOrientation = false;
   bool cleanUpStatePropParticlesOnStateChange = false;
   bool useDirection = false;
   Point3F direction = Point3F(0.0f, 0.0f, 0.0f);

protected:
   void packParticleData(BitStream* stream);
   void unpackParticleData(BitStream* stream);

   /// The received emitter id until preload resolves it.
   S32 mEmitterId = 0;
   bool mEmitterIsId = false;
   SimObjectPtr<SimGroup> mParticleGroup;
};

class StatePropParticleLightEvent : public StatePropParticleEvent
{
   typedef StatePropParticleEvent Parent;

public:
   StatePropParticleLightEvent();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   void detach(EventSlot& slot, StatePropInstance* instance) override;
   void attach(EventSlot& slot, StatePropInstance* instance) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;
   void update(F32 dt, EventSlot& slot, StatePropInstance* instance) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropParticleLightEvent);

   S32 type = 0;
   S32 mask = 0x7CFF;
   F32 noiseFreq = 8.0f;
   F32 noiseScale = 0.25f;
   F32 lightScale = 20.0f;
};

class StatePropCameraShakeEvent : public StatePropEvent
{
   typedef StatePropEvent Parent;

public:
   StatePropCameraShakeEvent();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropCameraShakeEvent);

   F32 duration = 1.0f;
   F32 frequency = 10.0f;
   F32 amplitude = 5.0f;
   F32 falloff = 10.0f;
};

class StatePropAttackEvent : public StatePropEvent
{
   typedef StatePropEvent Parent;

public:
   StatePropAttackEvent();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropAttackEvent);

   StringTableEntry attackObjectName = nullptr;
};

class StatePropScriptEvent : public StatePropEvent
{
   typedef StatePropEvent Parent;

public:
   StatePropScriptEvent();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropScriptEvent);

   StringTableEntry funcName = nullptr;
   StringTableEntry userData = nullptr;
};

class StatePropBillboardQuadEvent : public StatePropEvent
{
   typedef StatePropEvent Parent;

public:
   StatePropBillboardQuadEvent();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;

   /// Loads the texture unless it is loaded or none is named.
   void loadTexture();
   const TextureRef& getTexture() const { return mTexture; }

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropBillboardQuadEvent);

   StringTableEntry nodeName = nullptr;
   StringTableEntry textureName = nullptr;
   bool clampZ = false;
   bool clampAll = false;
   ColorI color = ColorI(0, 0, 0, 255);
   bool overrideColor = false;
   F32 scaleX = 1.0f;
   F32 scaleY = 1.0f;
   F32 offset = 0.0f;
   Point3F offsetFromNode = Point3F(0.0f, 0.0f, 0.0f);
   F32 zRotation = 0.0f;
   bool disableDepthTest = false;
   bool disableColorFalloff = false;

private:
   TextureRef mTexture;
};

class StatePropMotionTrailEvent : public StatePropEvent
{
   typedef StatePropEvent Parent;

public:
   StatePropMotionTrailEvent();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   void detach(EventSlot& slot, StatePropInstance* instance) override;
   void fire(EventSlot& slot, StatePropInstance* instance) override;
   void update(F32 dt, EventSlot& slot, StatePropInstance* instance) override;

   S32 getTrailHandle() const { return mTrailHandle; }

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropMotionTrailEvent);

   StringTableEntry nodeName0 = nullptr;
   StringTableEntry nodeName1 = nullptr;
   StringTableEntry textureName = nullptr;
   ColorI color = ColorI(255, 255, 255, 255);
   F32 lifetime = 1.0f;

private:
   TextureRef mTexture;
   /// The trail started last by this event, in whichever instance; -1 for none.
   S32 mTrailHandle = -1;
};
