// Portable implementations of the math routine table's matrix, point and
// scalar entries, the table itself, and installMathRoutines.  The solvers are
// in mSolver.cpp.

#include "math/mMathFn.h"
#include "math/mMath_local.h"
#include "math/mPlane.h"
#include "platform/platform.h"

namespace {

// Callers reach the arithmetic here through global function pointers, which take their values at
// static initialisation, so they work before installMathRoutines runs. The routines keep no other
// state: each reads and writes only the arrays and points it is handed. Matrices are 16 floats
// with element (r, c) at r * 4 + c, and points are column vectors. Some routines, such as
// normalize_C, setEulerPoint_C and mulScalePlane_C, call others through the pointers, so
// repointing an entry changes them too. Most matrix edits happen in place, while multiply_C needs
// a separate output.
inline F32& at(F32* m, S32 r, S32 c) { return m[r * 4 + c]; }
inline F32 at(const F32* m, S32 r, S32 c) { return m[r * 4 + c]; }

void identity_C(F32* m)
{
   // The diagonal sits at 0, 5, 10 and 15, the multiples of 5.
   for (S32 i = 0; i < 16; ++i)
      m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Row r of a times column c of b. out must not overlap a or b, because elements are stored while
// later ones still read both inputs; in-place callers copy first.
void multiply_C(const F32* a, const F32* b, F32* out)
{
   for (S32 r = 0; r < 4; ++r)
      for (S32 c = 0; c < 4; ++c)
         out[r * 4 + c] = at(a, r, 0) * at(b, 0, c) + at(a, r, 1) * at(b, 1, c) +
                          at(a, r, 2) * at(b, 2, c) + at(a, r, 3) * at(b, 3, c);
}

void mulPoint4_C(const F32* m, const Point4F* in, Point4F* out)
{
   // All four inputs are read before the first store, so in and out may be the same point.
   const F32 x = in->x, y = in->y, z = in->z, w = in->w;
   out->x = m[0] * x + m[1] * y + m[2] * z + m[3] * w;
   out->y = m[4] * x + m[5] * y + m[6] * z + m[7] * w;
   out->z = m[8] * x + m[9] * y + m[10] * z + m[11] * w;
   out->w = m[12] * x + m[13] * y + m[14] * z + m[15] * w;
}

// Expands the upper 3 x 3 down its first column. Translation and bottom row do not enter, so the
// value equals the full 4 x 4 determinant only when the bottom row is 0, 0, 0, 1.
F32 determinant_C(const F32* m)
{
   return m[0] * (m[5] * m[10] - m[6] * m[9]) + m[4] * (m[2] * m[9] - m[1] * m[10]) +
          m[8] * (m[1] * m[6] - m[2] * m[5]);
}

// Inverts the upper 3 x 3 as adjugate over determinant, then derives the translation from it. The
// bottom row is neither read nor written, so it must be 0, 0, 0, 1. A uniform scale of 2 with x
// translation 6 becomes scale 0.5 with translation -3.
void inverse_C(F32* m)
{
   const F32 det = determinant_C(m);
   // A singular 3 x 3 has no inverse; leaving the matrix alone keeps NaNs and
   // infinities out of the transforms that callers build from it.
   if (det == 0.0f)
      return;
   const F32 inv = 1.0f / det;
   // The nine results wait in r because each one reads several original elements of m.
   F32 r[9];
   r[0] = (m[5] * m[10] - m[6] * m[9]) * inv;
   r[1] = (m[2] * m[9] - m[1] * m[10]) * inv;
   r[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
   r[3] = (m[6] * m[8] - m[4] * m[10]) * inv;
   r[4] = (m[0] * m[10] - m[2] * m[8]) * inv;
   r[5] = (m[2] * m[4] - m[0] * m[6]) * inv;
   r[6] = (m[4] * m[9] - m[5] * m[8]) * inv;
   r[7] = (m[1] * m[8] - m[0] * m[9]) * inv;
   r[8] = (m[0] * m[5] - m[1] * m[4]) * inv;
   const F32 tx = m[3], ty = m[7], tz = m[11];
   m[0] = r[0]; m[1] = r[1]; m[2] = r[2];
   m[4] = r[3]; m[5] = r[4]; m[6] = r[5];
   m[8] = r[6]; m[9] = r[7]; m[10] = r[8];
   // Undoing p' = R * p + t gives p = R^-1 * p' - R^-1 * t, hence the negated product with the new
   // 3 x 3.
   m[3] = -(r[0] * tx + r[1] * ty + r[2] * tz);
   m[7] = -(r[3] * tx + r[4] * ty + r[5] * tz);
   m[11] = -(r[6] * tx + r[7] * ty + r[8] * tz);
}

// Valid only for a rotation plus translation, where the transpose of the 3 x 3 is its inverse.
// There is no division and no singular case, but a scale of 2 on the diagonal would stay 2 instead
// of becoming 0.5; use inverse_C for such matrices.
void affineInverse_C(F32* m)
{
   F32 t;
   t = m[1]; m[1] = m[4]; m[4] = t;
   t = m[2]; m[2] = m[8]; m[8] = t;
   t = m[6]; m[6] = m[9]; m[9] = t;
   // The 3 x 3 is already transposed here, so the rows used below are those of the inverse
   // rotation.
   const F32 tx = m[3], ty = m[7], tz = m[11];
   m[3] = -(m[0] * tx + m[1] * ty + m[2] * tz);
   m[7] = -(m[4] * tx + m[5] * ty + m[6] * tz);
   m[11] = -(m[8] * tx + m[9] * ty + m[10] * tz);
}

void transpose_C(F32* m)
{
   // c starts above the diagonal so each pair is swapped once; visiting the full square would swap
   // every pair back.
   for (S32 r = 0; r < 4; ++r)
      for (S32 c = r + 1; c < 4; ++c)
      {
         const F32 t = at(m, r, c);
         at(m, r, c) = at(m, c, r);
         at(m, c, r) = t;
      }
}

// Equivalent to m * diag(x, y, z, 1): the scale acts on a point before the rest of the transform.
// Column 3 is untouched, so a translation of 5 stays 5 whatever the scale.
void scale_C(F32* m, const Point3F* s)
{
   for (S32 r = 0; r < 4; ++r)
   {
      at(m, r, 0) *= s->x;
      at(m, r, 1) *= s->y;
      at(m, r, 2) *= s->z;
   }
}

// Unlike the other normalise routines, this one turns a zero vector into (0, 0, 1), so callers
// such as normalize_C receive a unit vector. Components small enough for their squares to
// underflow to zero take the same path.
void point3FNormalize_C(Point3F* p)
{
   const F32 sq = p->x * p->x + p->y * p->y + p->z * p->z;
   if (sq == 0.0f)
   {
      p->set(0.0f, 0.0f, 1.0f);
      return;
   }
   const F32 factor = 1.0f / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
   p->z *= factor;
}

// A zero vector has no direction to stretch and stays zero. Otherwise (3, 4, 0) with length 10
// gets factor 10 / 5 = 2 and becomes (6, 8, 0); a negative length reverses the direction.
void point3FNormalizeTo_C(Point3F* p, F32 length)
{
   const F32 sq = p->x * p->x + p->y * p->y + p->z * p->z;
   if (sq == 0.0f)
      return;
   const F32 factor = length / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
   p->z *= factor;
}

// t is not clamped: from 2 to 6, t = 0.25 gives 3 and t = 1.5 extrapolates to 8. Each component
// reads only its own inputs before storing, so out may be a or b.
void point3FInterpolate_C(const Point3F* a, const Point3F* b, F32 t, Point3F* out)
{
   const F32 s = 1.0f - t;
   out->x = s * a->x + t * b->x;
   out->y = s * a->y + t * b->y;
   out->z = s * a->z + t * b->z;
}

void point2FNormalize_C(Point2F* p)
{
   const F32 sq = p->x * p->x + p->y * p->y;
   // Returning here avoids a division by zero and leaves the zero vector as it was.
   if (sq == 0.0f)
      return;
   const F32 factor = 1.0f / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
}

void point2FNormalizeTo_C(Point2F* p, F32 length)
{
   const F32 sq = p->x * p->x + p->y * p->y;
   if (sq == 0.0f)
      return;
   const F32 factor = length / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
}

// Works in F64 throughout; a zero vector stays zero here, where the F32 version substitutes an
// axis.
void point3DNormalize_C(Point3D* p)
{
   const F64 sq = p->x * p->x + p->y * p->y + p->z * p->z;
   if (sq == 0.0)
      return;
   const F64 factor = 1.0 / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
   p->z *= factor;
}

void point3DNormalizeTo_C(Point3D* p, F64 length)
{
   const F64 sq = p->x * p->x + p->y * p->y + p->z * p->z;
   if (sq == 0.0)
      return;
   const F64 factor = length / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
   p->z *= factor;
}

// The weights s and t sum to 1, so t = 0 yields a and t = 1 yields b for finite inputs.
void point3DInterpolate_C(const Point3D* a, const Point3D* b, F64 t, Point3D* out)
{
   const F64 s = 1.0 - t;
   out->x = s * a->x + t * b->x;
   out->y = s * a->y + t * b->y;
   out->z = s * a->z + t * b->z;
}

void point2DNormalize_C(Point2D* p)
{
   const F64 sq = p->x * p->x + p->y * p->y;
   if (sq == 0.0)
      return;
   const F64 factor = 1.0 / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
}

void point2DNormalizeTo_C(Point2D* p, F64 length)
{
   const F64 sq = p->x * p->x + p->y * p->y;
   if (sq == 0.0)
      return;
   const F64 factor = length / std::sqrt(sq);
   p->x *= factor;
   p->y *= factor;
}

Point3F column(const F32* m, S32 c) { return Point3F(at(m, 0, c), at(m, 1, c), at(m, 2, c)); }

// Writes three rows only, so the bottom row survives.
void setColumn(F32* m, S32 c, const Point3F& v)
{
   at(m, 0, c) = v.x;
   at(m, 1, c) = v.y;
   at(m, 2, c) = v.z;
}

// Rebuilds an orthonormal, right-handed frame from columns 0 and 1, which must not be parallel. X
// keeps its direction, the old Z column is ignored, and a mirrored frame loses its mirroring.
// Translation and bottom row stay as they are.
void normalize_C(F32* m)
{
   Point3F x = column(m, 0);
   Point3F y = column(m, 1);
   Point3F z = mCross(x, y);
   // (x cross y) cross x is y with its part along x removed, scaled by the squared length of x.
   // The lengths are corrected only afterwards, so the input columns need not be unit vectors.
   y = mCross(z, x);
   point3FNormalize(&x);
   point3FNormalize(&y);
   point3FNormalize(&z);
   setColumn(m, 0, x);
   setColumn(m, 1, y);
   setColumn(m, 2, z);
}

// Builds Ry * Rx * Rz, so a column vector is turned about Z first, then X, then Y. Angles are in
// radians. toEuler in MatrixF reads the angles back from these element positions, so the signs and
// order here must stay matched with it.
void setEuler_C(const Point3F* e, F32* m)
{
   enum
   {
      AxisX = 1,
      AxisY = 2,
      AxisZ = 4
   };
   // One bit per non-zero angle selects the case. No angle or a single angle takes a short path
   // that leaves exact zeros and ones in the unaffected elements; two or more, such as X and Z
   // giving 5, fall through to the full product.
   const U32 axes = (e->x != 0.0f ? AxisX : 0) | (e->y != 0.0f ? AxisY : 0) |
                    (e->z != 0.0f ? AxisZ : 0);
   switch (axes)
   {
   case 0:
      identity_C(m);
      return;
   case AxisX:
   {
      const F32 sx = std::sin(e->x), cx = std::cos(e->x);
      identity_C(m);
      m[5] = cx; m[6] = sx;
      m[9] = -sx; m[10] = cx;
      return;
   }
   case AxisY:
   {
      const F32 sy = std::sin(e->y), cy = std::cos(e->y);
      identity_C(m);
      m[0] = cy; m[2] = -sy;
      m[8] = sy; m[10] = cy;
      return;
   }
   case AxisZ:
   {
      const F32 sz = std::sin(e->z), cz = std::cos(e->z);
      identity_C(m);
      m[0] = cz; m[1] = sz;
      m[4] = -sz; m[5] = cz;
      return;
   }
   default:
      break;
   }
   const F32 sx = std::sin(e->x), cx = std::cos(e->x);
   const F32 sy = std::sin(e->y), cy = std::cos(e->y);
   const F32 sz = std::sin(e->z), cz = std::cos(e->z);
   m[0] = cy * cz - sx * sy * sz;
   m[1] = sx * sy * cz + cy * sz;
   m[2] = -cx * sy;
   m[3] = 0.0f;
   m[4] = -cx * sz;
   m[5] = cx * cz;
   m[6] = sx;
   m[7] = 0.0f;
   m[8] = sy * cz + sx * cy * sz;
   m[9] = sy * sz - sx * cy * cz;
   m[10] = cx * cy;
   m[11] = 0.0f;
   m[12] = m[13] = m[14] = 0.0f;
   m[15] = 1.0f;
}

void setEulerPoint_C(const Point3F* e, const Point3F* p, F32* m)
{
   // The rotation must come first, because matrixSetEuler writes the whole matrix and would clear
   // a translation stored earlier.
   matrixSetEuler(e, m);
   m[3] = p->x;
   m[7] = p->y;
   m[11] = p->z;
}

// Expects a unit quaternion, since nothing here divides by its length. The signs agree with
// setEuler_C: a quarter turn about X, (0.7071, 0, 0, 0.7071), gives m[5] = 0, m[6] = 1 and m[9] =
// -1.
void quatToMatrix_C(F32 x, F32 y, F32 z, F32 w, F32* m)
{
   const F32 xx = x * x, yy = y * y, zz = z * z;
   const F32 xy = x * y, xz = x * z, yz = y * z;
   const F32 wx = w * x, wy = w * y, wz = w * z;
   m[0] = 1.0f - 2.0f * (yy + zz);
   m[1] = 2.0f * (xy + wz);
   m[2] = 2.0f * (xz - wy);
   m[3] = 0.0f;
   m[4] = 2.0f * (xy - wz);
   m[5] = 1.0f - 2.0f * (xx + zz);
   m[6] = 2.0f * (yz + wx);
   m[7] = 0.0f;
   m[8] = 2.0f * (xz + wy);
   m[9] = 2.0f * (yz - wx);
   m[10] = 1.0f - 2.0f * (xx + yy);
   m[11] = 0.0f;
   m[12] = m[13] = m[14] = 0.0f;
   m[15] = 1.0f;
}

void mulBox_C(const F32* m, Point3F* min, Point3F* max)
{
   // Both corners are needed for every row, but the results overwrite them one axis at a time, so
   // the originals are copied.
   const Point3F oldMin = *min;
   const Point3F oldMax = *max;
   for (S32 i = 0; i < 3; ++i)
   {
      // Each output axis starts at the translation and adds the smaller product to lo and the
      // larger to hi, which avoids transforming eight corners. With element -2 and range 1 to 3,
      // the products are -2 and -6, so lo gains -6 and hi gains -2.
      F32 lo = at(m, i, 3);
      F32 hi = lo;
      for (S32 j = 0; j < 3; ++j)
      {
         const F32 a = at(m, i, j) * oldMin[j];
         const F32 b = at(m, i, j) * oldMax[j];
         if (a < b)
         {
            lo += a;
            hi += b;
         }
         else
         {
            lo += b;
            hi += a;
         }
      }
      (*min)[i] = lo;
      (*max)[i] = hi;
   }
}

void mulScalePlane_C(const F32* m, const Point3F* s, const PlaneF* in, PlaneF* out)
{
   // The transpose of the affine inverse carries normals: the upper 3 x 3
   // with -(R^T t) as its bottom row, then the inverse scale.
   F32 n[16];
   // The matrix must be a rotation plus translation: its 3 x 3 is then its own inverse transpose
   // and can be copied directly.
   for (S32 i = 0; i < 12; ++i)
      n[i] = (i % 4 == 3) ? 0.0f : m[i];
   const F32 tx = m[3], ty = m[7], tz = m[11];
   n[12] = -(m[0] * tx + m[4] * ty + m[8] * tz);
   n[13] = -(m[1] * tx + m[5] * ty + m[9] * tz);
   n[14] = -(m[2] * tx + m[6] * ty + m[10] * tz);
   n[15] = 1.0f;
   F32 invScale[16];
   identity_C(invScale);
   // No scale component may be zero. Normals take the reciprocal scale so that they stay
   // perpendicular to a surface stretched unevenly.
   invScale[0] = 1.0f / s->x;
   invScale[5] = 1.0f / s->y;
   invScale[10] = 1.0f / s->z;
   F32 normalMat[16];
   matrixMultiply(n, invScale, normalMat);

   Point3F normal(normalMat[0] * in->x + normalMat[1] * in->y + normalMat[2] * in->z,
                  normalMat[4] * in->x + normalMat[5] * in->y + normalMat[6] * in->z,
                  normalMat[8] * in->x + normalMat[9] * in->y + normalMat[10] * in->z);
   // Uneven scaling changes the length of the normal, and the distance below is only meaningful
   // against a unit one.
   point3FNormalize(&normal);

   // -d times a unit normal is a point on the plane. It is scaled and transformed, and the new
   // distance is measured through it: normal (0, 0, 1) with d = -4, scale 2 and z translation 1
   // gives z = 4 * 2 + 1 = 9, so d = -9.
   Point3F p(in->x * -in->d * s->x, in->y * -in->d * s->y, in->z * -in->d * s->z);
   const Point3F tp(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                    m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                    m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
   // in is not read after this point, so out may be the same plane.
   out->x = normal.x;
   out->y = normal.y;
   out->z = normal.z;
   out->d = -mDot(tp, normal);
}

inline Point3F loadPoint(const U8* at)
{
   F32 v[3];
   memCopy(v, at, sizeof(v));  // strided data need not be aligned
   return Point3F(v[0], v[1], v[2]);
}

// stride counts bytes between points, so they can sit inside larger vertices, while out is packed.
// A count of zero or less writes nothing. The index is widened before multiplying to keep large
// offsets from overflowing 32 bits on 64-bit platforms.
void bulkDot_C(const Point3F* n, const void* first, S32 count, S32 stride, F32* out)
{
   const U8* base = static_cast<const U8*>(first);
   for (S32 i = 0; i < count; ++i)
      out[i] = mDot(*n, loadPoint(base + std::ptrdiff_t(i) * stride));
}

// Results follow the order of the index list, not the point numbers: for indices 5, 2, out[0]
// belongs to point 5 and out[1] to point 2.
void bulkDotIndexed_C(const Point3F* n, const void* base, S32 count, S32 stride,
                      const S32* index, F32* out)
{
   const U8* bytes = static_cast<const U8*>(base);
   for (S32 i = 0; i < count; ++i)
      out[i] = mDot(*n, loadPoint(bytes + std::ptrdiff_t(index[i]) * stride));
}

// The curve runs from p1 at t = 0 to p2 at t = 1, with p0 and p3 shaping the slopes, (p2 - p0) / 2
// and (p3 - p1) / 2. It can overshoot its points: 0, 1, 1, 0 at t = 0.5 gives 1.125.
F32 catmullRom_C(F32 t, F32 p0, F32 p1, F32 p2, F32 p3)
{
   const F32 t2 = t * t;
   const F32 t3 = t2 * t;
   return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                  (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

S32 mulDivS32_C(S32 a, S32 b, S32 c)
{
   if (c == 0)
      return 0;
   // Multiplying as unsigned makes the wrap well defined, where signed overflow would not be.
   // 65536 * 65536 wraps to 0 before the division.
   const S32 product = S32(U32(a) * U32(b));  // 32-bit wrapping product
   // Dividing in 64 bits keeps the most negative product over -1 from overflowing the division.
   // The quotient truncates toward zero, so -7 / 2 gives -3.
   return S32(S64(product) / S64(c));
}

U32 mulDivU32_C(U32 a, U32 b, U32 c)
{
   if (c == 0)
      return 0;
   // a * b is formed in 32 bits and wraps before it is widened, as in the signed version.
   return U32(U64(a * b) / U64(c));
}

} // namespace

// These initialisers are constant addresses, so global objects whose constructors use the table,
// such as a static MatrixF, find it filled regardless of construction order.
void (*matrixIdentity)(F32*) = identity_C;
void (*matrixMultiply)(const F32*, const F32*, F32*) = multiply_C;
void (*matrixMulPoint4)(const F32*, const Point4F*, Point4F*) = mulPoint4_C;
F32 (*matrixDeterminant)(const F32*) = determinant_C;
void (*matrixInverse)(F32*) = inverse_C;
void (*matrixAffineInverse)(F32*) = affineInverse_C;
void (*matrixTranspose)(F32*) = transpose_C;
void (*matrixScale)(F32*, const Point3F*) = scale_C;
void (*matrixNormalize)(F32*) = normalize_C;
void (*matrixSetEuler)(const Point3F*, F32*) = setEuler_C;
void (*matrixSetEulerPoint)(const Point3F*, const Point3F*, F32*) = setEulerPoint_C;
void (*quatToMatrix)(F32, F32, F32, F32, F32*) = quatToMatrix_C;
void (*matrixMulBox)(const F32*, Point3F*, Point3F*) = mulBox_C;
void (*matrixMulScalePlane)(const F32*, const Point3F*, const PlaneF*, PlaneF*) = mulScalePlane_C;
void (*point3FNormalize)(Point3F*) = point3FNormalize_C;
void (*point3FNormalizeTo)(Point3F*, F32) = point3FNormalizeTo_C;
void (*point3FInterpolate)(const Point3F*, const Point3F*, F32, Point3F*) = point3FInterpolate_C;
void (*point2FNormalize)(Point2F*) = point2FNormalize_C;
void (*point2FNormalizeTo)(Point2F*, F32) = point2FNormalizeTo_C;
void (*point3DNormalize)(Point3D*) = point3DNormalize_C;
void (*point3DNormalizeTo)(Point3D*, F64) = point3DNormalizeTo_C;
void (*point3DInterpolate)(const Point3D*, const Point3D*, F64, Point3D*) = point3DInterpolate_C;
void (*point2DNormalize)(Point2D*) = point2DNormalize_C;
void (*point2DNormalizeTo)(Point2D*, F64) = point2DNormalizeTo_C;
void (*bulkDot)(const Point3F*, const void*, S32, S32, F32*) = bulkDot_C;
void (*bulkDotIndexed)(const Point3F*, const void*, S32, S32, const S32*, F32*) = bulkDotIndexed_C;
F32 (*catmullRom)(F32, F32, F32, F32, F32) = catmullRom_C;
S32 (*mulDivS32)(S32, S32, S32) = mulDivS32_C;
U32 (*mulDivU32)(U32, U32, U32) = mulDivU32_C;
U32 (*solveQuadratic)(F32, F32, F32, F32*) = solveQuadratic_C;
U32 (*solveCubic)(F32, F32, F32, F32, F32*) = solveCubic_C;
U32 (*solveQuartic)(F32, F32, F32, F32, F32, F32*) = solveQuartic_C;

void installMathRoutines()
{
   // The double-precision normalise-to and the solvers keep their static
   // values, which are the same portable implementations.
   matrixIdentity = identity_C;
   // Repeated calls store the same addresses; a call has an effect only where one of these entries
   // has been repointed.
   matrixMultiply = multiply_C;
   matrixMulPoint4 = mulPoint4_C;
   matrixDeterminant = determinant_C;
   matrixInverse = inverse_C;
   matrixAffineInverse = affineInverse_C;
   matrixTranspose = transpose_C;
   matrixScale = scale_C;
   matrixNormalize = normalize_C;
   matrixSetEuler = setEuler_C;
   matrixSetEulerPoint = setEulerPoint_C;
   quatToMatrix = quatToMatrix_C;
   matrixMulBox = mulBox_C;
   matrixMulScalePlane = mulScalePlane_C;
   point3FNormalize = point3FNormalize_C;
   point3FNormalizeTo = point3FNormalizeTo_C;
   point3FInterpolate = point3FInterpolate_C;
   point2FNormalize = point2FNormalize_C;
   point2FNormalizeTo = point2FNormalizeTo_C;
   point3DNormalize = point3DNormalize_C;
   point3DInterpolate = point3DInterpolate_C;
   point2DNormalize = point2DNormalize_C;
   point2DNormalizeTo = point2DNormalizeTo_C;
   bulkDot = bulkDot_C;
   bulkDotIndexed = bulkDotIndexed_C;
   catmullRom = catmullRom_C;
   mulDivS32 = mulDivS32_C;
   mulDivU32 = mulDivU32_C;
}

// Member forms of the point normalisations, through the table.
void Point2F::normalize() { point2FNormalize(this); }
void Point2F::normalize(F32 length) { point2FNormalizeTo(this, length); }
void Point2D::normalize() { point2DNormalize(this); }
void Point2D::normalize(F64 length) { point2DNormalizeTo(this, length); }
void Point3F::normalize() { point3FNormalize(this); }
void Point3F::normalize(F32 length) { point3FNormalizeTo(this, length); }
void Point3F::interpolate(const Point3F& a, const Point3F& b, F32 t)
{
   // Passing this as the output works even when a or b is this same point, because the routine
   // goes component by component.
   point3FInterpolate(&a, &b, t, this);
}
void Point3D::normalize() { point3DNormalize(this); }
void Point3D::normalize(F64 length) { point3DNormalizeTo(this, length); }
void Point3D::interpolate(const Point3D& a, const Point3D& b, F64 t)
{
   point3DInterpolate(&a, &b, t, this);
}
