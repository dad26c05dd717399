#pragma once
// PlanarCamera: keeps an object in view from a fixed plane.  Every tick it
// casts a segment of 1000 rays from the tracked object's point and stands
// where the segment meets the datablock's plane, looking back at the point;
// where the segment misses the plane it stays put.  Both copies compute
// their own poses and the ghost interpolates between ticks.
//
//   ghost update   flag: controlling client and not the first update (then
//                  nothing follows); else flag, position and pitch and yaw
//                  (five floats)
//   packet data    position, pitch, yaw (five floats); flag, the tracked
//                  object's ghost index (12 bits)

#include "game/cameraMechanics.h"
#include "math/mPlane.h"

class PlanarCameraData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   PlanarCameraData();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(PlanarCameraData);

   Point3F targetOffset = Point3F(0, 0, 0);
   Point3F ray = Point3F(0, 1, 1);
   /// The plane the camera stands on: z = 10 by default.
   PlaneF plane;
};

class PlanarCamera : public SceneCamera
{
   typedef SceneCamera Parent;

public:
   enum PlanarCameraMasks : U32
   {
      MoveMask = 0x40000,
   };

   PlanarCamera();

   void onDeleteNotify(SimObject* object) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void setTransform(const MatrixF& transform) override;
   /// Reduced to pitch and yaw, which it keeps.
   void setRenderTransform(const MatrixF& transform) override;
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   void interpolateTick(F32 delta) override;
   void writePacketData(GameConnection* connection, BitStream* stream) override;
   void readPacketData(GameConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   void setTrackingObject(GameBase* object);
   GameBase* getTrackingObject() const { return mTrackObject; }

   DECLARE_CONOBJECT(PlanarCamera);

private:
   void setPose(const Point3F& position, const Point3F& rotation);
   /// A pose that arrived: no interpolation left to do.
   void takePose(const Point3F& position, F32 pitch, F32 yaw);

   SimObjectPtr<GameBase> mTrackObject;
   Point3F mRotation = Point3F(0, 0, 0);  ///< of the last render transform
   Point3F mInterpEnd = Point3F(0, 0, 0);
   Point3F mInterpDelta = Point3F(0, 0, 0);
   PlanarCameraData* mPlanarData = nullptr;
};
