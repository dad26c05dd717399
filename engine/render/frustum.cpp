// Frustum planes from a matrix and the box test.
#include "render/frustum.h"

#include "render/renderDevice.h"

#include <cmath>

namespace {

/// sign * (rowA + scaleB * rowB), normalised.
PlaneF combineRows(const MatrixF& m, F32 sign, S32 rowA, F32 scaleB, S32 rowB)
{
   PlaneF plane(
      sign * (m(rowA, 0) + scaleB * m(rowB, 0)), sign * (m(rowA, 1) + scaleB * m(rowB, 1)),
      sign * (m(rowA, 2) + scaleB * m(rowB, 2)), sign * (m(rowA, 3) + scaleB * m(rowB, 3)));
   // Only the normal sets the length, but d is divided by it too, so the plane stays where it was.
   const F32 length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
   // A degenerate matrix leaves its plane as it is rather than dividing by 0.
   if (length > 0.0f)
   {
      plane.x /= length;
      plane.y /= length;
      plane.z /= length;
      plane.d /= length;
   }
   return plane;
}

} // namespace

void Frustum::setFromMatrix(const MatrixF& m)
{
   // For an identity matrix this gives (-1, 0, 0, -1): a point at x = -2 yields 2 - 1 = 1, which
   // is positive and so outside.
   mPlanes[Left] = combineRows(m, -1.0f, 3, 1.0f, 0);
   mPlanes[Right] = combineRows(m, 1.0f, 0, -1.0f, 3);
   mPlanes[Top] = combineRows(m, 1.0f, 1, -1.0f, 3);
   mPlanes[Bottom] = combineRows(m, -1.0f, 3, 1.0f, 1);
   mPlanes[Near] = combineRows(m, -1.0f, 3, 1.0f, 2);
   mPlanes[Far] = combineRows(m, 1.0f, 2, -1.0f, 3);
   mSerial = 0;
}

void Frustum::update()
{
   const U32 serial = getMatrixSerial(MatrixFull);
   if (serial == mSerial)
      return;
   setFromMatrix(*getMatrixPtr(MatrixFull));
   // Must follow setFromMatrix(), which zeroes the serial; set earlier, it would be lost and the
   // planes extracted again on later calls.
   mSerial = serial;
}

S32 classifyBoxFrustum(const PlaneF* planes, const Point3F& minCorner, const Point3F& maxCorner)
{
   // Written as a negated <= because comparisons with NaN are false, so NaN corners end up here
   // too.
   if (!(minCorner.x <= maxCorner.x && minCorner.y <= maxCorner.y && minCorner.z <= maxCorner.z))
      return BoxOutside;
   bool intersects = false;
   for (U32 i = 0; i < Frustum::PlaneCount; ++i)
   {
      const PlaneF& p = planes[i];
      // The corner nearest the inside and the one farthest from it.
      const F32 smallest = p.x * (p.x < 0.0f ? maxCorner.x : minCorner.x) +
                           p.y * (p.y < 0.0f ? maxCorner.y : minCorner.y) +
                           p.z * (p.z < 0.0f ? maxCorner.z : minCorner.z) + p.d;
      // With the plane (-1, 0, 0, -1), a box spanning x -3 to -2 has a smallest value of 2 - 1 = 1
      // and is rejected.
      if (smallest > 0.0f)
         return BoxOutside;
      const F32 largest = p.x * (p.x < 0.0f ? minCorner.x : maxCorner.x) +
                          p.y * (p.y < 0.0f ? minCorner.y : maxCorner.y) +
                          p.z * (p.z < 0.0f ? minCorner.z : maxCorner.z) + p.d;
      // No early return here, since a later plane may still put the whole box outside.
      if (largest >= 0.0f)
         intersects = true;
   }
   return intersects ? BoxIntersects : BoxInside;
}

void frustumTestHook() {}
