#include "testObjects/testShapeObject.h"

#include "console/consoleTypes.h"
#include "console/gamePath.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(TestShapeObject);

TestShapeObject::TestShapeObject()
{
   mTypeMask = 1;
}

TestShapeObject::~TestShapeObject() = default;

void TestShapeObject::initPersistFields()
{
   Parent::initPersistFields();
   addField("shapeFile", TypeFilename, Offset(mShapeFile, TestShapeObject));
   addField("clientCopy", TypeBool, Offset(mClientCopy, TestShapeObject));
}

bool TestShapeObject::onAdd()
{
   ResourceObj* resource =
      mShapeFile && mShapeFile[0] ? ResourceMgr::getShared()->load(mShapeFile) : nullptr;
   TSShape* shape = dynamic_cast<TSShape*>(resource);
   if (!shape)
   {
      Con::errorf("TestShapeObject: cannot load the shape \"%s\"", mShapeFile ? mShapeFile : "");
      return false;
   }
   if (mClientCopy)
      mNetFlags |= IsGhost;
   // Only the client's copy draws, so only it needs textures and shaders.
   mShapeInstance = std::make_unique<TSShapeInstance>(resource, mClientCopy);
   mObjBox = shape->bounds;
   if (!Parent::onAdd())
      return false;
   resetWorldBox();
   addToScene();
   return true;
}

void TestShapeObject::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

bool TestShapeObject::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (state == mLastRenderState && stateKey == mLastRenderStateKey)
      return false;
   mLastRenderState = state;
   mLastRenderStateKey = stateKey;
   if (!mShapeInstance || !state->isObjectRendered(this))
      return false;

   // The distance in the shape's own units.
   const F32 scale = std::max(mObjScale.x, std::max(mObjScale.y, mObjScale.z));
   const F32 distance = (getWorldSphereCenter() - state->getCameraPosition()).len();
   if (mShapeInstance->selectCurrentDetailByDistance(scale > 0.0f ? distance / scale : distance) <
       0)
      return false;
   auto queue = [&](bool translucent) {
      SceneRenderImage* image = new SceneRenderImage;
      image->obj = this;
      image->isTranslucent = translucent;
      image->sortType = translucent ? SortTypePoint : image->sortType;
      state->setImageRefPoint(this, image);
      state->insertRenderImage(image);
   };
   if (mShapeInstance->hasSolid())
      queue(false);
   if (mShapeInstance->hasTranslucency())
      queue(true);
   return false;
}

void TestShapeObject::renderObject(SceneState*, SceneRenderImage* image)
{
   pushRenderState();
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mRenderObjToWorld);
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   // Each pass draws only its own objects.
   TSShapeInstance::smRenderTranslucentOnly = image->isTranslucent;
   TSShapeInstance::smRenderOpaqueOnly = !image->isTranslucent;
   mShapeInstance->render();
   TSShapeInstance::smRenderTranslucentOnly = false;
   TSShapeInstance::smRenderOpaqueOnly = false;
   popMatrix(MatrixWorld);
   popRenderState();
}

ConsoleMethod(TestShapeObject, getDetail, S32, 2, 2, "()")
{
   TSShapeInstance* instance = object->getShapeInstance();
   return instance ? instance->getCurrentDetail() : -1;
}

ConsoleMethod(TestShapeObject, setDetail, void, 4, 4, "(detail, intraDetail)")
{
   if (TSShapeInstance* instance = object->getShapeInstance())
      instance->setCurrentDetail(strToInt(argv[2]), F32(strToFloat(argv[3])));
}

ConsoleMethod(TestShapeObject, selectDetailByPixelSize, S32, 3, 3, "(pixels)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   return instance ? instance->selectDetailByPixelSize(F32(strToFloat(argv[2]))) : -1;
}

ConsoleMethod(TestShapeObject, getNodeTransform, const char*, 3, 3, "(nodeName)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   TSShape* shape = instance ? instance->getShape() : nullptr;
   const S32 node = shape ? shape->findNode(shape->findName(argv[2])) : -1;
   if (node < 0)
      return "";
   MatrixF m;
   instance->getNodeTransform(&m, node);
   char* out = Con::getReturnBuffer(256);
   std::snprintf(out, 256, "%g %g %g %g %g %g %g %g %g %g %g %g", m[0], m[1], m[2], m[3], m[4],
                 m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
   return out;
}

ConsoleMethod(TestShapeObject, setMeshEnabled, void, 4, 4, "(objectName, on)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   if (TSShapeInstance::MeshObjectInstance* mesh = instance ? instance->findMeshObject(argv[2]) : nullptr)
      mesh->enabled = strToBool(argv[3]);
}

ConsoleMethod(TestShapeObject, snapshot, bool, 8, 8,
              "(file, width, height, detail, intraDetail, highQuality)")
{
   TSShapeInstance* instance = object->getShapeInstance();
   const S32 width = strToInt(argv[3]), height = strToInt(argv[4]);
   if (!instance || width < 0 || height < 0)
      return false;
   MatrixF camera;
   std::unique_ptr<GBitmap> bitmap(instance->renderSnapshot(
      U32(width), U32(height), false, camera, strToInt(argv[5]), F32(strToFloat(argv[6])),
      strToBool(argv[7])));
   if (!bitmap)
      return false;
   char path[1024];
   if (!Con::expandGamePath(path, sizeof(path), argv[2], "snapshot"))
      return false;
   FileStream stream;
   if (!stream.open(path, FileStream::ModeWrite) || !bitmap->writePNG(stream))
   {
      Con::errorf("snapshot: cannot write %s", argv[2]);
      return false;
   }
   return true;
}
