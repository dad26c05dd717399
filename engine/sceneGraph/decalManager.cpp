/*
 * Turns requests for decals into world-space quads, ages them by simulation time and draws them in
 * one batch. A new decal gets its record from takeDecal, which may evict another, and its corners
 * from appendDecal, which puts it in the active list and asks for a sort. For each render pass
 * prepRenderImage queues an image, drops expired decals and sorts if asked; renderObject then
 * draws what is left. A record is either active or on the free list, and each removal from the
 * active list has to be paired with freeDecal.
 */
#include "sceneGraph/decalManager.h"

#include "console/console.h"
#include "console/sim.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "render/renderDevice.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

IMPLEMENT_CONOBJECT(DecalManager);

DecalManager* gDecalManager = nullptr;
bool DecalManager::smDecalsOn = true;

namespace {

/// The world box of the manager: it is everywhere.
constexpr F32 Everywhere = 1e7f;

/// A vector's length counts as 0 when every squared component is at most this.
constexpr F32 MinSquaredComponent = 1e-4f;

// The limit is on squares, so a component counts once it exceeds 0.01 in size. Testing with
// "greater than" makes a vector of NaNs count as having no length.
bool hasLength(const Point3F& v)
{
   return v.x * v.x > MinSquaredComponent || v.y * v.y > MinSquaredComponent ||
          v.z * v.z > MinSquaredComponent;
}

void normalizeIfLong(Point3F& v)
{
   if (hasLength(v))
      v.normalize();
}

} // namespace

// The list never holds more than DecalLimit decals, so reserving that many keeps it from growing
// later.
DecalManager::DecalManager()
{
   mTypeMask |= SceneGraph::DecalManagerTypeBit;
   mObjBox = Box3F(-Everywhere, -Everywhere, -Everywhere, Everywhere, Everywhere, Everywhere);
   resetWorldBox();
   mActiveDecals.reserve(DecalLimit);
}

// Active and free records alike live inside the blocks, so deleting the blocks frees both; no
// record is deleted singly.
DecalManager::~DecalManager()
{
   for (DecalInstance* block : mBlocks)
      delete[] block;
}

DecalInstance* DecalManager::allocateDecal()
{
   if (!mFreeList)
   {
      DecalInstance* block = new DecalInstance[BlockSize];
      mBlocks.push_back(block);
      // Chains each record to the following one, 0 to 254; the last is ended separately, since it
      // has no successor in the block.
      for (U32 i = 0; i + 1 < BlockSize; ++i)
         block[i].next = &block[i + 1];
      block[BlockSize - 1].next = nullptr;
      mFreeList = block;
   }
   DecalInstance* decal = mFreeList;
   mFreeList = decal->next;
   decal->next = nullptr;
   return decal;
}

// Only the link is rewritten. The caller must also take the decal out of mActiveDecals, or the
// record could be handed out again while still being drawn.
void DecalManager::freeDecal(DecalInstance* decal)
{
   decal->next = mFreeList;
   mFreeList = decal;
}

// Needs at least one active decal; takeDecal calls it only at the limit.
void DecalManager::evictDecal()
{
   // The lowest priority goes first, and of equal priorities the decal
   // nearest to expiry (an expired one before any other).
   const U32 now = Sim::getCurrentTime();
   U32 victim = 0;
   S64 victimLeft = 0;
   S32 victimPriority = 0;
   for (U32 i = 0; i < mActiveDecals.size(); ++i)
   {
      const DecalInstance* decal = mActiveDecals[i];
      const S32 priority = decal->dataBlock->priority;
      // Signed 64-bit, so that expired decals go negative: a life of 5000 at age 6200 leaves
      // -1200, which goes before one with 300 left. The unsigned subtraction inside stays right
      // when the clock wraps.
      const S64 left = S64(U32(decal->dataBlock->lifeSpan)) - S64(now - decal->birthTime);
      if (i == 0 || priority < victimPriority || (priority == victimPriority && left < victimLeft))
      {
         victim = i;
         victimLeft = left;
         victimPriority = priority;
      }
   }
   freeDecal(mActiveDecals[victim]);
   // Should this disturb the order, the appendDecal that follows every eviction asks for a new
   // sort.
   mActiveDecals.erase_fast(victim);
}

