// Shape parts: breaking an instance into them, their bounds, detail sizes,
// polygon counts and selections, and drawing them.
#include "ts/tsShapePart.h"

#include "math/mRandom.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "ts/tsShape.h"

#include <algorithm>
#include <cmath>

namespace {

/// Objects at or above it take part in a part.
constexpr F32 MinPartVisibility = 0.01f;

} // namespace

TSShapePart::TSShapePart(TSShapeInstance* instance) : mInstance(instance) {}

TSShapePart::TSShapePart(TSShapeInstance* instance, S32 objectIndex) : mInstance(instance)
{
   // The part stays empty when addObject turns the object down, so code that builds parts this way
   // has to expect one without objects.
   addObject(objectIndex);
}

// An index out of range or a missing instance is ignored without a report. The part keeps a
// pointer into the instance's meshObjects, so that array must not move its elements while the part
// lives.
void TSShapePart::addObject(S32 objectIndex)
{
   if (!mInstance || objectIndex < 0 || size_t(objectIndex) >= mInstance->meshObjects.size())
      return;
   TSShapeInstance::MeshObjectInstance& object = mInstance->meshObjects[size_t(objectIndex)];
   if (object.visibility >= MinPartVisibility)
      mMeshObjects.push_back(&object);
}

void TSShapePart::computeBounds()
{
   // The box starts inside out, so the first mesh box replaces both corners and later ones can
   // only widen it.
   mBounds.min.set(1.0e31f, 1.0e31f, 1.0e31f);
   mBounds.max.set(-1.0e31f, -1.0e31f, -1.0e31f);
   if (mInstance)
   {
      mInstance->setRenderContext(0, 0.0f, nullptr);
      for (const TSShapeInstance::MeshObjectInstance* object : mMeshObjects)
      {
         TSMesh* mesh = object->getMesh(0);
         if (!mesh || mesh->vertsPerFrame <= 0)
            continue;
         Box3F box;
         mesh->computeBounds(*mInstance->objectNodeTransform(*object), box, object->frame);
         mBounds.min.set(std::min(mBounds.min.x, box.min.x), std::min(mBounds.min.y, box.min.y),
                         std::min(mBounds.min.z, box.min.z));
         mBounds.max.set(std::max(mBounds.max.x, box.max.x), std::max(mBounds.max.y, box.max.y),
                         std::max(mBounds.max.z, box.max.z));
      }
      TSShapeInstance::clearRenderContext();
   }
   mCenter = (mBounds.min + mBounds.max) * 0.5f;
   // The radius is half the box's diagonal: a box from (0,0,0) to (2,4,4) has its centre at
   // (1,2,2) and radius 3.
   mRadius = (mBounds.max - mCenter).len();
}

// --- details -----------------------------------------------------------------------------

void TSShapePart::setDetailSizes(const F32* sizes, S32 count)
{
   // Comparing the pointer and the count is enough, because polygon counts depend on how many
   // details there are and not on the sizes' values. Passing null goes back to the instance's own
   // selection.
   if (sizes == mDetailSizes && count == mDetailCount)
      return;
   mDetailSizes = sizes;
   mDetailCount = sizes ? std::max(count, 0) : 0;
   mPolyCounts.clear();
}

F32 TSShapePart::getDetailSize(S32 detail) const
{
   if (detail < 0)
      return 0.0f;
   if (mDetailSizes)
      return detail < mDetailCount ? mDetailSizes[detail] : 0.0f;
   const TSShape* shape = mInstance ? mInstance->getShape() : nullptr;
   // Details past smallestVisibleDL count as size 0; when that is -1, every detail does.
   if (!shape || detail > shape->smallestVisibleDL || detail >= shape->details.size())
      return 0.0f;
   return shape->details[detail].size;
}

void TSShapePart::buildPolyCounts()
{
   // With sizes of its own the part already has its count from setDetailSizes. Otherwise the count
   // comes from the shape: a smallestVisibleDL of 3 gives 4 details, and -1 gives none.
   if (!mDetailSizes)
   {
      const TSShape* shape = mInstance ? mInstance->getShape() : nullptr;
      mDetailCount = shape ? std::max(shape->smallestVisibleDL + 1, 0) : 0;
   }
   mPolyCounts.assign(size_t(mDetailCount), 0);
   for (S32 d = 0; d < mDetailCount; ++d)
      for (const TSShapeInstance::MeshObjectInstance* object : mMeshObjects)
         if (const TSMesh* mesh = object->getMesh(d))
            mPolyCounts[size_t(d)] += mesh->getNumPolys();
}

