// StormLight (dark between random flashes) and ParticleLight (coloured by
// its particles, flickering, with a sound event).
#include "game/fx/light.h"
#include "game/fx/light_local.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/processList.h"

#include <cmath>

// Drives two lights whose record colour changes with time instead of following the colour field.
// For a storm light the server counts down, marks the flash bit and sends a random brightness
// curve, which the client copy plays back from advanceTime. For a particle light the client copy
// owns an emitter instance, and each step emits particles, reads their average colour and adds the
// light's own colour scaled by smooth noise. Both therefore override setColor to leave the record
// alone, and both repeat the mask after the base update because the base class does not pass on
// the one it read.
IMPLEMENT_CO_NETOBJECT(StormLight);
IMPLEMENT_CO_NETOBJECT(ParticleLight);

namespace {

/// Storm lights made so far: each one reseeds the shared generator with
/// its number.
S32 sStormLightsMade = 0;

// Only the colour channels are 0; alpha stays 1.
const ColorF Dark(0.0f, 0.0f, 0.0f, 1.0f);

// NaN fails the comparison and becomes 0 as well.
F32 notNegative(F32 value) { return value > 0.0f ? value : 0.0f; }

} // namespace

// --- StormLight ---------------------------------------------------------------------------

StormLight::StormLight()
{
   // Incremented first, so the first storm light seeds with 1. Particle lights draw from the same
   // generator, so this changes their noise too.
   Light::sRandom.setSeed(++sStormLightsMade);
   // The qualified call is needed because StormLight's own setType does nothing. The record is
   // then set by hand, as the base setter writes it only on a client copy.
   Light::setType(Lighting::Light::Vector);
   mRecord.type = Lighting::Light::Vector;
   mRecord.color = Dark;
   // Script fields are not yet applied here, so this first countdown uses the default 10 and 5 and
   // falls between 5 and 15 seconds.
   newFlash();
}

void StormLight::initPersistFields()
{
   // Starts from SceneObject's fields, skipping Light's list, which would bring type and spot
   // angle back in.
   inheritFields(&SceneObject::initPersistFields);
   addLightFields(false);
   addField("interval", TypeF32, Offset(mInterval, StormLight));
   addField("intervalVariance", TypeF32, Offset(mIntervalVariance, StormLight));
}

// mColor is the colour of a flash at full brightness; advanceTime scales it into the record.
void StormLight::setColor(const ColorF& color)
{
   mColor = clampLightColor(color);
   if (!isGhost())
      setMaskBits(ColorBit);
}

void StormLight::newFlash()
{
   MRandomLCG& random = Light::sRandom;
   const F32 sign = (random.randI() & 1) ? 1.0f : -1.0f;
   // The random part is a fraction from 0 to 1 of the variance, added or taken away: with 10 and
   // 5, a fraction of 0.5 and a negative sign give 7.5 seconds.
   mCountdown = mInterval + sign * mIntervalVariance * (F32(random.randI()) / 2147483648.0f);
   // Gives 5 to 9 segments, so the last point has index 9 at most and fits mCurve. The end points
   // are 0 so that a flash rises from dark and returns to it.
   mSegments = U32(random.randI()) % 5 + 5;
   mCurve[0] = 0;
   mCurve[mSegments] = 0;
   for (U32 point = 1; point < mSegments; ++point)
   {
      const U32 c = U32(random.randI()) & 0xFF;
      // Brightens the draw by half and cuts it at 255: 100 becomes 150 and 200 becomes 255. Draws
      // from 170 up reach full brightness.
      const U32 value = c + c / 2;
      mCurve[point] = U8(value < 255 ? value : 255);
   }
   // Each segment lasts a tenth of a second, so 7 segments make 0.7 seconds. advanceTime relies on
   // the same rate.
   mDuration = F32(mSegments) * 0.1f;
}

