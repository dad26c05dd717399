#pragma once
// TestBoxObject: a scene object that is nothing but a box, for tests and
// benchmarks that drive the scene from script.  scriptrun registers it; the
// game never does.
//
// Fields: "objectBox" (the object box, six numbers), "typeMask" (its type
// bits, 1 by default) and "clientCopy" (the object takes the client's side,
// as a ghost would).  It joins the scene when added, answers rays with the
// slab test of its box, poly lists with the box's six faces and convex
// queries with one box convex of its object box per asker, as triggers do.
//
// Physics fields, read when the object joins the scene: "categoryBits" and
// "collideBits", "physicsShape" ("sphere", the default geom of every scene
// object; "box", a box of the scaled object box; "none"), "activeCollider"
// (listed as an active collider while its physics is active) and
// "refuseContacts" (it answers false to every contact).  getStepCount() and
// getContactCount() tell how often the physics layer called it.
//
// Drawing: "color" (four numbers 0..1), "translucent", "sortType" (2 by
// default), "translucentKey" (0xffff by default) and "shadowCaster" (the
// object joins the scene's shadow casters).  Seen by a render pass, it
// queues one image per pass, sorted at the centre of its world box, and
// draws its box filled in its colour; a translucent one blends over what
// is behind it and writes no depth.

#include "collision/convex.h"
#include "sim/sceneObject.h"

class TestBoxObject : public SceneObject
{
   typedef SceneObject Parent;

public:
   TestBoxObject();
   /// Deletes its convexes (an object that never joined the simulation
   /// still made them).
   ~TestBoxObject() override;

   bool onAdd() override;
   void onRemove() override;
   /// The box in object space; the normal stays in object space.  A ray that
   /// starts inside misses.
   bool castRay(const Point3F& start, const Point3F& end, RayHit* hit) override;
   bool buildPolyList(AbstractPolyList* list, const Box3F& box, const SphereF& sphere) override;
   void buildConvex(const Box3F& box, Convex* convex) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   /// The head of the convexes it made.
   const Convex& getConvexList() const { return mConvexList; }

   enum PhysicsShape : S32
   {
      SphereShape,
      BoxShape,
      NoShape,
   };
   /// The geom its "physicsShape" names; an active collider joins the list.
   void createPhysics() override;
   /// Also leaves the list of colliders.
   void destroyPhysics() override;
   void onPhysicsStep(F32 seconds) override { ++mStepCount; }
   bool onPhysicsContact(dContact* contact, dxGeom* other, bool isFirst) override;
   U32 getStepCount() const { return mStepCount; }
   U32 getContactCount() const { return mContactCount; }

   static void initPersistFields();
   DECLARE_CONOBJECT(TestBoxObject);

private:
   bool mClientCopy = false;
   ColorF mColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   bool mTranslucent = false;
   S32 mSortType = 2;
   S32 mTranslucentKey = 0xFFFF;
   bool mShadowCaster = false;
   Convex mConvexList;
   S32 mPhysicsShape = SphereShape;
   bool mWantsCollider = false;
   bool mRefuseContacts = false;
   U32 mStepCount = 0;
   U32 mContactCount = 0;
};
