// Closed-form real roots of polynomials of degree 2, 3 and 4 with F32
// coefficients, highest power first.  Each solver falls back to the next lower
// one (through the routine table) when its leading coefficient is zero.
//
// "Zero" means strictly between -1e-8 and 1e-8, for coefficients and for the
// discriminants and depressed coefficients below.  No further tolerance is
// applied, so a quartic whose intermediate values come out slightly negative
// through rounding reports no roots.

#include "math/mMathFn.h"
#include "math/mMath_local.h"

namespace {

constexpr F32 kZeroBand = 1e-8f;

inline bool isZero(F32 v) { return v > -kZeroBand && v < kZeroBand; }

/// Cube root through pow with the single-precision third, in double.
F64 cubeRoot(F64 v)
{
   constexpr F64 third = 0.3333333432674408;
   return v < 0.0 ? -std::pow(-v, third) : std::pow(v, third);
}

void sortAscending(F32* roots, U32 count)
{
   for (U32 i = 0; i < count; ++i)
      for (U32 j = i + 1; j < count; ++j)
         if (roots[j] < roots[i])
         {
            const F32 t = roots[i];
            roots[i] = roots[j];
            roots[j] = t;
         }
}

} // namespace

U32 solveQuadratic_C(F32 a, F32 b, F32 c, F32* roots)
{
   if (isZero(a))
   {
      if (isZero(b))
         return 0;
      roots[0] = -c / b;
      return 1;
   }
   const F32 disc = b * b + (c * a) * -4.0f;
   const F32 inv2a = 1.0f / (2.0f * a);
   if (isZero(disc))
   {
      roots[0] = -b * inv2a;
      return 1;
   }
   if (disc <= 0.0f)
      return 0;
   const F32 s = std::sqrt(disc);
   const F32 r0 = (s - b) * inv2a;
   const F32 r1 = (-b - s) * inv2a;
   if (r1 < r0)
   {
      roots[0] = r1;
      roots[1] = r0;
   }
   else
   {
      roots[0] = r0;
      roots[1] = r1;
   }
   return 2;
}

U32 solveCubic_C(F32 a, F32 b, F32 c, F32 d, F32* roots)
{
   if (isZero(a))
      return solveQuadratic(b, c, d, roots);

   const F32 inv = 1.0f / a;
   const F32 B = b * inv, C = c * inv, D = d * inv;
   const F32 t = 0.33333334f;   // 1/3
   const F32 k = 0.074074075f;  // 2/27
   const F32 Q = (C - B * B * t) * t;
   const F32 R = (B * B * B * k + D - C * B * t) * 0.5f;
   const F32 disc = R * R + Q * Q * Q;

   U32 count;
   if (isZero(disc))
   {
      if (isZero(R))
      {
         roots[0] = 0.0f;
         count = 1;
      }
      else
      {
         const F32 u = F32(cubeRoot(-R));
         roots[0] = 2.0f * u;
         roots[1] = -u;
         count = 2;
      }
   }
   else if (disc > 0.0f)
   {
      const F32 s = std::sqrt(disc);
      roots[0] = F32(cubeRoot(s - R) - cubeRoot(s + R));
      count = 1;
   }
   else
   {
      // Three real roots.
      const F32 cosine = -R / std::sqrt(-(Q * Q * Q));
      const F32 phi = std::acos(cosine) * t;
      const F32 m = 2.0f * std::sqrt(-Q);
      constexpr F64 thirdPi = 1.0471975511965976;
      roots[0] = m * std::cos(phi);
      roots[1] = F32(-F64(m) * std::cos(F64(phi) + thirdPi));
      roots[2] = F32(-F64(m) * std::cos(F64(phi) - thirdPi));
      count = 3;
   }

   const F32 shift = B * t;
   for (U32 i = 0; i < count; ++i)
      roots[i] -= shift;
   sortAscending(roots, count);
   return count;
}

U32 solveQuartic_C(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots)
{
   if (isZero(a))
      return solveCubic(b, c, d, e, roots);

   const F32 inv = 1.0f / a;
   const F32 B = b * inv, C = c * inv, D = d * inv, E = e * inv;
   const F32 B2 = B * B;
   const F32 p = -0.375f * B2 + C;
   const F32 q = 0.125f * B2 * B - 0.5f * B * C + D;
   const F32 r = E - 0.01171875f * B2 * B2 + 0.0625f * C * B2 - 0.25f * D * B;

   U32 count;
   if (isZero(r))
   {
      // One root of the depressed quartic is 0; the others solve y^3 + p y + q.
      count = solveCubic(1.0f, 0.0f, p, q, roots);
      roots[count++] = 0.0f;
   }
   else
   {
      // Ferrari: the smallest root of the resolvent cubic splits the depressed
      // quartic into two quadratics.
      solveCubic(1.0f, -0.5f * p, -r, 0.5f * p * r - 0.125f * q * q, roots);
      const F32 z = roots[0];
      F32 u = z * z - r;
      F32 v = 2.0f * z - p;
      if (isZero(u))
         u = 0.0f;
      else if (u > 0.0f)
         u = std::sqrt(u);
      else
         return 0;
      if (isZero(v))
         v = 0.0f;
      else if (v > 0.0f)
         v = std::sqrt(v);
      else
         return 0;
      count = solveQuadratic(1.0f, v, z - u, roots);
      count += solveQuadratic(1.0f, -v, z + u, roots + count);
   }

   const F32 shift = 0.25f * B;
   for (U32 i = 0; i < count; ++i)
      roots[i] -= shift;
   sortAscending(roots, count);
   return count;
}
