// NewParticleEmitter: registration, ageing, the box, override colours and
// the way an emitter ends.
#include "game/fx/particleEmitter.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "game/fx/particle.h"
#include "game/fx/particleEmitterData.h"
#include "game/processList.h"
#include "math/mRandom.h"
#include "sceneGraph/sceneGraph.h"

IMPLEMENT_CONOBJECT(NewParticleEmitter);

namespace {

/// Live particles of every pool.
U32 gLiveParticles = 0;
/// The shared ceiling was met and reported; again only below half of it.
bool gTotalCeilingWarned = false;

} // namespace

// --- the ceilings ----------------------------------------------------------------------

void NewParticleEmitter::warnOfCeiling(const char* what, U32 most)
{
   // One flag serves both the step ceiling and the per-emitter ceiling, so an emitter prints
   // whichever it meets first and stays silent about the other. reset does not clear it.
   if (mCeilingWarned)
      return;
   mCeilingWarned = true;
   Con::warnf("Particle emitter %d (%s): %s of %u particles met; no more are made until some die",
              S32(getId()), mDataBlock && mDataBlock->getName() ? mDataBlock->getName() : "", what, most);
}

// Counts a particle in, as dismissParticle counts it out; the two must be called in pairs or the
// totals drift. A null emitter is held to the shared ceiling only.
bool admitParticle(NewParticleEmitter* emitter)
{
   if (gLiveParticles >= NewParticleEmitter::MaxParticles)
   {
      if (!gTotalCeilingWarned)
         Con::warnf("Particles: the most of %u live particles of all emitters met; no more are made until "
                    "some die",
                    NewParticleEmitter::MaxParticles);
      gTotalCeilingWarned = true;
      return false;
   }
   if (emitter && emitter->mLiveParticles >= NewParticleEmitter::MaxParticlesPerEmitter)
   {
      emitter->warnOfCeiling("the most one emitter holds", NewParticleEmitter::MaxParticlesPerEmitter);
      return false;
   }
   ++gLiveParticles;
   if (emitter)
      ++emitter->mLiveParticles;
   return true;
}

void dismissParticle(NewParticleEmitter* emitter)
{
   // The tests for zero keep an unmatched call from wrapping an unsigned count round to its
   // largest value, which would block further particles.
   if (gLiveParticles > 0)
      --gLiveParticles;
   // The ceiling is 131072, so the warning is armed again at 65536 or fewer; a total hovering near
   // the ceiling does not print over and over.
   if (gLiveParticles <= NewParticleEmitter::MaxParticles / 2)
      gTotalCeilingWarned = false;
   if (emitter && emitter->mLiveParticles > 0)
      --emitter->mLiveParticles;
}

U32 NewParticleEmitter::getLiveParticleTotal() { return gLiveParticles; }

// --- the emitter -----------------------------------------------------------------------

NewParticleEmitter::NewParticleEmitter()
{
   // Emitters are client-side effects: no physics geometry of their own.
   mPhysicsEnabled = false;
   // The scene's render query selects objects by their type bits: without
   // one an emitter would never be drawn.
   mTypeMask |= EnvironmentObjectType;
}

NewParticleEmitter::~NewParticleEmitter()
{
   // onRemove has already emptied the lists of a registered emitter; this serves one that is
   // deleted after a failed registration.
   clearList(mBatchedParticles);
   clearList(mParticles);
   clearList(mLocalParticles);
}

void NewParticleEmitter::clearList(NewParticle*& head)
{
   while (NewParticle* particle = head)
   {
      // The head moves on before the release, since the particle and its next link belong to the
      // pool afterwards.
      head = particle->next;
      particle->next = nullptr;
      if (particle->dataBlock)
         particle->dataBlock->ReleaseParticle(particle);
   }
}

void NewParticleEmitter::setDataBlock(NewParticleEmitterDataBlock* dataBlock)
{
   mDataBlock = dataBlock;
   mDataBlockId = dataBlock ? S32(dataBlock->getId()) : 0;
   // Runs after the datablock is stored, because reset ends in updateBox, which reads the new
   // boxSizeOverride.
   reset(true);
}

