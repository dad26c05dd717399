/*
 * Keeps the scenes in one table that both the name lookup and the usage text walk, so a new entry
 * reaches both.
 */
#include "renderScenes.h"

#include <cstring>
#include <string>

namespace {

const RenderScene kScenes[] = {
   {"basic", drawBasicScene},
   {"toon-arb", drawToonProgramScene},
   {"toon-ff", drawToonFixedFunctionScene},
   {"shadow", drawShadowScene},
   {"2d", drawTwoDScene},
   {"physics", drawPhysicsScene},
   {"collision", drawCollisionScene},
   {"mesh", drawMeshScene},
   {"mesh-override", drawMeshOverrideScene},
};

} // namespace

const RenderScene* findRenderScene(const char* name)
{
   // A null name matches nothing and gives null, as an unknown one does.
   for (const RenderScene& scene : kScenes)
      if (name && std::strcmp(scene.name, name) == 0)
         return &scene;
   return nullptr;
}

const char* renderSceneNames()
{
   // Built once, on the first call; being static, it keeps the returned pointer valid afterwards.
   static const std::string names = [] {
      std::string joined;
      for (const RenderScene& scene : kScenes)
         joined += (joined.empty() ? "" : " ") + std::string(scene.name);
      return joined;
   }();
   return names.c_str();
}
