// Drawing of NewParticleEmitter: the render image it queues, the sorted
// texture batches of its batched and local lists, the GUI path and the
// debug lines.
//
// A sorted list is drawn from a record per particle (its draw key above its
// inverted age, so one unsigned compare orders by key ascending, then older
// first).  The sort is stable: a least-significant-digit radix sort through
// a scratch array (insertion for short lists); records and scratch are kept
// between frames, one pair per drawing path (scene, GUI), so a warm frame
// allocates nothing.
#include "game/fx/particleEmitter.h"

#include "game/fx/particle.h"
#include "game/fx/particleDraw.h"
#include "game/fx/particleEmitterData.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"

#include <cstring>
#include <vector>

namespace {

/// One drawing path's records, kept between frames.
struct SortBuffers
{
   std::vector<ParticleSortRecord> records;
   std::vector<ParticleSortRecord> scratch;
};

SortBuffers sSceneBuffers;
SortBuffers sGuiBuffers;


U64 makeSortKey(S32 drawKey, U16 age)
{
   return (U64(U32(drawKey) ^ 0x80000000u) << 16) | U64(0xFFFFu - age);
}

void insertionSort(ParticleSortRecord* records, U32 count)
{
   for (U32 i = 1; i < count; ++i)
   {
      const ParticleSortRecord record = records[i];
      U32 j = i;
      for (; j > 0 && records[j - 1].key > record.key; --j)
         records[j] = records[j - 1];
      records[j] = record;
   }
}

/// Lists this short sort faster by insertion than by digits.
constexpr U32 InsertionLimit = 64;
/// The key has 48 bits: six digits of 8 bits.
constexpr U32 KeyDigits = 6;

/// The camera of the current view-world matrix: its transpose turns
/// view-aligned quads into the world; the eye is its inverse's origin.
void viewFromMatrices(ParticleView* view)
{
   MatrixF viewWorld;
   getMatrix(MatrixModelview, &viewWorld);
   view->camera = viewWorld;
   view->camera.transpose();
   MatrixF eye = viewWorld;
   eye.affineInverse();
   view->cameraPosition = eye.getPosition();
}

void drawSorted(NewParticle* list, SortBuffers& buffers, const ParticleView& view)
{
   if (!list)
      return;
   std::vector<ParticleSortRecord>& records = buffers.records;
   records.clear();
   for (NewParticle* particle = list; particle; particle = particle->next)
      records.push_back({makeSortKey(particle->DrawKey(), particle->age), particle});
   const U32 count = U32(records.size());
   if (buffers.scratch.size() < count)
      buffers.scratch.resize(records.capacity());
   sortParticleRecords(records.data(), buffers.scratch.data(), count);

   ParticleDrawPath& path = getParticleDrawPath();
   path.pushBatchState();
   records[0].particle->BeginParticles(count);
   for (U32 i = 0; i < count; ++i)
   {
      if (i > 0 && (records[i].key >> 16) != (records[i - 1].key >> 16))
      {
         records[i - 1].particle->EndParticles();
         records[i].particle->BeginParticles(count - i);
      }
      records[i].particle->render(view);
   }
   records[count - 1].particle->EndParticles();
   path.popBatchState();
}

} // namespace

void sortParticleRecords(ParticleSortRecord* records, ParticleSortRecord* scratch, U32 count)
{
   if (count <= InsertionLimit)
   {
      insertionSort(records, count);
      return;
   }
   // Least significant digit first; each pass is stable, so equal keys keep
   // their order.  One pass of counting finds every digit's histogram, and
   // a digit that all records share needs no pass (a frame's few textures
   // share most key bytes).
   U32 counts[KeyDigits][256] = {};
   for (U32 i = 0; i < count; ++i)
      for (U32 digit = 0; digit < KeyDigits; ++digit)
         ++counts[digit][(records[i].key >> (digit * 8)) & 0xFF];
   ParticleSortRecord* src = records;
   ParticleSortRecord* dst = scratch;
   for (U32 digit = 0; digit < KeyDigits; ++digit)
   {
      U32* histogram = counts[digit];
      if (histogram[(src[0].key >> (digit * 8)) & 0xFF] == count)
         continue;
      U32 offset = 0;
      for (U32 bucket = 0; bucket < 256; ++bucket)
      {
         const U32 size = histogram[bucket];
         histogram[bucket] = offset;
         offset += size;
      }
      for (U32 i = 0; i < count; ++i)
         dst[histogram[(src[i].key >> (digit * 8)) & 0xFF]++] = src[i];
      ParticleSortRecord* swap = src;
      src = dst;
      dst = swap;
   }
   if (src != records)
      std::memcpy(records, src, sizeof(ParticleSortRecord) * count);
}

bool NewParticleEmitter::hasTransparency() const
{
   for (U32 slot = 0; slot < SlotCount; ++slot)
      if (NewParticleDataBlock* data = mDataBlock ? mDataBlock->particleDataBlocks[slot] : nullptr)
         if (data->hasTransparency)
            return true;
   return false;
}

bool NewParticleEmitter::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   if (mGuiRendered || !mDataBlock || isHidden() || !state->isObjectRendered(this))
      return false;
   if (!mBatchedParticles && !mParticles && !mLocalParticles)
      return false;
   auto* image = new SceneRenderImage;
   image->obj = this;
   if (hasTransparency())
   {
      image->isTranslucent = true;
      image->sortType = SortTypePoint;
      image->points[0] = getWorldBox().getCenter();
   }
   else
   {
      image->isTranslucent = false;
   }
   state->insertRenderImage(image);
   return false;
}

void NewParticleEmitter::renderObject(SceneState* state, SceneRenderImage*)
{
   if (mGuiRendered)
      return;
   ParticleView view;
   viewFromMatrices(&view);
   view.state = state;
   if (state)
      view.cameraPosition = state->getCameraPosition();

   drawSorted(mBatchedParticles, sSceneBuffers, view);
   drawSorted(mLocalParticles, sSceneBuffers, view);
   for (NewParticle* particle = mParticles; particle; particle = particle->next)
      particle->render(view);
   if (mDebugDraw)
      renderDebug();
}

void NewParticleEmitter::renderGuiParticles()
{
   ParticleView view;
   viewFromMatrices(&view);
   drawSorted(mBatchedParticles, sGuiBuffers, view);
}

void NewParticleEmitter::renderDebug()
{
   pushRenderState();
   setDepthFunc(1);
   setTextureCombineMode(2);
   setBlendMode(0);
   setLineWidth(3.0f);
   const Point3F tip = mDebugPosition + mDebugUp * mDebugSpeed;
   beginPrimitive(PrimLines, VertexPC, 2);
   vertex3f(mDebugPosition.x, mDebugPosition.y, mDebugPosition.z);
   color4ub(255, 0, 255, 255);
   vertex3f(tip.x, tip.y, tip.z);
   color4ub(255, 0, 255, 255);
   endPrimitive();
   setFillMode(1);
   const Point3F half(mDebugSpeed, mDebugSpeed, mDebugSpeed);
   drawDebugBox(mDebugPosition - half, mDebugPosition + half, 1.0f, 1.0f, 1.0f, 1.0f);
   const MatrixF& toWorld = getRenderTransform();
   drawDebugBox(toWorld.mulP(mObjBox.min), toWorld.mulP(mObjBox.max), 1.0f, 0.0f, 0.0f, 1.0f);
   popRenderState();
}
