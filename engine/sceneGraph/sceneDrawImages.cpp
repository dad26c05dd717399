// The render images of a scene state: their memory, their five lists, the
// translucent tree and the order they are drawn in (sceneRenderImage.h).
//
// The translucent tree is a plane tree over the translucent images of sort
// types 3 and 4.  Each plane image splits the leaves it reaches by its plane
// and is drawn at exactly one node (the owner copy); one that straddles a
// node's plane goes down both sides, owned by the side holding more of it.
// Point images fall to the leaf holding their sort point.  Drawing walks the
// tree far half first as seen from the camera, so translucent surfaces
// blend back to front.  The tree's nodes are addressed by 16-bit indices;
// a tree that has no room left for a split files the plane image with the
// point images of the leaf it reached instead.
#include "sceneGraph/sceneState.h"

#include "render/renderDevice.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

// --- image memory ------------------------------------------------------------------------

namespace {

struct FreeBlock
{
   FreeBlock* next;
};

/// Blocks come in multiples of this many bytes.
constexpr size_t Granule = 16;
constexpr size_t ClassCount = SceneRenderImage::MaxPooledImageBytes / Granule;
/// Each chunk is cut into blocks of one size class.
constexpr size_t ChunkBytes = 16384;

/// Free lists per size class over chunks that live for the whole run (the
/// pool itself is never destroyed, so an image freed during static teardown
/// still finds it).
struct ImagePool
{
   FreeBlock* freeLists[ClassCount] = {};
   U32 blocks = 0;

   void* allocate(size_t sizeClass)
   {
      FreeBlock*& head = freeLists[sizeClass];
      if (!head)
         refill(sizeClass);
      FreeBlock* block = head;
      head = block->next;
      return block;
   }

   void release(void* memory, size_t sizeClass)
   {
      FreeBlock* block = static_cast<FreeBlock*>(memory);
      block->next = freeLists[sizeClass];
      freeLists[sizeClass] = block;
   }

   void refill(size_t sizeClass)
   {
      const size_t blockBytes = (sizeClass + 1) * Granule;
      char* chunk = static_cast<char*>(std::malloc(ChunkBytes));
      if (!chunk)
         throw std::bad_alloc();
      const size_t count = ChunkBytes / blockBytes;
      for (size_t i = count; i-- > 0;)
         release(chunk + i * blockBytes, sizeClass);
      blocks += U32(count);
   }
};

ImagePool& imagePool()
{
   static ImagePool* const pool = new ImagePool;
   return *pool;
}

size_t sizeClassOf(size_t size) { return size ? (size - 1) / Granule : 0; }

} // namespace

void* SceneRenderImage::operator new(size_t size)
{
   if (size > MaxPooledImageBytes)
      return ::operator new(size);
   return imagePool().allocate(sizeClassOf(size));
}

void SceneRenderImage::operator delete(void* memory, size_t size)
{
   if (!memory)
      return;
   if (size > MaxPooledImageBytes)
      ::operator delete(memory);
   else
      imagePool().release(memory, sizeClassOf(size));
}

U32 getRenderImagePoolBlocks() { return imagePool().blocks; }

// --- the opaque sort -------------------------------------------------------------------------

namespace {

/// An image with both keys in one word that orders as (sortType, opaqueKey):
/// each signed key is moved to unsigned order by flipping its sign bit.
struct OpaqueEntry
{
   U64 key;
   SceneRenderImage* image;
};

std::vector<OpaqueEntry>& opaqueScratch()
{
   static std::vector<OpaqueEntry>* const scratch = new std::vector<OpaqueEntry>;
   return *scratch;
}

} // namespace

void sortOpaqueImages(SceneRenderImage** images, size_t count)
{
   // Sorting the keys beside the pointers compares plain words and reads no
   // image while it sorts.
   std::vector<OpaqueEntry>& entries = opaqueScratch();
   entries.resize(count);
   for (size_t i = 0; i < count; ++i)
   {
      const U32 type = U32(images[i]->sortType) ^ 0x80000000u;
      const U32 key = U32(images[i]->opaqueKey) ^ 0x80000000u;
      entries[i] = OpaqueEntry{(U64(type) << 32) | key, images[i]};
   }
   std::sort(entries.begin(), entries.end(),
             [](const OpaqueEntry& a, const OpaqueEntry& b) { return a.key < b.key; });
   for (size_t i = 0; i < count; ++i)
      images[i] = entries[i].image;
}

