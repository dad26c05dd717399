// Scenes "mesh" and "mesh-override": every mesh of a shape file (named with
// setSceneShape) drawn in window pixels over a blue-grey background
// (64, 128, 192), each primitive with its material's toon shader; a
// primitive without a material is skipped.  "mesh-override" draws with an
// override toon shader pushed on the shader stack, which draws every
// primitive, material or not.  No lights are set, so the toon shading comes
// out dark.
#include "console/console.h"
#include "core/resourceManager.h"
#include "render/renderDevice.h"
#include "render/shader.h"
#include "render/toonShader.h"
#include "renderScenes.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"

#include <filesystem>
#include <string>

namespace {

std::string sShapePath;

bool drawMeshes(bool override)
{
   if (sShapePath.empty())
   {
      Con::errorf("renderdemo: the mesh scenes draw a shape file: renderdemo SCENE OUT.png SHAPE");
      return false;
   }
   TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(sShapePath.c_str()));
   if (!shape)
   {
      Con::errorf("renderdemo: cannot load the shape %s", sShapePath.c_str());
      return false;
   }
   shape->preloadMaterialList();

   beginWindowPixelFrame();
   clearBuffers(ClearColorBuffer | ClearDepthBuffer, 64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1);
   prepareDraw(PrepareAll);
   ToonShader overrideShader;
   if (override)
      pushShaderStack(&overrideShader);
   TSMesh::beginMeshRender();
   for (TSMesh* mesh : shape->meshes)
      if (mesh)
         mesh->render(0, 0, shape->materialList);
   TSMesh::endMeshRender();
   unbindShader();
   if (override)
      popShaderStack();
   finishGL();
   return true;
}

} // namespace

void setSceneShape(const char* path)
{
   sShapePath = path ? std::filesystem::absolute(path).string() : std::string();
}

bool drawMeshScene()
{
   return drawMeshes(false);
}

bool drawMeshOverrideScene()
{
   return drawMeshes(true);
}
