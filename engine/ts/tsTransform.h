#pragma once
// Quat16: a rotation stored in shapes as four S16 components x, y, z, w,
// each the float component times 32767 truncated toward zero; read back as
// stored / 32767.  The identity is (0, 0, 0, 32767).  Two are equal when
// all four components are.

#include "math/mMatrix.h"
#include "math/mQuat.h"

struct Quat16
{
   static constexpr F32 MaxValue = 32767.0f;

   S16 x = 0;
   S16 y = 0;
   S16 z = 0;
   S16 w = S16(MaxValue);

   void identity() { x = y = z = 0; w = S16(MaxValue); }
   QuatF getQuatF() const
   {
      return QuatF(x * (1.0f / MaxValue), y * (1.0f / MaxValue), z * (1.0f / MaxValue),
                   w * (1.0f / MaxValue));
   }
   /// Components outside -1..1 (or not numbers) are held at the limits.
   void set(const QuatF& q)
   {
      x = store(q.x);
      y = store(q.y);
      z = store(q.z);
      w = store(q.w);
   }
   bool operator==(const Quat16& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
   bool operator!=(const Quat16& o) const { return !(*this == o); }

private:
   static S16 store(F32 value)
   {
      const F32 scaled = value * MaxValue;
      return scaled >= MaxValue ? S16(MaxValue) : scaled > -MaxValue ? S16(scaled) : S16(-MaxValue);
   }
};
static_assert(sizeof(Quat16) == 8, "the stream form of a rotation");

/// The shapes' rotation blend: a linear interpolation of the components
/// (q1 negated when it points away from q2) scaled by a quadratic guess at
/// 1 / length.  Cheaper than a slerp and close to unit length, not exactly.
inline QuatF interpolateRotation(const QuatF& q1, const QuatF& q2, F32 t)
{
   const F32 sign = q1.dot(q2) < 0.0f ? -1.0f : 1.0f;
   const F32 x = sign * q1.x + (q2.x - sign * q1.x) * t;
   const F32 y = sign * q1.y + (q2.y - sign * q1.y) * t;
   const F32 z = sign * q1.z + (q2.z - sign * q1.z) * t;
   const F32 w = sign * q1.w + (q2.w - sign * q1.w) * t;
   const F32 l = x * x + y * y + z * z + w * w;
   const F32 m = l < 0.857f ? (0.699368f * l - 1.819985f) * l + 2.126369f
                            : (0.454012f * l - 1.403517f) * l + 1.949542f;
   return QuatF(x * m, y * m, z * m, w * m);
}

/// Scale application: the matrix post-multiplied by a diagonal scale, or by
/// R x S x R^-1 for an arbitrary scale (rotation q, factors s).
inline void applyScale(MatrixF& m, F32 s)
{
   m.scale(Point3F(s, s, s));
}
inline void applyScale(MatrixF& m, const Point3F& s)
{
   m.scale(s);
}
inline void applyScale(MatrixF& m, const QuatF& rotation, const Point3F& s)
{
   MatrixF r;
   rotation.setMatrix(&r);
   MatrixF inverse = r;
   inverse.inverse();
   r.scale(s);
   MatrixF rs;
   rs.mul(r, inverse);
   m.mul(MatrixF(m), rs);
}