// --- the lists -----------------------------------------------------------------------------

void SceneState::queueOpaqueImage(SceneObject* object, U32 stateKey)
{
   if (!object->takeRenderState(this, stateKey) || !isObjectRendered(object))
      return;
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = object;
   image->isTranslucent = false;
   insertRenderImage(image);
}

void SceneState::queueEndImage(SceneObject* object, U32 stateKey)
{
   if (!object->takeRenderState(this, stateKey) || !isObjectRendered(object))
      return;
   SceneRenderImage* image = new SceneRenderImage;
   image->obj = object;
   image->isTranslucent = true;
   image->sortType = SortTypeEnd;
   insertRenderImage(image);
}

void SceneState::insertRenderImage(SceneRenderImage* image)
{
   if (!image->isTranslucent)
   {
      mOpaqueImages.push_back(image);
      return;
   }
   switch (image->sortType)
   {
      case SortTypeBeginTree:
         mPreTreeImages.push_back(image);
         break;
      case SortTypePlane:
         mPlaneImages.push_back(image);
         break;
      case SortTypePoint:
         mPointImages.push_back(image);
         break;
      default:
         mPostTreeImages.push_back(image);
         break;
   }
}

void SceneState::forgetObject(const SceneObject* object)
{
   for (auto* list : {&mOpaqueImages, &mPlaneImages, &mPointImages, &mPreTreeImages,
                      &mPostTreeImages})
      for (SceneRenderImage* image : *list)
         if (image->obj == object)
            image->obj = nullptr;
   for (SceneState* child : mChildren)
      child->forgetObject(object);
}

// --- the translucent tree ------------------------------------------------------------------

namespace {

/// Work items of the tree walks: a node index, and a flag.
constexpr U32 ItemFlag = 0x80000000u;
constexpr U32 ItemNode = 0xFFFF;
/// The most nodes 16-bit indices can address (0xFFFF marks a leaf).
constexpr size_t MaxTreeNodes = TranslucentNode::Leaf;

} // namespace

void SceneState::buildTranslucentTree()
{
   mTranslucentTree.clear();
   mTranslucentTree.emplace_back();
   for (SceneRenderImage* image : mPlaneImages)
      insertPlaneImage(0, image, true);
   for (SceneRenderImage* image : mPointImages)
   {
      const Point3F& point = image->points[0];
      U32 node = 0;
      while (mTranslucentTree[node].front != TranslucentNode::Leaf)
      {
         const TranslucentNode& inner = mTranslucentTree[node];
         node = inner.plane.distToPlane(point) >= 0.0f ? inner.front : inner.back;
      }
      image->nextInLeaf = mTranslucentTree[node].images;
      mTranslucentTree[node].images = image;
   }
}

void SceneState::insertPlaneImage(U32 start, SceneRenderImage* image, bool owner)
{
   // Owner flag in ItemFlag; the tree may grow while the walk runs, so nodes
   // are looked up by index each time.
   mNodeStack.clear();
   mNodeStack.push_back(start | (owner ? ItemFlag : 0));
   while (!mNodeStack.empty())
   {
      const U32 item = mNodeStack.back();
      mNodeStack.pop_back();
      const U32 node = item & ItemNode;
      const bool own = item & ItemFlag;

      if (mTranslucentTree[node].front == TranslucentNode::Leaf)
      {
         if (mTranslucentTree.size() + 2 > MaxTreeNodes)
         {
            if (own)
            {
               image->nextInLeaf = mTranslucentTree[node].images;
               mTranslucentTree[node].images = image;
            }
            continue;
         }
         const U16 front = U16(mTranslucentTree.size());
         mTranslucentTree.emplace_back();
         mTranslucentTree.emplace_back();
         TranslucentNode& leaf = mTranslucentTree[node];
         leaf.plane = image->plane;
         leaf.front = front;
         leaf.back = U16(front + 1);
         if (own)
            leaf.planeImage = image;
         continue;
      }

      const TranslucentNode& inner = mTranslucentTree[node];
      U32 inFront = 0;
      F32 sum = 0.0f;
      for (const Point3F& point : image->points)
      {
         const F32 distance = inner.plane.distToPlane(point);
         inFront += distance >= 0.0f;
         sum += distance;
      }
      if (inFront == 4)
         mNodeStack.push_back(inner.front | (own ? ItemFlag : 0));
      else if (inFront == 0)
         mNodeStack.push_back(inner.back | (own ? ItemFlag : 0));
      else
      {
         // Straddling: both halves are split, the larger side draws it.
         const bool frontOwns = sum >= 0.0f;
         mNodeStack.push_back(inner.front | (own && frontOwns ? ItemFlag : 0));
         mNodeStack.push_back(inner.back | (own && !frontOwns ? ItemFlag : 0));
      }
   }
}

