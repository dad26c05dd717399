// Scene "collision": the debug drawing of a collision shape in
// surface-material mode, seen from above in window pixels (y downward).
//
//   a square 200 x 200 centred at (400, 300), two triangles of a "grass"
//   material: filled in grass's colour (0, 128, 0), then its triangles'
//   edges (the square's sides and the diagonal from (300, 200) to
//   (500, 400)) in yellow, three pixels wide
//
// The shape is made from a description; the physics world must exist (the
// engine's start-up makes it).
#include "console/console.h"
#include "physics/vodeCollisionShape.h"
#include "render/renderDevice.h"
#include "renderScenes.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShapeInstance.h"

#include <memory>
#include <string>

bool drawCollisionScene()
{
   if (!vode::getWorld())
   {
      Con::errorf("collision scene: there is no physics world");
      return false;
   }
   ShapeDesc desc;
   std::string error;
   std::unique_ptr<TSShape> shape;
   if (parseShapeDesc("version 29\nmaterial grass\nobject Col-square subtree 0\n"
                      "mesh quad 200 200 as tris material grass at 400 300 0\n"
                      "detail Collision-1 -1\n",
                      desc, error))
      shape.reset(buildShape(desc, error));
   if (!shape)
   {
      Con::errorf("collision scene: %s", error.c_str());
      return false;
   }
   TSShapeInstance instance(shape.get(), false);
   vode::CollisionShape collision;
   collision.build(nullptr, &instance, false, true);

   beginWindowPixelFrame();
   loadOrthoProjection(0, 800, 600, 0, -1000, 1000);
   collision.render(ColorF(1, 1, 0, 1), true, ColorF(1, 0, 0, 1));
   finishGL();
   return true;
}
