#pragma once
// GuiTSCtrl: the base of every control that shows the 3-D world.
//
// Each frame the subclass is asked for a camera (processCameraQuery); a
// frame whose query fails keeps the last camera that worked (at first an
// identity camera at the origin).  The camera becomes a projection and
// view for exactly the part of the control being redrawn, so redrawing
// half the control gives the same pixels as drawing it whole; the
// subclass draws the world (renderWorld) and the matrices and viewport
// used are kept for converting world and screen points later (project,
// unproject).  The child controls are then drawn on top, unless
// `applyFilterToChildren` is off.  Every render counts in
// "$TSControl::frameCount".

#include "gui/core/guiControl.h"
#include "math/mMatrix.h"
#include "math/mRect.h"

class SimObject;

/// The camera a 3-D view draws with; filled by the view's subclass.
struct CameraQuery
{
   SimObject* object = nullptr; ///< the object the camera belongs to
   F32 nearPlane = 0.1f;
   F32 farPlane = 1000.0f;      ///< used only when there is no client scene graph
   F32 fov = 1.5707964f;        ///< vertical field of view, radians
   MatrixF cameraMatrix;        ///< the camera's transform in the world
   F32 orthoWidth = 1.0f;       ///< half width of an orthographic view
   F32 orthoHeight = 1.0f;      ///< half height of an orthographic view
   bool ortho = false;
};

class GuiTSCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiTSCtrl() = default;

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(GuiTSCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   /// The world changes every frame: the whole control is redrawn.
   void onPreRender() override;

   /// The camera of this frame; false keeps the last one that worked.
   virtual bool processCameraQuery(CameraQuery* query);
   virtual void renderWorld(const RectF& updateRect);

   /// The window point (x, y, depth) of a world point through the last
   /// render's matrices and viewport; false when it has none or its depth
   /// lies outside 0..1.
   bool project(const Point3F& point, Point3F* windowPoint) const;
   /// The world point at a window point and depth.
   bool unproject(const Point3F& windowPoint, Point3F* worldPoint) const;

   const CameraQuery& getLastCameraQuery() const { return mLastCameraQuery; }
   const MatrixF& getProjectionMatrix() const { return mSaveProjection; }
   const RectF& getSavedViewport() const { return mSaveViewport; }

   /// Renders of every 3-D view since start-up.
   static S32 getFrameCount() { return smFrameCount; }

protected:
   MatrixF mSaveWorld;
   MatrixF mSaveView;
   MatrixF mSaveProjection;
   RectF mSaveViewport{0, 0, 2, 2};
   F32 mCameraZRot = 0.0f;
   F32 mForceFOV = 0.0f;
   bool mApplyFilterToChildren = true;
   CameraQuery mLastCameraQuery;

   static S32 smFrameCount;
};
