/*
 * Collects polygons, culls them by facing and clips them to the planes in mPlaneList. Each point
 * is moved to list space and classified against those planes as it is added, so the planes must be
 * set before the points. A polygon opens with begin, takes its plane and vertex indices, and is
 * settled in end, which keeps it whole, clips it or drops it.
 */
#include "collision/clippedPolyList.h"

#include "collision/polyClip_local.h"
#include "platform/platformAssert.h"

bool ClippedPolyList::allowClipping = true;

ClippedPolyList::ClippedPolyList()
{
   mIndexList.reserve(100);
}

void ClippedPolyList::clear()
{
   mPolyList.clear();
   mVertexList.clear();
   mIndexList.clear();
   mPolyPlaneList.clear();
}

bool ClippedPolyList::isEmpty() const
{
   return mPolyList.empty();
}

U32 ClippedPolyList::addPoint(const Point3F& p)
{
   // Once per batch of points: the masks have no room for more planes.
   if (mVertexList.empty())
      AssertWarn(mPlaneList.size() <= MaxClipPlanes,
                 formatAssertText("Poly list: %u clip planes given, only the first %u are used",
                                  mPlaneList.size(), MaxClipPlanes));
   PolyListVertex v;
   v.point = toListSpace(p);
   v.mask = 0;
   const U32 planeCount = PolyClip::usablePlaneCount(mPlaneList);
   // Bit i is set when the point is strictly outside plane i; a point on the plane counts as
   // inside. Outside planes 0 and 2 gives mask 5.
   for (U32 i = 0; i < planeCount; ++i)
      if (mPlaneList[i].distToPlane(v.point) > 0.0f)
         v.mask |= 1u << i;
   mVertexList.push_back(v);
   return mVertexList.size() - 1;
}

U32 ClippedPolyList::addPlane(const PlaneF& plane)
{
   mPolyPlaneList.push_back(toListSpace(plane));
   return mPolyPlaneList.size() - 1;
}

void ClippedPolyList::begin(U32 material, U32 surfaceKey)
{
   Poly poly;
   poly.object = mCurrObject;
   poly.material = material;
   // Indices pushed from here until end belong to this polygon; its count stays 0 until then.
   poly.vertexStart = mIndexList.size();
   poly.vertexCount = 0;
   poly.surfaceKey = surfaceKey;
   poly.polyFlags = allowClipping ? 1 : 0;
   mPolyList.push_back(poly);
}

void ClippedPolyList::plane(U32 v1, U32 v2, U32 v3)
{
   mPolyList.last().plane =
      planeFromPoints(mVertexList[v1].point, mVertexList[v2].point, mVertexList[v3].point);
}

void ClippedPolyList::plane(const PlaneF& p)
{
   mPolyList.last().plane = toListSpace(p);
}

void ClippedPolyList::plane(U32 index)
{
   // Already in list space since addPlane, so it is not transformed again.
   mPolyList.last().plane = mPolyPlaneList[index];
}

void ClippedPolyList::vertex(U32 vi)
{
   mIndexList.push_back(vi);
}

void ClippedPolyList::end()
{
   Poly& poly = mPolyList.last();
   if (mDot(poly.plane.getNormal(), mNormal) > 0.0f)
   {
      dropLastPoly();
      return;
   }

   // frontMask gathers planes with some vertex outside, backMask those with some vertex inside.
   // Masks 1, 1 and 3 give frontMask 3 but leave bit 0 out of backMask, so plane 0 rejects the
   // polygon.
   U32 frontMask = 0;
   U32 backMask = 0;
   for (U32 i = poly.vertexStart; i < mIndexList.size(); ++i)
   {
      const U32 mask = mVertexList[mIndexList[i]].mask;
      frontMask |= mask;
      backMask |= ~mask;
   }
   if (frontMask == 0)
   {
      poly.vertexCount = mIndexList.size() - poly.vertexStart;
      return;
   }

   // A plane that has every vertex outside it rejects the whole polygon.
   const U32 crossMask = frontMask & backMask;
   U32 ringStart = poly.vertexStart;
   if ((frontMask & ~crossMask) ||
       !PolyClip::clipRing(mVertexList, mIndexList, mPlaneList, crossMask, U32_MAX, &ringStart))
   {
      dropLastPoly();
      return;
   }

   // Only kept polygons' indices stay: move the final ring down.
   const U32 ringSize = mIndexList.size() - ringStart;
   // With vertexStart 10, ringStart 14 and five indices, 14 to 18 move to 10 to 14 and the list
   // shrinks to 15.
   for (U32 i = 0; i < ringSize; ++i)
      mIndexList[poly.vertexStart + i] = mIndexList[ringStart + i];
   mIndexList.setSize(poly.vertexStart + ringSize);
   poly.vertexCount = ringSize;
}

void ClippedPolyList::dropLastPoly()
{
   // Cut points stay in the vertex list; the polygon's indices go.
   mIndexList.setSize(mPolyList.last().vertexStart);
   mPolyList.decrement();
}

const PlaneF& ClippedPolyList::getIndexedPlane(U32 index)
{
   return mPolyPlaneList[index];
}
