#pragma once
// Box3F: an axis-aligned box.  Nothing enforces min <= max; a box with min
// above max on an axis contains no point and is missed by every segment on
// that axis.

#include "math/mPoint.h"

class MatrixF;

struct Box3F
{
   Point3F min;
   Point3F max;

   constexpr Box3F() = default;
   constexpr Box3F(const Point3F& min_, const Point3F& max_) : min(min_), max(max_) {}
   constexpr Box3F(F32 x0, F32 y0, F32 z0, F32 x1, F32 y1, F32 z1)
       : min(x0, y0, z0), max(x1, y1, z1)
   {
   }

   Point3F getCenter() const
   {
      return Point3F((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
   }
   Point3F getExtents() const { return max - min; }

   /// Both faces count as inside.
   bool containsPoint(const Point3F& p) const
   {
      return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z &&
             p.z <= max.z;
   }
   /// containsPoint on x and y only.
   bool containsPoint2D(const Point3F& p) const
   {
      return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
   }

   /// Whether the boxes share a point: closed intervals on all three axes, so
   /// boxes that only touch overlap.  A box holding a NaN overlaps nothing.
   bool isOverlapped(const Box3F& o) const
   {
      return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
             min.z <= o.max.z && o.min.z <= max.z;
   }

   /// Whether the segment from start to end meets the box; t is the fraction
   /// in [0, 1] at which it enters and normal the outward normal of the face
   /// it enters through.  A segment that starts inside gives t = 0 and a
   /// normal of (0, 0, 0), since no face is entered.
   bool collideLine(const Point3F& start, const Point3F& end, F32* t, Point3F* normal) const;
   bool collideLine(const Point3F& start, const Point3F& end) const;

   /// Whether the box overlaps the oriented box centred at the transform's
   /// translation, with the transform's first three columns as its axes and
   /// halfExtents as its half sizes along them.  Touching counts as overlap.
   bool overlapsOrientedBox(const Point3F& halfExtents, const MatrixF& transform) const;

   bool operator==(const Box3F& o) const { return min == o.min && max == o.max; }
   bool operator!=(const Box3F& o) const { return !(*this == o); }
};

/// Whether a sphere given in world space reaches a box given in the space of
/// transform, testing the first axisCount axes (0 to 3; 0 is always true).
bool sphereOverlapsTransformedBox(const Box3F& box, const MatrixF& transform,
                                  const Point3F& centre, F32 radius, S32 axisCount);
