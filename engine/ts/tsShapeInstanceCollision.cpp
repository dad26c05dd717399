// What a shape instance answers to collision: the polygons, ray hits,
// convex features, support point and bounds of one detail level (normally a
// collision detail), and the check of collision-mesh names at construction.
//
// Each object's mesh answers in the space of the object's node, so every
// query carries itself into and out of node space with the current node
// transforms (an object without a node stands at the identity).  Consecutive
// objects on one node share one composed transform or one inverse: the node
// is recognised by its transform's address.  Every query publishes the
// instance in the class-wide render context for the meshes and withdraws it
// before it returns.
#include "ts/tsShapeInstance.h"

#include "collision/abstractPolyList.h"
#include "collision/convexFeatures.h"
#include "console/console.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShape.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

/// The faded-out limit: an object at or below it takes no part.
constexpr F32 MinCollisionVisibility = 0.01f;

const MatrixF& identityMatrix()
{
   static const MatrixF identity;
   return identity;
}

/// Publishes the instance for the meshes while a query runs.
class ContextScope
{
public:
   ContextScope(TSShapeInstance& instance, S32 detail)
   {
      instance.setRenderContext(detail, instance.getCurrentIntraDetail(), nullptr);
   }
   ~ContextScope() { TSShapeInstance::clearRenderContext(); }
   ContextScope(const ContextScope&) = delete;
   ContextScope& operator=(const ContextScope&) = delete;
};

} // namespace

// --- one object ----------------------------------------------------------------------

TSMesh* TSShapeInstance::MeshObjectInstance::getCollisionMesh(S32 objectDetail) const
{
   return visibility > MinCollisionVisibility ? getMesh(objectDetail) : nullptr;
}

bool TSShapeInstance::MeshObjectInstance::buildPolyList(S32 objectDetail,
                                                        AbstractPolyList* polyList,
                                                        U32& surfaceKey)
{
   TSMesh* mesh = getCollisionMesh(objectDetail);
   return mesh && mesh->buildPolyList(frame, polyList, surfaceKey);
}

bool TSShapeInstance::MeshObjectInstance::getFeatures(S32 objectDetail, const MatrixF& matrix,
                                                      const Point3F& direction,
                                                      FeatureSet* features, U32& surfaceKey)
{
   TSMesh* mesh = getCollisionMesh(objectDetail);
   return mesh && mesh->getFeatures(frame, matrix, direction, features, surfaceKey);
}

void TSShapeInstance::MeshObjectInstance::support(S32 objectDetail, const Point3F& direction,
                                                  F32* maxDot, Point3F* supportPoint)
{
   if (TSMesh* mesh = getCollisionMesh(objectDetail))
      mesh->support(frame, direction, maxDot, supportPoint);
}

bool TSShapeInstance::MeshObjectInstance::castRay(S32 objectDetail, const Point3F& start,
                                                  const Point3F& end, RayHit* hit)
{
   TSMesh* mesh = getCollisionMesh(objectDetail);
   return mesh && mesh->castRay(frame, start, end, hit);
}

// --- the instance --------------------------------------------------------------------

bool TSShapeInstance::queryRange(S32 detail, S32& first, S32& end, S32& objectDetail) const
{
   S32 count, translucent;
   if (!subtreeRange(detail, first, count, translucent))
      return false;
   end = std::min(first + count, S32(meshObjects.size()));
   first = std::max(first, 0);
   objectDetail = mShape->details[detail].objectDetailNum;
   return first < end;
}

const MatrixF* TSShapeInstance::objectNodeTransform(const MeshObjectInstance& object) const
{
   return object.nodeIndex >= 0 && size_t(object.nodeIndex) < nodeTransforms.size()
             ? &nodeTransforms[size_t(object.nodeIndex)]
             : &identityMatrix();
}

