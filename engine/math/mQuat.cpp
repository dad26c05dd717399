// Quaternion and angle-axis conversions, arithmetic and interpolation.

#include "math/mQuat.h"

#include "math/mMatrix.h"

// Converts rotations between angle-axis, Euler, matrix and quaternion form, and combines, inverts,
// applies and blends them. The quaternion is the hub: angle-axis pairs reach matrices, and come
// back from them, by way of a temporary QuatF. Most operations overwrite the object and return it
// so that calls chain, and those taking quaternion operands copy them where an early write would
// spoil a later read. Length errors build up over repeated products and blends until normalize()
// is called.
QuatF& QuatF::setFromAngAxis(const AngAxisF& a)
{
   const F32 s = std::sin(0.5f * a.angle);
   x = a.axis.x * s;
   y = a.axis.y * s;
   z = a.axis.z * s;
   w = std::cos(0.5f * a.angle);
   return *this;
}

QuatF& QuatF::setFromMatrix(const MatrixF& mat)
{
   const F32* m = mat.m;
   const F32 trace = m[0] + m[5] + m[10];
   // For a rotation matrix the trace is 4w^2 - 1, so a positive one means |w| > 0.5 and dividing
   // by it below is accurate. The root is then 2w, and 0.5 / s is 1 / (4w).
   if (trace > 0.0f)
   {
      F32 s = std::sqrt(trace + 1.0f);
      w = 0.5f * s;
      s = 0.5f / s;
      x = (m[6] - m[9]) * s;
      y = (m[8] - m[2]) * s;
      z = (m[1] - m[4]) * s;
      return *this;
   }

   // Work from the largest diagonal element; ties keep the lower index.
   S32 i = 0;
   if (m[5] > m[0])
      i = 1;
   if (m[10] > m[i * 5])
      i = 2;
   // j and k follow i cyclically (1 gives 2 and 0), which keeps the sign of w right for each
   // choice of i.
   const S32 j = (i + 1) % 3;
   const S32 k = (j + 1) % 3;
   F32 q[3];
   // The root is twice the largest vector component, at least 1 here for a rotation matrix, so the
   // division is well away from 0. A half turn about X has diagonal (1, -1, -1): s = 2, q[0] = 1
   // and w = 0.
   F32 s = std::sqrt(m[i * 5] - (m[j * 5] + m[k * 5]) + 1.0f);
   q[i] = 0.5f * s;
   s = 0.5f / s;
   q[j] = (m[i * 4 + j] + m[j * 4 + i]) * s;
   q[k] = (m[i * 4 + k] + m[k * 4 + i]) * s;
   w = (m[j * 4 + k] - m[k * 4 + j]) * s;
   x = q[0];
   y = q[1];
   z = q[2];
   return *this;
}

QuatF& QuatF::setFromEuler(const Point3F& angles)
{
   // The negated half angles are what make this the inverse rotation: a Z angle of 90 degrees
   // gives z = -0.7071 and w = 0.7071, where setFromAngAxis about +Z gives z = +0.7071.
   const F32 hx = -0.5f * angles.x, hy = -0.5f * angles.y, hz = -0.5f * angles.z;
   const F32 sx = std::sin(hx), cx = std::cos(hx);
   const F32 sy = std::sin(hy), cy = std::cos(hy);
   const F32 sz = std::sin(hz), cz = std::cos(hz);
   w = cx * cy * cz + sx * sy * sz;
   x = sx * cy * cz + cx * sy * sz;
   y = cx * sy * cz - sx * cy * sz;
   z = cx * cy * sz - sx * sy * cz;
   return *this;
}

void QuatF::setMatrix(MatrixF* out) const
{
   // The limit applies to the squared length, so it cuts in at a vector part of about 3e-10; w is
   // not looked at.
   if (x * x + y * y + z * z >= 9.9999997e-20f)
      quatToMatrix(x, y, z, w, out->m);
   else
      out->identity();
}

QuatF& QuatF::add(const QuatF& q)
{
   x += q.x;
   y += q.y;
   z += q.z;
   w += q.w;
   return *this;
}

QuatF& QuatF::subtract(const QuatF& q)
{
   x -= q.x;
   y -= q.y;
   z -= q.z;
   w -= q.w;
   return *this;
}

QuatF& QuatF::scale(F32 s)
{
   x *= s;
   y *= s;
   z *= s;
   w *= s;
   return *this;
}

QuatF& QuatF::divideScalar(F32 s) { return scale(1.0f / s); }

// Rotating by the product applies a first and then b, because (ab)^-1 p (ab) = b^-1 (a^-1 p a) b.
QuatF& QuatF::multiply(const QuatF& a, const QuatF& b)
{
   const QuatF p = a, q = b;  // either may be this
   w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
   x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
   y = p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x;
   z = p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w;
   return *this;
}

QuatF& QuatF::mulAssign(const QuatF& q) { return multiply(*this, q); }

QuatF& QuatF::square()
{
   // Taken before w is overwritten, since the vector part needs the old w. For a unit quaternion
   // squaring doubles the angle: z = w = 0.7071 becomes z = 1, w = 0.
   const F32 t = 2.0f * w;
   w = w * w - (x * x + y * y + z * z);
   x *= t;
   y *= t;
   z *= t;
   return *this;
}

