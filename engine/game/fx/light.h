#pragma once
// Lights placed in the world: Light (point, spot, directional or ambient),
// StormLight (a dark directional light that flashes now and then) and
// ParticleLight (a point light coloured by its own emitter's particles, with
// a flicker and a sound event).
//
// A light does no lighting itself.  The server object holds the fields and
// sends changes; each client copy keeps a lighting record that it registers
// with the client scene graph's lighting manager from onAdd to onRemove,
// except while hidden.  Every setter follows one rule: store the value with
// its clamp, then on a server object mark the field's update bit and on a
// client copy write the record at once.  Field edits from script and
// received updates both go through the setters.
//
// Update (32-bit mask first, then per set bit): 0x4 hidden flag, 0x40 type
// (8 bits), 0x8 mask (32), 0x80 red, green and blue bytes
// (trunc(max(c x 255, 0))), 0x100 spot angle in 16.16 (signed 32 bits),
// 0x10 the affine transform, 0x20 scale x in 16.16, 0x200 shadow-caster
// flag, 0x400 spot texture name, 0x800 render flag.  StormLight appends the
// mask again and under 0x1000 the flash (segment count N in 4 bits, then
// points 0..N in bytes); ParticleLight appends the mask again, under 0x1000
// the emitter id (32 bits), under 0x2000, 0x4000 and 0x8000 noiseFreq,
// noiseScale and particleColorScale in 16.16, and under 0x4 the hidden flag
// again.
//
// Storm and particle lights draw from one shared generator, reseeded by
// every StormLight made with the count of storm lights made so far (never
// an address: nothing observable may depend on one).

#include "console/consoleTypes.h"
#include "core/iTickable.h"
#include "game/fx/particleEmitterData.h"
#include "math/mRandom.h"
#include "render/lightManager.h"
#include "sim/sceneObject.h"
#include "audio/soundSystem.h"

class NewParticleEmitter;
class NewParticleEmitterDataBlock;

class Light : public SceneObject, public virtual ITickable
{
   typedef SceneObject Parent;

public:
   enum LightMasks : U32
   {
      HiddenBit = 0x4,
      MaskBit = 0x8,
      TransformBit = 0x10,
      ScaleBit = 0x20,
      TypeBit = 0x40,
      ColorBit = 0x80,
      SpotAngleBit = 0x100,
      ShadowCasterBit = 0x200,
      SpotTextureBit = 0x400,
      RenderBit = 0x800,
      NextFreeBit = 0x1000,
   };
   static constexpr U32 LightCategoryBit = 0x80000;

   Light();
   ~Light() override;

   // --- the setters (one rule, see above) -------------------------------------------
   /// The script values of the type and mask fields (also those of the
   /// state-prop particle-light event).
   static const EnumTable& getTypeTable();
   static const EnumTable& getMaskTable();

   virtual void setType(U32 type);
   virtual void setMask(U32 mask);
   virtual void setColor(const ColorF& color);
   virtual void setSpotAngle(F32 angle);
   virtual void setShadowCaster(bool caster);
   virtual void setSpotTexture(const char* name);
   virtual void setRender(bool render);

   void interpolateTick(F32 delta) override {}
   void processTick() override {}
   void advanceTime(F32 timeDelta) override {}

   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   void setHidden(bool hidden) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void setTransform(const MatrixF& transform) override;
   void setScale(const Point3F& scale) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// Prints the transform's columns and those of its affine inverse.
   void dumpMatrix() const;

   const Lighting::Light& getRecord() const { return mRecord; }
   bool isRecordRegistered() const { return mRegistered; }
   U32 getLightType() const { return U32(mType); }
   const ColorF& getColor() const { return mColor; }
   F32 getSpotAngle() const { return mSpotAngle; }

   static void initPersistFields();
   DECLARE_CONOBJECT(Light);

   /// The flag of toggleLightRender: every light draws its range.
   static bool sRenderAll;
   /// The generator storm and particle lights share.
   static MRandomLCG sRandom;

protected:
   /// Light's script fields; storm and particle lights leave out type and spot angle.
   static void addLightFields(bool typeAndSpotAngle);
   /// Adds the record to the manager, or takes it out.
   void registerRecord(bool registered);
   /// The colour of the record, as the tick of a subclass sets it.
   void setRecordColor(const ColorF& color) { mRecord.color = color; }

