// GuiTSCtrl: the camera, the projection of the redrawn part, the saved
// matrices and the point conversions.
#include "game/guiTSControl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Draws a 3-D view inside a GUI control. onRender gets a camera from processCameraQuery, builds
// the frustum for the part being redrawn, loads the matrices and calls renderWorld; derived
// classes override those two to supply camera and content. It also saves the matrices and
// viewport, which project and unproject use afterwards, so their answers match the last render and
// mean nothing before the first.
IMPLEMENT_CONOBJECT(GuiTSCtrl);

// Shared by all controls of this type, so two views drawn in one frame add 2.
S32 GuiTSCtrl::smFrameCount = 0;

void GuiTSCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("applyFilterToChildren", TypeBool, Offset(mApplyFilterToChildren, GuiTSCtrl));
   addField("cameraZRot", TypeF32, Offset(mCameraZRot, GuiTSCtrl));
   addField("forceFOV", TypeF32, Offset(mForceFOV, GuiTSCtrl));
}

void GuiTSCtrl::consoleInit() { Con::addVariable("TSControl::frameCount", TypeS32, &smFrameCount); }

bool GuiTSCtrl::processCameraQuery(CameraQuery*) { return false; }

void GuiTSCtrl::renderWorld(const RectF&) {}

// Asks for a redraw on every pre-render, since the 3-D content may change without the control
// knowing.
void GuiTSCtrl::onPreRender() { setUpdate(); }

void GuiTSCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // The query starts from the last accepted camera, so an override may fill in only some fields.
   // When it returns false, its edits are thrown away.
   CameraQuery query = mLastCameraQuery;
   if (processCameraQuery(&query))
      mLastCameraQuery = query;
   else
      query = mLastCameraQuery;

   constexpr F64 DegToRad = 3.14159265358979323846 / 180.0;
   // Given in degrees, with 0 meaning no override: 90 becomes about 1.571 radians. Only the local
   // query changes, so neither this nor the turn below builds up over frames.
   if (mForceFOV != 0.0f)
      query.fov = F32(mForceFOV * DegToRad);
   if (mCameraZRot != 0.0f)
   {
      const MatrixF turn(Point3F(0.0f, 0.0f, F32(mCameraZRot * DegToRad)));
      // Multiplied on the right, so the turn is around the camera's own z axis.
      query.cameraMatrix.mul(turn);
   }

   // The frustum of the part being redrawn: the whole control spans
   // [-w, w] x [-u, u] at the near plane.
   F32 left, right, bottom, top;
   if (query.ortho)
   {
      left = -query.orthoWidth;
      right = query.orthoWidth;
      bottom = -query.orthoHeight;
      top = query.orthoHeight;
   }
   else
   {
      const F32 width = mBounds.extent.x;
      const F32 height = mBounds.extent.y;
      // The field of view is vertical, and the width follows the control's shape. At 800 x 600, 90
      // degrees and a near plane of 0.1, u is 0.1 and w about 0.133.
      const F32 u = F32(std::tan(query.fov / 2.0f)) * query.nearPlane;
      const F32 w = u * width / height;
      // Maps pixels to [-w, w]: redrawing the right half of an 800-wide control starts at 400,
      // giving left = 0 and right = w.
      left = (updateRect.point.x - offset.x) * 2.0f * w / width - w;
      right = (updateRect.point.x + updateRect.extent.x - offset.x) * 2.0f * w / width - w;
      // Window y grows downward while the frustum's grows upward, hence the subtraction from u.
      top = u - (updateRect.point.y - offset.y) * 2.0f * u / height;
      bottom = u - (updateRect.point.y + updateRect.extent.y - offset.y) * 2.0f * u / height;
   }
   const F32 farPlane = gClientSceneGraph ? gClientSceneGraph->getFarPlaneDistance() : query.farPlane;

   pushMatrix(MatrixProjection);
   setFrustum(left, right, bottom, top, query.nearPlane, farPlane, query.ortho);
   setViewport(updateRect);
   pushMatrix(MatrixView);
   MatrixF view = query.cameraMatrix;
   // The query holds the camera's placement in the world; the view matrix is its inverse.
   view.inverse();
   setMatrix(MatrixView, &view);
   pushMatrix(MatrixWorld);
   loadIdentityMatrix(MatrixWorld);

   // Saved before renderWorld can change them and before the pops below restore the previous ones.
   getMatrix(MatrixProjection, &mSaveProjection);
   getMatrix(MatrixView, &mSaveView);
   getMatrix(MatrixWorld, &mSaveWorld);
   mSaveViewport = getViewportRect();

   renderWorld(updateRect);

   popMatrix(MatrixWorld);
   popMatrix(MatrixView);
   popMatrix(MatrixProjection);

   if (mApplyFilterToChildren)
      renderChildControls(offset, updateRect);
   ++smFrameCount;
}

bool GuiTSCtrl::project(const Point3F& point, Point3F* windowPoint) const
{
   Point3F out;
   if (!projectPoint(point, &mSaveWorld, &mSaveView, &mSaveProjection, mSaveViewport, &out))
      return false;
   // Rejects points outside the depth range. Written as a negated range so that NaN fails too;
   // windowPoint is left untouched on failure.
   if (!(out.z >= 0.0f && out.z <= 1.0f))
      return false;
   *windowPoint = out;
   return true;
}

bool GuiTSCtrl::unproject(const Point3F& windowPoint, Point3F* worldPoint) const
{
   return unprojectPoint(windowPoint.x, windowPoint.y, windowPoint.z, &mSaveWorld, &mSaveView,
                         &mSaveProjection, mSaveViewport, worldPoint);
}

namespace {

const char* formatPoint(const Point3F& p)
{
   // Console memory outlives this call, as a local array would not.
   char* buffer = Con::getReturnBuffer(96);
   std::snprintf(buffer, 96, "%f %f %f", p.x, p.y, p.z);
   return buffer;
}

} // namespace

/// The canvas point and depth of a world point; a point that does not
/// project gives the window origin and depth -1.
ConsoleMethod(GuiTSCtrl, project, const char*, 5, 5, "(x, y, z)")
{
   const Point3F world(F32(std::atof(argv[2])), F32(std::atof(argv[3])), F32(std::atof(argv[4])));
   Point3F window;
   if (!object->project(world, &window))
      window.set(0.0f, 0.0f, -1.0f);
   // Only x and y are converted; the depth, including the -1 of a failed projection, passes
   // through.
   const Point2F canvas = Video::screenToGlobalCoord(Point2F(window.x, window.y));
   return formatPoint(Point3F(canvas.x, canvas.y, window.z));
}

/// The world point under a window point at depth 0; 0 0 0 when there is none.
ConsoleMethod(GuiTSCtrl, unproject, const char*, 4, 4, "(x, y)")
{
   Point3F world(0.0f, 0.0f, 0.0f);
   if (!object->unproject(Point3F(F32(std::atof(argv[2])), F32(std::atof(argv[3])), 0.0f), &world))
      world.set(0.0f, 0.0f, 0.0f);
   return formatPoint(world);
}
