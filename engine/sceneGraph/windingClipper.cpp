#include "sceneGraph/windingClipper.h"

#include "platform/platformAssert.h"

namespace {

constexpr F32 Epsilon = 0.005f;

/// Not a number counts as behind.
bool isBehind(F32 distance) { return !(distance > -Epsilon); }
bool isInFront(F32 distance) { return distance >= Epsilon; }

/// Where the edge from p to q meets the plane.
Point3F intersect(const PlaneF& plane, const Point3F& p, const Point3F& q)
{
   const Point3F edge = q - p;
   const F32 t = -plane.distToPlane(p) / mDot(plane.getNormal(), edge);
   return p + edge * t;
}

} // namespace

void SGUtil::clipToPlane(Point3F* points, U32& count, const PlaneF& plane)
{
   U32 start = 0;
   while (start < count && !isInFront(plane.distToPlane(points[start])))
      ++start;
   if (start == count)
   {
      count = 0;
      return;
   }

   Point3F out[MaxWindingPoints];
   U32 outCount = 0;
   bool overflowed = false;
   auto emit = [&](const Point3F& point) {
      if (outCount < MaxWindingPoints)
         out[outCount++] = point;
      else if (!overflowed)
      {
         overflowed = true;
         AssertFatal(false, "MaxWindingPoints exceeded in scenegraph.  Fatal error.");
      }
   };

   // The current point is always in front or on the plane; points behind
   // are skipped, the last of each run moved onto the plane (in the input).
   U32 current = start;
   for (;;)
   {
      if (isBehind(plane.distToPlane(points[current])))
      {
         AssertFatal(false, "SGUtil::clipToPlane: error in polygon clipper");
         break;
      }
      emit(points[current]);
      const U32 next = (current + 1) % count;
      if (next == start)
         break;
      if (!isBehind(plane.distToPlane(points[next])))
      {
         current = next;
         continue;
      }
      if (isInFront(plane.distToPlane(points[current])))
         emit(intersect(plane, points[current], points[next]));
      U32 found = next;
      while (isBehind(plane.distToPlane(points[found])))
         found = (found + 1) % count;
      const U32 lastBehind = (found + count - 1) % count;
      points[lastBehind] = intersect(plane, points[lastBehind], points[found]);
      current = lastBehind;
   }

   for (U32 i = 0; i < outCount; ++i)
      points[i] = out[i];
   count = outCount;
}