   S32 mType = Lighting::Light::Point;
   S32 mMask = 0x7CFF;
   ColorF mColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   bool mShadowCaster = false;
   F32 mSpotAngle = 45.0f;
   StringTableEntry mSpotTexture = nullptr;
   bool mRender = false;
   Lighting::Light mRecord;
   bool mRegistered = false;
};

class StormLight : public Light
{
   typedef Light Parent;

public:
   static constexpr U32 FlashBit = 0x1000;
   static constexpr U32 MaxCurvePoints = 10;

   StormLight();

   void setType(U32 type) override {}
   void setColor(const ColorF& color) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void advanceTime(F32 timeDelta) override;

   /// Draws the next countdown and flash curve.
   void newFlash();

   F32 getCountdown() const { return mCountdown; }
   F32 getFlashDuration() const { return mDuration; }
   U32 getSegmentCount() const { return mSegments; }
   U8 getCurvePoint(U32 index) const { return index < MaxCurvePoints ? mCurve[index] : 0; }

   static void initPersistFields();
   DECLARE_CONOBJECT(StormLight);

private:
   F32 mInterval = 10.0f;
   F32 mIntervalVariance = 5.0f;
   /// Seconds to the next flash (server).
   F32 mCountdown = 0.0f;
   F32 mDuration = 0.0f;
   /// Seconds into the current flash (client).
   F32 mElapsed = 0.0f;
   U32 mSegments = 0;
   U8 mCurve[MaxCurvePoints] = {};
};

class ParticleLight : public Light
{
   typedef Light Parent;

public:
   enum ParticleLightMasks : U32
   {
      EmitterBit = 0x1000,
      NoiseFreqBit = 0x2000,
      NoiseScaleBit = 0x4000,
      ColorScaleBit = 0x8000,
   };
   static constexpr U32 NoiseSamples = 16;

   ParticleLight();
   ~ParticleLight() override;

   void setType(U32 type) override {}
   void setColor(const ColorF& color) override;
   /// Before registration: the light is a client copy that belongs to no
   /// connection (a state-prop event makes and drives it).
   void markClientCopy() { mNetFlags |= IsGhost; }
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void advanceTime(F32 timeDelta) override;
   void onDelete() override;

   void setEmitter(NewParticleEmitterDataBlock* dataBlock);
   void setNoiseFreq(F32 value);
   void setNoiseScale(F32 value);
   void setParticleColorScale(F32 value);

   // --- driven by an effect that owns a client-only light ---------------------------
   /// Steps 1 to 4 of the client tick with the given transform and velocity,
   /// emitting from the last position only when useLastPosition is set; the
   /// flicker never goes below 0.
   void updateFromProp(bool useLastPosition, const MatrixF& transform, const Point3F& velocity, F32 dt);
   bool isEffectFinished();
   void stopEffects();

   void stopSound();
   /// True unless the emitter's datablock has a lifetime.
   bool isEndless() const;
   void reseedNoise(F32 first);
   void sampleNoise(F32 dt);

   NewParticleEmitter* getEmitterInstance() const { return mEmitterInstance; }
   F32 getNoiseFreq() const { return mNoiseFreq; }
   F32 getNoiseScale() const { return mNoiseScale; }
   F32 getParticleColorScale() const { return mParticleColorScale; }
   F32 getNoiseValue() const { return mNoise; }
   bool isSoundStarted() const { return mSoundStarted; }

   static void initPersistFields();
   DECLARE_CONOBJECT(ParticleLight);

private:
   /// Steps 1 to 4 of the client tick; clampFlicker keeps the flicker at 0 or above.
   void updateParticles(bool useLastPosition, const MatrixF& transform, const Point3F& velocity,
                        F32 dt, bool clampFlicker);
   void startSound();

   DataBlockRef<NewParticleEmitterDataBlock> mEmitter;
   F32 mNoiseFreq = 4.0f;
   F32 mNoiseScale = 0.25f;
   F32 mParticleColorScale = 1.0f;
   StringTableEntry mSoundEvent = nullptr;
   NewParticleEmitter* mEmitterInstance = nullptr;
   F32 mSamples[NoiseSamples] = {};
   F32 mNoisePosition = 0.0f;
   /// The flicker of the last sample.
   F32 mNoise = 0.0f;
   FMOD::Event mSound = {};
   bool mSoundStarted = false;
};
