#pragma once
// Rotations as quaternions (stored and interpolated) and as angle-axis pairs
// (exchanged with scripts).  Both become matrices through quatToMatrix of the
// routine table.
//
// Convention: rotating a point p by q is the vector part of q^-1 * (p, 0) * q
// under the Hamilton product, which equals transforming p by the matrix of q.
// The quaternion of an angle-axis is (sin(angle/2) * axis, cos(angle/2)).
// Rotations are unit quaternions; nothing enforces unit length.

#include "math/mPoint.h"

class MatrixF;
struct AngAxisF;

struct QuatF
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
   F32 w = 1.0f;

   constexpr QuatF() = default;
   constexpr QuatF(F32 x_, F32 y_, F32 z_, F32 w_) : x(x_), y(y_), z(z_), w(w_) {}
   explicit QuatF(const AngAxisF& a) { setFromAngAxis(a); }
   explicit QuatF(const MatrixF& m) { setFromMatrix(m); }

   void set(F32 x_, F32 y_, F32 z_, F32 w_) { x = x_; y = y_; z = z_; w = w_; }
   void identity() { set(0.0f, 0.0f, 0.0f, 1.0f); }

   QuatF& setFromAngAxis(const AngAxisF& a);
   /// Inverse of quatToMatrix for rotation matrices (up to the overall sign).
   QuatF& setFromMatrix(const MatrixF& m);
   /// The quaternion whose matrix is the transpose (the inverse rotation) of
   /// matrixSetEuler of the same angles.
   QuatF& setFromEuler(const Point3F& angles);
   /// Writes the rotation matrix; a vector part too small to define an axis
   /// gives the identity.
   void setMatrix(MatrixF* out) const;

   QuatF& add(const QuatF& q);
   QuatF& subtract(const QuatF& q);
   QuatF& scale(F32 s);
   QuatF& divideScalar(F32 s);
   /// this = a * b (Hamilton product).
   QuatF& multiply(const QuatF& a, const QuatF& b);
   /// this = this * q.
   QuatF& mulAssign(const QuatF& q);
   /// this = this * this.
   QuatF& square();
   /// The conjugate divided by the squared length (the conjugate alone when
   /// that is exactly 1 or 0).
   QuatF& inverse();
   /// this = this * inverse of q.
   QuatF& divide(const QuatF& q);
   /// Unit length; a zero quaternion becomes the identity.
   QuatF& normalize();
   F32 dot(const QuatF& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }

   /// out = the vector part of q^-1 * (p, 0) * q.
   void rotatePoint(const Point3F& p, Point3F* out) const;

   /// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter
   /// arc; the result is not re-normalised.
   QuatF& interpolate(const QuatF& a, const QuatF& b, F32 t);
   QuatF& interpolateTo(const QuatF& q, F32 t) { return interpolate(*this, q, t); }
   /// The q for which interpolating from a towards q by t gives b.  With t = 0
   /// no such q is determined and the result is b.
   QuatF& extrapolate(const QuatF& a, const QuatF& b, F32 t);

   bool operator==(const QuatF& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
   bool operator!=(const QuatF& o) const { return !(*this == o); }
};

struct AngAxisF
{
   Point3F axis;
   F32 angle = 0.0f;  // radians

   constexpr AngAxisF() = default;
   constexpr AngAxisF(const Point3F& axis_, F32 angle_) : axis(axis_), angle(angle_) {}
   explicit AngAxisF(const QuatF& q) { setFromQuat(q); }
   explicit AngAxisF(const MatrixF& m) { setFromMatrix(m); }

   void set(const Point3F& axis_, F32 angle_) { axis = axis_; angle = angle_; }
   /// An angle of 0 gives the axis (1, 0, 0).
   AngAxisF& setFromQuat(const QuatF& q);
   AngAxisF& setFromMatrix(const MatrixF& m);
   void setMatrix(MatrixF* out) const;
};

/// A rotation followed by a translation.
struct QuatTransformF
{
   QuatF rotation;
   Point3F translation;
};

/// out = p rotated by the transform's rotation, plus its translation.
void rotateTranslatePoint(const QuatTransformF& transform, const Point3F& p, Point3F* out);
