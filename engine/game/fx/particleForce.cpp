/*
 * Keeps one list of raw object pointers for the whole program and sums the pushes of its entries
 * on a point. Adding a listed object or removing an unlisted one only reports an error and leaves
 * the list as it was. The displacement pass asks each entry for its record during the call, so
 * changed settings count at once, and an entry that answers null is passed over.
 */
#include "game/fx/particleForce.h"

#include "console/console.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<SceneObject*>& forceList()
{
   static std::vector<SceneObject*> list;
   return list;
}

} // namespace

void ParticleForce::addForce(SceneObject* object)
{
   std::vector<SceneObject*>& list = forceList();
   if (std::find(list.begin(), list.end(), object) != list.end())
   {
      Con::errorf("Force already added.");
      return;
   }
   list.push_back(object);
}

void ParticleForce::removeForce(SceneObject* object)
{
   std::vector<SceneObject*>& list = forceList();
   auto found = std::find(list.begin(), list.end(), object);
   if (found == list.end())
   {
      Con::errorf("Force not added!");
      return;
   }
   list.erase(found);
}

const std::vector<SceneObject*>& ParticleForce::getForces() { return forceList(); }

void ParticleForce::displace(const Point3F& point, F32 extraAmount, Point3F* target)
{
   for (SceneObject* object : forceList())
   {
      const ParticleForce* force = object->getParticleForceInterface();
      if (!force)
         continue;
      Point3F offset = point - object->getRenderPosition();
      if (force->flat)
         offset.z = 0.0f;
      const F32 distanceSq = offset.lenSquared();
      // A point on the object has no direction to be pushed in.
      if (!(distanceSq < force->radius) || distanceSq == 0.0f)
         continue;
      const F32 strength = (force->amount + extraAmount) / distanceSq;
      // Dividing by the root makes offset a unit vector within the same product: amount 3, no
      // extra and offset (0.5, 0, 0) give distanceSq 0.25, strength 12 and push (12, 0, 0).
      Point3F push = offset * (strength / std::sqrt(distanceSq));
      if (force->reversed)
         push = -push;
      *target += push;
   }
}
