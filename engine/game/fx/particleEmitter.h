#pragma once
// NewParticleEmitter: the client-only scene object that owns live particles.
//
// Its users feed it every frame (emitParticles with a transform, a velocity
// and the elapsed ms); each of the four slots of its datablock emits batches
// on the slot's particle datablock's period, at points interpolated between
// the previous and the current emission position, each batch aged by the
// rest of the step (particleEmission.cpp).  The tick system advances it once
// per frame: particles age and die back into their datablock's pool, and
// the survivors run their physics.  Nothing emits, ages or moves while the
// process lists are paused; drawing goes on.
//
// Three intrusive lists hold the particles, newest first: world-space
// particles drawn in sorted texture batches, other world-space particles
// drawn one by one, and particles that live in the emitter's own frame.
// The sorted lists are drawn by key, then older first (particleEmitterRender.cpp);
// the sort records live in one array per drawing path (scene, GUI) that is
// kept between frames, so a frame allocates nothing once warm.
//
// deleteWhenEmpty: the emitter joins "ParticleCleanup" (when it belongs to
// no group) and deletes itself one tick after its last particle died.  An
// emitter that never emitted never ages, so it waits in that group.
//
// Ceilings.  A datablock's numbers (a period of 1 ms, a count of millions a
// period, a node's time multiple) can ask for any number of particles, and
// each is memory and work.  An emitter holds at most MaxParticlesPerEmitter
// live particles, all emitters together at most MaxParticles, and one
// emission step makes at most MaxParticlesPerStep (counting those that die
// within the step).  Particles asked for beyond them are not made; the first
// time an emitter meets one it prints one console warning, and so does the
// first emitter to meet the shared ceiling (again only after the live total
// has fallen to half of it).

#include "core/iTickable.h"
#include "game/fx/particleEmitterData.h"
#include "math/mColor.h"
#include "sim/sceneObject.h"

class NewParticle;
class NewParticleDataBlock;
class NewParticleEmitterDataBlock;
class SimSet;
struct ParticleView;

class NewParticleEmitter : public SceneObject, public virtual ITickable
{
   typedef SceneObject Parent;

public:
   static constexpr U32 SlotCount = 4;
   static constexpr U32 MaxOverrideColors = 6;
   static constexpr U32 MaxParticlesPerEmitter = 16384;
   static constexpr U32 MaxParticles = 131072;
   static constexpr U32 MaxParticlesPerStep = MaxParticlesPerEmitter;

   NewParticleEmitter();
   ~NewParticleEmitter() override;

   // --- operations of emitters ------------------------------------------------------

   /// Stores the datablock and resets the emitter, its particles cleared.
   virtual void setDataBlock(NewParticleEmitterDataBlock* dataBlock);
   /// One emission step of ms milliseconds ending at the transform.
   virtual void emitParticles(bool useLastPosition, const MatrixF& transform,
                              const Point3F& velocity, U32 ms, SimSet* group);
   /// A particle of the datablock born at the transform; the head of the
   /// list that took it (null when the datablock yielded none).
   virtual NewParticle** spawnParticle(const MatrixF& transform, const Point3F& velocity,
                                       NewParticleDataBlock* dataBlock, SimSet* group);
   /// The same in the emitter's own frame.
   virtual NewParticle** spawnLocalParticle(NewParticleDataBlock* dataBlock, SimSet* group);

   void interpolateTick(F32 delta) override {}
   void processTick() override;
   void advanceTime(F32 timeDelta) override;
   void onDelete() override;

   bool onAdd() override;
   void onRemove() override;
   void setTransform(const MatrixF& transform) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;

   DECLARE_CONOBJECT(NewParticleEmitter);

   // --- control ----------------------------------------------------------------------

   NewParticleEmitterDataBlock* getDataBlock() const { return mDataBlock; }
   void setEmitting(bool emitting) { mEmitting = emitting; }
   bool isEmitting() const { return mEmitting; }
   /// Empty, with a non-zero datablock lifetime that its age passed.
   bool isFinished() const;
   bool hasEndlessLifetime() const;
   void resetAge() { mAge = 0; }
   /// Back to the state before the first emission; clearParticles returns
   /// every particle to its pool.
   void reset(bool clearParticles);
   /// False when MaxOverrideColors are held.
   bool addOverrideColor(const ColorF& color);
   ColorF getOverrideColor(U32 index) const;
   /// A stored colour at random; alpha 0 when none is stored.
   ColorF pickOverrideColor() const;
   U32 getOverrideColorCount() const { return mOverrideColorCount; }
   void clearOverrideColors() { mOverrideColorCount = 0; }
   /// The mean colour of the live particles; opaque black when none lives.
   ColorF getAverageColor() const;
   void deleteWhenEmpty();
   void updateBox();
   /// Draws the batched world-space list for a GUI control, with the camera
   /// of the current view-world matrix.
   void renderGuiParticles();

