#pragma once
// Contact records of swept and convex collision.
//
// A CollisionList holds the contacts found at one time t (a fraction of the
// sweep): a later contact is ignored and an earlier one replaces them all, so
// every record in the list shares t.  The list holds at most MaxCollisions;
// contacts beyond that are dropped.

#include "math/mPoint.h"

class SceneObject;

struct Collision
{
   /// Borrowed: the object whose polygon was touched.
   SceneObject* object = nullptr;
   Point3F point;
   Point3F normal;
   U32 material = 0;
   /// The index of the moving volume's face that touched.
   U32 face = 0;
   /// How squarely the face met the polygon: -(face normal . polygon normal).
   F32 faceDot = 0.0f;
   /// Written by the convex contact code; swept queries leave it alone.
   F32 distance = 0.0f;
};

struct CollisionList
{
   static constexpr U32 MaxCollisions = 64;

   U32 count = 0;
   Collision collision[MaxCollisions];
   /// The sweep fraction of the contacts held; 2.0 means nothing was hit.
   F32 t = 2.0f;
   /// The greatest face height among the contacts held at t.
   F32 maxHeight = 0.0f;
};