QuatF& QuatF::inverse()
{
   const F32 n = x * x + y * y + z * z + w * w;
   // A length of 1 needs no division, and a length of 0 must not be divided by; a zero quaternion
   // stays zero.
   if (n != 1.0f && n != 0.0f)
   {
      x = -x / n;
      y = -y / n;
      z = -z / n;
      w = w / n;
   }
   else
   {
      x = -x;
      y = -y;
      z = -z;
   }
   return *this;
}

QuatF& QuatF::divide(const QuatF& q)
{
   QuatF inv = q;
   inv.inverse();
   return multiply(*this, inv);
}

QuatF& QuatF::normalize()
{
   const F32 len = std::sqrt(x * x + y * y + z * z + w * w);
   if (len == 0.0f)
   {
      identity();
      return *this;
   }
   return scale(1.0f / len);
}

// Because inverse() divides by the squared length, a non-unit quaternion still rotates without
// scaling. A quarter turn about +Z takes (1, 0, 0) to (0, -1, 0). p is read before out is written,
// so both may be the same point.
void QuatF::rotatePoint(const Point3F& p, Point3F* out) const
{
   QuatF inv = *this;
   inv.inverse();
   QuatF r;
   r.multiply(inv, QuatF(p.x, p.y, p.z, 0.0f));
   r.mulAssign(*this);
   out->set(r.x, r.y, r.z);
}

namespace {

/// The four-component dot product (single precision) and the sign that takes
/// the shorter arc.
F64 arcCosine(const QuatF& a, const QuatF& b, F64* sign)
{
   F64 c = a.dot(b);
   *sign = 1.0;
   // q and -q are the same rotation, so a negative dot product means the negated b is nearer. The
   // angle taken from the result is then at most 90 degrees.
   if (c < 0.0)
   {
      c = -c;
      *sign = -1.0;
   }
   return c;
}

// Above this cosine, about 0.0045 radians apart, the blend is linear. That avoids dividing by a
// sine near 0 and keeps a dot product rounded above 1 away from acos.
constexpr F64 kNearlyParallel = 0.99999;

} // namespace

QuatF& QuatF::interpolate(const QuatF& a, const QuatF& b, F32 t)
{
   const QuatF qa = a, qb = b;  // either may be this
   F64 sign;
   const F64 c = arcCosine(qa, qb, &sign);
   F64 s0, s1;
   if (c >= kNearlyParallel)
   {
      s0 = 1.0 - t;
      s1 = sign * t;
   }
   else
   {
      const F64 theta = std::acos(c);
      const F64 invSin = 1.0 / std::sin(theta);
      s0 = std::sin((1.0 - t) * theta) * invSin;
      s1 = sign * std::sin(t * theta) * invSin;
   }
   x = F32(s0 * qa.x + s1 * qb.x);
   y = F32(s0 * qa.y + s1 * qb.y);
   z = F32(s0 * qa.z + s1 * qb.z);
   w = F32(s0 * qa.w + s1 * qb.w);
   return *this;
}

QuatF& QuatF::extrapolate(const QuatF& a, const QuatF& b, F32 t)
{
   const QuatF qa = a, qb = b;
   if (t == 0.0f)
   {
      // Interpolating by 0 gives a whatever the target, so nothing pins the
      // answer down; b is the least surprising one and avoids dividing by 0.
      *this = qb;
      return *this;
   }
   // Solves the interpolation formula for its end point. With a and b 30 degrees apart and t =
   // 0.5, the full arc theta is 60 degrees, so g = sin 60 / sin 30 = 1.732 and f = 1. In the
   // linear case t = 0.25 gives 4b - 3a when the sign is positive.
   F64 sign;
   const F64 c = arcCosine(qa, qb, &sign);
   F64 f, g;
   if (c >= kNearlyParallel)
   {
      f = (1.0 - t) / t;
      g = sign / t;
   }
   else
   {
      const F64 theta = std::acos(c) / t;
      const F64 invSin = 1.0 / std::sin(t * theta);
      g = sign * std::sin(theta) * invSin;
      f = std::sin((1.0 - t) * theta) * invSin;
   }
   x = F32(g * qb.x - f * qa.x);
   y = F32(g * qb.y - f * qa.y);
   z = F32(g * qb.z - f * qa.z);
   w = F32(g * qb.w - f * qa.w);
   return *this;
}

// Expects a unit quaternion, as w outside -1..1 makes acos and the root NaN. The angle lies in
// 0..2*pi, and s is the sine of half of it, which is divided out to recover a unit axis.
AngAxisF& AngAxisF::setFromQuat(const QuatF& q)
{
   const F32 w = q.w;
   angle = 2.0f * std::acos(w);
   const F32 s = std::sqrt(1.0f - w * w);
   if (s != 0.0f)
      axis.set(q.x * (1.0f / s), q.y * (1.0f / s), q.z * (1.0f / s));
   else
      axis.set(1.0f, 0.0f, 0.0f);
   return *this;
}

AngAxisF& AngAxisF::setFromMatrix(const MatrixF& m)
{
   return setFromQuat(QuatF(m));
}

void AngAxisF::setMatrix(MatrixF* out) const { QuatF(*this).setMatrix(out); }

// Rotating first leaves the translation unturned: a quarter turn about +Z with translation (5, 0,
// 0) takes (1, 0, 0) to (5, -1, 0).
void rotateTranslatePoint(const QuatTransformF& transform, const Point3F& p, Point3F* out)
{
   transform.rotation.rotatePoint(p, out);
   *out += transform.translation;
}
