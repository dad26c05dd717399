#pragma once
// Frustum: the six planes of a view volume, for culling boxes.
//
// The planes come from a matrix M that maps points to clip space (rows r0 to
// r3): left -(r3 + r0), right r0 - r3, top r1 - r3, bottom -(r3 + r1),
// near -(r3 + r2), far r2 - r3, each scaled so its normal has length 1.  A
// point p lies outside a plane when a p.x + b p.y + c p.z + d > 0, so the
// inside of all six is the volume -w <= x, y, z <= w of clip space.
//
// update() follows the render device: it takes projection x view x world
// whenever that product's serial changed, so the planes are in the space of
// the current world matrix and meshes drawn under one world matrix share one
// extraction.

#include "math/mMatrix.h"
#include "math/mPlane.h"
#include "math/mPoint.h"

class Frustum
{
public:
   enum PlaneIndex
   {
      Left,
      Right,
      Top,
      Bottom,
      Near,
      Far,
      PlaneCount
   };

   Frustum() = default;

   /// The planes of m; the serial becomes 0.
   void setFromMatrix(const MatrixF& m);
   /// Re-extracts the planes when the device's combined matrix changed.
   void update();

   const PlaneF* getPlanes() const { return mPlanes; }
   const PlaneF& getPlane(U32 index) const { return mPlanes[index]; }
   U32 getSerial() const { return mSerial; }

private:
   PlaneF mPlanes[PlaneCount];
   U32 mSerial = 0;
};

/// Results of classifyBoxFrustum.
enum FrustumClass : S32
{
   BoxOutside = 0,
   BoxIntersects = 1,
   BoxInside = 2,
};

/// Where an axis-aligned box lies against six planes.  A box touching a
/// plane from inside intersects; a box with a minimum above its maximum (or
/// NaN corners) is empty and lies outside.
S32 classifyBoxFrustum(const PlaneF* planes, const Point3F& minCorner, const Point3F& maxCorner);

/// Called when the shadow pass ends its frustum tests; does nothing (a place
/// to stop in a debugger).
void frustumTestHook();
