// NewParticleDataBlock: fields, validation, the keyed curves and the
// datablock stream, plus the script functions of the particle base.
#include "game/fx/particle.h"
#include "game/fx/particleStream_local.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"

#include <cmath>
#include <cstdio>
#include <cstring>

IMPLEMENT_CO_DATABLOCK(NewParticleDataBlock);

namespace {

/// Blends key i-1 and key i at t inside their segment.
template <class T, class Blend>
T evalKeys(const F32* times, const T* keys, F32 t, Blend blend)
{
   // The clamp applies to the life fraction alone; the key times themselves may start above 0 or
   // end below 1.
   t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
   // With the default times, t = 0.3 fails against 0.25 and passes against 0.5, so i is 2 and f is
   // 0.05 / 0.25 = 0.2: the result is 0.8 of key 1 plus 0.2 of key 2.
   for (U32 i = 1; i < NewParticleDataBlock::KeyCount; ++i)
   {
      // The test is negated so that a key time that is not a number is passed over too. Two equal
      // inner times make a jump: with both time[1] and time[2] at 0.5, t = 0.5 still ends on key
      // 1, and anything just above it starts from key 2.
      if (!(t <= times[i]))
         continue;
      // Beyond the first segment, t has already been found to lie above times[i - 1], so a zero
      // span can only come from equal times at keys 0 and 1.
      const F32 span = times[i] - times[i - 1];
      // A segment of no length has nothing to blend: its later key holds.
      if (span == 0.0f)
         return keys[i];
      // f goes below 0 only in the first segment. With times[0] = 0.2, times[1] = 0.4 and t = 0.1
      // it is -0.5, which weighs key 0 by 1.5 and key 1 by -0.5.
      const F32 f = (t - times[i - 1]) / span;
      return blend(keys[i - 1], keys[i], f);
   }
   // Reached when t lies past the last key time, such as t = 0.9 with time[4] = 0.8.
   return keys[NewParticleDataBlock::KeyCount - 1];
}

/// Unit length, unless the axis is too short to have a direction.
void normalizeAxis(Point3F& axis)
{
   // At least one component must exceed 0.01 in size, as the squares are compared with 0.0001. So
   // (0, 0, 2) becomes (0, 0, 1), while (0.005, 0, 0) is left alone.
   const bool someComponent = axis.x * axis.x > 0.0001f || axis.y * axis.y > 0.0001f ||
                              axis.z * axis.z > 0.0001f;
   if (someComponent && axis.len() > 0.0001f)
      axis.normalize();
}

} // namespace

NewParticleDataBlock::NewParticleDataBlock() = default;

