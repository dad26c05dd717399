#pragma once
// The base of everything placed in the world: a transform with the scale
// kept apart, the object box in object space and the world and render
// boxes made from it, and the type bits queries select by.
//
// This is the part the frame loop and the sound emitter use so far: the
// "Transform" fields, the boxes, entering the scene (a mark until the
// containers and scene graphs hold objects), and the two drawing
// operations the scene graph calls (prepRenderImage queues render images
// into a scene state, renderObject draws one), which do nothing here.

#include "math/mBox.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "sim/netObject.h"

class SceneState;
class SceneRenderImage;

/// Object type bits ($TypeMasks::...).
enum SceneObjectTypes : U32
{
   MarkerObjectType = 64,
};

class SceneObject : public NetObject
{
   typedef NetObject Parent;

public:
   SceneObject() = default;

   static void initPersistFields();
   DECLARE_CONOBJECT(SceneObject);

   const MatrixF& getTransform() const { return mObjToWorld; }
   const MatrixF& getRenderTransform() const { return mRenderObjToWorld; }
   const Point3F& getScale() const { return mObjScale; }
   Point3F getPosition() const { return mObjToWorld.getPosition(); }
   const Box3F& getObjBox() const { return mObjBox; }
   const Box3F& getWorldBox() const { return mWorldBox; }
   const Box3F& getRenderWorldBox() const { return mRenderWorldBox; }
   const Point3F& getWorldSphereCenter() const { return mWorldSphereCenter; }
   F32 getWorldSphereRadius() const { return mWorldSphereRadius; }
   U32 getTypeMask() const { return mTypeMask; }
   /// The lights that count for the object share a bit with this (all by default).
   virtual U32 getLightMask() const { return 0xFFFFFFFF; }

   /// The world box and sphere from object box, scale and transform.
   void resetWorldBox();
   /// The render world box from object box, scale and render transform.
   void resetRenderWorldBox();
   /// Sets the render transform and its inverse and resets the render world box.
   virtual void setRenderTransform(const MatrixF& transform);

   /// Enters the object into the scene (its container and scene graph once
   /// those hold objects); false when it is in already.
   bool addToScene();
   void removeFromScene();
   bool isInScene() const { return mInScene; }

   /// Draws one of the object's render images.
   virtual void renderObject(SceneState* state, SceneRenderImage* image) {}
   /// Queues the object's render images into the state; true asks the
   /// scene graph to continue from the zone holding the object.
   virtual bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                                bool modifyBaseZoneState)
   {
      return false;
   }

protected:
   U32 mTypeMask = 0;
   MatrixF mObjToWorld;
   MatrixF mWorldToObj;
   Point3F mObjScale = Point3F(1.0f, 1.0f, 1.0f);
   Box3F mObjBox = Box3F(0, 0, 0, 0, 0, 0);
   Box3F mWorldBox = Box3F(0, 0, 0, 0, 0, 0);
   Point3F mWorldSphereCenter = Point3F(0.0f, 0.0f, 0.0f);
   F32 mWorldSphereRadius = 0.0f;
   MatrixF mRenderObjToWorld;
   MatrixF mRenderWorldToObj;
   Box3F mRenderWorldBox = Box3F(0, 0, 0, 0, 0, 0);

private:
   bool mInScene = false;
};
