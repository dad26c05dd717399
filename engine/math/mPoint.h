/*
 * Supplies the vector arithmetic that the matrix, plane, rectangle and quaternion code is built
 * on, for integer, single and double precision components. Binary operators build a new value and
 * leave their operands alone, while compound operators, setters and the normalising methods change
 * the object in place. Comparison is exact per component with no tolerance, so results that differ
 * by one rounding step are unequal. Integer points follow integer rules for division, whereas the
 * floating-point ones let infinities and NaN pass through.
 */
#pragma once
// Points: plain value types copied by value, with no virtual operations and
// no owned memory.  A Point3F is a position, a direction, a scale or a set of
// Euler angles (rotations about X, Y and Z in radians).  World axes: Z is up,
// Y is forward, X is to the right.
//
// Default construction gives zero.  Normalisation goes through the math
// routine table (math/mMathFn.h) so that every caller shares one
// implementation.

#include "platform/types.h"

#include <cmath>

struct Point2I
{
   S32 x = 0;
   S32 y = 0;

   constexpr Point2I() = default;
   constexpr Point2I(S32 x_, S32 y_) : x(x_), y(y_) {}

   void set(S32 x_, S32 y_) { x = x_; y = y_; }

   bool operator==(const Point2I& o) const { return x == o.x && y == o.y; }
   bool operator!=(const Point2I& o) const { return !(*this == o); }
   Point2I operator+(const Point2I& o) const { return Point2I(x + o.x, y + o.y); }
   Point2I operator-(const Point2I& o) const { return Point2I(x - o.x, y - o.y); }
   Point2I operator-() const { return Point2I(-x, -y); }
   Point2I operator*(S32 s) const { return Point2I(x * s, y * s); }
   // Integer division truncates toward zero, so (-3, 3) / 2 is (-1, 1) and not (-2, 1). The
   // divisor must not be 0.
   Point2I operator/(S32 s) const { return Point2I(x / s, y / s); }
   Point2I& operator+=(const Point2I& o) { x += o.x; y += o.y; return *this; }
   Point2I& operator-=(const Point2I& o) { x -= o.x; y -= o.y; return *this; }
};

struct Point2F
{
   F32 x = 0.0f;
   F32 y = 0.0f;

   constexpr Point2F() = default;
   constexpr Point2F(F32 x_, F32 y_) : x(x_), y(y_) {}

   void set(F32 x_, F32 y_) { x = x_; y = y_; }
   F32 lenSquared() const { return x * x + y * y; }
   F32 len() const { return std::sqrt(lenSquared()); }
   // Exact test on the components, not on the length: (1e-30, 0) is not zero here, although its
   // square underflows and len() returns 0.
   bool isZero() const { return x == 0.0f && y == 0.0f; }
   void normalize();
   void normalize(F32 length);

   bool operator==(const Point2F& o) const { return x == o.x && y == o.y; }
   // Defined through == so the two stay opposites; a point holding a NaN therefore differs even
   // from itself.
   bool operator!=(const Point2F& o) const { return !(*this == o); }
   Point2F operator+(const Point2F& o) const { return Point2F(x + o.x, y + o.y); }
   Point2F operator-(const Point2F& o) const { return Point2F(x - o.x, y - o.y); }
   Point2F operator-() const { return Point2F(-x, -y); }
   Point2F operator*(F32 s) const { return Point2F(x * s, y * s); }
   Point2F operator/(F32 s) const { return Point2F(x / s, y / s); }
   Point2F& operator+=(const Point2F& o) { x += o.x; y += o.y; return *this; }
   Point2F& operator-=(const Point2F& o) { x -= o.x; y -= o.y; return *this; }
   // The factor is passed by value, so p *= p.x scales both components by the old x even though x
   // is overwritten first.
   Point2F& operator*=(F32 s) { x *= s; y *= s; return *this; }
};

/// Double precision; used only by the double-precision math routines.
struct Point2D
{
   F64 x = 0.0;
   F64 y = 0.0;

   constexpr Point2D() = default;
   constexpr Point2D(F64 x_, F64 y_) : x(x_), y(y_) {}

   F64 len() const { return std::sqrt(x * x + y * y); }
   void normalize();
   void normalize(F64 length);
   bool operator==(const Point2D& o) const { return x == o.x && y == o.y; }
};

