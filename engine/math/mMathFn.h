#pragma once
// Scalar helpers, angle conventions and the math routine table.
//
// Angles are radians everywhere in code; degrees appear only at the edges
// (script functions, text forms, cone angles, fields of view).  Conversions
// multiply in double precision and narrow to F32.
//
// The math routine table: the operations the whole engine calls most (matrix
// product and inverse, point normalisation, Euler angles to a matrix, boxes
// and planes through a matrix, the polynomial solvers) are reached through one
// global function pointer each.  Every pointer is constant-initialised to its
// portable implementation, so calls made before start-up already work;
// installMathRoutines (run once by the platform's math start-up, before other
// threads exist) is the one place where other implementations could be
// installed.  After start-up the table is only read.
//
// Matrices are passed as the 16 row-major floats of a MatrixF (element
// m[r*4 + c] is row r, column c); outputs are by pointer.

#include "math/mPoint.h"

#include <cmath>

struct PlaneF;

constexpr F64 M_PI_D = 3.141592653589793;
constexpr F64 M_2PI_D = 6.283185307179586;
constexpr F64 M_HALFPI_D = 1.5707963267948966;
constexpr F32 M_PI_F = 3.14159265358979323846f;
constexpr F32 M_2PI_F = 6.28318530717958647692f;
constexpr F32 M_HALFPI_F = 1.57079632679489661923f;
constexpr F64 M_DEG2RAD_D = 0.017453292519943295;
constexpr F64 M_RAD2DEG_D = 57.29577951308232;

inline F32 mDegToRad(F32 degrees) { return F32(F64(degrees) * M_DEG2RAD_D); }
inline F32 mRadToDeg(F32 radians) { return F32(F64(radians) * M_RAD2DEG_D); }

/// Whole turns are removed until the angle lies in [-180, 180]; 180 and -180
/// are both kept as they are.  NaN and infinities come back as NaN.
F32 wrapDegrees(F32 angle);
S32 wrapDegreesInt(S32 angle);
/// The same in radians, comparing against pi in double precision.
F32 wrapRadians(F32 angle);

/// The integer part of a value, kept within the 32-bit range; a value that
/// is not a number gives 0.  For layouts whose floats may be anything.
inline S32 mTruncS32(F64 value)
{
   if (!(value == value))
      return 0;
   if (value >= 2147483647.0)
      return 2147483647;
   if (value <= -2147483648.0)
      return -2147483647 - 1;
   return S32(value);
}

template <class T>
inline T mClamp(T v, T lo, T hi)
{
   return v < lo ? lo : (v > hi ? hi : v);
}

// --- the math routine table --------------------------------------------------

/// Writes the identity.
extern void (*matrixIdentity)(F32* m);
/// out = a * b (b applied first); out must be a third matrix.
extern void (*matrixMultiply)(const F32* a, const F32* b, F32* out);
/// out[r] = sum over c of m[r][c] * in[c].
extern void (*matrixMulPoint4)(const F32* m, const Point4F* in, Point4F* out);
/// Determinant of the upper 3 x 3.
extern F32 (*matrixDeterminant)(const F32* m);
/// Inverts in place a matrix whose bottom row is 0, 0, 0, 1 (adjugate over
/// determinant); a matrix whose 3 x 3 determinant is exactly 0 is left as it
/// is.  The bottom row is not touched.
extern void (*matrixInverse)(F32* m);
/// Inverts in place a rotation plus translation (transpose, -(R^T t)).
extern void (*matrixAffineInverse)(F32* m);
/// Transposes all 16 elements in place.
extern void (*matrixTranspose)(F32* m);
/// m = m * diag(scale.x, scale.y, scale.z, 1).
extern void (*matrixScale)(F32* m, const Point3F* scale);
/// Re-orthonormalises the rotation, keeping the direction of X.
extern void (*matrixNormalize)(F32* m);
/// Rotation from Euler angles: Ry * Rx * Rz (Rz applied first to a point).
extern void (*matrixSetEuler)(const Point3F* angles, F32* out);
/// matrixSetEuler with the given translation.
extern void (*matrixSetEulerPoint)(const Point3F* angles, const Point3F* position, F32* out);
/// Rotation matrix of the quaternion (x, y, z, w).
extern void (*quatToMatrix)(F32 x, F32 y, F32 z, F32 w, F32* out);
/// Replaces the box in place by the axis-aligned box enclosing its transform.
extern void (*matrixMulBox)(const F32* m, Point3F* min, Point3F* max);
/// The plane transformed by m applied after the scale.
extern void (*matrixMulScalePlane)(const F32* m, const Point3F* scale, const PlaneF* in,
                                   PlaneF* out);
/// Unit length; a squared length of exactly 0 gives (0, 0, 1).
extern void (*point3FNormalize)(Point3F* p);
/// Scales to the given length; a zero vector stays zero.
extern void (*point3FNormalizeTo)(Point3F* p, F32 length);
/// out = (1 - t) * a + t * b.
extern void (*point3FInterpolate)(const Point3F* a, const Point3F* b, F32 t, Point3F* out);
/// Unit length / the given length; a zero vector stays zero.
extern void (*point2FNormalize)(Point2F* p);
extern void (*point2FNormalizeTo)(Point2F* p, F32 length);
/// Double-precision forms; a zero vector stays zero.
extern void (*point3DNormalize)(Point3D* p);
extern void (*point3DNormalizeTo)(Point3D* p, F64 length);
extern void (*point3DInterpolate)(const Point3D* a, const Point3D* b, F64 t, Point3D* out);
extern void (*point2DNormalize)(Point2D* p);
extern void (*point2DNormalizeTo)(Point2D* p, F64 length);
/// out[i] = n . p_i, p_i being the three floats at byte offset i * stride.
extern void (*bulkDot)(const Point3F* n, const void* first, S32 count, S32 stride, F32* out);
/// out[i] = n . (the three floats at byte offset index[i] * stride).
extern void (*bulkDotIndexed)(const Point3F* n, const void* base, S32 count, S32 stride,
                              const S32* index, F32* out);
/// Catmull-Rom interpolation between p1 (t = 0) and p2 (t = 1).
extern F32 (*catmullRom)(F32 t, F32 p0, F32 p1, F32 p2, F32 p3);
/// a * b formed in 32 bits (wrapping), widened and divided by c (truncating);
/// a divisor of 0 gives 0.
extern S32 (*mulDivS32)(S32 a, S32 b, S32 c);
extern U32 (*mulDivU32)(U32 a, U32 b, U32 c);
/// Real roots in ascending order into roots (2, 3 and 4 elements at least);
/// the count is returned.  A repeated root may be reported more than once.
extern U32 (*solveQuadratic)(F32 a, F32 b, F32 c, F32* roots);
extern U32 (*solveCubic)(F32 a, F32 b, F32 c, F32 d, F32* roots);
extern U32 (*solveQuartic)(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots);

/// Fills the table with the portable implementations.  Called once by the
/// platform's math start-up.
void installMathRoutines();
