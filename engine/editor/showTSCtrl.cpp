// ShowTSCtrl: the viewer's state object, the camera (mouse input, the
// per-frame step, the camera query) and the view's drawing.
#include "editor/showTSCtrl.h"

#include "console/console.h"
#include "dgl/gFont.h"
#include "dgl/materialList.h"
#include "editor/showViewer_local.h"
#include "math/mRandom.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

IMPLEMENT_CONOBJECT(ShowTSCtrl);

namespace {

/// Drags and the wheel act only with a key of the Alt (0x30) or Meta (0xc0) group held.
constexpr U16 CameraModifiers = 0xf0;
// Equals 0x800, one of the bits in viewLight's mask, so the selection in renderWorld asks for a
// group to which that light belongs.
constexpr U32 HeadLightMask = 2048;
const ColorF OverlayColor(0.1f, 0.8f, 0.1f, 1.0f);

bool steersCamera(const GuiEvent& event) { return (event.modifier & CameraModifiers) != 0; }

ColorI toColorI(const ColorF& c)
{
   // Clamping first keeps the result within a byte, and adding 0.5 rounds to nearest: 0.5 becomes
   // 128, and 1.0 gives 255.5, which is cut to 255.
   auto channel = [](F32 v) { return U8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
   return ColorI(channel(c.red), channel(c.green), channel(c.blue), 255);
}

std::unique_ptr<ShowViewer>& viewerSlot()
{
   // A static inside the function is set up on the first call, so the slot is ready whichever
   // source file asks for it first.
   static std::unique_ptr<ShowViewer> viewer;
   return viewer;
}

} // namespace

// --- the state object ------------------------------------------------------------------------

ShowViewer::ShowViewer()
{
   // Gives the matrix the same eye point as cameraPos, since code such as loadShape may read the
   // matrix before the first camera query fills it.
   cameraMatrix.setPosition(cameraPos);
   viewLight.type = Lighting::Light::Vector;
   viewLight.mask = 0x400 | 0x800 | 0x1000;
   viewLight.color = ColorF(1, 1, 1, 1);
   viewLight.radius = 1000.0f;
   backgroundColors[255] = ColorF(1, 1, 1, 1);
}

ShowViewer::~ShowViewer() = default;

ShowViewer& showViewer()
{
   std::unique_ptr<ShowViewer>& viewer = viewerSlot();
   // Created at first use; later calls return the same object, which the console functions, the
   // panel and the control share.
   if (!viewer)
      viewer = std::make_unique<ShowViewer>();
   return *viewer;
}

void ShowViewer::focusOnNewShape(const ShowTSShape& shape)
{
   minOrbitDist = 1.0f;
   // The minimum wins for small shapes: a radius of 0.3 gives an orbit distance of 1.
   orbitDist = std::max(shape.getRadius(), minOrbitDist);
   orbitFocus = shape.getFocusPoint();
}

MatrixF ShowViewer::cameraRotation() const
{
   const MatrixF yaw(Point3F(0, 0, cameraRot.z));
   const MatrixF pitch(Point3F(cameraRot.x, 0, 0));
   MatrixF rotation;
   // Pitch acts first and yaw then turns the result about the vertical axis, so the view never
   // rolls. cameraRot.y is not used.
   rotation.mul(yaw, pitch);
   return rotation;
}

void ShowTSCtrl::initViewer()
{
   ShowViewer& viewer = showViewer();
   // Seeded directly: a generator made from the seed chain would shift the
   // seeds of every later one.
   MRandomR250 random(5150);
   viewer.backgroundColors[0] = ColorF(0, 0, 0, 1);
   for (S32 i = 1; i < 255; ++i)
   {
      // Three separate statements fix the order of the draws. As arguments of one call they could
      // be evaluated in a different order, and the same seed would then give other colours.
      const F32 r = random.randF();
      const F32 g = random.randF();
      const F32 b = random.randF();
      viewer.backgroundColors[i] = ColorF(r, g, b, 1);
   }
   viewer.backgroundColors[255] = ColorF(1, 1, 1, 1);
   viewer.cameraMatrix.identity();
   viewer.cameraMatrix.setPosition(Point3F(10, 10, 10));
   viewer.cameraRot.set(0, 0, 0);
   viewer.cameraPos.set(10, 10, 10);
}

// --- the camera --------------------------------------------------------------------------------

ShowTSCtrl::ShowTSCtrl() { showViewer(); }

// Applies the pending turn and zoom input, scaled by `a`. With a shape the eye orbits the focus;
// without one it flies along the viewing direction. Only the position changes here, and
// processCameraQuery builds the matrix from it.
void ShowTSCtrl::updateCamera(F32 a)
{
   ShowViewer& viewer = showViewer();
   if (ShowTSShape* shape = viewer.currentShow)
   {
      shape->applyTransform(
         MatrixF(Point3F(0, 0, (viewer.turnRight - viewer.turnLeft) * a * 0.1f)));
      viewer.orbitDist += (viewer.zoomOut - viewer.zoomIn) * a;
      viewer.orbitDist = std::max(viewer.orbitDist, viewer.minOrbitDist);
      // Steps back from the focus along the viewing direction. With the focus at the origin, no
      // rotation and a distance of 5, the eye is at (0, -5, 0).
      viewer.cameraPos =
         viewer.orbitFocus - viewer.cameraRotation().getColumn3(1) * viewer.orbitDist;
   }
   else
      viewer.cameraPos += viewer.cameraMatrix.getColumn3(1) * ((viewer.zoomIn - viewer.zoomOut) * a);
   // Zoom input is used up by one step, unlike the turn rates, which stay.
   viewer.zoomIn = viewer.zoomOut = 0.0f;
}

void ShowTSCtrl::onMouseMove(const GuiEvent& event)
{
   // Keeps the reference point current between drags, so the first drag event measures a small
   // step and the view does not jump.
   mLastMousePoint = event.mousePoint;
   ShowViewer& viewer = showViewer();
   viewer.zoomIn = viewer.zoomOut = 0.0f;
   raiseCallback("onMouseMove");
}

void ShowTSCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!steersCamera(event))
      return;
   ShowViewer& viewer = showViewer();
   const Point2F point = event.mousePoint;
   // Each pixel turns the view by 0.01 radians, so 100 pixels are one radian.
   viewer.cameraRot.x += F32(F64(point.y - mLastMousePoint.y) * 0.01);
   viewer.cameraRot.z += F32(F64(point.x - mLastMousePoint.x) * 0.01);
   mLastMousePoint = point;
}

