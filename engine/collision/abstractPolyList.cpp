/*
 * Keeps the transforms that carry a feeder's points and planes into list space, and does the work
 * the lists share: culling against an interest normal, feeding a box, and deriving a plane from
 * three points. setTransform refreshes the matrix and the plane transformer together, so it has to
 * come before points are added or planes are tested.
 */
#include "collision/abstractPolyList.h"

#include "math/mBox.h"

// --- PlaneTransformer ----------------------------------------------------------

void PlaneTransformer::set(const MatrixF& transform, const Point3F& scale)
{
   mTransform = transform;
   mScale = scale;
   // Under uneven scale a normal does not follow the points, hence the inverse transpose: a scale
   // of (2, 1, 1) alone gives diag(0.5, 1, 1).
   mTransposeInverse = transform;
   mTransposeInverse.scale(scale);
   mTransposeInverse.transpose();
   mTransposeInverse.fullInverse();
}

void PlaneTransformer::transform(const PlaneF& in, PlaneF& out) const
{
   Point3F normal = mTransposeInverse.mulV(in.getNormal());
   normal.normalize();
   // Normal times -d lies on the plane only if the normal has unit length: x = 2 has d = -2,
   // giving (2, 0, 0), which a scale of 3 moves to (6, 0, 0).
   const Point3F onPlane = mTransform.mulP(in.getNormal() * -in.d * mScale);
   out = PlaneF(onPlane, normal);
}

void PlaneTransformer::setIdentity()
{
   static const PlaneTransformer identity = [] {
      PlaneTransformer t;
      t.set(MatrixF(), Point3F(1.0f, 1.0f, 1.0f));
      return t;
   }();
   *this = identity;
}

// --- AbstractPolyList ----------------------------------------------------------

AbstractPolyList::AbstractPolyList()
{
   mPlaneTransformer.setIdentity();
}

AbstractPolyList::~AbstractPolyList()
{
   mInterestNormalRegistered = false;
}

bool AbstractPolyList::getMapping(MatrixF*, Box3F*)
{
   return false;
}

bool AbstractPolyList::isInterestedInPlane(const PlaneF& plane)
{
   if (!mInterestNormalRegistered)
      return true;
   const PlaneF listPlane = toListSpace(plane);
   return !(mDot(listPlane.getNormal(), mInterestNormal) >= 0.0f);
}

bool AbstractPolyList::isInterestedInPlane(U32 index)
{
   if (!mInterestNormalRegistered)
      return true;
   // Indexed planes are already in list space, so this one must not be transformed again.
   return !(mDot(getIndexedPlane(index).getNormal(), mInterestNormal) >= 0.0f);
}

void AbstractPolyList::setTransform(const MatrixF& transform, const Point3F& scale)
{
   mTransformMatrix = transform;
   mScale = scale;
   mMatrix.mul(mBaseMatrix, transform);
   mPlaneTransformer.set(mMatrix, scale);
}

void AbstractPolyList::setInterestNormal(const Point3F& normal)
{
   mInterestNormalRegistered = true;
   mInterestNormal = normal;
}

void AbstractPolyList::addBox(const Box3F& box)
{
   // The running corner walks the box so that the corners come in the order
   // the face table below names them.
   const Point3F extent = box.getExtents();
   Point3F corner = box.min;
   // The faces address corners as base + v, so addPoint must hand out consecutive indices here.
   const U32 base = addPoint(corner);
   const Point3F steps[7] = {
      Point3F(0, extent.y, 0),  Point3F(extent.x, 0, 0),  Point3F(0, -extent.y, 0),
      Point3F(0, 0, extent.z),  Point3F(-extent.x, 0, 0), Point3F(0, extent.y, 0),
      Point3F(extent.x, 0, 0),
   };
   for (const Point3F& step : steps)
   {
      corner += step;
      addPoint(corner);
   }

   static const U32 faces[6][4] = {
      {3, 2, 1, 0}, {7, 4, 5, 6}, {0, 5, 4, 3}, {6, 5, 0, 1}, {7, 6, 1, 2}, {4, 7, 2, 3},
   };
   for (U32 f = 0; f < 6; ++f)
   {
      begin(0, f);
      for (U32 v : faces[f])
         vertex(base + v);
      // The winding decides which way the face looks: corners 3, 2, 1 of face 0 give (0, -y, 0) x
      // (-x, 0, 0), which points down.
      plane(base + faces[f][0], base + faces[f][1], base + faces[f][2]);
      end();
   }
}

PlaneF AbstractPolyList::planeFromPoints(const Point3F& p1, const Point3F& p2, const Point3F& p3)
{
   Point3F normal = mCross(p1 - p2, p3 - p2);
   const F32 lengthSquared = normal.lenSquared();
   // The self-comparison fails for NaN, which the test against zero would let through.
   if (lengthSquared != 0.0f && lengthSquared == lengthSquared)
   {
      normal.normalize();
      return PlaneF(p2, normal);
   }
   return PlaneF(0.0f, 0.0f, 1.0f, -p2.z);
}
