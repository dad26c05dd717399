#include "collision/earlyOutPolyList.h"

#include "collision/polyClip_local.h"

EarlyOutPolyList::EarlyOutPolyList()
{
   mIndexList.reserve(100);
}

void EarlyOutPolyList::clear()
{
   mPolyList.clear();
   mVertexList.clear();
   mIndexList.clear();
   mPolyPlaneList.clear();
   mEarlyOut = false;
}

bool EarlyOutPolyList::isEmpty() const
{
   return !mEarlyOut;
}

U32 EarlyOutPolyList::addPoint(const Point3F& p)
{
   if (mEarlyOut)
      return 0;
   if (mVertexList.empty())
      PolyClip::checkClipPlaneCount(mPlaneList, "EarlyOutPolyList");
   PolyListVertex v;
   v.point = toListSpace(p);
   v.mask = PolyClip::outsideMask(mPlaneList, v.point);
   mVertexList.push_back(v);
   if (v.mask == 0)
      mEarlyOut = true;
   return mVertexList.size() - 1;
}

U32 EarlyOutPolyList::addPlane(const PlaneF& plane)
{
   mPolyPlaneList.push_back(toListSpace(plane));
   return mPolyPlaneList.size() - 1;
}

void EarlyOutPolyList::begin(U32 material, U32 surfaceKey)
{
   if (mEarlyOut)
      return;
   Poly poly;
   poly.object = mCurrObject;
   poly.material = material;
   poly.vertexStart = mIndexList.size();
   poly.vertexCount = 0;
   poly.surfaceKey = surfaceKey;
   mPolyList.push_back(poly);
}

void EarlyOutPolyList::plane(U32 v1, U32 v2, U32 v3)
{
   if (mEarlyOut)
      return;
   mPolyList.last().plane =
      planeFromPoints(mVertexList[v1].point, mVertexList[v2].point, mVertexList[v3].point);
}

void EarlyOutPolyList::plane(const PlaneF& p)
{
   if (mEarlyOut)
      return;
   mPolyList.last().plane = toListSpace(p);
}

void EarlyOutPolyList::plane(U32 index)
{
   if (mEarlyOut)
      return;
   mPolyList.last().plane = mPolyPlaneList[index];
}

void EarlyOutPolyList::vertex(U32 vi)
{
   if (mEarlyOut)
      return;
   mIndexList.push_back(vi);
}

void EarlyOutPolyList::end()
{
   if (mEarlyOut)
      return;
   Poly& poly = mPolyList.last();
   if (PolyClip::finishPolygon(poly.plane, mNormal, mVertexList, mIndexList, mPlaneList,
                               poly.vertexStart, &poly.vertexCount))
      mEarlyOut = true;
   else
      mPolyList.decrement();
}

const PlaneF& EarlyOutPolyList::getIndexedPlane(U32 index)
{
   return mPolyPlaneList[index];
}
