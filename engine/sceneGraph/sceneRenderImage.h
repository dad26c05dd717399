#pragma once
// Render images: what a scene object asks to have drawn, and how.
//
// Objects do not draw while the scene is traversed.  In prepRenderImage (and
// prepShadowRenderImage) an object allocates images with new, fills in how
// each must be ordered and hands them to the scene state
// (SceneState::insertRenderImage), which owns them from then on and deletes
// them with the pass.  When the traversal is done the state sorts them and
// calls each image's object back through renderObject.
//
// Where an image goes is decided by isTranslucent and sortType:
//
//   opaque, any sort type   drawn first, by sortType then opaqueKey
//   translucent, 6          next, in queue order (decals)
//   translucent, 4          its plane splits the translucent tree; drawn
//                           between the tree's two halves
//   translucent, 3          inside the tree leaf holding its sort point, by
//                           translucentKey, then the farthest first
//   translucent, other      last, in queue order (2 by default, 5 weather)
//
// Images are allocated every frame by every visible object, so their memory
// comes from free lists of small blocks kept for the whole run (a derived
// image record of up to MaxPooledImageBytes shares them); a frame allocates
// nothing once the lists have grown.  Main thread only.

#include "math/mPlane.h"
#include "math/mPoint.h"
#include "platform/types.h"

#include <cstddef>

class SceneObject;
namespace Lighting {
struct Light;
}

/// The sort types of render images.
enum SceneImageSortType : S32
{
   SortTypeDefault = 2,
   SortTypePoint = 3,     ///< translucent, sorted by its sort point
   SortTypePlane = 4,     ///< translucent, sorted by its plane
   SortTypeEnd = 5,       ///< translucent, drawn last (weather)
   SortTypeBeginTree = 6, ///< translucent, drawn right after the opaque images
};

/// passKind of an image that draws a planar shadow for its light.
constexpr S32 ShadowPassKind = 2;

class SceneRenderImage
{
public:
   /// Records larger than this (derived ones) come from the general heap.
   static constexpr size_t MaxPooledImageBytes = 512;

   SceneRenderImage() = default;
   virtual ~SceneRenderImage() = default;
   SceneRenderImage(const SceneRenderImage&) = delete;
   SceneRenderImage& operator=(const SceneRenderImage&) = delete;

   static void* operator new(size_t size);
   static void operator delete(void* memory, size_t size);

   /// The object whose renderObject draws the image; null once the object
   /// was destroyed during the pass (the image is then skipped).
   SceneObject* obj = nullptr;
   bool isTranslucent = false;
   S32 sortType = SortTypeDefault;
   /// First key of the translucent images of one tree leaf: smaller first.
   U32 translucentKey = 0xFFFF;
   /// For sort type 4: the image's plane.  Not initialised.
   PlaneF plane;
   /// For sort type 4 the corners of the image's polygon; the first is the
   /// sort point of every translucent image.  Not initialised.
   Point3F points[4];
   /// From the camera to the sort point, squared; set when its leaf draws.
   F32 distanceSq = 0.0f;
   /// Second key of opaque images.
   S32 opaqueKey = 0;
   /// Chosen by the queuing object for its own renderObject (ShadowPassKind
   /// marks a planar shadow of light).
   S32 passKind = 0;
   Lighting::Light* light = nullptr;
   /// Chains the images of one tree leaf while the tree is drawn.
   SceneRenderImage* nextInLeaf = nullptr;
};

/// A node of a state's translucent tree, addressed by index.
struct TranslucentNode
{
   static constexpr U16 Leaf = 0xFFFF;

   PlaneF plane;
   /// A leaf's point-sorted images.
   SceneRenderImage* images = nullptr;
   /// Leaf in front marks a leaf.
   U16 front = Leaf;
   U16 back = Leaf;
   /// The plane image drawn between the two halves (may be null).
   SceneRenderImage* planeImage = nullptr;
};

/// Sorts opaque images by sort type, then opaque key, both ascending (the
/// order of full ties is not kept).  Main thread only: it works in a buffer
/// of its own that keeps its room.
void sortOpaqueImages(SceneRenderImage** images, size_t count);

/// Blocks the image pool holds, free or in use (for tests and benchmarks).
U32 getRenderImagePoolBlocks();
