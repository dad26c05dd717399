#include "collision/polyClip_local.h"

#include "platform/platformAssert.h"

namespace PolyClip {

namespace {

U32 usablePlaneCount(const Vector<PlaneF>& planes)
{
   return planes.size() < MaxClipPlanes ? planes.size() : MaxClipPlanes;
}

}  // namespace

U32 outsideMask(const Vector<PlaneF>& planes, const Point3F& p)
{
   const U32 count = usablePlaneCount(planes);
   U32 mask = 0;
   for (U32 i = 0; i < count; ++i)
      if (planes[i].distToPlane(p) > 0.0f)
         mask |= 1u << i;
   return mask;
}

void checkClipPlaneCount(const Vector<PlaneF>& planes, const char* listName)
{
   AssertWarn(planes.size() <= MaxClipPlanes,
              formatAssertText("%s: %u clip planes given, only the first %u are used", listName,
                               planes.size(), MaxClipPlanes));
}

bool clipRing(Vector<PolyListVertex>& vertices, Vector<U32>& indices, const Vector<PlaneF>& planes,
              U32 p, U32 laterMask, U32* ringStart)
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
      if (!(curr.mask & bit))
         indices.push_back(currIndex);
      prevIndex = currIndex;
   }
   *ringStart = end;
   return indices.size() - end >= 3;
}

bool clipRingToMask(Vector<PolyListVertex>& vertices, Vector<U32>& indices,
                    const Vector<PlaneF>& planes, U32 crossMask, U32 laterMask, U32* ringStart)
{
   const U32 planeCount = usablePlaneCount(planes);
   for (U32 p = 0; p < planeCount; ++p)
      if ((crossMask & (1u << p)) && !clipRing(vertices, indices, planes, p, laterMask, ringStart))
         return false;
   return true;
}

bool finishPolygon(const PlaneF& plane, const Point3F& cullNormal,
                   Vector<PolyListVertex>& vertices, Vector<U32>& indices,
                   const Vector<PlaneF>& clipPlanes, U32 firstIndex, U32* vertexCount)
{
   if (mDot(plane.getNormal(), cullNormal) > 0.0f)
   {
      indices.setSize(firstIndex);
      return false;
   }

   U32 frontMask = 0;
   U32 backMask = 0;
   for (U32 i = firstIndex; i < indices.size(); ++i)
   {
      const U32 mask = vertices[indices[i]].mask;
      frontMask |= mask;
      backMask |= ~mask;
   }
   if (frontMask == 0)
   {
      *vertexCount = indices.size() - firstIndex;
      return true;
   }

   // A plane that has every vertex outside it rejects the whole polygon.
   const U32 crossMask = frontMask & backMask;
   U32 ringStart = firstIndex;
   if ((frontMask & ~crossMask) ||
       !clipRingToMask(vertices, indices, clipPlanes, crossMask, U32_MAX, &ringStart))
   {
      indices.setSize(firstIndex);
      return false;
   }

   const U32 ringSize = indices.size() - ringStart;
   for (U32 i = 0; i < ringSize; ++i)
      indices[firstIndex + i] = indices[ringStart + i];
   indices.setSize(firstIndex + ringSize);
   *vertexCount = ringSize;
   return true;
}

}  // namespace PolyClip