   void setGuiRendered(bool guiRendered) { mGuiRendered = guiRendered; }
   bool isGuiRendered() const { return mGuiRendered; }
   void setDebugDraw(bool debugDraw) { mDebugDraw = debugDraw; }
   U32 getAge() const { return mAge; }
   bool hasEmitted() const { return mHasEmitted; }
   bool isDeletePending() const { return mDeletePending; }
   U32 getPendingTime(U32 slot) const { return mPendingTime[slot]; }
   U32 getElapsedTime(U32 slot) const { return mElapsedTime[slot]; }
   NewParticle* getBatchedParticles() const { return mBatchedParticles; }
   NewParticle* getParticles() const { return mParticles; }
   NewParticle* getLocalParticles() const { return mLocalParticles; }
   /// Live particles of the three lists.
   U32 getParticleCount() const;
   /// Live particles the pools handed this emitter, and all emitters.
   U32 getLiveParticleCount() const { return mLiveParticles; }
   static U32 getLiveParticleTotal();

protected:
   /// The schedule of one slot for one step (particleEmission.cpp).
   void emitSlot(U32 slot, NewParticleDataBlock* dataBlock, const MatrixF& transform,
                 const Point3F& start, const Point3F& end, const Point3F& velocity, U32 ms,
                 SimSet* group);
   /// Spawns one batch at offset o of a step of dt ms and ages it by the rest.
   void emitBatch(NewParticleDataBlock* dataBlock, const MatrixF& transform, const Point3F& start,
                  const Point3F& end, const Point3F& velocity, U32 offset, U32 dt, SimSet* group,
                  bool age);
   /// Returns every particle of the list to its pool.
   static void clearList(NewParticle*& head);
   /// The one warning of a ceiling met (what it is, and its number).
   void warnOfCeiling(const char* what, U32 most);
   /// Whether a particle datablock of the emitter's datablock is translucent.
   bool hasTransparency() const;
   void renderDebug();

   friend bool admitParticle(NewParticleEmitter* emitter);
   friend void dismissParticle(NewParticleEmitter* emitter);

   bool mDeleteWhenEmpty = false;
   /// Counted by the particle pools.
   U32 mLiveParticles = 0;
   /// Particles this emission step made so far.
   U32 mStepParticles = 0;
   /// The warning of a ceiling met was printed.
   bool mCeilingWarned = false;
   bool mDeletePending = false;
   U32 mAge = 0;
   U32 mPendingTime[SlotCount] = {};
   U32 mElapsedTime[SlotCount] = {};
   DataBlockRef<NewParticleEmitterDataBlock> mDataBlock;
   S32 mDataBlockId = 0;
   NewParticle* mBatchedParticles = nullptr;
   NewParticle* mParticles = nullptr;
   NewParticle* mLocalParticles = nullptr;
   Point3F mLastPosition = Point3F(0.0f, 0.0f, 0.0f);
   bool mHasLastPosition = false;
   bool mGuiRendered = false;
   bool mEmitting = true;
   bool mHasEmitted = false;
   ColorF mOverrideColors[MaxOverrideColors];
   U32 mOverrideColorCount = 0;
   bool mDebugDraw = false;
   // The last emission: position, frame up and side axes, speed.
   Point3F mDebugPosition = Point3F(0.0f, 0.0f, 0.0f);
   Point3F mDebugUp = Point3F(0.0f, 0.0f, 1.0f);
   Point3F mDebugSide = Point3F(1.0f, 0.0f, 0.0f);
   F32 mDebugSpeed = 0.0f;
};

/// One particle of a sorted list: its draw key (sign bit flipped, so that
/// keys order as unsigned numbers) above its inverted age, so ascending
/// order is key ascending, then older first.
struct ParticleSortRecord
{
   U64 key;
   NewParticle* particle;
};
/// Sorts the records ascending by key, keeping the order of equal keys;
/// scratch holds room for count records.
void sortParticleRecords(ParticleSortRecord* records, ParticleSortRecord* scratch, U32 count);