namespace {

/// Walks the objects of a query that have a slot at the object detail, with
/// their node transforms and whether the node differs from the previous
/// object's (consecutive objects on one node share what was made for it).
/// visit returns false to stop the walk.
template <class Visit>
void forEachQueryObject(TSShapeInstance& instance, S32 first, S32 end, S32 objectDetail,
                        Visit visit)
{
   const MatrixF* current = nullptr;
   for (S32 i = first; i < end; ++i)
   {
      TSShapeInstance::MeshObjectInstance& object = instance.meshObjects[size_t(i)];
      if (objectDetail >= object.meshCount)
         continue;
      const MatrixF* node = instance.objectNodeTransform(object);
      const bool changed = node != current;
      current = node;
      if (!visit(object, *node, changed))
         return;
   }
}

} // namespace

bool TSShapeInstance::buildPolyList(AbstractPolyList* polyList, S32 detail)
{
   S32 first, end, objectDetail;
   if (!polyList || !queryRange(detail, first, end, objectDetail))
      return false;
   ContextScope context(*this, detail);
   const MatrixF saved = polyList->getTransform();
   const Point3F savedScale = polyList->getScale();
   MatrixF scaled = saved;
   scaled.scale(savedScale);

   bool added = false;
   U32 surfaceKey = 0;
   forEachQueryObject(*this, first, end, objectDetail,
                      [&](MeshObjectInstance& object, const MatrixF& node, bool changed) {
                         if (changed)
                         {
                            MatrixF transform;
                            transform.mul(scaled, node);
                            polyList->setTransform(transform, Point3F(1.0f, 1.0f, 1.0f));
                         }
                         added |= object.buildPolyList(objectDetail, polyList, surfaceKey);
                         return true;
                      });
   polyList->setTransform(saved, savedScale);
   return added;
}

bool TSShapeInstance::castRay(const Point3F& start, const Point3F& end, RayHit* hit, S32 detail)
{
   S32 first, last, objectDetail;
   if (!queryRange(detail, first, last, objectDetail))
      return false;
   ContextScope context(*this, detail);

   // Each object's mesh writes only what it knows into the caller's record
   // (object and the rest stay as the caller set them).
   RayHit candidate = hit ? *hit : RayHit();
   RayHit kept;
   const MatrixF* keptNode = nullptr;
   bool anyHit = false;
   F32 bestT = 1.0f;
   Point3F nodeStart, nodeEnd;
   forEachQueryObject(*this, first, last, objectDetail,
                      [&](MeshObjectInstance& object, const MatrixF& node, bool changed) {
                         if (changed)
                         {
                            MatrixF toNode = node;
                            toNode.inverse();
                            nodeStart = toNode.mulP(start);
                            nodeEnd = toNode.mulP(end);
                         }
                         if (!object.castRay(objectDetail, nodeStart, nodeEnd,
                                             hit ? &candidate : nullptr))
                            return true;
                         anyHit = true;
                         // A bare question ends at the first hit; otherwise at
                         // an equal t the later object wins.
                         if (hit && candidate.t <= bestT)
                         {
                            kept = candidate;
                            keptNode = &node;
                            bestT = candidate.t;
                         }
                         return hit != nullptr;
                      });
   if (!hit || !keptNode)
      return anyHit && !hit;
   *hit = kept;
   hit->normal = keptNode->mulV(kept.normal);
   hit->normal.normalize();
   hit->point = start + (end - start) * kept.t;
   return true;
}

bool TSShapeInstance::getFeatures(const MatrixF& matrix, const Point3F& direction,
                                  FeatureSet* features, S32 detail)
{
   S32 first, end, objectDetail;
   if (!features || !queryRange(detail, first, end, objectDetail))
      return false;
   ContextScope context(*this, detail);
   bool any = false;
   U32 surfaceKey = 0;
   MatrixF transform;
   forEachQueryObject(*this, first, end, objectDetail,
                      [&](MeshObjectInstance& object, const MatrixF& node, bool changed) {
                         if (changed)
                            transform.mul(matrix, node);
                         any |= object.getFeatures(objectDetail, transform, direction, features,
                                                   surfaceKey);
                         return true;
                      });
   return any;
}

