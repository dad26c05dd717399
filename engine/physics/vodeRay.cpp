// Physics rays: the one query ray of the world cast through the searched
// spaces, and the nearest hit that faces it.
//
// ODE reports a hit for a ray that starts inside a sphere, box or capsule,
// with the normal turned against the ray, so facing alone would take it;
// such a geom is skipped when the start lies inside it (ODE's point-depth
// queries), and a ray from inside hits the surfaces beyond instead.
#include "physics/vode_local.h"

#include <cmath>

namespace vode {

namespace {

constexpr int MaxRayContacts = 64;

/// The spaces a ray searches, in order; the ignored space is never searched.
constexpr Space RaySpaces[] = {SoftCollidees, HardCollidees, Contexts, Colliders};

bool startsInside(dGeomID geom, const dReal* start)
{
   switch (dGeomGetClass(geom))
   {
   case dSphereClass:
      return dGeomSpherePointDepth(geom, start[0], start[1], start[2]) > 0;
   case dBoxClass:
      return dGeomBoxPointDepth(geom, start[0], start[1], start[2]) > 0;
   case dCapsuleClass:
      return dGeomCapsulePointDepth(geom, start[0], start[1], start[2]) > 0;
   default:
      return false;
   }
}

/// Where the walk of the searched spaces puts its contacts.
struct RayContacts
{
   dContactGeom* next;
   int room;
};

/// Called by ODE's space walk for each member whose bounds meet the ray's
/// and whose bits match it: a nested space is walked in turn, a geom is
/// collided.  This is what dCollide does with a space, without its dispatch
/// at every level of every ray.
void collectContacts(void* data, dGeomID a, dGeomID b)
{
   RayContacts* contacts = static_cast<RayContacts*>(data);
   if (contacts->room <= 0)
      return;
   if (dGeomIsSpace(a) || dGeomIsSpace(b))
   {
      dSpaceCollide2(a, b, data, &collectContacts);
      return;
   }
   const int count = dCollide(a, b, contacts->room, contacts->next, sizeof(dContactGeom));
   contacts->next += count;
   contacts->room -= count;
}

} // namespace

bool castRay(RayCastResult* result, const Point3F& start, const Point3F& end, U32 collideBits,
             SceneObject* excluded)
{
   if (!gState.world || !result)
      return false;
   const dReal from[3] = {start.x, start.y, start.z};
   const dReal delta[3] = {dReal(end.x) - start.x, dReal(end.y) - start.y, dReal(end.z) - start.z};
   const dReal length = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]);
   // ODE cannot aim a ray of no length, and a coordinate that is not a
   // number would reach its assertions.
   if (!(length > 0) || !std::isfinite(length) || !std::isfinite(from[0]) ||
       !std::isfinite(from[1]) || !std::isfinite(from[2]))
      return false;
   const dReal direction[3] = {delta[0] / length, delta[1] / length, delta[2] / length};

   dGeomID ray = gState.ray;
   dGeomRaySetLength(ray, length);
   dGeomRaySet(ray, from[0], from[1], from[2], direction[0], direction[1], direction[2]);
   dGeomSetCollideBits(ray, collideBits);

   dContactGeom contacts[MaxRayContacts];
   RayContacts found = {contacts, MaxRayContacts};
   for (Space space : RaySpaces)
      // An empty space holds no hit: ODE's space walk is not worth starting.
      if (found.room > 0 && dSpaceGetNumGeoms(gState.spaces[space]) > 0)
         dSpaceCollide2(ray, reinterpret_cast<dGeomID>(gState.spaces[space]), &found,
                        &collectContacts);
   const int count = int(found.next - contacts);

   const dContactGeom* best = nullptr;
   dGeomID bestGeom = nullptr;
   dReal bestDepth = length;
   for (int i = 0; i < count; ++i)
   {
      const dContactGeom& contact = contacts[i];
      dGeomID geom = contact.g1 == ray ? contact.g2 : contact.g1;
      if (ownerOf(geom) == excluded)
         continue;
      const dReal facing = direction[0] * contact.normal[0] + direction[1] * contact.normal[1] +
                           direction[2] * contact.normal[2];
      if (contact.depth < bestDepth && facing < 0 && !startsInside(geom, from))
      {
         best = &contact;
         bestGeom = geom;
         bestDepth = contact.depth;
      }
   }
   if (!best)
      return false;

   result->object = ownerOf(bestGeom);
   result->geom = bestGeom;
   result->categoryBits = U32(dGeomGetCategoryBits(bestGeom));
   result->point.set(F32(best->pos[0]), F32(best->pos[1]), F32(best->pos[2]));
   result->normal.set(F32(best->normal[0]), F32(best->normal[1]), F32(best->normal[2]));
   result->distance = F32(best->depth);
   return true;
}

} // namespace vode
