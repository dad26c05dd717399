// The rigid body's integrator, inertia set-ups and impulse responses.
#include "game/rigidBody.h"

#include <cmath>

namespace {

/// The upper 3 x 3 of m times v.
Point3F mul3(const MatrixF& m, const Point3F& v) { return m.mulV(v); }

const Point3F Zero(0.0f, 0.0f, 0.0f);

/// The cross-product matrix of v, element (i, j).
F32 crossElement(const Point3F& v, S32 i, S32 j)
{
   // Multiplying this matrix by b gives v x b. For v = (0, 0, 1) row 0 is (0, -1, 0) and row 1 is
   // (1, 0, 0), so b = (1, 0, 0) gives (0, 1, 0).
   const F32 table[3][3] = {{0.0f, -v.z, v.y}, {v.z, 0.0f, -v.x}, {-v.y, v.x, 0.0f}};
   return table[i][j];
}

/// A diagonal inertia tensor and its inverse.
void setDiagonalInertia(RigidBody* body, F32 a, F32 b, F32 c)
{
   // The matrices are 4 x 4, so the diagonal of the upper 3 x 3 sits at indices 0, 5 and 10. The
   // inverse must be made before updateInertialTensor, which reads only the inverse.
   body->objectInertia.identity();
   body->objectInertia[0] = a;
   body->objectInertia[5] = b;
   body->objectInertia[10] = c;
   body->invertObjectInertia();
   body->updateInertialTensor();
}

} // namespace

RigidBody::RigidBody()
    : force(Zero), moment(Zero), linearVelocity(Zero), position(Zero), linearMomentum(Zero),
      angularVelocity(Zero), angularMomentum(Zero), centerOfMass(Zero), worldCenterOfMass(Zero)
{
   // The object inertia starts as the identity too, so that a body used
   // before any inertia set-up holds defined numbers.
   objectInertia.identity();
   inverseObjectInertia.identity();
   inverseWorldInertia.identity();
}

void RigidBody::getTransform(MatrixF* out) const
{
   orientation.setMatrix(out);
   out->setPosition(position);
}

// position is the object's origin, not its centre of mass. The world inertia and the velocities
// stay as they were, so updateInertialTensor and updateVelocity must follow before anything relies
// on them for the new orientation.
void RigidBody::setTransform(const MatrixF& transform)
{
   orientation.setFromMatrix(transform);
   position = transform.getPosition();
   updateCenterOfMass();
}

void RigidBody::setCenterOfMass(const Point3F& point)
{
   centerOfMass = point;
   updateCenterOfMass();
}

void RigidBody::updateCenterOfMass()
{
   orientation.rotatePoint(centerOfMass, &worldCenterOfMass);
   worldCenterOfMass += position;
}

void RigidBody::translateCenterOfMass(const Point3F& oldPoint, const Point3F& newPoint)
{
   for (S32 i = 0; i < 3; ++i)
      for (S32 j = 0; j < 3; ++j)
      {
         const F32 o = crossElement(oldPoint, i, j);
         const F32 n = crossElement(newPoint, i, j);
         objectInertia[i * 4 + j] += mass * (o * o - n * n);
      }
   objectInertia[4] = objectInertia[1];
   objectInertia[8] = objectInertia[2];
   objectInertia[9] = objectInertia[6];
}

// Reads the mass at the time of the call, so set the mass first. The extents are full side
// lengths: mass 12 and extents (1, 2, 3) give k of about 1 and a diagonal of about 13, 10 and 5.
// At least two extents and the mass must be nonzero, or the diagonal holds a zero and has no
// inverse.
void RigidBody::setBoxInertia(const Point3F& extents)
{
   const F32 k = mass * 0.0833333f;
   const F32 x2 = extents.x * extents.x;
   const F32 y2 = extents.y * extents.y;
   const F32 z2 = extents.z * extents.z;
   setDiagonalInertia(this, k * (y2 + z2), k * (z2 + x2), k * (x2 + y2));
}

void RigidBody::setSphereInertia()
{
   // Two fifths of the mass, for radius 1: a mass of 5 gives 2 on each axis.
   const F32 k = F32(F64(mass) * 0.4);
   setDiagonalInertia(this, k, k, k);
}

void RigidBody::invertObjectInertia()
{
   inverseObjectInertia = objectInertia;
   inverseObjectInertia.inverse();
}

// Must run again after each change of orientation or of the inverse object inertia, since the
// impulse code multiplies world-space vectors by this tensor.
void RigidBody::updateInertialTensor()
{
   MatrixF rotation;
   orientation.setMatrix(&rotation);
   MatrixF transposed = rotation;
   transposed.transpose();
   inverseWorldInertia = rotation * inverseObjectInertia * transposed;
}

// The momenta are the primary state. A velocity written directly is lost at the next call unless
// its momentum is changed too.
void RigidBody::updateVelocity()
{
   linearVelocity = linearMomentum * inverseMass;
   angularVelocity = mul3(inverseWorldInertia, angularMomentum);
}

void RigidBody::clearForces()
{
   force = Zero;
   moment = Zero;
}

// The momenta go to zero with the velocities, or the next updateVelocity would bring the motion
// back. Forces are kept, and integrate does not look at the flag.
void RigidBody::setAtRest()
{
   atRest = true;
   linearVelocity = Zero;
   angularVelocity = Zero;
   linearMomentum = Zero;
   angularMomentum = Zero;
}

