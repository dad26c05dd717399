// Scene "physics": the debug drawing of two box geoms, filled and then
// outlined, seen from above in window pixels (y downward, depth along z).
//
//   a box 200 x 200 x 200 centred at (400, 300): blue inside, yellow edges
//   a box 120 x 120 x 120 centred at (650, 300), turned 45 degrees about z
//   (a diamond): red inside, green edges
//
// The geoms belong to scene objects of the scene's own and are drawn where
// the physics world placed them; the world must exist (the engine's
// start-up makes it).

#include "console/console.h"
#include "math/mQuat.h"
#include "physics/vode.h"
#include "render/renderDevice.h"
#include "renderScenes.h"
#include "sim/sceneObject.h"

namespace {

/// A scene object whose physics geom is a box of its object box.
class BoxGeomObject : public SceneObject
{
public:
   BoxGeomObject(F32 half, const MatrixF& transform)
   {
      mObjBox = Box3F(-half, -half, -half, half, half, half);
      setTransform(transform);
      mPhysicsGeom.create(this, vode::GeomHolder::Box);
   }
   const vode::GeomHolder& holder() const { return mPhysicsGeom; }
};

} // namespace

bool drawPhysicsScene()
{
   if (!vode::getWorld())
   {
      Con::errorf("physics scene: there is no physics world");
      return false;
   }
   beginWindowPixelFrame();
   // Deep enough for the boxes; the drawing tests depth itself.
   loadOrthoProjection(0, 800, 600, 0, -1000, 1000);
   setBlendMode(0);

   MatrixF place;
   place.setPosition(Point3F(400, 300, 0));
   BoxGeomObject square(100, place);
   vode::renderGeom(square.holder(), ColorF(1, 1, 0, 1), true, ColorF(0, 0, 1, 1));

   MatrixF turned;
   AngAxisF(Point3F(0, 0, 1), 0.78539816f).setMatrix(&turned);
   turned.setPosition(Point3F(650, 300, 0));
   BoxGeomObject diamond(60, turned);
   vode::renderGeom(diamond.holder(), ColorF(0, 1, 0, 1), true, ColorF(1, 0, 0, 1));

   finishGL();
   return true;
}