void StormLight::advanceTime(F32 dt)
{
   if (isProcessListPaused())
      return;
   if (!isGhost())
   {
      // A countdown drawn at or below 0 never fires.
      if (mCountdown > 0.0f)
      {
         mCountdown -= dt;
         // The bit is marked once, on crossing 0. The countdown then rests until packUpdate sends
         // the curve and draws a new one.
         if (mCountdown <= 0.0f)
            setMaskBits(FlashBit);
      }
      return;
   }
   // Zero means that no flash is playing; it is assigned exactly, so the equality test is
   // reliable.
   if (mDuration == 0.0f)
      return;
   mElapsed += dt;
   // Going dark here, before the curve is read, ends the flash cleanly even when one long step
   // jumps past its end.
   if (mElapsed >= mDuration)
   {
      mRecord.color = Dark;
      mDuration = 0.0f;
      return;
   }
   // Ten points a second: 0.25 seconds in, t is 2.5, halfway between points 2 and 3.
   const F32 t = mElapsed * 10.0f;
   U32 i = U32(t);
   // Keeps i + 1 inside the curve whatever rounding does to t.
   if (i >= MaxCurvePoints - 1)
      i = MaxCurvePoints - 2;
   // Blends the two neighbouring points and scales to 0..1: halfway between 100 and 200 gives 150
   // / 255, about 0.59.
   const F32 k = (F32(mCurve[i]) + (t - std::floor(t)) * (F32(mCurve[i + 1]) - F32(mCurve[i]))) /
                 255.0f;
   mRecord.color = ColorF(k * mColor.red, k * mColor.green, k * mColor.blue, 1.0f);
}

U32 StormLight::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   stream->writeInt(S32(mask), 32);
   if (mask & FlashBit)
   {
      const U32 segments = mSegments;
      stream->writeInt(S32(segments), 4);
      for (U32 point = 0; point <= segments && point < MaxCurvePoints; ++point)
         stream->writeInt(mCurve[point], 8);
      // The next countdown starts when this flash goes out.
      newFlash();
   }
   return retMask;
}

void StormLight::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   const U32 mask = U32(stream->readInt(32));
   if (!(mask & FlashBit))
      return;
   // A count above 9 is read whole; only the first ten points are kept.
   const U32 segments = U32(stream->readInt(4));
   // A 4 bit count reaches 15, which means 16 points, so the buffer holds the longest curve that
   // can be read.
   U8 curve[16] = {};
   for (U32 point = 0; point <= segments; ++point)
      curve[point] = U8(stream->readInt(8));
   // A cut-off curve is dropped whole, and any flash already playing goes on.
   if (!stream->isValid())
      return;
   mSegments = segments < MaxCurvePoints ? segments : MaxCurvePoints - 1;
   for (U32 point = 0; point < MaxCurvePoints; ++point)
      mCurve[point] = curve[point];
   mDuration = F32(mSegments) * 0.1f;
   // A new curve starts from its beginning, even if it replaces one still playing.
   mElapsed = 0.0f;
}

// --- ParticleLight -----------------------------------------------------------------------

ParticleLight::ParticleLight()
{
   mSoundEvent = StringTable->insert("");
   Light::setType(Lighting::Light::Point);
   mRecord.type = Lighting::Light::Point;
   mColor = Dark;
   // mColor was written without its setter, so its bit is marked here along with those of the
   // particle fields.
   if (!isGhost())
      setMaskBits(U32(ColorBit) | EmitterBit | NoiseFreqBit | NoiseScaleBit | ColorScaleBit);
   mRecord.color = Dark;
}

ParticleLight::~ParticleLight() = default;

void ParticleLight::initPersistFields()
{
   inheritFields(&SceneObject::initPersistFields);
   addLightFields(false);
   addField("emitter", TypeNewParticleEmitterDataBlockPtr, Offset(mEmitter, ParticleLight));
   addField("noiseFreq", TypeF32, Offset(mNoiseFreq, ParticleLight));
   addField("noiseScale", TypeF32, Offset(mNoiseScale, ParticleLight));
   addField("particleColorScale", TypeF32, Offset(mParticleColorScale, ParticleLight));
   addField("FMODSoundEvent", TypeString, Offset(mSoundEvent, ParticleLight));
}

// The record is left to updateParticles, which works the new colour in at its next step.
void ParticleLight::setColor(const ColorF& color)
{
   mColor = clampLightColor(color);
   if (!isGhost())
      setMaskBits(ColorBit);
}

// A server object only stores the datablock and marks it. A client copy swaps its running emitter:
// the old one is told to delete itself when empty and the pointer is dropped, so its last
// particles need not vanish with the change.
void ParticleLight::setEmitter(NewParticleEmitterDataBlock* dataBlock)
{
   mEmitter = dataBlock;
   if (!isGhost())
   {
      setMaskBits(EmitterBit);
      return;
   }
   if (mEmitterInstance)
   {
      mEmitterInstance->deleteWhenEmpty();
      mEmitterInstance = nullptr;
   }
   // Stays dark until updateParticles runs with a new emitter; with a null block or a failed
   // registration it does not run.
   mRecord.color = Dark;
   if (!dataBlock)
      return;
   NewParticleEmitter* emitter = dataBlock->createEmitter();
   emitter->setDataBlock(dataBlock);
   if (!emitter->registerObject())
   {
      delete emitter;
      return;
   }
   mEmitterInstance = emitter;
   // A first sample of 0 makes the flicker start at exactly 1.
   reseedNoise(0.0f);
}