// Binds each script field name to a member through its offset. isBatchRendered and reservedFlag
// get no field here, although packData sends them. A new member that clients need has to be added
// to packData and unpackData as well as to this list.
void NewParticleDataBlock::initPersistFields()
{
   addGroup("lifetime - ms");
   addField("lifetime", TypeS32, Offset(lifetime, NewParticleDataBlock));
   addField("lifetimeVariance", TypeS32, Offset(lifetimeVariance, NewParticleDataBlock));
   endGroup("lifetime - ms");

   addGroup("ejection");
   addField("ejectionVelocity", TypeF32, Offset(ejectionVelocity, NewParticleDataBlock));
   addField("ejectionVelocityVariance", TypeF32,
            Offset(ejectionVelocityVariance, NewParticleDataBlock));
   addField("period", TypeS32, Offset(period, NewParticleDataBlock));
   addField("periodVariance", TypeS32, Offset(periodVariance, NewParticleDataBlock));
   addField("particlesPerPeriod", TypeS32, Offset(particlesPerPeriod, NewParticleDataBlock));
   addField("particlesPerPeriodVariance", TypeS32,
            Offset(particlesPerPeriodVariance, NewParticleDataBlock));
   endGroup("ejection");

   addGroup("direction");
   addField("phi", TypeF32, Offset(phi, NewParticleDataBlock));
   addField("phiVariance", TypeF32, Offset(phiVariance, NewParticleDataBlock));
   addField("theta", TypeF32, Offset(theta, NewParticleDataBlock));
   addField("thetaVariance", TypeF32, Offset(thetaVariance, NewParticleDataBlock));
   addField("rho", TypeF32, Offset(rho, NewParticleDataBlock));
   addField("rhoVariance", TypeF32, Offset(rhoVariance, NewParticleDataBlock));
   endGroup("direction");

   addGroup("rotation");
   addField("rotationAxis", TypePoint3F, Offset(rotationAxis, NewParticleDataBlock));
   addField("tangentAxis", TypePoint3F, Offset(tangentAxis, NewParticleDataBlock));
   endGroup("rotation");

   addGroup("coefficients");
   addField("gravity", TypeF32, Offset(gravity, NewParticleDataBlock));
   addField("drag", TypeF32, Offset(drag, NewParticleDataBlock));
   addField("wind", TypeF32, Offset(wind, NewParticleDataBlock));
   endGroup("coefficients");

   addGroup("values over time");
   // One set of key times serves all the curves below, so moving time[2] shifts the middle key of
   // sizes, velocity, spin, colour and tangent force together.
   addField("time", TypeF32, Offset(time, NewParticleDataBlock), KeyCount, nullptr);
   addField("sizeX", TypeF32, Offset(sizeX, NewParticleDataBlock), KeyCount, nullptr);
   addField("sizeY", TypeF32, Offset(sizeY, NewParticleDataBlock), KeyCount, nullptr);
   addField("sizeZ", TypeF32, Offset(sizeZ, NewParticleDataBlock), KeyCount, nullptr);
   addField("velocity", TypeF32, Offset(velocity, NewParticleDataBlock), KeyCount, nullptr);
   addField("spinRate", TypeF32, Offset(spinRate, NewParticleDataBlock), KeyCount, nullptr);
   addField("color", TypeColorF, Offset(color, NewParticleDataBlock), KeyCount, nullptr);
   addField("tangentCoeff", TypeF32, Offset(tangentCoeff, NewParticleDataBlock), KeyCount,
            nullptr);
   addField("sizeVariance", TypeF32, Offset(sizeVariance, NewParticleDataBlock));
   addField("spinRateVariance", TypeF32, Offset(spinRateVariance, NewParticleDataBlock));
   endGroup("values over time");

   addGroup("size");
   addField("baseSizeX", TypeF32, Offset(baseSizeX, NewParticleDataBlock));
   addField("baseSizeY", TypeF32, Offset(baseSizeY, NewParticleDataBlock));
   addField("baseSizeZ", TypeF32, Offset(baseSizeZ, NewParticleDataBlock));
   endGroup("size");

   addGroup("environment");
   addField("inheritedVelocityFactor", TypeF32,
            Offset(inheritedVelocityFactor, NewParticleDataBlock));
   addField("allowLighting", TypeBool, Offset(allowLighting, NewParticleDataBlock));
   endGroup("environment");

   addGroup("toggles");
   addField("randomInitialSpin", TypeBool, Offset(randomInitialSpin, NewParticleDataBlock));
   addField("orientOnVelocity", TypeBool, Offset(orientOnVelocity, NewParticleDataBlock));
   addField("emitOnCreation", TypeBool, Offset(emitOnCreation, NewParticleDataBlock));
   addField("lockScaleToX", TypeBool, Offset(lockScaleToX, NewParticleDataBlock));
   addField("isLocalSpace", TypeBool, Offset(isLocalSpace, NewParticleDataBlock));
   endGroup("toggles");

   addGroup("rendering");
   addField("hasTransparency", TypeBool, Offset(hasTransparency, NewParticleDataBlock));
   endGroup("rendering");

   inheritFields(&Parent::initPersistFields);
}

bool NewParticleDataBlock::onAdd() { return Parent::onAdd(); }

// Corrects a value right after it has been written, so the field already holds the new text's
// value here. Names are compared exactly, case included. A negative size variance is raised to 0
// because the size getters multiply by 1 + sizeFactor, which could otherwise shrink to nothing or
// change sign: a variance of -2 and a draw of 0.9 would give -0.8.
void NewParticleDataBlock::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   if (!slotName)
      return;
   if (std::strcmp(slotName, "rotationAxis") == 0)
      normalizeAxis(rotationAxis);
   else if (std::strcmp(slotName, "tangentAxis") == 0)
      normalizeAxis(tangentAxis);
   else if (std::strcmp(slotName, "sizeVariance") == 0 && sizeVariance < 0.0f)
      sizeVariance = 0.0f;
}

// The parent goes first, and its failure skips the loading and leaves the parent's result in the
// buffer. The server flag only reaches the parent, so loadResources is called with either value of
// it.
bool NewParticleDataBlock::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   return loadResources(errorBuffer);
}

// The two weights add up to 1, so f = 0 gives the earlier key and f = 1 the later one. For
// example, keys 2 and 6 at f = 0.25 give 1.5 + 1.5 = 3.
F32 NewParticleDataBlock::evalCurve(const F32 keys[KeyCount], F32 t) const
{
   return evalKeys(time, keys, t, [](F32 a, F32 b, F32 f) { return (1.0f - f) * a + f * b; });
}

