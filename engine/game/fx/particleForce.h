#pragma once
// Particle forces: scene objects that push sprite particles aside (a
// character walking through smoke).  Each pushing object answers
// getParticleForceInterface with a ParticleForce record and sits in one
// global list; sprite particles that allow displacement read the list every
// update.
//
// The push of one object on a point P: d = P - the object's render position
// (its height ignored when the force is flat); nothing when |d|^2 is at
// least `radius` (the radius value is compared with the squared distance,
// so the default 3 reaches about 1.73 units) or when P sits exactly on the
// object; otherwise (amount + the particle's own share) / |d|^2 along d,
// away from the object or, reversed, towards it.  Pushes add up.  An object
// must leave the list before it is destroyed.  Main thread only.

#include "math/mPoint.h"

#include <vector>

class SceneObject;

class ParticleForce
{
public:
   virtual ~ParticleForce() = default;

   bool active = false;
   /// Pull instead of push.
   bool reversed = false;
   /// Ignore height: the vertical offset counts as 0.
   bool flat = true;
   F32 amount = 3.0f;
   /// Reach, compared with the squared distance.
   F32 radius = 3.0f;

   /// Appends the object; "Force already added." when it is in the list.
   static void addForce(SceneObject* object);
   /// Removes the object keeping the others' order; "Force not added!" when
   /// it is not in the list.
   static void removeForce(SceneObject* object);
   static const std::vector<SceneObject*>& getForces();
   /// Adds every listed object's push on the point, with the particle's own
   /// extra amount, to target.
   static void displace(const Point3F& point, F32 extraAmount, Point3F* target);
};