void ParticleLight::setNoiseFreq(F32 value)
{
   // The noise position must not run backwards; a frequency of 0 simply holds the flicker still.
   mNoiseFreq = notNegative(value);
   if (!isGhost())
      setMaskBits(NoiseFreqBit);
}

void ParticleLight::setNoiseScale(F32 value)
{
   mNoiseScale = clampLightUnit(value);
   if (!isGhost())
      setMaskBits(NoiseScaleBit);
}

void ParticleLight::setParticleColorScale(F32 value)
{
   mParticleColorScale = notNegative(value);
   if (!isGhost())
      setMaskBits(ColorScaleBit);
}

// A name not handled here goes on to Light, which covers the shared fields.
void ParticleLight::onStaticModified(const char* slotName)
{
   if (!slotName)
      return;
   if (!strCompareNoCase(slotName, "emitter"))
      setEmitter(mEmitter);
   else if (!strCompareNoCase(slotName, "noiseFreq"))
      setNoiseFreq(mNoiseFreq);
   else if (!strCompareNoCase(slotName, "noiseScale"))
      setNoiseScale(mNoiseScale);
   else if (!strCompareNoCase(slotName, "particleColorScale"))
      setParticleColorScale(mParticleColorScale);
   else
      Parent::onStaticModified(slotName);
}

// The emitter is released to finish by itself, and the pointer cleared so that nothing here
// touches it afterwards. The sound is stopped because its handle goes with the light.
void ParticleLight::onRemove()
{
   if (isGhost() && mEmitterInstance)
      mEmitterInstance->deleteWhenEmpty();
   mEmitterInstance = nullptr;
   stopSound();
   Parent::onRemove();
}

void ParticleLight::onDelete() { deleteObject(); }

// Only the first sample is chosen by the caller; the others are fresh random values.
void ParticleLight::reseedNoise(F32 first)
{
   mSamples[0] = first;
   for (U32 i = 1; i < NoiseSamples; ++i)
      mSamples[i] = Light::sRandom.randF();
   mNoisePosition = 0.0f;
}

void ParticleLight::sampleNoise(F32 dt)
{
   mNoisePosition += dt * mNoiseFreq;
   // The 16 samples span 15 steps, so a refill comes at position 15, every 3.75 seconds at the
   // default frequency of 4. The negated test also catches NaN, and keeps i + 1 below within the
   // array.
   if (!(mNoisePosition < F32(NoiseSamples - 1)))
   {
      // The old last sample becomes the new first one, so the flicker does not jump at a refill.
      mSamples[0] = mSamples[NoiseSamples - 1];
      for (U32 i = 1; i < NoiseSamples; ++i)
         mSamples[i] = Light::sRandom.randF();
      mNoisePosition = 0.0f;
   }
   const U32 i = U32(mNoisePosition);
   const F32 frac = mNoisePosition - F32(i);
   // At position 2.25 between samples 0.4 and 0.8 the blend is 0.5, and a scale of 0.25 makes the
   // noise 0.125.
   mNoise = (mSamples[i] + frac * (mSamples[i + 1] - mSamples[i])) * mNoiseScale;
}

// Needs a live emitter instance; both callers check for one first.
void ParticleLight::updateParticles(bool useLastPosition, const MatrixF& transform,
                                    const Point3F& velocity, F32 dt, bool clampFlicker)
{
   const F32 ms = dt * 1000.0f;
   // Whole milliseconds, so 0.25 seconds gives 250. Negative and NaN steps become 0 and huge ones
   // the largest U32, since an out-of-range cast would be undefined.
   const U32 elapsed = ms > 0.0f ? (ms < 4294967295.0f ? U32(ms) : ~0u) : 0;
   mEmitterInstance->emitParticles(useLastPosition, transform, velocity, elapsed, nullptr);
   // Read after emitting, so that the average reflects this step's emission.
   ColorF average = mEmitterInstance->getAverageColor();
   average.red *= mParticleColorScale;
   average.green *= mParticleColorScale;
   average.blue *= mParticleColorScale;
   average.alpha *= mParticleColorScale;
   sampleNoise(dt);
   const F32 flicker = 1.0f + (clampFlicker && mNoise < 0.0f ? 0.0f : mNoise);
   // The flicker scales only the light's own colour, not the particles' share: red 0.4 with noise
   // 0.125 gives 0.45, and a particle average of 0.2 brings it to 0.65.
   mRecord.color = ColorF(clampLightUnit(mColor.red * flicker + average.red),
                          clampLightUnit(mColor.green * flicker + average.green),
                          clampLightUnit(mColor.blue * flicker + average.blue),
                          clampLightUnit(mColor.alpha * flicker + average.alpha));
}

