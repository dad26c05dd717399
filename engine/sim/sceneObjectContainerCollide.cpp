// The container's questions that objects answer with their own geometry:
// rays (castRay, against what the objects draw; castBoxRay, against their
// boxes), polygons in a box (buildPolyList) and swept volumes
// (collideExtrudedBox, collideExtrudedPolyhedron).
#include "sim/sceneObjectContainer.h"

#include "collision/abstractPolyList.h"
#include "collision/extrudedPolyList.h"
#include "collision/polyhedron.h"
#include "math/mMatrix.h"
#include "math/mPlane.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

/// What the default poly-list callback hands every object found.
struct PolyListQuery
{
   AbstractPolyList* list;
   Box3F box;
   SphereF sphere;
};
PolyListQuery sPolyQuery;

/// The record objects fill during castRay.
RayHit sScratchHit;

/// The box every swept box query extrudes, rewritten in place per query.
Polyhedron& scratchPolyhedron()
{
   static Polyhedron box = [] {
      Polyhedron p;
      p.buildBox(MatrixF(), Box3F(-1, -1, -1, 1, 1, 1));
      return p;
   }();
   return box;
}

ExtrudedPolyList& scratchExtrudedList()
{
   static ExtrudedPolyList list;
   return list;
}

void buildPolyListOnObject(SceneObject* object, void*)
{
   object->buildPolyList(sPolyQuery.list, sPolyQuery.box, sPolyQuery.sphere);
}

SphereF sphereAround(const Box3F& box)
{
   const Point3F center = box.getCenter();
   return SphereF(center, (box.max - center).len());
}

bool hasZeroScale(const SceneObject* object)
{
   const Point3F& scale = object->getScale();
   return scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f;
}

/// A world point in the object's space with its scale divided out.
Point3F toObjectSpace(const SceneObject* object, const Point3F& p)
{
   Point3F out = object->getWorldTransform().mulP(p);
   const Point3F& scale = object->getScale();
   return Point3F(out.x / scale.x, out.y / scale.y, out.z / scale.z);
}

bool isFinitePoint(const Point3F& p)
{
   return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// A ray longer than this in x wraps the grid many times over, and beyond
/// FarCoordinate a float no longer steps by a column: every bin is searched
/// instead of walking the columns.
constexpr F32 LongRay = Container::TotalSize * Container::BinsPerAxis;
constexpr F32 FarCoordinate = 1.0e7f;

} // namespace

// --- castRay --------------------------------------------------------------------------------

bool Container::takesRayVisit(SceneObject* object, U32 key, U32 mask)
{
   if (object->mContainerSeqKey == key)
      return false;
   object->mContainerSeqKey = key;
   return (object->getType() & mask) && object->mCollisionCount == 0;
}

void Container::castRayOnObject(SceneObject* object, const Point3F& start, const Point3F& end,
                                RayHit* info, F32& currentT, SceneObject*& hitObject)
{
   // The scale is divided out of the ray: an object scaled to nothing on an
   // axis cannot be hit.
   if (hasZeroScale(object))
      return;
   sScratchHit.object = object;
   sScratchHit.material = 0;
   if (!object->castRay(toObjectSpace(object, start), toObjectSpace(object, end), &sScratchHit))
      return;
   if (!(sScratchHit.t < currentT))
      return;
   *info = sScratchHit;
   info->point = start + (end - start) * sScratchHit.t;
   currentT = sScratchHit.t;
   hitObject = object;
}

void Container::castRayInBin(U32 bin, const Point3F& start, const Point3F& end, U32 key,
                             U32 mask, bool allowGlobal, RayHit* info, F32& currentT,
                             SceneObject*& hitObject)
{
   // The entry's copy of the box first: an object that misses it misses in
   // every bin.
   forEachEntry(mBins[bin], [&](const BinEntry& entry) {
      if ((allowGlobal && entry.globalBounds) || entry.worldBox.collideLine(start, end))
         if (takesRayVisit(entry.ref->object, key, mask))
            castRayOnObject(entry.ref->object, start, end, info, currentT, hitObject);
   });
}

