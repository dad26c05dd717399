#pragma once
// Particles: the datablock that describes a kind of particle and the base
// class every live particle derives from.
//
// A NewParticleDataBlock holds the ejection parameters, the physics
// coefficients and five keyed curves over a particle's life.  Each curve has
// five keys at the times `time[0..4]` (fractions of the life); a life
// fraction t (clamped to 0..1) falls into the first segment whose end key
// time is not below it and is blended linearly there, so a particle younger
// than `time[0]` extrapolates the first segment and one past `time[4]` keeps
// the last keys.  A segment whose two key times are equal takes its later
// key.
//
// Particles are never allocated one by one: each concrete kind's datablock
// owns a ParticlePool of blocks of 512 particles chained through their free
// links; released particles are reused last in, first out, and blocks live
// as long as their datablock.  The base datablock (and the texture particle
// datablock) yields no particle at all.  Every pool counts the particles it
// hands out against the ceilings of NewParticleEmitter (so many for one
// emitter, so many for all), and yields none beyond them.
//
// Age and lifetime are 16-bit milliseconds: they wrap at 65536.  Every
// random number comes from the global generator, drawn in a fixed order so
// that a seeded run replays.
//
// One global wind velocity, set by the script function setWindVelocity, is
// felt by every particle in proportion to its datablock's `wind` (the term
// is subtracted from the acceleration).  Main thread only.

#include "console/simDatablock.h"
#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

#include <memory>
#include <vector>

class NewParticle;
class NewParticleEmitter;
class SceneState;
class SimSet;

/// What a particle needs to draw itself: the scene state (none when a GUI
/// control draws), the camera matrix (its rotation turns view-aligned
/// quads into the world) and the camera position.
struct ParticleView
{
   SceneState* state = nullptr;
   MatrixF camera;
   Point3F cameraPosition = Point3F(0.0f, 0.0f, 0.0f);
};