// Called on each advanceTime, so the started flag is what keeps the event from being played again
// and again. The position is the one at the start.
void ParticleLight::startSound()
{
   if (!mSoundEvent || !mSoundEvent[0] || mSoundStarted)
      return;
   const Point3F position = getPosition();
   mSound = SoundSystem::playEvent(mSoundEvent, &position);
   mSoundStarted = true;
}

void ParticleLight::stopSound()
{
   if (!mSoundStarted)
      return;
   SoundSystem::stopEvent(mSound);
   mSound = {};
   // Clearing the flag means that a later advanceTime can start the event again.
   mSoundStarted = false;
}

void ParticleLight::advanceTime(F32 dt)
{
   if (isProcessListPaused())
      return;
   // A client copy without a server object is not stepped here; its owner drives it through
   // updateFromProp.
   if (isGhost() && getServerObject() && mEmitterInstance && !isHidden())
      updateParticles(true, getTransform(), Point3F(0.0f, 0.0f, 0.0f), dt, false);
   startSound();
}

void ParticleLight::updateFromProp(bool useLastPosition, const MatrixF& transform,
                                   const Point3F& velocity, F32 dt)
{
   if (!isGhost() || !mEmitterInstance)
      return;
   updateParticles(useLastPosition, transform, velocity, dt, true);
}

// While an emitter exists its own state decides. Otherwise the effect counts as finished, and
// asking also stops the sound.
bool ParticleLight::isEffectFinished()
{
   if (isGhost() && mEmitterInstance)
      return mEmitterInstance->isFinished();
   stopSound();
   return true;
}

void ParticleLight::stopEffects()
{
   if (isGhost() && mEmitterInstance)
      mEmitterInstance->reset(true);
   stopSound();
}

// Prefers the datablock of the running emitter and falls back on the field. Having neither counts
// as endless.
bool ParticleLight::isEndless() const
{
   const NewParticleEmitterDataBlock* block =
      mEmitterInstance ? mEmitterInstance->getDataBlock() : mEmitter.get();
   return !block || block->lifetime == 0;
}

U32 ParticleLight::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   stream->writeInt(S32(mask), 32);
   // Id 0 stands for no emitter.
   if (mask & EmitterBit)
      stream->writeInt(mEmitter ? S32(mEmitter->getId()) : 0, 32);
   if (mask & NoiseFreqBit)
      stream->writeSignedInt(toFixed1616(mNoiseFreq), 32);
   if (mask & NoiseScaleBit)
      stream->writeSignedInt(toFixed1616(mNoiseScale), 32);
   if (mask & ColorScaleBit)
      stream->writeSignedInt(toFixed1616(mParticleColorScale), 32);
   if (mask & HiddenBit)
      stream->writeFlag(mHidden);
   return retMask;
}

void ParticleLight::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   const U32 mask = U32(stream->readInt(32));
   if (mask & EmitterBit)
   {
      const U32 id = U32(stream->readInt(32));
      // A cut-off id leaves the current emitter running.
      if (!stream->isValid())
         return;
      // An id that finds nothing, or an object of another type, becomes null, which releases the
      // emitter and darkens the light.
      setEmitter(dynamic_cast<NewParticleEmitterDataBlock*>(Sim::findObject(SimObjectId(id))));
   }
   if (mask & NoiseFreqBit)
      setNoiseFreq(fromFixed1616(stream->readSignedInt(32)));
   if (mask & NoiseScaleBit)
      setNoiseScale(fromFixed1616(stream->readSignedInt(32)));
   if (mask & ColorScaleBit)
      setParticleColorScale(fromFixed1616(stream->readSignedInt(32)));
   if (mask & HiddenBit)
   {
      // The base update has already applied this flag, so the same value again changes no
      // registration; it still has to be read to match packUpdate.
      const bool hidden = stream->readFlag();
      if (stream->isValid())
         setHidden(hidden);
   }
}
