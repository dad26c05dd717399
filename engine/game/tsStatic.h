#pragma once
// TSStatic: a piece of scenery placed in a mission, a shape file drawn at a
// transform, with no datablock and no tick.  It is ghosted to every client
// (scope always) and each client copy loads the same shape and draws it.
//
// Its collision lives only in the physics layer: the server copy builds a
// collision shape from the shape's collision details (the surface bits of
// their materials become its category bits), so physics rays and contacts
// meet it, while the engine's own ray casts, polygon lists and convexes
// never report it.  Hiding it drops the collision; showing it builds it
// again.  The geoms keep their size: a scale change only says so.
//
// Update (always the transform as 16 floats, the scale and the shape name):
//   LightingMask  flag, the lighting switches and colour, the light groups
//                 (always none: no id is recorded for a name)
//   HiddenMask    flag, the hidden flag

#include "physics/vodeCollisionShape.h"
#include "sim/sceneObject.h"

#include <memory>

class TSShape;
class TSShapeInstance;

class TSStatic : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum TSStaticMasks : U32
   {
      LightingMask = 0x8,
   };
   /// The translucent image's texture sort key.
   static constexpr U32 TranslucentImageKey = 15;

   TSStatic();
   ~TSStatic() override;

   /// Loads the shape (an error and false without a name or a shape) and
   /// joins the scene, which builds the collision on the server.
   bool onAdd() override;
   void onRemove() override;
   /// The server sends everything again after an edit.
   void inspectPostApply() override;
   /// Hiding drops the collision, showing builds it again.
   void setHidden(bool hidden) override;
   void setTransform(const MatrixF& transform) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   // Collision lives in the physics layer only.
   void buildConvex(const Box3F& box, Convex* convex) override {}
   bool buildPolyList(AbstractPolyList* list, const Box3F& box, const SphereF& sphere) override
   {
      return false;
   }
   bool castRay(const Point3F& start, const Point3F& end, RayHit* hit) override { return false; }

   /// One opaque image (the solid meshes, sorted by the shape name's hash)
   /// and, with translucents on, one translucent image; one opaque image
   /// only under the physics view.
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   void createPhysics() override;
   void destroyPhysics() override;
   void updatePhysicsTransform() override;
   void updatePhysicsSize() override;
   /// On a client copy: the server object's collision shape.
   void renderPhysicsDebug(const ColorF& lineColor, bool drawFilled,
                           const ColorF& fillColor) override;

   TSShapeInstance* getShapeInstance() const { return mShapeInstance.get(); }
   const vode::CollisionShape& getCollisionShape() const { return mCollisionShape; }

   static void initPersistFields();
   DECLARE_CONOBJECT(TSStatic);

private:
   StringTableEntry mShapeName = nullptr;
   /// The shape name's hash: the opaque images' sort key.
   U32 mShapeHash = 0;
   /// A counted reference to the loaded shape, or null.
   TSShape* mShape = nullptr;
   std::unique_ptr<TSShapeInstance> mShapeInstance;
   vode::CollisionShape mCollisionShape;
};
