#pragma once
// The physics world.  It advances in fixed steps of 1/60 s, at most five per
// call.  Scene objects own their physics geometry through a GeomHolder, and
// game code probes that geometry with castRay.
//
// Until the physics layer exists there is no world: stepping does nothing,
// a holder holds nothing and no ray hits anything.

#include "math/mColor.h"
#include "math/mPoint.h"
#include "platform/types.h"

class SceneObject;
// ODE's geometry and contact records (ode/ode.h), named here only.
struct dxGeom;
struct dContact;

namespace vode {

/// Creates the physics world.
void init();
/// Advances the world by the elapsed seconds.
void step(F32 seconds);

/// The physics geometry a scene object owns: one geom, or none.  Every
/// operation does nothing while the holder is empty.
class GeomHolder
{
public:
   enum Kind : U32
   {
      Sphere = 0,
      Box = 1,
   };

   /// Replaces any geom held by one of the kind, sized, placed and filtered
   /// from the object; another kind leaves the holder empty.
   void create(SceneObject* object, U32 kind);
   void destroy();
   /// Follows the owner's world box centre and rotation.
   void updateTransform();
   /// Follows the owner's object box and scale.
   void updateSize();
   void updateCategoryBits();
   /// Also moves the geom to the space its bits select.
   void updateCollideBits();

   dxGeom* getGeom() const { return mGeom; }

private:
   dxGeom* mGeom = nullptr;
};

/// The nearest physics surface a ray met.
struct RayCastResult
{
   SceneObject* object = nullptr;
   dxGeom* geom = nullptr;
   U32 categoryBits = 0;
   Point3F point;
   Point3F normal;
   F32 distance = 0.0f;
};

/// The nearest surface facing the ray from start to end among the geoms
/// whose category bits meet collideBits, skipping the excluded object's;
/// false, with the result untouched, when there is none.
bool castRay(RayCastResult* result, const Point3F& start, const Point3F& end, U32 collideBits,
             SceneObject* excluded);

/// Debug drawing of a holder's geom at its place.
void renderGeom(const GeomHolder& holder, const ColorF& lineColor, bool drawFilled,
                const ColorF& fillColor);

} // namespace vode