bool ShowTSCtrl::onMouseWheelUp(const GuiEvent& event)
{
   ShowViewer& viewer = showViewer();
   if (steersCamera(event))
      viewer.zoomIn += 0.5f * viewer.orbitDist;
   return true;
}

bool ShowTSCtrl::onMouseWheelDown(const GuiEvent& event)
{
   ShowViewer& viewer = showViewer();
   if (steersCamera(event))
      viewer.zoomOut += 0.5f * viewer.orbitDist;
   return true;
}

void ShowTSCtrl::onRightMouseDragged(const GuiEvent& event)
{
   if (!steersCamera(event))
      return;
   ShowViewer& viewer = showViewer();
   // Screen y grows downwards, so an upward drag is positive and zooms in. Four pixels up at
   // distance 10 give a = 1 and add 10 to zoomIn.
   const F32 a = (mLastMousePoint.y - event.mousePoint.y) * 0.025f * viewer.orbitDist;
   if (a > 0)
      viewer.zoomIn += 10.0f * a;
   else if (a < 0)
      viewer.zoomOut += -10.0f * a;
   mLastMousePoint.y = event.mousePoint.y;
}

void ShowTSCtrl::onMiddleMouseDragged(const GuiEvent& event)
{
   if (!steersCamera(event))
      return;
   ShowViewer& viewer = showViewer();
   Point2F d(mLastMousePoint.x - event.mousePoint.x, mLastMousePoint.y - event.mousePoint.y);
   const F32 length = std::sqrt(d.x * d.x + d.y * d.y);
   // Skips events without movement, which would divide by zero below.
   if (length > 0)
   {
      // The tangent of 22.5 radians (not degrees), as the viewer has always panned.
      const F32 k = std::tan(22.5f) * viewer.orbitDist * length * 0.005f;
      d.x /= length;
      d.y /= length;
      // The focus moves against the drag, so the shape follows the mouse. The up axis is
      // subtracted because screen y grows downwards.
      viewer.orbitFocus += viewer.cameraMatrix.getColumn3(0) * (k * d.x) -
                           viewer.cameraMatrix.getColumn3(2) * (k * d.y);
   }
   mLastMousePoint = event.mousePoint;
}