bool Container::castRay(const Point3F& start, const Point3F& end, U32 mask, RayHit* info)
{
   const U32 key = nextSequenceKey();
   F32 currentT = 2.0f;
   SceneObject* hitObject = nullptr;
   sScratchHit.material = 0;
   // A ray that is not a number or leads to infinity meets nothing.
   if (!isFinitePoint(start) || !isFinitePoint(end))
      return false;

   // The overflow bin first, without a box test: it wins ties.
   forEachEntry(mBins[OverflowBin], [&](const BinEntry& entry) {
      if (takesRayVisit(entry.ref->object, key, mask))
         castRayOnObject(entry.ref->object, start, end, info, currentT, hitObject);
   });

   // The end points ordered along x, each keeping its y.
   F32 x0 = start.x, y0 = start.y, x1 = end.x, y1 = end.y;
   if (x0 > x1)
   {
      std::swap(x0, x1);
      std::swap(y0, y1);
   }
   U32 firstX, lastX, firstY, lastY;
   computeBinRange(x0, x1, firstX, lastX);
   computeBinRange(std::min(y0, y1), std::max(y0, y1), firstY, lastY);

   if (x1 - x0 < TotalSize && firstX == lastX)
   {
      // One column.
      for (U32 y = firstY; y <= lastY; ++y)
         castRayInBin(binIndex(firstX, y), start, end, key, mask, true, info, currentT, hitObject);
   }
   else if (std::fabs(y1 - y0) < TotalSize && firstY == lastY)
   {
      // One row.
      for (U32 x = firstX; x <= lastX; ++x)
         castRayInBin(binIndex(x, firstY), start, end, key, mask, true, info, currentT, hitObject);
   }
   else if (x1 - x0 >= LongRay || std::fabs(x0) > FarCoordinate || std::fabs(x1) > FarCoordinate)
   {
      for (U32 y = 0; y < BinsPerAxis; ++y)
         for (U32 x = 0; x < BinsPerAxis; ++x)
            castRayInBin(binIndex(x, y), start, end, key, mask, false, info, currentT, hitObject);
   }
   else
   {
      // Column by column along x: the bins of each column between the y
      // values where the segment enters and leaves it.
      const F32 slope = (y1 - y0) / (x1 - x0);
      F32 xs = x0;
      while (xs < x1)
      {
         const F32 columnEnd = (std::floor(xs / BinSize) + 1.0f) * BinSize;
         const F32 xe = std::min(columnEnd, x1);
         const F32 ya = y0 + (xs - x0) * slope;
         const F32 yb = y0 + (xe - x0) * slope;
         U32 column, unused, fromY, toY;
         computeBinRange(xs, xs, column, unused);
         computeBinRange(std::min(ya, yb), std::max(ya, yb), fromY, toY);
         for (U32 y = fromY; y <= toY; ++y)
            castRayInBin(binIndex(column, y), start, end, key, mask, false, info, currentT,
                         hitObject);
         xs = columnEnd;
      }
   }

   if (!hitObject)
      return false;
   PlaneF normal;
   transformPlaneWithScale(hitObject->getTransform(), hitObject->getScale(),
                           PlaneF(info->normal.x, info->normal.y, info->normal.z, 0.0f), &normal);
   info->normal = normal.getNormal();
   return true;
}

bool Container::castBoxRay(const Point3F& start, const Point3F& end, U32 mask, RayHit* info)
{
   F32 currentT = 2.0f;
   for (SceneObject* object = getFirstObject(); object; object = getNextObject(object))
   {
      if (!(object->getType() & mask) || object->mCollisionCount != 0 || hasZeroScale(object))
         continue;
      RayHit hit;
      hit.material = 0;
      if (object->collideBox(toObjectSpace(object, start), toObjectSpace(object, end), &hit) &&
          hit.t < currentT)
      {
         *info = hit;
         info->point = start + (end - start) * hit.t;
         currentT = hit.t;
      }
   }
   return currentT != 2.0f;
}

// --- polygons -------------------------------------------------------------------------------

bool Container::buildPolyList(const Box3F& box, U32 mask, AbstractPolyList* list,
                              FindCallback callback, void* key)
{
   sPolyQuery = {list, box, sphereAround(box)};
   findObjects(box, mask, callback ? callback : buildPolyListOnObject, key);
   return !list->isEmpty();
}