Point3F TSShapeInstance::support(const Point3F& direction, S32 detail)
{
   S32 first, end, objectDetail;
   if (!queryRange(detail, first, end, objectDetail))
      return Point3F(0.0f, 0.0f, 0.0f);
   ContextScope context(*this, detail);

   // Each object's farthest point is found in its node's space and compared
   // with the others in object space, where their dot products mean the
   // same thing whatever the nodes' scales.
   constexpr F32 NoDot = -1.0e9f;
   F32 bestDot = NoDot;
   Point3F best(0.0f, 0.0f, 0.0f);
   Point3F nodeDirection;
   forEachQueryObject(*this, first, end, objectDetail,
                      [&](MeshObjectInstance& object, const MatrixF& node, bool changed) {
                         if (changed)
                         {
                            MatrixF toNode = node;
                            toNode.inverse();
                            nodeDirection = toNode.mulV(direction);
                         }
                         F32 maxDot = NoDot;
                         Point3F point;
                         object.support(objectDetail, nodeDirection, &maxDot, &point);
                         if (maxDot == NoDot)
                            return true;
                         const Point3F objectPoint = node.mulP(point);
                         const F32 dot = mDot(objectPoint, direction);
                         if (dot > bestDot)
                         {
                            bestDot = dot;
                            best = objectPoint;
                         }
                         return true;
                      });
   return best;
}

void TSShapeInstance::computeBounds(S32 detail, Box3F& box)
{
   S32 first, end, objectDetail;
   if (!queryRange(detail, first, end, objectDetail))
      return;
   ContextScope context(*this, detail);
   box.min.set(1.0e31f, 1.0e31f, 1.0e31f);
   box.max.set(-1.0e31f, -1.0e31f, -1.0e31f);
   for (S32 i = first; i < end; ++i)
   {
      MeshObjectInstance& object = meshObjects[size_t(i)];
      TSMesh* mesh = object.getMesh(objectDetail);
      // A mesh without vertices has no box to add (its own would be the origin).
      if (!mesh || mesh->vertsPerFrame <= 0)
         continue;
      Box3F meshBox;
      mesh->computeBounds(*objectNodeTransform(object), meshBox, 0);
      box.min.set(std::min(box.min.x, meshBox.min.x), std::min(box.min.y, meshBox.min.y),
                  std::min(box.min.z, meshBox.min.z));
      box.max.set(std::max(box.max.x, meshBox.max.x), std::max(box.max.y, meshBox.max.y),
                  std::max(box.max.z, meshBox.max.z));
   }
}

// --- collision-mesh names -----------------------------------------------------------

void TSShapeInstance::checkCollisionNames() const
{
   const char* folder = mShapeResource ? mShapeResource->getFolder() : "";
   for (S32 k = 1; k <= 16; ++k)
   {
      char name[128];
      std::snprintf(name, sizeof(name), "Collision-%d", k);
      const S32 nameIndex = mShape->findName(name);
      const S32 detail = nameIndex >= 0 ? mShape->findDetail(nameIndex) : -1;
      S32 first, end, objectDetail;
      if (detail < 0 || !queryRange(detail, first, end, objectDetail))
         continue;
      for (S32 i = first; i < end; ++i)
      {
         // Only objects the detail draws are collision meshes; an empty slot
         // draws nothing.
         const MeshObjectInstance& object = meshObjects[size_t(i)];
         if (!object.getMesh(objectDetail))
            continue;
         const char* objectName = object.getName(mShape);
         if (strncasecmp(objectName, "Col", 3) == 0 || strncasecmp(objectName, "LOSCol", 6) == 0)
            continue;
         Con::errorf("%s.dts - Collision mesh names should start with Col or LOSCol, encountered "
                     "'%s' in detail level %d",
                     folder ? folder : "", objectName, detail);
      }
   }
}
