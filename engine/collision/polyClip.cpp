/*
 * Cuts a polygon down to the inside of a set of planes, one plane at a time. clipRing takes the
 * planes in ascending bit order, and each pass reads the ring that the previous pass appended.
 * That order matters: a new cut point is tested only against planes still to come.
 */
#include "collision/polyClip_local.h"

namespace PolyClip {

namespace {

/// One clip of the ring against plane p; false when fewer than 3 vertices
/// are left.
bool clipRingToPlane(Vector<PolyListVertex>& vertices, Vector<U32>& indices,
                     const Vector<PlaneF>& planes, U32 p, U32 laterMask, U32* ringStart)
{
   const PlaneF plane = planes[p];
   const Point3F normal = plane.getNormal();
   const U32 bit = 1u << p;
   const U32 planeCount = usablePlaneCount(planes);
   const U32 start = *ringStart;
   const U32 end = indices.size();

   // Both vectors may grow while the ring is walked: read by position and
   // copy the vertices before appending.
   U32 prevIndex = indices[end - 1];
   for (U32 i = start; i < end; ++i)
   {
      const U32 currIndex = indices[i];
      const PolyListVertex prev = vertices[prevIndex];
      const PolyListVertex curr = vertices[currIndex];
      if ((prev.mask ^ curr.mask) & bit)
      {
         const Point3F edge = curr.point - prev.point;
         // With prev at distance 3 and curr at -1, normal . edge is -4 and t is 0.75, three
         // quarters of the way to curr.
         const F32 t = -plane.distToPlane(prev.point) / mDot(normal, edge);
         PolyListVertex cut;
         cut.point = prev.point + edge * t;
         cut.mask = 0;
         for (U32 q = p + 1; q < planeCount; ++q)
            if ((laterMask & (1u << q)) && planes[q].distToPlane(cut.point) > 0.0f)
            {
               cut.mask = 1u << q;
               break;
            }
         vertices.push_back(cut);
         indices.push_back(vertices.size() - 1);
      }
      // Following the cut keeps the ring in order: an edge coming in yields cut then curr, one
      // going out only the cut. A triangle with one vertex outside becomes a quad.
      if (!(curr.mask & bit))
         indices.push_back(currIndex);
      prevIndex = currIndex;
   }
   *ringStart = end;
   return indices.size() - end >= 3;
}

}  // namespace

bool clipRing(Vector<PolyListVertex>& vertices, Vector<U32>& indices, const Vector<PlaneF>& planes,
              U32 crossMask, U32 laterMask, U32* ringStart)
{
   const U32 planeCount = usablePlaneCount(planes);
   for (U32 p = 0; p < planeCount; ++p)
      if ((crossMask & (1u << p)) &&
          !clipRingToPlane(vertices, indices, planes, p, laterMask, ringStart))
         return false;
   return true;
}

}  // namespace PolyClip