namespace {

/// The sweep into the scratch extruded list, then every object of the
/// query box feeds it.
bool sweep(Container& container, const Polyhedron& polyhedron, const Point3F& displacement,
           const Point3F& velocity, const Box3F& sweptBox, const Box3F& queryBox, U32 mask,
           CollisionList* collisions, Container::FindCallback callback, void* key)
{
   ExtrudedPolyList& list = scratchExtrudedList();
   list.extrude(polyhedron, displacement);
   // Also the interest normal: polygons facing along the motion are skipped.
   list.setVelocity(velocity);
   list.setCollisionList(collisions);
   sPolyQuery = {&list, queryBox, sphereAround(sweptBox)};
   container.findObjects(queryBox, mask, callback ? callback : buildPolyListOnObject, key);
   list.adjustCollisionTime();
   return collisions->count != 0;
}

} // namespace

bool Container::collideExtrudedBox(const Box3F& box, const Point3F& start, const Point3F& end,
                                   const Point3F& velocity, U32 mask, CollisionList* collisions,
                                   FindCallback callback, void* key, const Box3F* extraBox)
{
   const Point3F displacement = end - start;
   if (std::fabs(displacement.x) + std::fabs(displacement.y) + std::fabs(displacement.z) == 0.0f)
      return false;

   Box3F swept;
   for (S32 i = 0; i < 3; ++i)
   {
      swept.min[i] = std::min(start[i], end[i]) + box.min[i];
      swept.max[i] = std::max(start[i], end[i]) + box.max[i];
   }

   // The shared box on the box at the start: its points and plane
   // distances change, its normals and edges stay.
   Polyhedron& hull = scratchPolyhedron();
   const Point3F lo = start + box.min;
   const Point3F hi = start + box.max;
   hull.pointList[0] = Point3F(lo.x, lo.y, lo.z);
   hull.pointList[1] = Point3F(lo.x, hi.y, lo.z);
   hull.pointList[2] = Point3F(hi.x, hi.y, lo.z);
   hull.pointList[3] = Point3F(hi.x, lo.y, lo.z);
   hull.pointList[4] = Point3F(lo.x, lo.y, hi.z);
   hull.pointList[5] = Point3F(lo.x, hi.y, hi.z);
   hull.pointList[6] = Point3F(hi.x, hi.y, hi.z);
   hull.pointList[7] = Point3F(hi.x, lo.y, hi.z);
   hull.planeList[0].d = lo.x;
   hull.planeList[1].d = -hi.y;
   hull.planeList[2].d = -hi.x;
   hull.planeList[3].d = lo.y;
   hull.planeList[4].d = lo.z;
   hull.planeList[5].d = -hi.z;

   Box3F query = swept;
   if (extraBox)
   {
      query.min += extraBox->min;
      query.max += extraBox->max;
   }
   return sweep(*this, hull, displacement, velocity, swept, query, mask, collisions, callback,
                key);
}

bool Container::collideExtrudedPolyhedron(const Polyhedron& polyhedron, const Point3F& start,
                                          const Point3F& end, const Point3F& velocity, U32 mask,
                                          CollisionList* collisions, FindCallback callback,
                                          void* key)
{
   const Point3F displacement = end - start;
   if (std::fabs(displacement.x) + std::fabs(displacement.y) + std::fabs(displacement.z) == 0.0f)
      return false;

   Box3F swept(1e10f, 1e10f, 1e10f, -1e10f, -1e10f, -1e10f);
   for (const Point3F& p : polyhedron.pointList)
      for (S32 i = 0; i < 3; ++i)
      {
         swept.min[i] = std::min(swept.min[i], p[i]);
         swept.max[i] = std::max(swept.max[i], p[i]);
      }
   for (S32 i = 0; i < 3; ++i)
   {
      if (displacement[i] < 0.0f)
         swept.min[i] += displacement[i];
      else
         swept.max[i] += displacement[i];
   }
   return sweep(*this, polyhedron, displacement, velocity, swept, swept, mask, collisions,
                callback, key);
}