bool NewParticleEmitter::isFinished() const
{
   if (mBatchedParticles || mParticles || mLocalParticles)
      return false;
   // The age must exceed the lifetime: with a lifetime of 500 an emitter aged 500 is not finished,
   // one aged 501 is. emitParticles stops on the same comparison.
   return mDataBlock && mDataBlock->lifetime != 0 && U32(mDataBlock->lifetime) < mAge;
}

bool NewParticleEmitter::hasEndlessLifetime() const
{
   return !mDataBlock || mDataBlock->lifetime == 0;
}

void NewParticleEmitter::reset(bool clearParticles)
{
   mAge = 0;
   mLastPosition.set(0.0f, 0.0f, 0.0f);
   mEmitting = true;
   mHasEmitted = false;
   // Both times at 0 are what emitSlot takes for the very first step, so a datablock with
   // emitOnCreation gives its opening batch again.
   for (U32 slot = 0; slot < SlotCount; ++slot)
      mPendingTime[slot] = mElapsedTime[slot] = 0;
   if (clearParticles)
   {
      clearList(mBatchedParticles);
      clearList(mParticles);
      clearList(mLocalParticles);
   }
   updateBox();
}

bool NewParticleEmitter::addOverrideColor(const ColorF& color)
{
   if (mOverrideColorCount >= MaxOverrideColors)
      return false;
   mOverrideColors[mOverrideColorCount++] = color;
   return true;
}

ColorF NewParticleEmitter::getOverrideColor(U32 index) const
{
   return index < mOverrideColorCount ? mOverrideColors[index] : ColorF(0.0f, 0.0f, 0.0f, 0.0f);
}

ColorF NewParticleEmitter::pickOverrideColor() const
{
   if (mOverrideColorCount == 0)
      return ColorF(0.0f, 0.0f, 0.0f, 0.0f);
   return mOverrideColors[getRandomInt(0, S32(mOverrideColorCount) - 1)];
}

ColorF NewParticleEmitter::getAverageColor() const
{
   // Channels are averaged separately and not weighted by alpha: red values of 1.0 and 0.0 give
   // 0.5 even if one of the particles is fully transparent.
   ColorF sum(0.0f, 0.0f, 0.0f, 0.0f);
   U32 count = 0;
   for (NewParticle* head : {mBatchedParticles, mParticles, mLocalParticles})
      for (NewParticle* particle = head; particle; particle = particle->next)
      {
         const ColorF color = particle->getColor();
         sum.red += color.red;
         sum.green += color.green;
         sum.blue += color.blue;
         sum.alpha += color.alpha;
         ++count;
      }
   if (count == 0)
      return ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   const F32 scale = 1.0f / F32(count);
   return ColorF(sum.red * scale, sum.green * scale, sum.blue * scale, sum.alpha * scale);
}

U32 NewParticleEmitter::getParticleCount() const
{
   U32 count = 0;
   for (NewParticle* head : {mBatchedParticles, mParticles, mLocalParticles})
      for (NewParticle* particle = head; particle; particle = particle->next)
         ++count;
   return count;
}

void NewParticleEmitter::deleteWhenEmpty()
{
   mDeleteWhenEmpty = true;
   if (getGroup())
      return;
   SimGroup* cleanup = dynamic_cast<SimGroup*>(Sim::findObject("ParticleCleanup"));
   // Without the cleanup group the emitter is deleted at once with whatever particles it still
   // holds, so a caller must not use its pointer after this call.
   if (cleanup)
      cleanup->addObject(this);
   else
      deleteObject();
}

