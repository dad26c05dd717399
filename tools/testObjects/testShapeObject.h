#pragma once
// TestShapeObject: a scene object that shows one shape, for tests that drive
// shape instances from script.  scriptrun registers it; the game never does.
//
// Fields: "shapeFile" (a shape file's path, loaded when the object joins the
// simulation; an object whose shape does not load is refused) and
// "clientCopy" (the object takes the client's side, as a ghost would; only
// then does its instance load materials).  Its object box is the shape's
// bounds.
//
// Drawing: seen by a render pass, it selects its detail by the camera's
// distance and queues an opaque image when the detail-0 subtree has opaque
// objects and a translucent one (sort type 3) when it has translucent
// objects; each image draws only its own objects.
//
// Methods: getDetail(), setDetail(detail, intraDetail),
// selectDetailByPixelSize(pixels) (gives the detail), getNodeTransform(node)
// (rows 0 to 2 of the node's 4 x 4 transform, twelve numbers; "" for a
// node the shape lacks), setMeshEnabled(objectName, on), and, with a window,
// snapshot(file, width, height, detail, intraDetail, highQuality) (the
// instance drawn alone into a PNG file with a true alpha channel, from the
// identity camera; false without a bitmap).

#include "sim/sceneObject.h"

#include <memory>

class TSShapeInstance;

class TestShapeObject : public SceneObject
{
   typedef SceneObject Parent;

public:
   TestShapeObject();
   ~TestShapeObject() override;

   bool onAdd() override;
   void onRemove() override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   TSShapeInstance* getShapeInstance() const { return mShapeInstance.get(); }

   static void initPersistFields();
   DECLARE_CONOBJECT(TestShapeObject);

private:
   StringTableEntry mShapeFile = nullptr;
   bool mClientCopy = false;
   std::unique_ptr<TSShapeInstance> mShapeInstance;
};
