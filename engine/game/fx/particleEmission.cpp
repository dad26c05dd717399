// The emission schedule of NewParticleEmitter.
//
// Each slot keeps the ms left until its next batch (pendingTime) and the
// emission time it has covered (elapsedTime).  A step of dt ms first
// finishes the pending period, then emits one batch per whole period that
// fits; the remainder of the last period is pending for the next step.  A
// batch born at offset o of the step sits at the point o/dt of the way from
// the previous emission position to the current one and is aged by dt - o,
// so a fast-moving emitter leaves an even trail whatever the frame rate.
// The random draws come in a fixed order: one for each period's variance,
// then one for the count of the batch it ends.
#include "game/fx/particleEmitter.h"

#include "game/fx/particle.h"
#include "game/fx/particleEmitterData.h"
#include "game/processList.h"
#include "math/mRandom.h"

void NewParticleEmitter::emitParticles(bool useLastPosition, const MatrixF& transform,
                                       const Point3F& velocity, U32 ms, SimSet* group)
{
   if (isProcessListPaused() || !mDataBlock)
      return;
   const S32 lifetime = mDataBlock->lifetime;
   if ((lifetime != 0 && U32(lifetime) < mAge) || !mEmitting)
      return;
   mHasEmitted = true;
   mStepParticles = 0;

   const Point3F end = transform.getPosition();
   const Point3F start = useLastPosition && mHasLastPosition ? mLastPosition : end;
   const F32 fraction = lifetime != 0 ? F32(mAge) / F32(lifetime) : 0.0f;
   for (U32 slot = 0; slot < SlotCount; ++slot)
   {
      NewParticleDataBlock* particleData = mDataBlock->particleDataBlocks[slot];
      if (!particleData)
         continue;
      if (lifetime != 0 &&
          !(fraction >= mDataBlock->start[slot] && fraction < mDataBlock->end[slot]))
         continue;
      emitSlot(slot, particleData, transform, start, end, velocity, ms, group);
   }

   mLastPosition = end;
   mHasLastPosition = true;
   mDebugPosition = end;
   mDebugUp = transform.getColumn3(2);
   mDebugSide = transform.getColumn3(0);
   mDebugSpeed = velocity.len();

   setTransform(transform);
   setRenderTransform(transform);
   updateBox();
}

void NewParticleEmitter::emitSlot(U32 slot, NewParticleDataBlock* data, const MatrixF& transform,
                                  const Point3F& start, const Point3F& end,
                                  const Point3F& velocity, U32 dt, SimSet* group)
{
   if (dt == 0)
      return;
   U32 offset = 0;
   if (mPendingTime[slot] != 0)
   {
      if (dt < mPendingTime[slot])
      {
         mElapsedTime[slot] += dt;
         mPendingTime[slot] -= dt;
         return;
      }
      mElapsedTime[slot] += mPendingTime[slot];
      offset = mPendingTime[slot];
      emitBatch(data, transform, start, end, velocity, offset, dt, group, true);
      mPendingTime[slot] = 0;
   }
   else if (mElapsedTime[slot] == 0 && data->emitOnCreation)
   {
      // The very first step: one batch at the start point, not aged; the
      // regular schedule starts one period later.
      emitBatch(data, transform, start, end, velocity, 0, dt, group, false);
   }

   while (offset < dt)
   {
      // The period varies by -1, 0 or +1 times the variance and never falls
      // below 1 ms, so the loop always advances.
      const S64 varied = S64(data->period) +
                         S64(data->periodVariance) * S64(globalRandom.randI() % 3 - 1);
      const U32 periodMs = varied < 1 ? 1 : (varied > S64(0x7FFFFFFF) ? 0x7FFFFFFFu : U32(varied));
      const U64 due = U64(offset) + periodMs;
      if (due > dt)
      {
         mPendingTime[slot] = U32(due - dt);
         mElapsedTime[slot] += dt - offset;
         return;
      }
      mElapsedTime[slot] += periodMs;
      offset = U32(due);
      emitBatch(data, transform, start, end, velocity, offset, dt, group, true);
   }
}

void NewParticleEmitter::emitBatch(NewParticleDataBlock* data, const MatrixF& transform,
                                   const Point3F& start, const Point3F& end,
                                   const Point3F& velocity, U32 offset, U32 dt, SimSet* group,
                                   bool age)
{
   // A negative variance adds nothing and a negative count spawns nothing.
   const S64 draw = globalRandom.randI();
   const S64 variance = data->particlesPerPeriodVariance;
   const S64 wanted = S64(data->particlesPerPeriod) + (variance > 0 ? draw % (variance + 1) : 0);
   U64 count = wanted > 0 ? U64(wanted) : 0;
   const U32 room = MaxParticlesPerStep - mStepParticles;
   if (count > room)
   {
      warnOfCeiling("the most one step makes", MaxParticlesPerStep);
      count = room;
   }
   mStepParticles += U32(count);

   Point3F point;
   point.interpolate(start, end, F32(offset) / F32(dt));
   MatrixF birth = transform;
   birth.setPosition(point);
   const U32 rest = dt - offset;

   for (U64 i = 0; i < count; ++i)
   {
      NewParticle** head = data->isLocalSpace ? spawnLocalParticle(data, group)
                                              : spawnParticle(birth, velocity, data, group);
      // None now means none for the rest of the batch: the datablock yields
      // no particles, or a ceiling is met.
      if (!head)
         break;
      NewParticle* particle = *head;
      if (!age)
         continue;
      if (particle->lifetime != 0 && particle->lifetime < rest)
      {
         // Dead before the step ends: never drawn.
         *head = particle->next;
         particle->next = nullptr;
         data->ReleaseParticle(particle);
      }
      else if (rest != 0)
         particle->update(rest);
   }
}

NewParticle** NewParticleEmitter::spawnParticle(const MatrixF& transform, const Point3F& velocity,
                                                NewParticleDataBlock* data, SimSet* group)
{
   NewParticle* particle = data->AllocateParticle(this);
   if (!particle)
      return nullptr;
   particle->init(transform, velocity, data, group);
   if (mOverrideColorCount != 0)
      particle->setOverrideColor(pickOverrideColor());
   NewParticle** head = data->isBatchRendered ? &mBatchedParticles : &mParticles;
   particle->next = *head;
   *head = particle;
   return head;
}

NewParticle** NewParticleEmitter::spawnLocalParticle(NewParticleDataBlock* data, SimSet* group)
{
   NewParticle* particle = data->AllocateParticle(this);
   if (!particle)
      return nullptr;
   particle->init(MatrixF(), Point3F(0.0f, 0.0f, 0.0f), data, group);
   if (mOverrideColorCount != 0)
      particle->setOverrideColor(pickOverrideColor());
   particle->next = mLocalParticles;
   mLocalParticles = particle;
   return &mLocalParticles;
}
