#pragma once
// FlyCamera: a free camera steered by the player's moves.  In fly mode it
// flies where it looks at "Camera::movementSpeed" (doubled while trigger 0
// or 1 is held); in orbit mode it circles a point fixed when the mode
// started (the orbited object's position then), and forward moves pull it in
// down to a minimum distance.  The ghost shows exactly its server copy's
// pose every frame; the control packet data carries one flag only.

#include "game/cameraMechanics.h"

class FlyCameraData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   DECLARE_CONOBJECT(FlyCameraData);
};

class FlyCamera : public SceneCamera
{
   typedef SceneCamera Parent;

public:
   enum Mode : S32
   {
      FlyMode = 0,
      OrbitMode = 1,
   };
   /// The pitch never passes this, up or down (radians).
   static constexpr F32 MaxPitch = 1.3962f;

   FlyCamera();

   void onDeleteNotify(SimObject* object) override;
   /// Reduced to pitch and yaw, which it keeps.
   void setTransform(const MatrixF& transform) override;
   void setRenderTransform(const MatrixF& transform) override;
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   void interpolateTick(F32 delta) override;
   void writePacketData(GameConnection* connection, BitStream* stream) override;
   void readPacketData(GameConnection* connection, BitStream* stream) override;

   void setPosition(const Point3F& position, const Point3F& rotation);
   /// Server copies only; an unknown object (or no scene object) warns and
   /// gives fly mode.
   void setOrbitMode(const char* object, F32 minDistance);
   void setFlyMode();

   Mode getMode() const { return mMode; }
   F32 getOrbitDistance() const { return mCurOrbitDist; }
   const Point3F& getRotation() const { return mRotation; }

   DECLARE_CONOBJECT(FlyCamera);

private:
   void releaseOrbitObject();

   FlyCameraData* mFlyData = nullptr;
   Mode mMode = FlyMode;
   Point3F mRotation = Point3F(0, 0, 0);  ///< pitch in x, yaw in z
   SimObjectPtr<SceneObject> mOrbitObject;
   F32 mMinOrbitDist = 0.0f;
   F32 mCurOrbitDist = 0.0f;
   Point3F mOrbitPoint = Point3F(0, 0, 0);
};
