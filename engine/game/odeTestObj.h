#pragma once
// ODETestObj: a development object that exercises the physics layer.  A
// capsule-shaped ODE body, drawn as a cylinder with a sphere at each end,
// that keeps itself upright with correcting turning moments after every
// physics step and now and then (1 step in 512 on average) gets a random
// horizontal push of 1000 times its mass.  The script function
// spawnOdeTestObjs drops 10 to 15 of them at height 25 around the local
// client's control object.
//
// The scale carries the capsule: x (kept equal to y) is the radius, z the
// length of the cylinder part.  The server copy owns the body; every copy
// takes its pose and size from the server copy's body each frame (a client
// copy through the in-process link to its server object), so no ghost data
// is sent.

#include "core/iTickable.h"
#include "sim/sceneObject.h"

#include <ode/common.h>

#include <memory>

class TSShape;
class TSShapeInstance;

class ODETestObj : public SceneObject, public virtual ITickable
{
   typedef SceneObject Parent;

public:
   /// The shapes every test object loads.
   static constexpr const char* CylinderShape = "dovik/data/shapes/misc/cylinder.dts";
   static constexpr const char* SphereShape = "dovik/data/shapes/misc/sphere.dts";
   /// Physics category and collide bits.
   static constexpr U32 PhysicsCategory = 0x400;
   static constexpr U32 PhysicsCollide = 0x7CFF;

   ODETestObj();
   ~ODETestObj() override;

   /// Loads both shapes (an error and no add when one is missing).
   bool onAdd() override;
   void onRemove() override;
   /// "position" or "rotation" applies the transform again, "scale" the scale.
   void onStaticModified(const char* slotName) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   /// The radius is x for both x and y.
   void setScale(const Point3F& scale) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;

   void createPhysics() override;
   void destroyPhysics() override;
   void updatePhysicsTransform() override;
   void updatePhysicsSize() override;
   /// Keeps the capsule upright, sometimes pushes it.
   void onPhysicsStep(F32 seconds) override;

   void interpolateTick(F32) override {}
   void processTick() override {}
   /// The pose and size of the server copy's body.
   void advanceTime(F32 seconds) override;

   dBodyID getBody() const { return mBody; }
   dGeomID getCapsule() const { return mCapsule; }

   DECLARE_CONOBJECT(ODETestObj);

private:
   /// A capsule of density 1 for the current scale.
   void setCapsuleMass();

   TSShape* mCylinder = nullptr;
   TSShape* mSphere = nullptr;
   std::unique_ptr<TSShapeInstance> mCylinderInstance;
   std::unique_ptr<TSShapeInstance> mSphereInstance;
   dBodyID mBody = nullptr;
   dGeomID mCapsule = nullptr;
};
