/*
 * Puts a single flag in front of the ClippedPolyList calls, so that once addPoint() or end() has
 * raised it the rest of a query costs next to nothing.
 */
#include "collision/earlyOutPolyList.h"

void EarlyOutPolyList::clear()
{
   ClippedPolyList::clear();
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
   const U32 index = ClippedPolyList::addPoint(p);
   if (mVertexList[index].mask == 0)
      mEarlyOut = true;
   return index;
}

void EarlyOutPolyList::begin(U32 material, U32 surfaceKey)
{
   if (!mEarlyOut)
      ClippedPolyList::begin(material, surfaceKey);
}

void EarlyOutPolyList::plane(U32 v1, U32 v2, U32 v3)
{
   if (!mEarlyOut)
      ClippedPolyList::plane(v1, v2, v3);
}

void EarlyOutPolyList::plane(const PlaneF& p)
{
   if (!mEarlyOut)
      ClippedPolyList::plane(p);
}

void EarlyOutPolyList::plane(U32 index)
{
   if (!mEarlyOut)
      ClippedPolyList::plane(index);
}

void EarlyOutPolyList::vertex(U32 vi)
{
   if (!mEarlyOut)
      ClippedPolyList::vertex(vi);
}

void EarlyOutPolyList::end()
{
   if (mEarlyOut)
      return;
   // The base's end() is expected to take a rejected polygon's record off the list, so an
   // unchanged count means the polygon survived clipping.
   const U32 polyCount = mPolyList.size();
   ClippedPolyList::end();
   if (mPolyList.size() == polyCount)
      mEarlyOut = true;  // kept
}