// Evicting first puts a record on the free list for allocateDecal to reuse. The returned record is
// not active yet, so the caller must go on to appendDecal or it is lost until the manager is
// destroyed.
DecalInstance* DecalManager::takeDecal(DecalData* data, const ColorF& color)
{
   if (mActiveDecals.size() >= DecalLimit)
      evictDecal();
   DecalInstance* decal = allocateDecal();
   decal->dataBlock = data;
   decal->birthTime = Sim::getCurrentTime();
   decal->color = color;
   decal->fade = 1.0f;
   decal->scale = 1.0f;
   return decal;
}

// The axes are half extents: a right vector of length 1 gives a quad 2 wide. Corners run round the
// quad, so 0 and 2 are opposite, as are 1 and 3, and drawDecals relies on that.
void DecalManager::appendDecal(DecalInstance* decal, const Point3F& centre, const Point3F& right,
                               const Point3F& up)
{
   decal->corners[0] = centre + right + up;
   decal->corners[1] = centre + right - up;
   decal->corners[2] = centre - right - up;
   decal->corners[3] = centre - right + up;
   mActiveDecals.push_back(decal);
   mNeedsSort = true;
}

void DecalManager::addDecalScaled(const Point3F& position, const Point3F& upHint,
                                  const Point3F& normal, const Point3F& scale, DecalData* data,
                                  const ColorF& color)
{
   // The dot product is a cosine only for unit vectors. A hint along the normal is refused because
   // their cross product, the right axis, would vanish.
   if (!data || DecalLimit == 0 || mDot(upHint, normal) >= MaxUpDot)
      return;
   DecalInstance* decal = takeDecal(data, color);

   Point3F n = normal;
   // The second cross product makes up square to both the normal and right, whatever the hint's
   // tilt. Normal (0,0,1) with hint (0,1,0) gives right (1,0,0) and up (0,1,0).
   Point3F right = mCross(upHint, n);
   Point3F up = mCross(n, right);
   n.normalize();
   right.normalize();
   up.normalize();
   // Sizes are applied after normalising, which would otherwise cancel them.
   right = right * scale * data->sizeX;
   up = up * scale * data->sizeY;
   appendDecal(decal, position + n * SurfaceOffset, right, up);
}

void DecalManager::addDecal(const Point3F& position, const Point3F& upHint, const Point3F& normal,
                            DecalData* data, const ColorF& color)
{
   addDecalScaled(position, upHint, normal, Point3F(1.0f, 1.0f, 1.0f), data, color);
}

void DecalManager::addSurfaceDecal(const Point3F& position, Point3F& normal, DecalData* data,
                                   const ColorF& color)
{
   if (!data || DecalLimit == 0)
      return;
   DecalInstance* decal = takeDecal(data, color);

   // Both choices are perpendicular to the normal. The second shrinks to nothing as the normal
   // nears the z axis, hence the switch at 0.9: normal (0,0,1) takes tangent (-1,0,0) and
   // bitangent (0,1,0).
   Point3F tangent = std::fabs(normal.z) > 0.9f ? Point3F(-normal.z, 0.0f, normal.x)
                                                 : Point3F(normal.y, -normal.x, 0.0f);
   Point3F bitangent = mCross(tangent, normal);
   normalizeIfLong(normal);
   normalizeIfLong(bitangent);
   normalizeIfLong(tangent);

   F32 sizeX = data->sizeX;
   F32 sizeY = data->sizeY;
   if (data->sizeVariance > 0.0f)
   {
      const F32 v = data->sizeVariance;
      // One random factor serves both axes, so the proportions stay: a variance of 0.25 gives 0.75
      // up to 1.25. The floor of 0.01 keeps a variance above 1 from turning the quad inside out.
      const F32 factor = std::max((1.0f - v) + 2.0f * v * globalRandom.randF(), 0.01f);
      sizeX *= factor;
      sizeY *= factor;
   }
   appendDecal(decal, position + normal * SurfaceOffset, tangent * sizeX, bitangent * sizeY);
}

