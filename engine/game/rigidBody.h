#pragma once
// RigidBody: a self-contained rigid-body state with an explicit integrator,
// offered as a utility (bodies of the game use the physics layer over ODE).
//
// State: position and quaternion orientation, linear and angular momentum
// with the velocities derived from them, the inertia tensor in object space
// and its inverse, the inverse tensor in world space (R I^-1 R^T, upper
// 3 x 3 of 4 x 4 matrices), the centre of mass in object and world space,
// restitution and friction for the impulse responses, and a rest flag that
// any impulse clears.  `force` and `moment` accumulate until clearForces.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"

class RigidBody
{
public:
   Point3F force;
   Point3F moment;
   Point3F linearVelocity;
   Point3F position;
   Point3F linearMomentum;
   Point3F angularVelocity;
   QuatF orientation;
   Point3F angularMomentum;
   MatrixF objectInertia;
   MatrixF inverseObjectInertia;
   MatrixF inverseWorldInertia;
   Point3F centerOfMass;
   Point3F worldCenterOfMass;
   F32 mass = 1.0f;
   F32 inverseMass = 1.0f;
   F32 restitution = 0.3f;
   F32 friction = 0.5f;
   bool atRest = false;

   /// At rest nowhere: zero vectors, identity orientation and inertia
   /// tensors, unit mass.
   RigidBody();

   void getTransform(MatrixF* out) const;
   /// Orientation and position from the matrix, then the world centre of mass.
   void setTransform(const MatrixF& transform);
   void setCenterOfMass(const Point3F& point);
   /// Parallel-axis shift of the object inertia from one centre to another
   /// (the stored centre stays).
   void translateCenterOfMass(const Point3F& oldPoint, const Point3F& newPoint);
   /// A solid box of the extents, and a solid unit sphere.
   void setBoxInertia(const Point3F& extents);
   void setSphereInertia();
   void invertObjectInertia();

   Point3F getOriginVector(const Point3F& worldPoint) const { return worldPoint - worldCenterOfMass; }
   /// The velocity of the point r from the centre of mass.
   Point3F getVelocity(const Point3F& r) const;
   /// The impulse per unit of velocity change along n at r.
   F32 getZeroImpulse(const Point3F& r, const Point3F& n) const;
   F32 getKineticEnergy() const;
   void applyImpulse(const Point3F& r, const Point3F& impulse);
   /// A contact with a static surface: the restitution and friction
   /// impulse unless the point moves away; always true.
   bool resolveCollision(const Point3F& point, const Point3F& normal);
   /// A contact between two bodies: equal and opposite impulses; false (and
   /// nothing changes) when they separate.
   bool resolveCollision(const Point3F& point, const Point3F& normal, RigidBody* other);
   /// One explicit step of dt seconds.
   void integrate(F32 dt);

   void updateInertialTensor();
   void updateVelocity();
   void updateCenterOfMass();
   void clearForces();
   void setAtRest();
   bool isAtRest() const { return atRest; }
};