// The three-component type shared by positions, directions, scales and angles; nothing in the type
// tells these uses apart, so the caller must keep track of which one a value is.
struct Point3F
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;

   constexpr Point3F() = default;
   constexpr Point3F(F32 x_, F32 y_, F32 z_) : x(x_), y(y_), z(z_) {}

   void set(F32 x_, F32 y_, F32 z_) { x = x_; y = y_; z = z_; }
   void zero() { x = y = z = 0.0f; }
   // Cheaper than len() when only comparing distances, provided the limit is squared too.
   // Components around 1e20 overflow F32 when squared and give infinity.
   F32 lenSquared() const { return x * x + y * y + z * z; }
   F32 len() const { return std::sqrt(lenSquared()); }
   bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
   /// Unit length; the zero vector becomes (0, 0, 1).
   void normalize();
   /// Scales to the given length.
   void normalize(F32 length);
   /// (1 - t) * a + t * b per component.
   void interpolate(const Point3F& a, const Point3F& b, F32 t);

   // Index 0 is x and 1 is y; every other index, including -1 or 3, gives z, so a wrong index is
   // not caught.
   F32 operator[](S32 i) const { return i == 0 ? x : (i == 1 ? y : z); }
   // Returns a reference into this point, so it is valid only as long as the point lives.
   F32& operator[](S32 i) { return i == 0 ? x : (i == 1 ? y : z); }

   bool operator==(const Point3F& o) const { return x == o.x && y == o.y && z == o.z; }
   bool operator!=(const Point3F& o) const { return !(*this == o); }
   Point3F operator+(const Point3F& o) const { return Point3F(x + o.x, y + o.y, z + o.z); }
   Point3F operator-(const Point3F& o) const { return Point3F(x - o.x, y - o.y, z - o.z); }
   Point3F operator-() const { return Point3F(-x, -y, -z); }
   Point3F operator*(F32 s) const { return Point3F(x * s, y * s, z * s); }
   // Divides each component separately, which can round differently from multiplying by 1 / s. A
   // zero divisor gives infinities, or NaN for components that are zero.
   Point3F operator/(F32 s) const { return Point3F(x / s, y / s, z / s); }
   /// Component-wise product.
   Point3F operator*(const Point3F& o) const { return Point3F(x * o.x, y * o.y, z * o.z); }
   Point3F& operator+=(const Point3F& o) { x += o.x; y += o.y; z += o.z; return *this; }
   Point3F& operator-=(const Point3F& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
   Point3F& operator*=(F32 s) { x *= s; y *= s; z *= s; return *this; }
   Point3F& operator/=(F32 s) { x /= s; y /= s; z /= s; return *this; }
};

// Lets the factor stand on the left; it forwards to the member operator so both orders give
// identical results.
inline Point3F operator*(F32 s, const Point3F& p) { return p * s; }

// For unit vectors this is the cosine of the angle between them: positive when they point the same
// way, 0 when perpendicular. For other lengths it is scaled by both lengths.
inline F32 mDot(const Point3F& a, const Point3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Perpendicular to both inputs, and swapping them flips the sign: (1, 0, 0) with (0, 1, 0) gives
// (0, 0, 1), so right cross forward is up. Parallel or zero inputs give the zero vector, which
// matters if the result is normalised afterwards.
inline Point3F mCross(const Point3F& a, const Point3F& b)
{
   return Point3F(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/// Double precision; used only by the double-precision math routines.
struct Point3D
{
   F64 x = 0.0;
   F64 y = 0.0;
   F64 z = 0.0;

   constexpr Point3D() = default;
   constexpr Point3D(F64 x_, F64 y_, F64 z_) : x(x_), y(y_), z(z_) {}
   // Widening loses nothing, but it is explicit so that a switch to double precision is visible at
   // the call.
   explicit Point3D(const Point3F& p) : x(p.x), y(p.y), z(p.z) {}

   F64 len() const { return std::sqrt(x * x + y * y + z * z); }
   void normalize();
   void normalize(F64 length);
   void interpolate(const Point3D& a, const Point3D& b, F64 t);
   bool operator==(const Point3D& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Here w starts at 0 like the other components, unlike QuatF, whose default w of 1 makes it the
// identity rotation.
struct Point4F
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
   F32 w = 0.0f;

   constexpr Point4F() = default;
   constexpr Point4F(F32 x_, F32 y_, F32 z_, F32 w_) : x(x_), y(y_), z(z_), w(w_) {}

   void set(F32 x_, F32 y_, F32 z_, F32 w_) { x = x_; y = y_; z = z_; w = w_; }
   bool operator==(const Point4F& o) const
   {
      return x == o.x && y == o.y && z == o.z && w == o.w;
   }
   bool operator!=(const Point4F& o) const { return !(*this == o); }
};
