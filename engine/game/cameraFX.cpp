/*
 * Turns timed oscillations into view transforms and combines them into one per update.
 * CameraShakeData holds the numbers of a shake, and createShake copies them into a CameraShake and
 * starts it, so later edits to the datablock leave a running shake alone. After addFX the
 * manager's update drives the shake, with elapsed time setting both its swing and its decay.
 */
#include "game/cameraFX.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "math/mRandom.h"

#include <algorithm>
#include <cmath>

CameraFXManager gCameraFXManager;

IMPLEMENT_CO_DATABLOCK(CameraShakeData);

namespace {

constexpr double TwoPi = 6.283185307179586;
/// Each unit of offset turns the view by 10 degrees.
constexpr double RadiansPerUnit = 0.17453292519943295;

} // namespace

void CameraShake::init()
{
   mElapsed = 0.0f;
   mPhase.x = 0.0f;
   mPhase.y = globalRandom.randF();
   mPhase.z = globalRandom.randF();
}

void CameraShake::update(F32 dt)
{
   mElapsed += dt;
   // A shake of no duration is over at once (and its amplitude fully fallen).
   const F32 fraction = mDuration > 0.0f ? std::min(mElapsed / mDuration, 1.0f) : 1.0f;
   // With duration 5, amplitude 2 and falloff 10, half way gives 1 + 0.5 * 10 = 6 and an amplitude
   // of 2 / 36 = 0.056. The end still leaves 2 / 121 = 0.017, which goes when the effect is
   // removed.
   const F32 falloff = 1.0f + fraction * mFalloff;
   const F32 scale = 1.0f / (falloff * falloff);
   mAmplitude = mStartAmplitude * scale;

   Point3F offset;
   // The phase joins the time before the frequency multiplies it, so at 10 oscillations per second
   // a phase of 0.25 skips 2.5 cycles.
   for (S32 axis = 0; axis < 3; ++axis)
      offset[axis] = F32(double(mAmplitude[axis]) *
                         std::sin(TwoPi * (double(mElapsed) + double(mPhase[axis])) *
                                  double(mFrequency[axis])));
   const Point3F angles(F32(offset.x * RadiansPerUnit), F32(offset.y * RadiansPerUnit),
                        F32(offset.z * RadiansPerUnit));
   mTransform.set(angles, offset);
}

void CameraFXManager::update(F32 dt)
{
   mTransform.identity();
   for (auto it = mEffects.begin(); it != mEffects.end();)
   {
      CameraFX& effect = **it;
      effect.update(dt);
      mTransform.mul(effect.getTransform());
      // Erasing destroys the effect, so the reference must not be used after this line.
      it = effect.isFinished() ? mEffects.erase(it) : std::next(it);
   }
}

// --- CameraShakeData ------------------------------------------------------------

void CameraShakeData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("shakeDuration", TypeF32, Offset(shakeDuration, CameraShakeData));
   addField("shakeFrequency", TypeF32, Offset(shakeFrequency, CameraShakeData));
   addField("shakeAmplitude", TypeF32, Offset(shakeAmplitude, CameraShakeData));
   addField("shakeFalloff", TypeF32, Offset(shakeFalloff, CameraShakeData));
}

bool CameraShakeData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   StringTableEntry name = getName();
   // An unnamed datablock, or one whose link fails, keeps the namespace it already had.
   if (name && name[0] && Con::linkNamespaces(getClassName(), name))
      mNameSpace = Con::lookupNamespace(name);
   return true;
}

void CameraShakeData::packData(BitStream* stream)
{
   Parent::packData(stream);
   // The values carry no tags, so unpackData must read them in this same order.
   stream->write(shakeDuration);
   stream->write(shakeFrequency);
   stream->write(shakeAmplitude);
   stream->write(shakeFalloff);
}

void CameraShakeData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&shakeDuration);
   stream->read(&shakeFrequency);
   stream->read(&shakeAmplitude);
   stream->read(&shakeFalloff);
}

CameraShake* CameraShakeData::createShake() const
{
   auto* shake = new CameraShake;
   shake->mFrequency.set(shakeFrequency, shakeFrequency, 0.0f);
   shake->mStartAmplitude.set(shakeAmplitude, shakeAmplitude, 0.0f);
   shake->mDuration = shakeDuration;
   shake->mFalloff = shakeFalloff;
   shake->init();
   return shake;
}
