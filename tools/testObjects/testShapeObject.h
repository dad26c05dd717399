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
// Collision: "collisionDetail" (-1, the default, takes the first detail named
// "Collision-N") is the detail through which the object answers container
// ray casts and poly lists.  "physicsCollision" (server objects): the
// object's physics geometry is a collision shape of its collision details
// in surface-material mode, following its nodes, and its category bits are
// the shape's, as a static shape's are.
//
// Drawing: seen by a render pass, it selects its detail by the camera's
// distance and queues an opaque image when the detail-0 subtree has opaque
// objects and a translucent one (sort type 3) when it has translucent
// objects; each image draws only its own objects.
//
// Methods: getDetail(), setDetail(detail, intraDetail),
// selectDetailByPixelSize(pixels) (gives the detail), getNodeTransform(node)
// (rows 0 to 2 of the node's 4 x 4 transform, twelve numbers; "" for a
// node the shape lacks), setMeshEnabled(objectName, on), castRayDetail(start,
// end, detail) ("0", or "t nx ny nz" with the normal in object space),
// getDetailBounds(detail) (six numbers), support(direction, detail),
// dumpShape(fileName) (the instance's text dump, written into the user
// folder), and, with a window,
// snapshot(file, width, height, detail, intraDetail, highQuality) (the
// instance drawn alone into a PNG file with a true alpha channel, from the
// identity camera; false without a bitmap).
//
// Animation methods (threads are numbered from 0 in the order they were
// added; a number the object did not give does nothing and reads ""):
// addThread() (the number, -1 without sequences), setSequence(t, name, pos),
// transitionToSequence(t, name, pos, seconds, continue), advance(t, seconds),
// advanceAll(seconds), setPos(t, pos), getPos(t), setTimeScale(t, scale),
// getDuration(t), getKeyframeCount(t), isInTransition(t), isThreadAtEnd(t),
// animate(), animateGround() (rows 0 to 2 of the ground transform),
// checkAnimTrigger(name, clear) ("0", or "1" followed by the trigger's strings
// that exist), setNodeAnimationState(node, bits), getNodeAnimationState(node),
// getObjectState(objectName) ("visibility frame matFrame") and
// setDebugTriggers(on).  A sequence name the shape lacks is reported.

#include "physics/vodeCollisionShape.h"
#include "sim/sceneObject.h"

#include <memory>
#include <vector>

class TSShapeInstance;
class TSThread;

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
   bool castRay(const Point3F& start, const Point3F& end, RayHit* hit) override;
   bool buildPolyList(AbstractPolyList* list, const Box3F& box, const SphereF& sphere) override;
   void createPhysics() override;
   void destroyPhysics() override;
   void updatePhysicsTransform() override;
   void updatePhysicsCategory() override;

   TSShapeInstance* getShapeInstance() const { return mShapeInstance.get(); }
   /// The thread of that number, or null.
   TSThread* getThread(const char* number) const;
   S32 addThread();

   static void initPersistFields();
   DECLARE_CONOBJECT(TestShapeObject);

private:
   StringTableEntry mShapeFile = nullptr;
   bool mClientCopy = false;
   S32 mCollisionDetail = -1;
   bool mPhysicsCollision = false;
   vode::CollisionShape mCollisionShape;
   std::unique_ptr<TSShapeInstance> mShapeInstance;
   std::vector<TSThread*> mThreads; ///< owned by the instance
};
