#pragma once
// FollowCamera: keeps an object in view from a fixed offset.  It stands at
// the tracked object's render position plus the datablock's targetOffset
// plus its ray, and looks back at the target point.  With extents its
// position is confined to a box; where the box stops it, it keeps looking
// along the last direction it had while free (the facing direction), so it
// does not swing round at the edges of an area.  Scripts read and write
// that direction so a saved game can restore the view.
//
// The ghost computes the pose on its server copy and takes its transform.

#include "game/cameraMechanics.h"

class FollowCameraData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(FollowCameraData);

   Point3F targetOffset = Point3F(0, 0, 0);
   Point3F ray = Point3F(0, 1, 1);
   bool hasExtents = false;
   Point3F minExtent = Point3F(-1000, -1000, -1000);
   Point3F maxExtent = Point3F(1000, 1000, 1000);
};

class FollowCamera : public SceneCamera
{
   typedef SceneCamera Parent;

public:
   FollowCamera();

   void onDeleteNotify(SimObject* object) override;
   void setTransform(const MatrixF& transform) override;
   void setRenderTransform(const MatrixF& transform) override;
   bool onNewDataBlock(GameBaseData* block) override;
   void advanceTime(F32 dt) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// Tracks the object (none stops tracking); the camera ticks after it.
   void setTrackingObject(GameBase* object);
   GameBase* getTrackingObject() const { return mTrackObject; }
   /// Brings the camera to its pose at once (nothing without an object).
   void updatePose();
   /// Marks the facing direction as real, on the local ghost too.
   void forceAcquiredOnLoad();

   const Point3F& getFacingDirection() const { return mFacingDirection; }
   void setFacingDirection(const Point3F& direction) { mFacingDirection = direction; }
   bool isAcquired() const { return mAcquired; }

   DECLARE_CONOBJECT(FollowCamera);

private:
   SimObjectPtr<GameBase> mTrackObject;
   FollowCameraData* mFollowData = nullptr;
   /// The last direction from the target to the camera while it was free.
   Point3F mFacingDirection = Point3F(0, 1, 0);
   bool mAcquired = false;
};

/// Tracking shared by the follow and planar cameras: drops the old object's
/// process-after link and deletion notice and takes the new one's.
void setCameraTrackingObject(GameBase* camera, SimObjectPtr<GameBase>& tracked, GameBase* object);
