// Box3F segment and oriented-box tests.

#include "math/mBox.h"

#include "math/mMatrix.h"

// Tests an axis-aligned box against segments, oriented boxes and spheres. The segment test narrows
// one interval of fractions, enter to exit, axis by axis, and writes t and normal only on a hit.
// The oriented-box test returns false at the first axis whose projections are disjoint. The sphere
// test moves the centre into box space and sums squared distances to the faces.
bool Box3F::collideLine(const Point3F& start, const Point3F& end, F32* t, Point3F* normal) const
{
   // Slab method, X then Y then Z.  A tie between axes keeps the earlier one.
   F32 enter = 0.0f;
   F32 exit = 1.0f;
   Point3F entered(0.0f, 0.0f, 0.0f);

   for (S32 i = 0; i < 3; ++i)
   {
      const F32 s = start[i];
      const F32 e = end[i];
      const F32 d = e - s;
      F32 axisEnter, axisExit;
      Point3F candidate(0.0f, 0.0f, 0.0f);
      if (s < e)
      {
         if (s > max[i] || e < min[i])
            return false;
         // With a slab of 0 to 1, s = -1 and e = 3 give d = 4, an entry at 0.25 and an exit at
         // 0.5.
         axisEnter = s < min[i] ? (min[i] - s) / d : 0.0f;
         axisExit = e > max[i] ? (max[i] - s) / d : 1.0f;
         candidate[i] = -1.0f;
      }
      else
      {
         // Moving toward -i, or parallel: with d = 0 the tests above leave
         // s inside the slab, so no division happens.
         if (e > max[i] || s < min[i])
            return false;
         axisEnter = s > max[i] ? (max[i] - s) / d : 0.0f;
         axisExit = e < min[i] ? (min[i] - s) / d : 1.0f;
         candidate[i] = 1.0f;
      }
      if (axisEnter > enter)
      {
         enter = axisEnter;
         entered = candidate;
      }
      if (axisExit < exit)
         exit = axisExit;
      // The strict comparison keeps a segment that only grazes an edge or corner, where enter
      // equals exit.
      if (exit < enter)
         return false;
   }
   *t = enter;
   *normal = entered;
   return true;
}

bool Box3F::collideLine(const Point3F& start, const Point3F& end) const
{
   F32 t;
   Point3F normal;
   return collideLine(start, end, &t, &normal);
}

bool Box3F::overlapsOrientedBox(const Point3F& halfExtents, const MatrixF& transform) const
{
   // Separating axes: the three world axes, the oriented box's three axes and
   // their nine cross products.  R[i][j] is component i of oriented axis j.
   const Point3F c = getCenter();
   const F32 h[3] = {(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f};
   const F32 e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
   const F32 T[3] = {transform(0, 3) - c.x, transform(1, 3) - c.y, transform(2, 3) - c.z};
   F32 R[3][3], A[3][3];
   for (S32 i = 0; i < 3; ++i)
      for (S32 j = 0; j < 3; ++j)
      {
         // The columns must be unit length and perpendicular, since the radii below use
         // halfExtents unscaled.
         R[i][j] = transform(i, j);
         A[i][j] = std::fabs(R[i][j]);
      }

   for (S32 i = 0; i < 3; ++i)
      if (std::fabs(T[i]) > h[i] + A[i][0] * e[0] + A[i][1] * e[1] + A[i][2] * e[2])
         return false;

   for (S32 j = 0; j < 3; ++j)
   {
      const F32 dist = T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j];
      if (std::fabs(dist) > e[j] + A[0][j] * h[0] + A[1][j] * h[1] + A[2][j] * h[2])
         return false;
   }

   for (S32 i = 0; i < 3; ++i)
   {
      const S32 i1 = (i + 1) % 3, i2 = (i + 2) % 3;
      for (S32 j = 0; j < 3; ++j)
      {
         const S32 j1 = (j + 1) % 3, j2 = (j + 2) % 3;
         // The axis is world axis i crossed with oriented axis j. If the two are parallel, the
         // product is zero and so are dist and radius, so the strict test cannot report a
         // separation.
         const F32 dist = T[i2] * R[i1][j] - T[i1] * R[i2][j];
         const F32 radius =
             h[i1] * A[i2][j] + h[i2] * A[i1][j] + e[j1] * A[i][j2] + e[j2] * A[i][j1];
         if (std::fabs(dist) > radius)
            return false;
      }
   }
   return true;
}

bool sphereOverlapsTransformedBox(const Box3F& box, const MatrixF& transform,
                                  const Point3F& centre, F32 radius, S32 axisCount)
{
   MatrixF inv = transform;
   inv.affineInverse();
   // The radius is not converted, so transform must preserve lengths: a rotation plus translation.
   const Point3F local = inv.mulP(centre);
   const S32 axes = mClamp(axisCount, 0, 3);
   F32 sum = 0.0f;
   for (S32 i = 0; i < axes; ++i)
   {
      if (local[i] < box.min[i])
         sum += (local[i] - box.min[i]) * (local[i] - box.min[i]);
      else if (local[i] > box.max[i])
         sum += (local[i] - box.max[i]) * (local[i] - box.max[i]);
   }
   // Comparing squares avoids a root and counts touching: a centre 1 beyond one face with radius 1
   // gives 1 <= 1.
   return sum <= radius * radius;
}
