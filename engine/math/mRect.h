#pragma once
// Rectangles: a corner (left, top) and an extent (width, height).

#include "math/mPoint.h"

struct RectI
{
   Point2I point;
   Point2I extent;

   constexpr RectI() = default;
   constexpr RectI(const Point2I& p, const Point2I& e) : point(p), extent(e) {}
   constexpr RectI(S32 x, S32 y, S32 w, S32 h) : point(x, y), extent(w, h) {}

   void set(S32 x, S32 y, S32 w, S32 h) { point.set(x, y); extent.set(w, h); }
   bool isValidRect() const { return extent.x > 0 && extent.y > 0; }
   /// Both edges of the corner count as inside, the far edges do not.
   bool pointInRect(const Point2I& p) const
   {
      return p.x >= point.x && p.x < point.x + extent.x && p.y >= point.y &&
             p.y < point.y + extent.y;
   }
   bool operator==(const RectI& o) const { return point == o.point && extent == o.extent; }
   bool operator!=(const RectI& o) const { return !(*this == o); }
};

struct RectF
{
   Point2F point;
   Point2F extent;

   constexpr RectF() = default;
   constexpr RectF(const Point2F& p, const Point2F& e) : point(p), extent(e) {}
   constexpr RectF(F32 x, F32 y, F32 w, F32 h) : point(x, y), extent(w, h) {}

   void set(F32 x, F32 y, F32 w, F32 h) { point.set(x, y); extent.set(w, h); }
   bool operator==(const RectF& o) const { return point == o.point && extent == o.extent; }
   bool operator!=(const RectF& o) const { return !(*this == o); }

   /// Shrinks to the overlap with the other rectangle; false, leaving this
   /// one unchanged, when the overlap is empty.  A rectangle with a negative
   /// extent or a side that is not a number overlaps nothing.
   bool intersect(const RectF& o)
   {
      const F32 right1 = point.x + extent.x, bottom1 = point.y + extent.y;
      const F32 right2 = o.point.x + o.extent.x, bottom2 = o.point.y + o.extent.y;
      if (!(point.x <= right1 && point.y <= bottom1 && o.point.x <= right2 && o.point.y <= bottom2))
         return false;
      const F32 left = point.x > o.point.x ? point.x : o.point.x;
      const F32 top = point.y > o.point.y ? point.y : o.point.y;
      const F32 right = right1 < right2 ? right1 : right2;
      const F32 bottom = bottom1 < bottom2 ? bottom1 : bottom2;
      if (!(right > left && bottom > top))
         return false;
      set(left, top, right - left, bottom - top);
      return true;
   }
};
