#pragma once
// ShowTSCtrl: the shape viewer's 3-D view.  It draws a background whose
// colour follows the panel's environment-map value (an entry of a table of
// 256 colours seeded at start-up: 0 black, 255 white, random between), a
// frame-rate and polygon-count overlay, then the client scene lit by one
// white head light that follows the camera.
//
// Its mouse steers the viewer's one camera, and only while an Alt or Meta
// key is held: a left drag turns it (0.01 radian a pixel), the wheel and a
// right drag zoom, a middle drag pans the orbit's focus.  While a shape is
// current the camera orbits that shape's focus point, never nearer than the
// minimum orbit distance; with none it flies along its view.  Zoom input is
// gathered between frames and applied by updateCamera, which the viewer's
// per-frame step calls with A = elapsed ms x move speed x 0.025.

#include "game/guiTSControl.h"

class ShowTSCtrl : public GuiTSCtrl
{
   typedef GuiTSCtrl Parent;

public:
   ShowTSCtrl();
   DECLARE_CONOBJECT(ShowTSCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   bool onMouseWheelUp(const GuiEvent& event) override;
   bool onMouseWheelDown(const GuiEvent& event) override;
   void onRightMouseDragged(const GuiEvent& event) override;
   void onMiddleMouseDragged(const GuiEvent& event) override;
   bool processCameraQuery(CameraQuery* query) override;
   void renderWorld(const RectF& updateRect) override;

   /// Once at game start: the background table and the camera reset.
   static void initViewer();
   static void updateCamera(F32 a);

private:
   Point2F mLastMousePoint{0, 0};
};