S32 TSShapePart::getPolyCount(S32 detail)
{
   if (mPolyCounts.empty())
      buildPolyCounts();
   return detail >= 0 && size_t(detail) < mPolyCounts.size() ? mPolyCounts[size_t(detail)] : 0;
}

void TSShapePart::setCurrentDetail(S32 detail, F32 intraDetail)
{
   mCurrentDetail = detail;
   mCurrentIntraDetail = intraDetail;
}

// With sizes 200, 100 and 20, a pixel size of 150 selects detail 1, and a pixel size of 20 selects
// -1 because the comparison is strict. The intra-detail keeps its previous value.
S32 TSShapePart::selectOwnDetail(F32 pixelSize)
{
   mCurrentDetail = -1;
   for (S32 d = 0; d < mDetailCount; ++d)
      if (mDetailSizes[d] < pixelSize)
      {
         mCurrentDetail = d;
         break;
      }
   return mCurrentDetail;
}

// Callers check mInstance first and let the instance make its selection before this copies it.
S32 TSShapePart::takeInstanceDetail()
{
   mCurrentDetail = mInstance->getCurrentDetail();
   mCurrentIntraDetail = mInstance->getCurrentIntraDetail();
   return mCurrentDetail;
}

S32 TSShapePart::selectDetailByPixelSize(F32 pixelSize)
{
   if (mDetailSizes)
      return selectOwnDetail(pixelSize);
   if (!mInstance)
      return mCurrentDetail = -1;
   mInstance->selectDetailByPixelSize(pixelSize);
   return takeInstanceDetail();
}

S32 TSShapePart::selectCurrentDetailByDistance(F32 distance)
{
   const TSShape* shape = mInstance ? mInstance->getShape() : nullptr;
   // This path projects the whole shape's radius, whereas selectCurrentDetail projects the part's
   // own.
   if (mDetailSizes)
      return selectOwnDetail(projectRadius(distance, shape ? shape->radius : 0.0f) *
                             getViewportScale());
   if (!mInstance)
      return mCurrentDetail = -1;
   mInstance->selectCurrentDetailByDistance(distance);
   return takeInstanceDetail();
}

S32 TSShapePart::selectCurrentDetail(bool ignoreScale)
{
   if (!mDetailSizes)
   {
      if (!mInstance)
         return mCurrentDetail = -1;
      mInstance->selectCurrentDetail(ignoreScale);
      return takeInstanceDetail();
   }
   // The part's own sizes need mCenter and mRadius, so computeBounds must have run before this.
   // The eye is the origin of modelview space, which makes the length of the transformed centre
   // its distance.
   MatrixF m;
   getMatrix(MatrixModelview, &m);
   F32 distance = m.mulP(mCenter).len();
   if (!ignoreScale)
   {
      // The longest matrix row stands for the scale. mRadius is unscaled, so the distance is
      // divided instead: at scale 2, a centre 40 units away is treated as 20 away. A zero matrix
      // skips the division.
      F32 largest = 0.0f;
      for (S32 row = 0; row < 3; ++row)
         largest = std::max(largest, Point3F(m(row, 0), m(row, 1), m(row, 2)).len());
      if (largest > 0.0f)
         distance /= largest;
   }
   return selectOwnDetail(projectRadius(distance, mRadius) * getViewportScale());
}

// --- drawing -----------------------------------------------------------------------------

void TSShapePart::render(S32 detail, const Point3F* scale)
{
   // A selection of -1 therefore draws nothing.
   if (!mInstance || detail < 0)
      return;
   mInstance->setRenderContext(0, mCurrentIntraDetail, scale);
   TSMesh::beginMeshRender();
   // Cleared first, so that a node set after the loop means a world matrix pushed during this
   // drawing is still on the stack and has to be popped.
   TSMesh::smRenderContext.pushedNode = nullptr;
   for (TSShapeInstance::MeshObjectInstance* object : mMeshObjects)
      object->render(detail, mInstance->getMaterialList());
   if (TSMesh::smRenderContext.pushedNode)
      popMatrix(MatrixWorld);
   TSMesh::endMeshRender();
   TSShapeInstance::clearRenderContext();
}

