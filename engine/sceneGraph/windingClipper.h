#pragma once
// The scene graph's polygon clipper: keeps the part of a convex polygon (a
// winding of points) on the positive side of a plane, in place.
//
// A point is in front when n.p + d >= 0.005, behind when it is -0.005 or
// less, and on the plane in between.  Clipping a convex polygon adds at most
// one point, and the result holds at most MaxWindingPoints, so a caller's
// array of MaxWindingPoints takes any polygon of up to 127 points; a longer
// result is reported with a fatal assertion and cut at MaxWindingPoints.

#include "math/mPlane.h"
#include "math/mPoint.h"

namespace SGUtil {

constexpr U32 MaxWindingPoints = 128;

/// Clips the count points in place; count becomes 0 when nothing lies in
/// front of the plane.  The array must have room for the result.
void clipToPlane(Point3F* points, U32& count, const PlaneF& plane);

} // namespace SGUtil