void NewParticleEmitter::advanceTime(F32 timeDelta)
{
   if (isProcessListPaused() || !mHasEmitted)
      return;
   const F32 milliseconds = timeDelta * 1000.0f;
   // Converting a float outside the U32 range is undefined, hence the clamps. The fraction is
   // dropped: 0.0167 s becomes 16 ms.
   const U32 ms = milliseconds > 0.0f ? (milliseconds < 4294967295.0f ? U32(milliseconds) : ~0u)
                                      : 0;
   mAge += ms;
   if (ms == 0)
      return;

   // One walk ages, kills and updates: a particle's update reads nothing of
   // the others, so this is the kill pass followed by the update pass, and
   // when every particle died there was nothing to update either.
   for (NewParticle** head : {&mBatchedParticles, &mParticles, &mLocalParticles})
   {
      // link points at whichever pointer leads to the current particle, so the head and a middle
      // element are unlinked alike. After a death it stays put, as it already leads to the
      // successor.
      NewParticle** link = head;
      while (NewParticle* particle = *link)
      {
         particle->age = U16(particle->age + ms);
         if (particle->lifetime != 0 && particle->age >= particle->lifetime)
         {
            *link = particle->next;
            particle->next = nullptr;
            if (particle->dataBlock)
               particle->dataBlock->ReleaseParticle(particle);
            continue;
         }
         particle->update(ms);
         link = &particle->next;
      }
   }

   // This only raises a flag, also when the lists were empty from the start; processTick acts on
   // it.
   if (!mBatchedParticles && !mParticles && !mLocalParticles && mDeleteWhenEmpty)
      mDeletePending = true;
}

void NewParticleEmitter::processTick()
{
   if (!mDeletePending)
      return;
   ITickable::moveToDeleteList(this);
   mDeletePending = false;
}

void NewParticleEmitter::onDelete() { deleteObject(); }

void NewParticleEmitter::updateBox()
{
   if (mDataBlock && mDataBlock->boxSizeOverride > 0.0f)
   {
      // The value is a half-size: 2 gives a cube 4 units wide, centred on the object's origin.
      // Particle positions play no part.
      const F32 half = mDataBlock->boxSizeOverride;
      mObjBox = Box3F(-half, -half, -half, half, half, half);
      resetWorldBox();
      return;
   }
   const Point3F position = getPosition();
   // The box starts in world space as a unit cube round the emitter, so it has volume even without
   // particles.
   Box3F box(position - Point3F(0.5f, 0.5f, 0.5f), position + Point3F(0.5f, 0.5f, 0.5f));
   auto extend = [](Box3F& b, const Point3F& p) {
      for (S32 axis = 0; axis < 3; ++axis)
      {
         if (p[axis] < b.min[axis])
            b.min[axis] = p[axis];
         if (p[axis] > b.max[axis])
            b.max[axis] = p[axis];
      }
   };
   for (NewParticle* head : {mBatchedParticles, mParticles})
      for (NewParticle* particle = head; particle; particle = particle->next)
         extend(box, particle->getPosition());
   // Brings the box from world space into the object's frame. Local particles are added only
   // afterwards because their positions are already in that frame. The render transform is used,
   // so emitParticles sets it before calling updateBox.
   getRenderWorldTransform().mul(box);
   for (NewParticle* particle = mLocalParticles; particle; particle = particle->next)
      extend(box, particle->getPosition());
   mObjBox = box;
   resetWorldBox();
}

bool NewParticleEmitter::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
   resetWorldBox();
   mLightingBlend.changed = true;
   // setDataBlock stores pointer and id together, so after it the lookup by id is skipped. An
   // emitter without a datablock fails to register.
   if (!mDataBlock || S32(mDataBlock->getId()) != mDataBlockId)
   {
      mDataBlock = dynamic_cast<NewParticleEmitterDataBlock*>(Sim::findObject(mDataBlockId));
      if (!mDataBlock)
      {
         Con::errorf("Particle EmitterData missing!");
         return false;
      }
   }
   if (!getSceneManager())
   {
      gClientContainer.addObject(this);
      if (gClientSceneGraph)
         gClientSceneGraph->addObjectToScene(this);
   }
   return true;
}

void NewParticleEmitter::onRemove()
{
   clearList(mBatchedParticles);
   clearList(mParticles);
   clearList(mLocalParticles);
   if (getSceneManager())
      getSceneManager()->removeObjectFromScene(this);
   if (getContainer())
      getContainer()->removeObject(this);
   // Leaves the tick lists so that no tick reaches the object once it is removed.
   ITickable::removeFromAllLists(this);
   Parent::onRemove();
}

void NewParticleEmitter::setTransform(const MatrixF& transform)
{
   if (Con::getBoolVariable("$editingMission"))
      mLightingBlend.changed = true;
   Parent::setTransform(transform);
}
