#pragma once
// A plane as a normal (x, y, z) and a distance d: a point p lies on the plane
// when x*p.x + y*p.y + z*p.z + d = 0.

#include "math/mPoint.h"

struct PlaneF
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
   F32 d = 0.0f;

   constexpr PlaneF() = default;
   constexpr PlaneF(F32 x_, F32 y_, F32 z_, F32 d_) : x(x_), y(y_), z(z_), d(d_) {}
   /// The plane through a point with the given normal.
   PlaneF(const Point3F& point, const Point3F& normal)
       : x(normal.x), y(normal.y), z(normal.z), d(-mDot(point, normal))
   {
   }

   Point3F getNormal() const { return Point3F(x, y, z); }
   void setNormal(const Point3F& n) { x = n.x; y = n.y; z = n.z; }
   /// Signed distance of a point, in units of the normal's length.
   F32 distToPlane(const Point3F& p) const { return x * p.x + y * p.y + z * p.z + d; }
   bool operator==(const PlaneF& o) const { return x == o.x && y == o.y && z == o.z && d == o.d; }
};