void DecalManager::clear()
{
   for (DecalInstance* decal : mActiveDecals)
      freeDecal(decal);
   mActiveDecals.clear();
}

// Compacts in place: the write index never passes the read position. Order survives, so no sort is
// needed.
void DecalManager::removeDecalsOf(const DecalData* data)
{
   U32 kept = 0;
   for (DecalInstance* decal : mActiveDecals)
   {
      if (decal->dataBlock == data)
         freeDecal(decal);
      else
         mActiveDecals[kept++] = decal;
   }
   mActiveDecals.setSize(kept);
}

void DecalManager::ageDecals()
{
   const U32 now = Sim::getCurrentTime();
   U32 kept = 0;
   // Expired decals leave; the others keep their order.
   for (DecalInstance* decal : mActiveDecals)
   {
      const DecalData* data = decal->dataBlock;
      const U32 age = now - decal->birthTime;
      const U32 life = U32(data->lifeSpan);
      // At an age equal to the life the decal is still kept; it leaves one millisecond later.
      if (age > life)
      {
         freeDecal(decal);
         continue;
      }
      mActiveDecals[kept++] = decal;

      // The product is taken in 64 bits because three times a long life can exceed 32. A life of
      // 5000 is opaque to 3750 and fades over 1250, so at age 4375 the fade is 0.5.
      const U32 opaqueUntil = U32(U64(life) * 3 / 4);
      const U32 fadeTime = life / 4;
      // A life too short to have a fade stays opaque until it expires.
      if (age <= opaqueUntil || fadeTime == 0)
         decal->fade = 1.0f;
      else
         decal->fade = 1.0f - F32(age - opaqueUntil) / F32(fadeTime);

      // A growth span of 0 or less has grown already.
      const F32 growthSpan = F32(life) * data->scaleOverTimeLifePCT;
      const F32 t = growthSpan > 0.0f ? std::min(F32(age) / growthSpan, 1.0f) : 1.0f;
      // Growth never shrinks a decal below its own size. With scaleOverTime 3 and a span of 2500,
      // age 500 gives 0.6, raised to 1, and age 1250 gives 1.5.
      decal->scale = t <= 0.0f ? 1.0f : std::max(data->scaleOverTime * t, 1.0f);
   }
   mActiveDecals.setSize(kept);
}

bool DecalManager::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!smDecalsOn)
      return false;
   if (!takeRenderState(state, stateKey))
      return false;
   if (mActiveDecals.empty())
      return false;

   // Queued before ageing, so the image may find every decal expired by the time it is drawn;
   // drawDecals then draws nothing.
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = this;
   image->isTranslucent = true;
   image->sortType = SortTypeBeginTree;
   state->insertRenderImage(image);

   ageDecals();
   // Ageing and removal keep the order, so only additions call for a sort. std::sort is not
   // stable: decals of one datablock may change places among themselves.
   if (mNeedsSort)
   {
      // By datablock id, not address, so that the draw order is the same
      // on every run.
      std::sort(mActiveDecals.begin(), mActiveDecals.end(),
                [](const DecalInstance* a, const DecalInstance* b) {
                   return a->dataBlock->getId() < b->dataBlock->getId();
                });
      mNeedsSort = false;
   }
   return false;
}

