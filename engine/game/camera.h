#pragma once
// Camera: the game's scripted view point, a ShapeBase without a visible
// shape.  Stationary it stays where it was put; in follow mode it travels a
// server Path of markers on the path's own timing, and presentations can
// pause it, poll for the end and keep the party member "Vorn" from moving
// until the end comes.
//
// A Camera sends nothing of its own over the network: both copies live in
// one process, and the ghost runs its server copy's path advance from its
// own advanceTime and takes that copy's transform.  A ghost without a
// server copy (a remote client) does not move.

#include "game/cameraMechanics.h"

class Path;

class CameraData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   DECLARE_CONOBJECT(CameraData);
};

class Camera : public SceneCamera
{
   typedef SceneCamera Parent;

public:
   enum Mode : S32
   {
      StationaryMode = 0,
      FollowMode = 1,
   };

   Camera();

   /// Reduced to pitch and yaw; ignored on a ghost.
   void setTransform(const MatrixF& transform) override;
   /// Reduced to pitch and yaw, which it keeps; ignored on a ghost.
   void setRenderTransform(const MatrixF& transform) override;
   /// On a ghost: runs the server copy's path advance, then takes its pose.
   void advanceTime(F32 dt) override;
   /// Queued as every shape is (so only with a shape); draws its edit box
   /// while the world is edited, nothing otherwise.
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   // Operations for presentations and scripts; the mode setters act on a
   // server copy only.
   void setPosition(const Point3F& position, const Point3F& rotation);
   void setStationaryMode();
   void setFollowMode(S32 pathObjectId);
   void snapToPathStart();
   void setPathPaused(bool paused) { mPaused = paused; }
   bool reachedEndOfPath() const { return mReachedEnd; }
   void lockVornUntilPathEnd();
   void setLookAtPlayer(const char* object, F32 distance, F32 height);
   /// Moves along the path by dt seconds and releases the Vorn lock once the
   /// end is reached.
   void advancePath(F32 dt);

   Mode getMode() const { return mMode; }
   U32 getPathTime() const { return mPathTime; }
   bool isVornLocked() const { return mVornLock; }

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(Camera);

private:
   bool resolvePath();
   /// The pose at the current path time; false once the end is reached
   /// (a looping path never ends) or when the path cannot be resolved, in
   /// which case *posed is false.
   bool getPathTransform(Point3F* position, Point3F* forward, bool* posed);

   Point3F mRotation = Point3F(0, 0, 0);  ///< pitch in x, yaw in z
   Mode mMode = StationaryMode;
   S32 mPathObjectId = -1;
   S32 mPathIndex = -1;  ///< in the server path manager; -1 until resolved
   U32 mPathTime = 0;    ///< ms since the start of the path
   bool mLooping = false;
   bool mReachedEnd = true;
   bool mPaused = false;
   bool mCutCamOnRangedAttack = false;
   bool mVornLock = false;
};

/// The speed of free flight, units per second ("Camera::movementSpeed").
extern F32 gCameraMovementSpeed;
