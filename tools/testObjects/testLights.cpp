// Shadow-casting lights for golden scripts (scriptrun registers these; the
// mission's light objects come later).  Each light is a lighting record of
// the client scene graph's manager, kept until testClearLights.
//
//   testAddLight(type, position, direction, "r g b", radius, spotAngle)
//      Adds a shadow-casting light: type 0 point, 1 spot, 2 directional,
//      3 ambient; direction is where a spot or directional light shines.
//   testClearLights()
//      Removes every light these functions added.
#include "console/console.h"
#include "console/scriptVectors.h"
#include "platform/platform.h"
#include "render/lightManager.h"
#include "sceneGraph/sceneGraph.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<Lighting::Light>> sLights;

Point3F vectorOf(const char* text)
{
   Point3F vector(0.0f, 0.0f, 0.0f);
   strScan(text, "%g %g %g", &vector.x, &vector.y, &vector.z);
   return vector;
}

} // namespace

ConsoleFunction(testAddLight, void, 7, 7,
                "testAddLight(type, position, direction, color, radius, spotAngle)")
{
   if (!gClientSceneGraph)
      return;
   auto light = std::make_unique<Lighting::Light>();
   light->type = U32(strToInt(argv[1]));
   light->position = vectorOf(argv[2]);
   Point3F direction = vectorOf(argv[3]);
   if (direction.len() > 0.0f)
      direction.normalize();
   light->basis[1] = direction;
   const Point3F color = vectorOf(argv[4]);
   light->color = ColorF(color.x, color.y, color.z, 1.0f);
   light->radius = F32(strToFloat(argv[5]));
   light->spotAngle = F32(strToFloat(argv[6]));
   light->shadowCaster = true;
   gClientSceneGraph->getLightManager().addLight(light.get());
   sLights.push_back(std::move(light));
}

ConsoleFunction(testClearLights, void, 1, 1, "testClearLights()")
{
   for (auto& light : sLights)
      if (gClientSceneGraph)
         gClientSceneGraph->getLightManager().removeLight(light.get());
   sLights.clear();
}
