// Control-point lists and the quadratic patch.

#include "math/mSplinePatch.h"

// Keeps control points behind index checks and turns the first three into the coefficients of a
// quadratic. A change to a QuadPatch's stored points goes through the base class first and then
// recomputes a, b and c, so calc(t) only evaluates the polynomial.
const Point3F* SplCtrlPts::getPoint(S32 i) const
{
   if (i < 0 || U32(i) >= mPoints.size())
      return nullptr;
   return &mPoints[U32(i)];
}

void SplCtrlPts::setPoint(const Point3F& point, S32 i)
{
   if (i >= 0 && U32(i) < mPoints.size())
      mPoints[U32(i)] = point;
}

void SplCtrlPts::submitPoints(const Point3F* points, S32 count)
{
   mPoints.clear();
   for (S32 i = 0; i < count; ++i)
      mPoints.push_back(points[i]);
}

void SplinePatch::setControlPoint(const Point3F& point, S32 index)
{
   mControlPoints.setPoint(point, index);
}

void SplinePatch::submitControlPoints(const SplCtrlPts& points)
{
   mControlPoints.mPoints = points.mPoints;
   // Assigning an empty list may leave the old storage allocated, so compact gives it back.
   if (mControlPoints.mPoints.empty())
      mControlPoints.mPoints.compact();
}

void QuadPatch::calcStoredCoefficients()
{
   // getPoint returns null past the count, so the dereferences below need three points.
   if (mControlPoints.getNumPoints() < 3)
   {
      a.zero();
      b.zero();
      c.zero();
      return;
   }
   calcCoefficients(*mControlPoints.getPoint(0), *mControlPoints.getPoint(1),
                    *mControlPoints.getPoint(2));
}

void QuadPatch::setControlPoint(const Point3F& point, S32 index)
{
   SplinePatch::setControlPoint(point, index);
   calcStoredCoefficients();
}

void QuadPatch::submitControlPoints(const SplCtrlPts& points)
{
   SplinePatch::submitControlPoints(points);
   calcStoredCoefficients();
}

void QuadPatch::calc(F32 t, Point3F& result)
{
   const F32 t2 = t * t;
   result.set(a.x * t2 + b.x * t + c.x, a.y * t2 + b.y * t + c.y, a.z * t2 + b.z * t + c.z);
}

void QuadPatch::calc(const Point3F* points, F32 t, Point3F& result)
{
   if (!points)
   {
      result.zero();
      return;
   }
   // The coefficients stay replaced, so a later calc(t) follows these points until the stored ones
   // change.
   calcCoefficients(points[0], points[1], points[2]);
   calc(t, result);
}

void QuadPatch::calcCoefficients(const Point3F& p0, const Point3F& p1, const Point3F& p2)
{
   // For x values 0, 1, 4: a = 3, b = 1, c = 0, giving 1.25 at t = 0.5 and 4 at t = 1.
   a = p2 - p1;
   b = p1 - p0;
   c = p0;
}