// --- breaking ----------------------------------------------------------------------------

namespace {

struct Breaker
{
   TSShapeInstance* instance;
   const TSShape& shape;
   std::vector<std::unique_ptr<TSShapePart>>& parts;

   bool visible(S32 object) const
   {
      return instance->meshObjects[size_t(object)].visibility >= MinPartVisibility;
   }

   // Visits the node, then its children depth first, handing down the part that unshattered nodes
   // add to. Each random draw depends on the earlier outcomes, so reordering the tests changes how
   // the rest of the tree breaks.
   void breakNode(S32 node, TSShapePart* current, const F32* shatter, const F32* breaks,
                  S32 depth)
   {
      const F32 s = shatter ? shatter[0] : 1.0f;
      const F32 b = breaks ? breaks[0] : 1.0f;
      const F32* childShatter = shatter;
      const F32* childBreaks = breaks;
      S32 childDepth = depth;
      // The lists advance together, and only while entries remain: with a depth of 3, the root
      // uses entry 0, its children entry 1 and everything deeper entry 2. If either list is null,
      // the other stays at its entry 0.
      if (shatter && breaks && depth > 1)
      {
         ++childShatter;
         ++childBreaks;
         --childDepth;
      }
      const TSShape::Node& record = shape.nodes[node];
      if (!shatter || s > globalR250Random.randF())
      {
         for (S32 o = record.firstObject; o >= 0; o = shape.objects[o].nextSibling)
            parts.push_back(std::make_unique<TSShapePart>(instance, o));
         // Children of a shattered node have no part to join, so those that do not shatter start a
         // new one.
         current = nullptr;
      }
      else
      {
         if (!breaks || b > globalR250Random.randF() || !current)
         {
            parts.push_back(std::make_unique<TSShapePart>(instance));
            // The raw pointer survives growth of the vector, since only the unique_ptrs move and
            // not the parts they own.
            current = parts.back().get();
         }
         for (S32 o = record.firstObject; o >= 0; o = shape.objects[o].nextSibling)
            if (visible(o))
               current->addObject(o);
      }
      for (S32 child = record.firstChild; child >= 0; child = shape.nodes[child].nextSibling)
         breakNode(child, current, childShatter, childBreaks, childDepth);
   }
};

} // namespace

void TSShapePart::breakShape(TSShapeInstance* instance, S32 subtree,
                             std::vector<std::unique_ptr<TSShapePart>>& parts,
                             const F32* shatterChances, const F32* breakChances, S32 depthCount)
{
   const TSShape* shape = instance ? instance->getShape() : nullptr;
   if (!shape || subtree < 0 || subtree >= shape->subTreeFirstNode.size())
      return;
   const S32 firstNode = shape->subTreeFirstNode[subtree];
   if (firstNode < 0 || firstNode >= shape->nodes.size())
      return;
   // Parts the caller already had in the vector lie before this index and are left alone.
   const size_t firstNew = parts.size();
   Breaker breaker{instance, *shape, parts};
   breaker.breakNode(firstNode, nullptr, shatterChances, breakChances, depthCount);

   // Parts that gathered no object are dropped; the rest learn their bounds.
   size_t kept = firstNew;
   for (size_t i = firstNew; i < parts.size(); ++i)
   {
      // Emptiness can only be judged now, because a part begun at a node without visible objects
      // may still gain some from its descendants.
      if (parts[i]->mMeshObjects.empty())
         continue;
      parts[i]->computeBounds();
      // Kept parts slide down over dropped ones in order: with new parts at 2 to 5 and 3 empty, 4
      // moves to 3 and 5 to 4, and the resize leaves 5 entries. Until something is dropped, a part
      // is moved onto itself, which unique_ptr allows.
      parts[kept++] = std::move(parts[i]);
   }
   parts.resize(kept);
}
