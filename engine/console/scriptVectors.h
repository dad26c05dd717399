#pragma once
// Vectors as script texts: three "%g" numbers separated by blanks.  Script
// functions and methods read their vector arguments and write their vector
// results through these, so that every one reads a short text the same way.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "platform/types.h"

namespace Con {

/// The vector of a text; numbers missing at the end read as 0.
Point3F scanVector(const char* text);
/// The vector as text in a script return buffer of 256 bytes, of which at
/// most size are written.
const char* formatVector(const Point3F& v, U32 size = 256);
/// A transform as seven numbers (position, rotation axis, angle in
/// radians) in a script return buffer.
const char* formatTransform(const MatrixF& transform);
/// The matrix of a transform text of seven numbers (position, rotation axis,
/// angle in radians): the rotation with the position in its fourth column.
/// Numbers missing at the end keep the given position and rotation.
MatrixF scanTransform(const char* text, Point3F position = Point3F(),
                      AngAxisF rotation = AngAxisF());

} // namespace Con
