#pragma once
// Vectors as script texts: three "%g" numbers separated by blanks.  Script
// functions and methods read their vector arguments and write their vector
// results through these, so that every one reads a short text the same way.
//
// A vector, transform or number that goes into the world (a place, a size,
// a direction, a speed) is read with the World forms: a number that is not
// finite, or beyond MaxWorldNumber, would reach the physics library, which
// ends the process on such values, or make squares that overflow, so the
// text is refused with one console error naming the caller and the object
// keeps what it had.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "platform/types.h"

namespace Con {

/// The vector of a text; numbers missing at the end read as 0.
Point3F scanVector(const char* text);

/// The largest magnitude a number from script may have where it goes into
/// the world: squares and products of such numbers, and sums of a few of
/// them, stay well inside F32, and no place, size or speed of a game comes
/// near it.
constexpr F32 MaxWorldNumber = 1e18f;
/// Finite and within MaxWorldNumber.
bool isWorldNumber(F32 value);
bool isWorldVector(const Point3F& v);
/// The vector of the text read over out (numbers missing at the end keep
/// out's; a new Point3F reads them as 0, as scanVector does), when every
/// number is a world number; otherwise false with one console error naming
/// the caller, and out is left as it was.
bool scanWorldVector(const char* caller, const char* text, Point3F* out);
/// As scanTransform, on the same terms (out is left as it was when refused).
bool scanWorldTransform(const char* caller, const char* text, MatrixF* out,
                        Point3F position = Point3F(), AngAxisF rotation = AngAxisF());
/// One number (strToFloat), on the same terms.
bool scanWorldNumber(const char* caller, const char* text, F32* out);
/// Every element of the matrix is a world number.
bool isWorldMatrix(const MatrixF& m);
/// The console error of a refused text of the kind ("vector", "rotation"...);
/// false.
bool refuseWorldText(const char* caller, const char* kind, const char* text);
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
