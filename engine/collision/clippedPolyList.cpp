#include "collision/clippedPolyList.h"

#include "collision/polyClip_local.h"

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
   if (mVertexList.empty())
      PolyClip::checkClipPlaneCount(mPlaneList, "ClippedPolyList");
   PolyListVertex v;
   v.point = toListSpace(p);
   v.mask = PolyClip::outsideMask(mPlaneList, v.point);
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
   mPolyList.last().plane = mPolyPlaneList[index];
}

void ClippedPolyList::vertex(U32 vi)
{
   mIndexList.push_back(vi);
}

void ClippedPolyList::end()
{
   Poly& poly = mPolyList.last();
   if (!PolyClip::finishPolygon(poly.plane, mNormal, mVertexList, mIndexList, mPlaneList,
                                poly.vertexStart, &poly.vertexCount))
      mPolyList.decrement();
}

const PlaneF& ClippedPolyList::getIndexedPlane(U32 index)
{
   return mPolyPlaneList[index];
}
