// MatrixF operations outside the routine table: the general inverse, post-
// multiplied scale, translation and rotation, Euler extraction, the
// orthonormality test, the console dump and the projection builders.

#include "math/mMatrix.h"

#include "math/mBox.h"
#include "math/mPlane.h"
#include "math/mQuat.h"
#include "platform/platform.h"
#include "platform/platformLog.h"

// Most of these operations build a small factor matrix or read elements directly, then hand
// products, boxes and planes to the routine table. Post-multiplying methods copy the matrix first,
// because matrixMultiply cannot write over its own input. Element positions and signs follow
// matrixSetEuler, which toEuler undoes. The projection builders fill raw elements instead, with
// makePerspectiveMatrix reducing its angle to a symmetric frustum.
void MatrixF::transposeTo(F32* out) const
{
   // out must not be this matrix's own array, since elements would be overwritten before they are
   // read. The x translation at index 3 lands at index 12.
   for (S32 r = 0; r < 4; ++r)
      for (S32 c = 0; c < 4; ++c)
         out[c * 4 + r] = m[r * 4 + c];
}

bool MatrixF::fullInverse()
{
   // Cofactor expansion through the 2 x 2 minors of the upper and lower row
   // pairs.  The formula does not depend on row- or column-major storage.
   const F32* a = m;
   const F32 s0 = a[0] * a[5] - a[4] * a[1];
   const F32 s1 = a[0] * a[6] - a[4] * a[2];
   const F32 s2 = a[0] * a[7] - a[4] * a[3];
   const F32 s3 = a[1] * a[6] - a[5] * a[2];
   const F32 s4 = a[1] * a[7] - a[5] * a[3];
   const F32 s5 = a[2] * a[7] - a[6] * a[3];
   const F32 c5 = a[10] * a[15] - a[14] * a[11];
   const F32 c4 = a[9] * a[15] - a[13] * a[11];
   const F32 c3 = a[9] * a[14] - a[13] * a[10];
   const F32 c2 = a[8] * a[15] - a[12] * a[11];
   const F32 c1 = a[8] * a[14] - a[12] * a[10];
   const F32 c0 = a[8] * a[13] - a[12] * a[9];

   const F32 det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
   // The limit is absolute, so small scales count as singular: a uniform scale of 0.02 has
   // determinant 0.000008 and is refused.
   if (!(std::fabs(det) >= 1e-5f))
      return false;  // also refuses a NaN determinant
   const F32 inv = 1.0f / det;

   // a points at m itself, so the results are gathered in r and copied back only when complete.
   F32 r[16];
   r[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
   r[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
   r[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
   r[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
   r[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
   r[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
   r[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
   r[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
   r[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
   r[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
   r[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
   r[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
   r[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
   r[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
   r[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
   r[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
   for (S32 i = 0; i < 16; ++i)
      m[i] = r[i];
   return true;
}

void MatrixF::scaleBy(F32 x, F32 y, F32 z)
{
   // s starts as the identity, so only the diagonal needs setting.
   MatrixF s;
   s.m[0] = x;
   s.m[5] = y;
   s.m[10] = z;
   const MatrixF copy = *this;
   matrixMultiply(copy.m, s.m, m);
}

// The offset is measured in this matrix's own frame, not the parent's. With an x scale of 2 and x
// translation 5, moving by 3 gives 2 * 3 + 5 = 11.
void MatrixF::translateBy(F32 x, F32 y, F32 z)
{
   MatrixF t;
   t.m[3] = x;
   t.m[7] = y;
   t.m[11] = z;
   const MatrixF copy = *this;
   matrixMultiply(copy.m, t.m, m);
}

// Post-multiplying makes the new rotation act on a point before the existing transform does.
void MatrixF::rotateByAngAxis(F32 angle, F32 x, F32 y, F32 z)
{
   MatrixF rot;
   AngAxisF(Point3F(x, y, z), angle).setMatrix(&rot);
   const MatrixF copy = *this;
   matrixMultiply(copy.m, rot.m, m);
}

Point3F MatrixF::toEuler() const
{
   // A rotation built from quaternions can carry m6 a rounding step past 1;
   // the clamp keeps asin from turning a valid rotation into NaN angles.
   Point3F r;
   r.x = std::asin(mClamp(m[6], -1.0f, 1.0f));
   if (std::cos(r.x) != 0.0f)
   {
      // m[2] and m[10] are -cx * sy and cx * cy, and m[4] and m[5] are -cx * sz and cx * cz, so a
      // positive cx cancels inside atan2. Since asin stays within a quarter turn, an original x
      // angle of 2 radians returns as about 1.14 with the other angles adjusted.
      r.y = std::atan2(-m[2], m[10]);
      r.z = std::atan2(-m[4], m[5]);
   }
   else
   {
      r.y = 0.0f;
      r.z = std::atan2(m[1], m[0]);
   }
   return r;
}

bool MatrixF::isAffine() const
{
   // The bottom row is compared exactly; the tolerance applies only to the axes.
   if (m[15] != 1.0f || m[12] != 0.0f || m[13] != 0.0f || m[14] != 0.0f)
      return false;
   const F32 tolerance = 1e-4f;
   const Point3F cols[3] = {getColumn3(0), getColumn3(1), getColumn3(2)};
   const Point3F rows[3] = {getRow3(0), getRow3(1), getRow3(2)};
   for (S32 i = 0; i < 3; ++i)
   {
      // Lengths are compared squared, which saves the root. Handedness is not tested, so a
      // mirrored frame with unit, perpendicular axes also passes.
      if (std::fabs(cols[i].lenSquared() - 1.0f) > tolerance ||
          std::fabs(rows[i].lenSquared() - 1.0f) > tolerance)
         return false;
      for (S32 j = i + 1; j < 3; ++j)
         if (std::fabs(mDot(cols[i], cols[j])) > tolerance ||
             std::fabs(mDot(rows[i], rows[j])) > tolerance)
            return false;
   }
   return true;
}

void MatrixF::dump(const char* name) const
{
   if (!name)
      name = "";
   // The later lines are indented by the length of the name to line up under the first, and the
   // translation is printed last.
   const int pad = int(strLength(name));
   Log::printf("%s = | %-8.4f %-8.4f %-8.4f %-8.4f |", name, m[0], m[4], m[8], m[12]);
   Log::printf("%*s   | %-8.4f %-8.4f %-8.4f %-8.4f |", pad, "", m[1], m[5], m[9], m[13]);
   Log::printf("%*s   | %-8.4f %-8.4f %-8.4f %-8.4f |", pad, "", m[2], m[6], m[10], m[14]);
   Log::printf("%*s   | %-8.4f %-8.4f %-8.4f %-8.4f |", pad, "", m[3], m[7], m[11], m[15]);
}

void MatrixF::mul(Box3F& box) const { matrixMulBox(m, &box.min, &box.max); }

// Maps left, bottom and z = -nearDist to -1, and right, top and z = -farDist to 1. Opposite bounds
// must differ. For left 0 and right 800, m[0] = 0.0025 and m[3] = -1, so x = 800 gives 1.
void makeOrthoMatrix(MatrixF* out, F32 left, F32 right, F32 bottom, F32 top, F32 nearDist,
                     F32 farDist)
{
   F32* m = out->m;
   for (S32 i = 0; i < 16; ++i)
      m[i] = 0.0f;
   m[0] = 2.0f / (right - left);
   m[5] = 2.0f / (top - bottom);
   m[10] = 2.0f / (nearDist - farDist);
   m[3] = (right + left) / (left - right);
   m[7] = (top + bottom) / (bottom - top);
   m[11] = (nearDist + farDist) / (nearDist - farDist);
   m[15] = 1.0f;
}

void makeFrustumMatrix(MatrixF* out, F32 left, F32 right, F32 bottom, F32 top, F32 nearDist,
                       F32 farDist)
{
   F32* m = out->m;
   for (S32 i = 0; i < 16; ++i)
      m[i] = 0.0f;
   m[0] = 2.0f * nearDist / (right - left);
   m[2] = (right + left) / (right - left);
   m[5] = 2.0f * nearDist / (top - bottom);
   m[6] = (top + bottom) / (top - bottom);
   m[10] = (farDist + nearDist) / (nearDist - farDist);
   m[11] = 2.0f * nearDist * farDist / (nearDist - farDist);
   // This puts -z into w, so the later divide shrinks distant points. With near 1 and far 3, m[10]
   // = -2 and m[11] = -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
   m[14] = -1.0f;
}

void makePerspectiveMatrix(MatrixF* out, F32 fovDegrees, F32 aspect, F32 nearDist, F32 farDist,
                           bool vertical)
{
   // Half the angle reaches from the view axis to one edge, so the full angle must stay below 180
   // degrees. At 90 degrees, near 1 and aspect 2, a vertical angle gives half sizes 2 by 1, a
   // horizontal one 1 by 0.5.
   const F32 half = F32(F64(fovDegrees) * M_PI_D / 180.0) * 0.5f;
   F32 halfWidth, halfHeight;
   if (vertical)
   {
      halfHeight = std::tan(half) * nearDist;
      halfWidth = aspect * halfHeight;
   }
   else
   {
      halfWidth = std::tan(half) * nearDist;
      halfHeight = halfWidth / aspect;
   }
   makeFrustumMatrix(out, -halfWidth, halfWidth, -halfHeight, halfHeight, nearDist, farDist);
}

// mat should be a rotation plus translation, with any scaling passed separately in scale.
void transformPlaneWithScale(const MatrixF& mat, const Point3F& scale, const PlaneF& in,
                             PlaneF* out)
{
   matrixMulScalePlane(mat.m, &scale, &in, out);
}
