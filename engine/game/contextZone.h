#pragma once
// ContextZone: a polyhedral volume of a mission that offers click contexts
// of its own (the Contexts slots every GameBase carries).
//
// The volume is a Polyhedron in object space (TypeTriggerPolyhedron, the
// unit cube about the origin by default); the object box is its points'
// bounds, or -0.5..0.5 when it has none.  Collision queries get one box
// convex of the object box.  The editor draws the volume's edges.
//
// Every ghost update carries everything, whatever the mask:
//   (GameBase part) flag contextIconsOnMouse, transform (affine), scale
//   (3 floats), then the polyhedron as the trigger's update writes it.
// A count above MaxPolyhedronCount, an index outside the lists or a short
// packet is "Invalid packet." and builds nothing: updates are peer input.

#include "collision/polyhedron.h"
#include "game/gameBase.h"

class Convex;

class ContextZone : public GameBase
{
   typedef GameBase Parent;

public:
   /// Points, planes and edges an update may carry each.
   static constexpr U32 MaxPolyhedronCount = 1024;

   ContextZone();
   ~ContextZone() override;

   bool onAdd() override;
   void onRemove() override;
   void onEditorEnable() override;
   void onEditorDisable() override;
   /// On the server also the world-to-unscaled-object matrix and update bit 1.
   void setTransform(const MatrixF& transform) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void buildConvex(const Box3F& box, Convex* convex) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// Replaces the volume, sets the object box from it and applies the
   /// transform again.
   void setPolyhedron(const Polyhedron& polyhedron);
   const Polyhedron& getPolyhedron() const { return mPolyhedron; }
   const MatrixF& getWorldToUnscaled() const { return mWorldToUnscaled; }

   static void initPersistFields();
   DECLARE_CONOBJECT(ContextZone);

   bool contextIconsOnMouse = false;

private:
   void updateWorldToUnscaled();

   Polyhedron mPolyhedron;
   /// The planes again, as the volume was last built.
   Vector<PlaneF> mPlanes;
   bool mShowPolyhedron = false;
   MatrixF mWorldToUnscaled;
   /// Owns the box convexes handed out by buildConvex.
   Convex* mConvexList;
};
