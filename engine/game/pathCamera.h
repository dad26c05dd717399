#pragma once
// PathCamera: moves along a spline that scripts feed knot by knot, in a
// sliding window of at most 20 knots.  Places on the path are absolute knot
// numbers: the window's front knot is number node base and every knot
// pushed at the back takes the next number.  Every tick the camera moves
// forward, backward or not at all at the knots' speeds, toward a target
// when one is set, and the server copy calls its datablock's "onNode" with
// the last whole knot number it passed.
//
// The update bits share the base classes' two lowest bits (the position
// carries the first, the target the second, the state both), so a base
// class marking those also sends them:
//
//   state     flag (mask & 0x40003), 3 bits
//   position  flag (mask & 0x40001), float
//   target    flag (mask & 0x40002), flag, float when set
//   window    flag (mask & 0x40000), node base and count (two 32-bit ints),
//             then per knot seven floats (position, quaternion), the speed
//             as a float, the type in 2 bits and the segment kind in 1 bit
//   control   flag (controlling client and not the first update), unused

#include "game/cameraSpline.h"
#include "game/shapeBase.h"

class PathCameraData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   DECLARE_CONOBJECT(PathCameraData);
};

class PathCamera : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   enum PathCameraMasks : U32
   {
      WindowMask = 0x40000,
      PositionMask = 0x40001,
      TargetMask = 0x40002,
      StateMask = 0x40003,
   };
   enum State : S32
   {
      Forward = 0,
      Backward = 1,
      Stop = 2,
   };
   /// Knots the window holds at most.
   static constexpr S32 NodeWindow = 20;

   PathCamera();

   bool onAdd() override;
   void onRemove() override;
   void onEditorEnable() override;
   void onEditorDisable() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   void interpolateTick(F32 delta) override;
   void getCameraTransform(F32* position, MatrixF* transform) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// The camera owns the knot from now on.
   void pushBack(CameraSpline::Knot* knot);
   void pushFront(CameraSpline::Knot* knot);
   void popFront();
   void setPosition(F32 place);
   void setTarget(F32 place);
   void setState(State state);
   /// The pose here becomes the only knot; a speed of 0 keeps the
   /// interpolated one.
   void reset(F32 speed);

   F32 getPathPosition() const { return mPosition; }
   S32 getNodeBase() const { return mNodeBase; }
   S32 getNodeCount() const { return mNodeCount; }
   State getState() const { return mState; }
   bool hasTarget() const { return mTargetSet; }
   F32 getTarget() const { return mTarget; }
   F32 getFrontSpeed() const { return mSpline.isEmpty() ? 0.0f : mSpline.front()->mSpeed; }

   DECLARE_CONOBJECT(PathCamera);

private:
   /// Moves by ms along the path; true when it passed a whole knot number.
   bool advancePosition(S32 ms);
   MatrixF poseAt(F32 s);

   CameraSpline mSpline;
   S32 mNodeBase = 0;
   S32 mNodeCount = 0;
   F32 mPosition = 0.0f;
   State mState = Forward;
   F32 mTarget = 0.0f;
   bool mTargetSet = false;
   F32 mLastPosition = 0.0f;
   F32 mPositionDelta = 0.0f;
   PathCameraData* mPathData = nullptr;
};

/// A knot from the script arguments of pushBack and pushFront: a transform
/// of seven numbers (position, axis, angle in radians), a speed, a type
/// ("Position Only", "Kink", else normal) and a path ("Linear", else spline).
CameraSpline::Knot* makePathCameraKnot(const char* transform, const char* speed, const char* type,
                                       const char* path);