void DecalManager::drawDecals()
{
   static const F32 texCoords[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
   // Texture coordinates follow the loop index, not the corner number: corner 3 (left, up) gets
   // (0,0) and corner 0 (right, up) gets (1,0).
   static const U32 cornerOrder[4] = {3, 2, 1, 0};

   beginPrimitive(PrimTriangleFan, VertexPCT, 4);
   const DecalData* bound = nullptr;
   for (const DecalInstance* decal : mActiveDecals)
   {
      // Written as a negation so that a NaN alpha is skipped too.
      if (!(decal->color.alpha > 0.0f))
         continue;
      const DecalData* data = decal->dataBlock;
      if (data != bound)
      {
         setTexture(data->texture.getHandle(), 0);
         setBlendMode(data->selfIlluminated ? 2 : 1);
         bound = data;
      }
      // Growth about the middle of each diagonal.
      const Point3F mid02 = (decal->corners[0] + decal->corners[2]) * 0.5f;
      const Point3F mid13 = (decal->corners[1] + decal->corners[3]) * 0.5f;
      const F32 alpha = decal->color.alpha * decal->fade;
      for (U32 i = 0; i < 4; ++i)
      {
         const U32 c = cornerOrder[i];
         const Point3F& mid = (c == 0 || c == 2) ? mid02 : mid13;
         // Moves the corner along its diagonal: a scale of 2 doubles its distance from the middle.
         // The stored corners stay unscaled, so growth does not build up from frame to frame.
         const Point3F p = mid + (decal->corners[c] - mid) * decal->scale;
         vertex3f(p.x, p.y, p.z);
         color4f(decal->color.red, decal->color.green, decal->color.blue, alpha);
         texCoord2f(texCoords[i][0], texCoords[i][1]);
      }
      // Each quad goes out as its own fan before the next decal may change the texture or blend
      // mode.
      flushPrimitive();
   }
   endPrimitive();
}

// The switch is tested again because it can change after the image was queued. State and matrices
// are restored in the reverse order of saving.
void DecalManager::renderObject(SceneState* state, SceneRenderImage*)
{
   if (!smDecalsOn)
      return;
   pushRenderState();
   setDepthWrite(0);
   setDepthFunc(4);
   setPolygonOffsetMode(1);
   setBlendMode(1);
   setTextureCombineMode(4);
   pushMatrix(MatrixProjection);
   state->setupBaseProjection();
   pushMatrix(MatrixWorld);
   drawDecals();
   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
   popRenderState();
}

// --- script interface ----------------------------------------------------------------

/// addDecal(position, upHint, normal, scale, datablock, colour): the colour
/// takes four numbers, three (alpha 1) or one grey level; anything else
/// gives a decal that is never drawn.
ConsoleFunction(addDecal, void, 7, 7,
                "addDecal(position, upHint, normal, scale, datablock, colour)")
{
   if (!gDecalManager)
      return;
   Point3F vectors[4];
   for (U32 i = 0; i < 4; ++i)
   {
      Point3F& v = vectors[i];
      // Numbers missing from the string stay 0: "1 2" reads as (1, 2, 0).
      v.set(0.0f, 0.0f, 0.0f);
      std::sscanf(argv[i + 1], "%g %g %g", &v.x, &v.y, &v.z);
   }
   DecalData* data;
   if (!Sim::findObject(argv[5], data))
      return;
   // The default alpha of 0 makes drawDecals skip the decal, yet it still takes a record and may
   // evict another.
   ColorF color(0.0f, 0.0f, 0.0f, 0.0f);
   F32 c[4];
   switch (std::sscanf(argv[6], "%g %g %g %g", &c[0], &c[1], &c[2], &c[3]))
   {
   case 4:
      color = ColorF(c[0], c[1], c[2], c[3]);
      break;
   case 3:
      color = ColorF(c[0], c[1], c[2], 1.0f);
      break;
   case 1:
      color = ColorF(c[0], c[0], c[0], 1.0f);
      break;
   default:
      break;
   }
   gDecalManager->addDecalScaled(vectors[0], vectors[1], vectors[2], vectors[3], data, color);
}

ConsoleFunction(deleteAllDecals, void, 1, 1, "deleteAllDecals()")
{
   if (gDecalManager)
      gDecalManager->clear();
}
