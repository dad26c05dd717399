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
};