// Alpha is blended like the other channels. Nothing here limits the result, so extrapolating
// before time[0] can leave the range of the keys.
ColorF NewParticleDataBlock::evalColor(F32 t) const
{
   return evalKeys(time, color, t, [](const ColorF& a, const ColorF& b, F32 f) {
      const F32 g = 1.0f - f;
      return ColorF(g * a.red + f * b.red, g * a.green + f * b.green, g * a.blue + f * b.blue,
                    g * a.alpha + f * b.alpha);
   });
}

// The values carry no names or tags of their own, so unpackData must read them in this same order
// and with the same types. The loops are split by type because the type of value selects which
// write is called.
void NewParticleDataBlock::packData(BitStream* stream)
{
   Parent::packData(stream);
   for (S32 value : {lifetime, lifetimeVariance})
      stream->write(value);
   for (F32 value : {ejectionVelocity, ejectionVelocityVariance})
      stream->write(value);
   for (S32 value : {period, periodVariance, particlesPerPeriod, particlesPerPeriodVariance})
      stream->write(value);
   for (F32 value : {phi, phiVariance, theta, thetaVariance, rho, rhoVariance})
      stream->write(value);
   stream->writeCompressedPoint(rotationAxis);
   stream->writeCompressedPoint(tangentAxis);
   for (F32 value : {gravity, drag, wind, sizeVariance, spinRateVariance, baseSizeX, baseSizeY,
                     baseSizeZ, inheritedVelocityFactor})
      stream->write(value);
   // isBatchRendered travels among the flags, so the receiver takes the sender's setting over its
   // own.
   for (bool flag : {allowLighting, randomInitialSpin, orientOnVelocity, emitOnCreation,
                     lockScaleToX, isBatchRendered, reservedFlag, isLocalSpace, hasTransparency})
      writeFlagByte(stream, flag);
   // The stream goes key by key, not curve by curve: everything for key 0 comes before anything
   // for key 1. tangentCoeff follows the colour instead of joining the other curves, and the
   // reader relies on that place.
   for (U32 k = 0; k < KeyCount; ++k)
   {
      for (F32 value : {time[k], sizeX[k], sizeY[k], sizeZ[k], velocity[k], spinRate[k]})
         stream->write(value);
      writeColorBytes(stream, color[k]);
      stream->write(tangentCoeff[k]);
   }
}

// Mirrors packData step by step; the loops run over pointers so that each read lands in the member
// itself. A change to one method needs the same change in the other, or every later value is read
// from the wrong place.
void NewParticleDataBlock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   for (S32* value : {&lifetime, &lifetimeVariance})
      stream->read(value);
   for (F32* value : {&ejectionVelocity, &ejectionVelocityVariance})
      stream->read(value);
   for (S32* value : {&period, &periodVariance, &particlesPerPeriod, &particlesPerPeriodVariance})
      stream->read(value);
   for (F32* value : {&phi, &phiVariance, &theta, &thetaVariance, &rho, &rhoVariance})
      stream->read(value);
   stream->readCompressedPoint(&rotationAxis);
   stream->readCompressedPoint(&tangentAxis);
   for (F32* value : {&gravity, &drag, &wind, &sizeVariance, &spinRateVariance, &baseSizeX,
                      &baseSizeY, &baseSizeZ, &inheritedVelocityFactor})
      stream->read(value);
   for (bool* flag : {&allowLighting, &randomInitialSpin, &orientOnVelocity, &emitOnCreation,
                      &lockScaleToX, &isBatchRendered, &reservedFlag, &isLocalSpace,
                      &hasTransparency})
      *flag = readFlagByte(stream);
   for (U32 k = 0; k < KeyCount; ++k)
   {
      for (F32* value : {&time[k], &sizeX[k], &sizeY[k], &sizeZ[k], &velocity[k], &spinRate[k]})
         stream->read(value);
      readColorBytes(stream, &color[k]);
      stream->read(&tangentCoeff[k]);
   }
}

ConsoleMethod(NewParticleDataBlock, reload, void, 2, 2, "")
{
   // Starting with an empty text lets the check below tell whether loadResources left a message;
   // its returned bool is not used. The message is printed through a format of its own, so a
   // percent sign in a file name stays plain text.
   char error[NewParticleDataBlock::ErrorSize] = {};
   object->loadResources(error);
   if (error[0])
      Con::errorf("%s", error);
}

ConsoleFunction(setWindVelocity, void, 2, 2, "")
{
   // Components the text does not give keep their values.
   Point3F wind = getWindVelocity();
   // The text is scanned into a copy, so the global wind is untouched when the scan reports
   // failure.
   if (Con::scanWorldVector(argv[0], argv[1], &wind))
      setWindVelocity(wind);
}