class NewParticleDataBlock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   static constexpr U32 KeyCount = 5;
   /// Room of loadResources' error buffer.
   static constexpr U32 ErrorSize = 256;

   NewParticleDataBlock();

   /// A particle of the datablock's kind for the emitter, or none.
   virtual NewParticle* AllocateParticle(NewParticleEmitter* emitter) { return nullptr; }
   virtual void ReleaseParticle(NewParticle* particle) {}
   /// Loads what the kind draws with; false with the reason in error.
   virtual bool loadResources(char error[ErrorSize]) { return true; }

   bool onAdd() override;
   /// Keeps the axes unit length and the size variance not negative.
   void onStaticModified(const char* slotName) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(NewParticleDataBlock);

   /// One keyed curve at life fraction t.
   F32 evalCurve(const F32 keys[KeyCount], F32 t) const;
   ColorF evalColor(F32 t) const;

   // "lifetime - ms"
   S32 lifetime = 1000;
   S32 lifetimeVariance = 0;
   // "ejection"
   F32 ejectionVelocity = 0.0f;
   F32 ejectionVelocityVariance = 0.0f;
   S32 period = 100;
   S32 periodVariance = 0;
   S32 particlesPerPeriod = 1;
   S32 particlesPerPeriodVariance = 0;
   // "direction", degrees
   F32 phi = 90.0f;
   F32 phiVariance = 0.0f;
   F32 theta = 0.0f;
   F32 thetaVariance = 180.0f;
   F32 rho = 1.0f;
   F32 rhoVariance = 0.0f;
   // "rotation"
   Point3F rotationAxis = Point3F(1.0f, 0.0f, 0.0f);
   Point3F tangentAxis = Point3F(0.0f, 0.0f, 1.0f);
   // "coefficients"
   F32 gravity = 0.0f;
   F32 drag = 0.0f;
   F32 wind = 0.0f;
   // "values over time"
   F32 time[KeyCount] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
   F32 sizeX[KeyCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
   F32 sizeY[KeyCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
   F32 sizeZ[KeyCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
   F32 velocity[KeyCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
   F32 spinRate[KeyCount] = {};
   ColorF color[KeyCount] = {ColorF(1, 1, 1, 1), ColorF(1, 1, 1, 1), ColorF(1, 1, 1, 1),
                             ColorF(1, 1, 1, 1), ColorF(1, 1, 1, 1)};
   F32 tangentCoeff[KeyCount] = {};
   F32 sizeVariance = 0.0f;
   F32 spinRateVariance = 0.0f;
   // "size"
   F32 baseSizeX = 1.0f;
   F32 baseSizeY = 1.0f;
   F32 baseSizeZ = 1.0f;
   // "environment"
   F32 inheritedVelocityFactor = 0.0f;
   /// Stored and sent; the particle system does not light particles.
   bool allowLighting = false;
   // "toggles"
   bool randomInitialSpin = false;
   bool orientOnVelocity = false;
   bool emitOnCreation = false;
   bool lockScaleToX = false;
   bool isLocalSpace = false;
   // "rendering"
   bool hasTransparency = false;

   /// Set by the texture-based kinds: drawn in sorted texture batches.
   bool isBatchRendered = false;
   /// Sent as a flag byte; always false.
   bool reservedFlag = false;
};

class NewParticle
{
public:
   NewParticle() = default;
   virtual ~NewParticle() = default;

   /// Birth: position, direction, speed, lifetime and the random shares.
   virtual void init(const MatrixF& transform, const Point3F& emitterVelocity,
                     NewParticleDataBlock* dataBlock, SimSet* group);
   /// The physics of one step (the emitter advances the age).
   virtual void update(U32 ms);
   /// Opens the batch the next count particles draw into (nothing here).
   virtual void BeginParticles(U32 count) {}
   virtual void EndParticles() {}
   virtual void render(const ParticleView& view) {}
   /// The batch key: equal keys share one batch; smaller keys draw first.
   virtual S32 DrawKey() { return 0; }
   virtual void setOverrideColor(const ColorF& color) { overrideColor = color; }
   virtual void updateSpin(F32 seconds) { spin += getSpinRate() * seconds; }

   /// age / lifetime; 0 for a particle that never dies of age.
   F32 getLifeFraction() const { return lifetime ? F32(age) / F32(lifetime) : 0.0f; }
   F32 getSizeX() const;
   F32 getSizeY() const;
   F32 getSizeZ() const;
   F32 getSpinRate() const;
   F32 getTangentCoeff() const;
   Point3F getVelocityTerm() const;
   ColorF getColor() const;
   Point3F getPosition() const { return transform.getPosition(); }

   Point3F velocity = Point3F(0.0f, 0.0f, 0.0f);
   Point3F initialVelocity = Point3F(0.0f, 0.0f, 0.0f);
   F32 spin = 0.0f;
   /// The emission frame; its translation is the particle's position.
   MatrixF transform;
   /// Replaces the colour curve while its alpha is above 0.
   ColorF overrideColor = ColorF(0.0f, 0.0f, 0.0f, 0.0f);
   U16 lifetime = 0;
   U16 age = 0;
   F32 initialSpin = 0.0f;
   F32 sizeFactor = 0.0f;
   F32 spinRateOffset = 0.0f;
   /// Held while the particle lives (its pool belongs to the datablock);
   /// the kinds' typed copies of it need no hold of their own.
   DataBlockRef<NewParticleDataBlock> dataBlock;
   /// Link in the emitter's list.
   NewParticle* next = nullptr;
   /// Link in the datablock's free list.
   NewParticle* nextFree = nullptr;
   /// The owner; its scale scales the particle.
   NewParticleEmitter* emitter = nullptr;
};

/// The global wind velocity.
void setWindVelocity(const Point3F& velocity);
const Point3F& getWindVelocity();

/// Counts a particle for the emitter (null: for none) against the ceilings
/// of live particles (particleEmitter.h); false, counting nothing, when the
/// emitter or all emitters together hold their most.
bool admitParticle(NewParticleEmitter* emitter);
/// Counts one of the emitter's particles back.
void dismissParticle(NewParticleEmitter* emitter);

/// The particle pool of one datablock: blocks of BlockSize particles of
/// kind P, handed out through an intrusive free list.
template <class P>
class ParticlePool
{
public:
   static constexpr U32 BlockSize = 512;

   P* allocate(NewParticleEmitter* emitter)
   {
      if (!admitParticle(emitter))
         return nullptr;
      if (!mFree)
      {
         mBlocks.emplace_back(new P[BlockSize]);
         P* block = mBlocks.back().get();
         for (U32 i = 0; i + 1 < BlockSize; ++i)
            block[i].nextFree = &block[i + 1];
         block[BlockSize - 1].nextFree = nullptr;
         mFree = block;
      }
      P* particle = static_cast<P*>(mFree);
      mFree = particle->nextFree;
      particle->nextFree = nullptr;
      particle->emitter = emitter;
      return particle;
   }
   void release(NewParticle* particle)
   {
      dismissParticle(particle->emitter);
      particle->nextFree = mFree;
      mFree = particle;
      // Last: the pool's datablock, unregistered with its group while its
      // particles lived, is freed (this pool with it) by its last user.
      particle->dataBlock = nullptr;
   }
   U32 getBlockCount() const { return U32(mBlocks.size()); }

private:
   std::vector<std::unique_ptr<P[]>> mBlocks;
   NewParticle* mFree = nullptr;
};