void SceneState::drawTranslucentTree(U32 start)
{
   // ItemFlag marks "draw this node's plane image".
   mNodeStack.clear();
   mNodeStack.push_back(start);
   while (!mNodeStack.empty())
   {
      const U32 item = mNodeStack.back();
      mNodeStack.pop_back();
      const U32 node = item & ItemNode;
      const TranslucentNode& entry = mTranslucentTree[node];
      if (item & ItemFlag)
      {
         renderImages(this, &entry.planeImage, 1);
         continue;
      }
      if (entry.front == TranslucentNode::Leaf)
      {
         drawLeaf(entry.images);
         continue;
      }
      // Far half first: from the positive side the back half is far.
      const bool cameraInFront = entry.plane.distToPlane(mCameraPosition) >= 0.0f;
      const U32 first = cameraInFront ? entry.back : entry.front;
      const U32 second = cameraInFront ? entry.front : entry.back;
      mNodeStack.push_back(second);
      if (entry.planeImage)
         mNodeStack.push_back(node | ItemFlag);
      mNodeStack.push_back(first);
   }
}

void SceneState::drawLeaf(SceneRenderImage* chain)
{
   mLeafImages.clear();
   for (SceneRenderImage* image = chain; image; image = image->nextInLeaf)
   {
      const F32 distanceSq = (image->points[0] - mCameraPosition).lenSquared();
      // A sort point that is not a number sorts as the nearest.
      image->distanceSq = std::isnan(distanceSq) ? 0.0f : distanceSq;
      mLeafImages.push_back(image);
   }
   std::sort(mLeafImages.begin(), mLeafImages.end(),
             [](const SceneRenderImage* a, const SceneRenderImage* b) {
                if (a->translucentKey != b->translucentKey)
                   return a->translucentKey < b->translucentKey;
                return a->distanceSq > b->distanceSq;
             });
   renderImages(this, mLeafImages.data(), mLeafImages.size());
}

// --- drawing -------------------------------------------------------------------------------

void SceneState::renderImages(SceneState* state, SceneRenderImage* const* images, size_t count)
{
   for (size_t i = 0; i < count; ++i)
      if (SceneRenderImage* image = images[i]; image && image->obj)
         image->obj->renderObject(state, image);
}

void SceneState::drawImages()
{
   sortOpaqueImages(mOpaqueImages.data(), mOpaqueImages.size());
   buildTranslucentTree();

   pushMatrix(MatrixView);
   setMatrix(MatrixView, &mViewMatrix);
   // By index: the lists are not expected to grow while drawing, but a
   // callback that queues into the state must not leave the loop reading
   // moved storage.
   for (size_t i = 0; i < mOpaqueImages.size(); ++i)
      renderImages(this, &mOpaqueImages[i], 1);
   for (size_t i = 0; i < mPreTreeImages.size(); ++i)
      renderImages(this, &mPreTreeImages[i], 1);
   drawTranslucentTree(0);
   for (size_t i = 0; i < mPostTreeImages.size(); ++i)
      renderImages(this, &mPostTreeImages[i], 1);
   popMatrix(MatrixView);
}
