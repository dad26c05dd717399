#pragma once
// What the effect controls share about the bounds they compute: a time or
// factor set from script may be 0, negative, huge or not a number, and no
// value that is not finite may reach a control's bounds.

#include "math/mPoint.h"

#include <cmath>

inline bool isFinitePoint(const Point2F& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

/// The rectangle `scale` times `extent` about the centre of (position,
/// extent), its size truncated toward zero to whole pixels; false (nothing
/// written) when that is not finite.
inline bool scaleAboutCentre(const Point2F& position, const Point2F& extent, F32 scale,
                             Point2F& outPosition, Point2F& outExtent)
{
   const Point2F size(std::trunc(extent.x * scale), std::trunc(extent.y * scale));
   const Point2F corner = position - (size - extent) * 0.5f;
   if (!isFinitePoint(size) || !isFinitePoint(corner))
      return false;
   outPosition = corner;
   outExtent = size;
   return true;
}
