#pragma once
// MatrixF: the one transform type.  16 F32 in row-major order, element
// m[r*4 + c] being row r, column c.  The first three columns of the upper
// 3 x 3 are the frame's X (right), Y (forward) and Z (up) axes in the parent
// space; elements 3, 7 and 11 hold the translation; a transform's bottom row is
// 0, 0, 0, 1 (projection matrices use it too).  Points are column vectors, so
// in a product a * b, b is applied first.
//
// A default-constructed matrix is the identity.  The heavy operations go
// through the math routine table (math/mMathFn.h).

#include "math/mMathFn.h"
#include "math/mPoint.h"

struct Box3F;

class MatrixF
{
public:
   F32 m[16];

   MatrixF() { identity(); }
   /// The rotation of Euler angles, optionally with a translation.
   explicit MatrixF(const Point3F& euler) { set(euler); }
   MatrixF(const Point3F& euler, const Point3F& position) { set(euler, position); }

   F32& operator[](S32 i) { return m[i]; }
   F32 operator[](S32 i) const { return m[i]; }
   F32& operator()(S32 row, S32 col) { return m[row * 4 + col]; }
   F32 operator()(S32 row, S32 col) const { return m[row * 4 + col]; }

   MatrixF& identity()
   {
      matrixIdentity(m);
      return *this;
   }
   MatrixF& set(const Point3F& euler)
   {
      matrixSetEuler(&euler, m);
      return *this;
   }
   MatrixF& set(const Point3F& euler, const Point3F& position)
   {
      matrixSetEulerPoint(&euler, &position, m);
      return *this;
   }

   /// Inverse of a transform whose bottom row is 0, 0, 0, 1.
   MatrixF& inverse()
   {
      matrixInverse(m);
      return *this;
   }
   /// Inverse of a rotation plus translation.
   MatrixF& affineInverse()
   {
      matrixAffineInverse(m);
      return *this;
   }
   MatrixF& transpose()
   {
      matrixTranspose(m);
      return *this;
   }
   /// this = this * diag(s.x, s.y, s.z, 1).
   MatrixF& scale(const Point3F& s)
   {
      matrixScale(m, &s);
      return *this;
   }
   MatrixF& normalize()
   {
      matrixNormalize(m);
      return *this;
   }
   F32 determinant() const { return matrixDeterminant(m); }

   /// Writes the transpose into 16 floats; the matrix is unchanged.
   void transposeTo(F32* out) const;
   /// Inverts a general 4 x 4 in place.  False, and the matrix unchanged, when
   /// the absolute determinant is below 1e-5.
   bool fullInverse();
   /// this = this * diag(x, y, z, 1).
   void scaleBy(F32 x, F32 y, F32 z);
   /// this = this * translation(x, y, z).
   void translateBy(F32 x, F32 y, F32 z);
   /// this = this * rotation of angle radians about (x, y, z).
   void rotateByAngAxis(F32 angle, F32 x, F32 y, F32 z);
   /// The Euler angles that matrixSetEuler turns back into this rotation.
   Point3F toEuler() const;
   /// A rotation plus translation with orthonormal axes (tolerance 1e-4).
   bool isAffine() const;
   /// Prints the matrix to the console, one line per column.
   void dump(const char* name) const;

   Point3F getColumn3(S32 col) const { return Point3F(m[col], m[col + 4], m[col + 8]); }
   void setColumn3(S32 col, const Point3F& v)
   {
      m[col] = v.x;
      m[col + 4] = v.y;
      m[col + 8] = v.z;
   }
   Point3F getRow3(S32 row) const { return Point3F(m[row * 4], m[row * 4 + 1], m[row * 4 + 2]); }
   Point3F getPosition() const { return getColumn3(3); }
   void setPosition(const Point3F& p) { setColumn3(3, p); }

   /// this = a * b.
   MatrixF& mul(const MatrixF& a, const MatrixF& b)
   {
      matrixMultiply(a.m, b.m, m);
      return *this;
   }
   /// this = this * b.
   MatrixF& mul(const MatrixF& b)
   {
      const MatrixF a = *this;
      matrixMultiply(a.m, b.m, m);
      return *this;
   }
   MatrixF operator*(const MatrixF& b) const
   {
      MatrixF out;
      matrixMultiply(m, b.m, out.m);
      return out;
   }
   /// A point through the whole transform.
   Point3F mulP(const Point3F& p) const
   {
      return Point3F(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                     m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                     m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
   }
   /// A direction through the upper 3 x 3.
   Point3F mulV(const Point3F& v) const
   {
      return Point3F(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                     m[8] * v.x + m[9] * v.y + m[10] * v.z);
   }
   Point4F mul(const Point4F& p) const
   {
      Point4F out;
      matrixMulPoint4(m, &p, &out);
      return out;
   }
   /// The axis-aligned box enclosing the transformed box, in place.
   void mul(Box3F& box) const;

   bool operator==(const MatrixF& o) const
   {
      for (S32 i = 0; i < 16; ++i)
         if (m[i] != o.m[i])
            return false;
      return true;
   }
   bool operator!=(const MatrixF& o) const { return !(*this == o); }
};

// Projection builders.  Each writes every element of out.
void makeOrthoMatrix(MatrixF* out, F32 left, F32 right, F32 bottom, F32 top, F32 nearDist,
                     F32 farDist);
void makeFrustumMatrix(MatrixF* out, F32 left, F32 right, F32 bottom, F32 top, F32 nearDist,
                       F32 farDist);
/// fovDegrees is the vertical field of view when vertical, else the horizontal.
void makePerspectiveMatrix(MatrixF* out, F32 fovDegrees, F32 aspect, F32 nearDist, F32 farDist,
                           bool vertical);

struct PlaneF;
/// The plane carried through the matrix applied after the scale.
void transformPlaneWithScale(const MatrixF& mat, const Point3F& scale, const PlaneF& in,
                             PlaneF* out);
