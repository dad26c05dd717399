#pragma once
// SphereF: a centre and a radius; the bounding sphere of a query box or of an
// object's world box.

#include "math/mPoint.h"

struct SphereF
{
   Point3F center;
   F32 radius = 0.0f;

   constexpr SphereF() = default;
   constexpr SphereF(const Point3F& center_, F32 radius_) : center(center_), radius(radius_) {}
};