Point3F RigidBody::getVelocity(const Point3F& r) const
{
   return mCross(angularVelocity, r) + linearVelocity;
}

// n must be of unit length. When r is parallel to n the angular term vanishes and the result is
// the plain mass: an inverse mass of 0.5 gives 2.
F32 RigidBody::getZeroImpulse(const Point3F& r, const Point3F& n) const
{
   const Point3F b = mul3(inverseWorldInertia, mCross(r, n));
   return 1.0f / (inverseMass + mDot(mCross(b, r), n));
}

F32 RigidBody::getKineticEnergy() const
{
   // The angular velocity is turned into object space, where only the diagonal of the inverse
   // inertia is used. The result therefore holds for diagonal tensors such as the box and sphere
   // set-ups make.
   QuatF inverse = orientation;
   inverse.inverse();
   Point3F w;
   inverse.rotatePoint(angularVelocity, &w);
   return 0.5f * (mass * linearVelocity.lenSquared() + w.x * w.x / inverseObjectInertia[0] +
                  w.y * w.y / inverseObjectInertia[5] + w.z * w.z / inverseObjectInertia[10]);
}

void RigidBody::applyImpulse(const Point3F& r, const Point3F& impulse)
{
   atRest = false;
   linearMomentum += impulse;
   linearVelocity = linearMomentum * inverseMass;
   angularMomentum += mCross(r, impulse);
   angularVelocity = mul3(inverseWorldInertia, angularMomentum);
}

bool RigidBody::resolveCollision(const Point3F& point, const Point3F& normal)
{
   atRest = false;
   const Point3F r = point - worldCenterOfMass;
   const Point3F v = getVelocity(r);
   // The closing speed, positive when the point moves against the normal. With mass 1, restitution
   // 0.3, v = (0, 0, -2), normal (0, 0, 1) and r = 0, m is 2 and j is 2.6, so the body leaves at
   // 0.6.
   const F32 m = -mDot(v, normal);
   // Moving away (or a speed that is not a number): nothing to resolve.
   if (!(m >= 0.0f))
      return true;
   const F32 j = m * (1.0f + restitution) * getZeroImpulse(r, normal);
   Point3F impulse = normal * j;

   const Point3F tangent = v + normal * m;
   const F32 length = tangent.len();
   if (length != 0.0f)
   {
      // Friction acts against the slide, with the impulse that would stop it but at most j times
      // friction. With j = 2.6 and friction 0.5 the limit is 1.3: at mass 1 and r = 0, a slide of
      // 2 drops to 0.7 and a slide of 1 stops.
      const Point3F direction = tangent * (-1.0f / length);
      const F32 wanted = length * getZeroImpulse(r, direction);
      const F32 limit = j * friction;
      impulse += direction * (wanted < limit ? wanted : limit);
   }
   applyImpulse(r, impulse);
   return true;
}

bool RigidBody::resolveCollision(const Point3F& point, const Point3F& normal, RigidBody* other)
{
   // Cleared before the separation test, so this body's flag goes even when the call returns
   // false; the other's is cleared only by applyImpulse.
   atRest = false;
   const Point3F r1 = point - worldCenterOfMass;
   const Point3F r2 = point - other->worldCenterOfMass;
   const Point3F v1 = getVelocity(r1);
   const Point3F v2 = other->getVelocity(r2);
   // Negative while the bodies approach, with the normal pointing from the other body towards this
   // one. Two unit masses meeting centrally at speed 1 each give nv = -2, d = 2 and, with both
   // restitutions 0.3, an impulse of 1.09; each rebounds at 0.09.
   const F32 nv = mDot(v1, normal) - mDot(v2, normal);
   if (nv > 0.0f)
      return false;
   const Point3F c1 = mCross(mul3(inverseWorldInertia, mCross(r1, normal)), r1);
   const Point3F c2 = mCross(mul3(other->inverseWorldInertia, mCross(r2, normal)), r2);
   const F32 d = inverseMass + other->inverseMass + mDot(c1 + c2, normal);
   const Point3F impulse = normal * (-nv * (1.0f + restitution * other->restitution) / d);
   applyImpulse(r1, impulse);
   other->applyImpulse(r2, -impulse);
   return true;
}

void RigidBody::integrate(F32 dt)
{
   const F32 a = angularVelocity.len();
   if (a != 0.0f)
   {
      // dq is a turn of a * dt about the axis of the angular velocity. Dividing the sine by a also
      // normalizes that axis, hence the test for zero above.
      const F32 half = -0.5f * a * dt;
      const F32 s = std::sin(half) / a;
      const QuatF dq(angularVelocity.x * s, angularVelocity.y * s, angularVelocity.z * s,
                     std::cos(half));
      orientation.mulAssign(dq);
      orientation.normalize();
      Point3F offset;
      // The body turns about its centre of mass, so the origin has to swing around it by the same
      // turn.
      dq.rotatePoint(position - worldCenterOfMass, &offset);
      position = worldCenterOfMass + offset;
   }
   angularMomentum += moment * dt;
   // Moves by the velocity from before this step's force, which enters the momentum only on the
   // next line.
   position += linearVelocity * dt;
   linearMomentum += force * dt;
   linearVelocity = linearMomentum * inverseMass;
   // The order matters: the tensor needs the new orientation, the angular velocity needs the new
   // tensor, and the centre of mass needs the final position and orientation.
   updateInertialTensor();
   updateVelocity();
   updateCenterOfMass();
}
