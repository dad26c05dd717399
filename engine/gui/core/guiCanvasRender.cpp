// GuiCanvas: one frame of the GUI, the update regions, the tooltip timing
// and the cursor.
//
// The GUI draws in canvas units: an orthographic projection of the virtual
// space (0, 0)-(1280, 800) into the GUI viewport of the window.  The cursor
// draws last in window pixels, scaled with the window's width so that it
// keeps its size relative to the GUI.
#include "gui/core/guiCanvas.h"

#include "gui/core/guiCore_local.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "render/shader.h"

#include <algorithm>

namespace {

/// Cursor bitmaps are drawn at their own size in a window 1280 pixels wide.
constexpr F32 CursorScalePerPixel = 0.00078125f;

/// Without a cursor object the cursor is a red point of this size.
constexpr F32 CursorPointSize = 5.0f;

} // namespace

// --- update regions ------------------------------------------------------------------------

void GuiCanvas::addUpdateRegion(const Point2F& position, const Point2F& extent)
{
   if (mCurUpdateRect.extent.x == 0.0f)
   {
      mCurUpdateRect = RectF(position, extent);
      return;
   }
   const F32 left = std::min(mCurUpdateRect.point.x, position.x);
   const F32 top = std::min(mCurUpdateRect.point.y, position.y);
   const F32 right =
      std::max(mCurUpdateRect.point.x + mCurUpdateRect.extent.x, position.x + extent.x);
   const F32 bottom =
      std::max(mCurUpdateRect.point.y + mCurUpdateRect.extent.y, position.y + extent.y);
   mCurUpdateRect.set(left, top, right - left, bottom - top);
}

void GuiCanvas::resetUpdateRegions()
{
   mOldUpdateRects[0] = mOldUpdateRects[1] = mCurUpdateRect = mBounds;
}

void GuiCanvas::buildUpdateUnion(RectF* updateUnion)
{
   F32 left = mOldUpdateRects[0].point.x, top = mOldUpdateRects[0].point.y;
   F32 right = left + mOldUpdateRects[0].extent.x, bottom = top + mOldUpdateRects[0].extent.y;
   for (const RectF* rect : {&mOldUpdateRects[1], &mCurUpdateRect})
   {
      left = std::min(left, rect->point.x);
      top = std::min(top, rect->point.y);
      right = std::max(right, rect->point.x + rect->extent.x);
      bottom = std::max(bottom, rect->point.y + rect->extent.y);
   }
   updateUnion->set(left, top, right - left, bottom - top);
   mOldUpdateRects[0] = mOldUpdateRects[1];
   mOldUpdateRects[1] = mCurUpdateRect;
   mCurUpdateRect.set(0, 0, 0, 0);
}

// --- the frame ---------------------------------------------------------------------------------

void GuiCanvas::swapBuffers() { Video::swapBuffers(); }

void GuiCanvas::repaint()
{
   resetUpdateRegions();
   if (Game && Game->isActive())
      renderFrame(false, true);
}

void GuiCanvas::fitTopLevelControls()
{
   const Point2I window = Video::getWindowSize();
   if (window.x == 0 || window.y == 0)
      return;
   mBounds = Video::GuiCanvasRect;
   const Point2F origin(0, 0);
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (child->getPosition() != origin || child->getExtent() != mBounds.extent)
      {
         child->resize(origin, mBounds.extent);
         resetUpdateRegions();
      }
   }
}

void GuiCanvas::preRenderTree(GuiControl* control)
{
   if (!control->isAwake())
      return;
   for (U32 i = 0; i < control->size(); ++i)
      preRenderTree(static_cast<GuiControl*>(control->at(i)));
   control->onPreRender();
}

void GuiCanvas::renderTopLevel(GuiControl* control)
{
   const Point2F offset = mBounds.point + control->getPosition();
   RectF clip(offset, control->getExtent());
   if (!clip.intersect(mBounds))
      return;
   setControlClipRect(clip);
   const S32 oldCull = setCullMode(0);
   control->onRender(offset, clip);
   setCullMode(oldCull);
}

void GuiCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   // The loading screen's thread draws while it runs.
   if (isLoadingAdjunctRunning())
      return;
   if (bufferSwap)
      swapBuffers();
   fitTopLevelControls();
   if (mAwake)
      preRenderTree(this);
   if (isLoadingAdjunctRunning())
      return;

   beginFrame();
   if (preRenderOnly)
      return;
   const Point2I window = Video::getWindowSize();
   if (window.x <= 0 || window.y <= 0)
      return;
   resetUpdateRegions();

   // The cursor of the control that has the mouse, else the default one.
   GuiCursor* cursor = nullptr;
   bool showCursor = true;
   if (GuiControl* owner = mMouseCapturedControl ? mMouseCapturedControl : mMouseControl)
      owner->getCursor(cursor, showCursor, mLastEvent);
   if (!cursor)
      cursor = mDefaultCursor;
   const Point2F margin(2, 2);
   if (mRenderedCursorLastFrame && mLastCursor)
      addUpdateRegion(mLastCursorPt - mLastCursor->getHotSpot() - margin,
                      mLastCursor->getExtent() + margin * 2.0f);
   if (showCursor && cursor)
      addUpdateRegion(mCursorPt - cursor->getHotSpot() - margin, cursor->getExtent() + margin * 2.0f);
   mLastCursor = cursor;
   mRenderedCursorLastFrame = showCursor;
   mLastCursorPt = mCursorPt;

   RectF updateUnion;
   buildUpdateUnion(&updateUnion);
   if (updateUnion.intersect(RectF(0, 0, F32(window.x), F32(window.y))))
   {
      // The whole window is cleared, then the virtual space maps into the viewport.
      setScissorEnable(0);
      loadIdentityMatrix(MatrixProjection);
      setViewportRect(RectF(0, 0, F32(window.x), F32(window.y)));
      clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, mClearColor.red,
                   mClearColor.green, mClearColor.blue, mClearColor.alpha);
      loadOrthoProjection(mBounds.point.x, mBounds.point.x + mBounds.extent.x,
                          mBounds.point.y + mBounds.extent.y, mBounds.point.y, 0.0f, 1.0f);
      setViewportRect(Video::getGuiViewport());
      loadIdentityMatrix(MatrixView);
      loadIdentityMatrix(MatrixWorld);

      if (!empty())
      {
         renderTopLevel(static_cast<GuiControl*>(at(0)));
         // Only the last dialog of layer 0 is drawn; other layers all are.
         for (U32 i = size(); i-- > 1;)
         {
            GuiControl* child = static_cast<GuiControl*>(at(i));
            if (child->getLayer() == 0)
            {
               renderTopLevel(child);
               break;
            }
         }
         for (U32 i = 0; i < size(); ++i)
         {
            GuiControl* child = static_cast<GuiControl*>(at(i));
            if (child->getLayer() != 0)
               renderTopLevel(child);
         }
      }

      if (GuiControl* mouse = mMouseControl)
         renderTooltipOf(mouse);
      if (mCursorEnabled && mShowCursor && showCursor)
         renderCursor(cursor, window.x, window.y);
   }

   unbindShader();
   endFrame();
}

void GuiCanvas::renderTooltipOf(GuiControl* control)
{
   const U32 now = getRealMilliseconds();
   const U32 hoverTime = U32(control->getHoverTime());
   if (mHoverControl == control)
   {
      // The tip stays where it first appeared while the cursor stays over
      // the control; it shows at once when another tip went a moment ago.
      if (mTooltipShown)
         mTooltipShown = control->renderTooltip(Video::screenToGlobalCoord(mHoverPosition));
      else if (now - mHoverControlStart >= hoverTime || now - mHoverLeftControlTime <= hoverTime)
      {
         mHoverPosition = mCursorPt;
         mTooltipShown = control->renderTooltip(Video::screenToGlobalCoord(mHoverPosition));
      }
      return;
   }
   if (mTooltipShown)
   {
      mHoverLeftControlTime = now;
      mTooltipShown = false;
   }
   mHoverControlStart = now;
   mHoverControl = control;
}

void GuiCanvas::renderCursor(GuiCursor* cursor, S32 width, S32 height)
{
   setScissorEnable(0);
   loadOrthoProjection(0.0f, F32(width), F32(height), 0.0f, 0.0f, 1.0f);
   setViewportRect(RectF(0, 0, F32(width), F32(height)));
   if (cursor)
   {
      const F32 scale = F32(width) * CursorScalePerPixel;
      const F32 x = std::clamp(mCursorPt.x, 0.0f, F32(width - 1));
      const F32 y = std::clamp(mCursorPt.y, 0.0f, F32(height - 1));
      const Point2F& hotSpot = cursor->getHotSpot();
      cursor->render(Point2F(x - hotSpot.x * scale, y - hotSpot.y * scale), Point2F(scale, scale));
      return;
   }
   const F32 oldSize = setPointSize(CursorPointSize);
   setTextureCombineMode(2);
   // The vertex's fields in their layout order: position, then colour.
   beginPrimitive(PrimPoints, VertexPC, 1);
   vertex3f(mCursorPt.x, mCursorPt.y, 0.0f);
   color4f(1.0f, 0.0f, 0.0f, 1.0f);
   endPrimitive();
   setPointSize(oldSize);
}