bool ShowTSCtrl::processCameraQuery(CameraQuery* query)
{
   ShowViewer& viewer = showViewer();
   query->nearPlane = 0.1f;
   query->farPlane = 2100.0f;
   query->fov = 1.0471976f;
   // The matrix is rebuilt from the angles and the eye point and kept in the viewer, where
   // panning, shape loading and the light set-up read it.
   viewer.cameraMatrix = viewer.cameraRotation();
   viewer.cameraMatrix.setPosition(viewer.cameraPos);
   query->cameraMatrix = viewer.cameraMatrix;
   return true;
}

// --- drawing -----------------------------------------------------------------------------------

bool ShowTSCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The light manager receives the address of the shared light, and onSleep takes it out again.
   // When the parent fails to wake, nothing has been added.
   if (gClientSceneGraph)
      gClientSceneGraph->getLightManager().addLight(&showViewer().viewLight);
   return true;
}

void ShowTSCtrl::onSleep()
{
   if (gClientSceneGraph)
      gClientSceneGraph->getLightManager().removeLight(&showViewer().viewLight);
   Parent::onSleep();
}

void ShowTSCtrl::renderWorld(const RectF& updateRect)
{
   ShowViewer& viewer = showViewer();
   pushRenderState();
   // Only depth is cleared, so colours already drawn on the screen stay.
   clearBuffers(ClearDepthBuffer, 0, 0, 0, 0);
   setCullMode(0);
   setDepthFunc(4);  // less or equal
   for (S32 i = 0; i < 3; ++i)
   {
      // The light axes are given in camera space and turned into world space for each drawing,
      // which makes the light move with the camera.
      Point3F axis = viewer.cameraMatrix.mulV(viewer.lightAxes[i]);
      if (axis.lenSquared() > 0)
         axis.normalize();
      else
         axis.set(0, 0, 1);
      viewer.viewLight.basis[i] = axis;
   }
   if (gClientSceneGraph)
   {
      gClientSceneGraph->getLightManager().selectLights(Point3F(0, 0, 0), 100.0f, HeadLightMask);
      gClientSceneGraph->renderScene(U32(-1));
   }
   popRenderState();
   // Set after the state is popped, so the pop cannot undo it.
   setClipRect(updateRect, true);
}

void ShowTSCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const ShowViewer& viewer = showViewer();
   pushRenderState();
   setDepthFunc(0);

   // Maps 0 to 1 onto the 256 colours: 0.5 gives entry 128, while 1.0 gives 256 and is clamped to
   // 255, the white entry.
   const S32 entry = std::clamp(S32(viewer.envMapAlpha * 256.0f), 0, 255);
   drawRectFill(updateRect, toColorI(viewer.backgroundColors[entry]));

   GFont* font = mProfile ? mProfile->mFont : nullptr;
   if (font)
   {
      const ColorI color = toColorI(OverlayColor);
      char text[20];
      // The buffer has room for 14 characters after the label; snprintf cuts a longer value.
      std::snprintf(text, sizeof(text), "fps: %s", Con::getVariable("fps::real"));
      drawText(font, Point2F(10, 30), text, &color);
      if (viewer.currentShow && viewer.currentShow->getShapeInstance())
      {
         const TSShape* shape = viewer.currentShow->getShapeInstance()->getShape();
         char polys[32];
         // Counts the polygons of detail 0, whichever level is being drawn, and shows 0 for a
         // shape without details.
         std::snprintf(polys, sizeof(polys), "PolyCount: %d ",
                       shape->details.empty() ? 0 : shape->details[0].polyCount);
         drawText(font, Point2F(10, 50), polys, &color);
      }
   }

   // Called after the fill and the texts, so what the parent draws goes on top of them.
   Parent::onRender(offset, updateRect);
   popRenderState();
}
