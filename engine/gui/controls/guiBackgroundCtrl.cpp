// GuiBackgroundCtrl and GuiBitmapBorderCtrl.
#include "gui/controls/guiBackgroundCtrl.h"

#include "render/draw2D.h"

// Provides a container that draws nothing but its children, and one that draws a frame from eight
// cells of its profile's bitmap over them. The frame's texture is taken at waking and released at
// sleep, while the cell rectangles are read from the profile at each draw. Waking also has the
// profile build those rectangles, so it must succeed before a frame can appear.
IMPLEMENT_CONOBJECT(GuiBackgroundCtrl);
IMPLEMENT_CONOBJECT(GuiBitmapBorderCtrl);

namespace {

// The values are the cells' places in the profile's array, so their order is fixed by the bitmap.
// BorderCellCount is no cell but the number a skin must supply.
enum BorderCell
{
   TopLeft = 0,
   TopRight = 1,
   Top = 2,
   Left = 3,
   Right = 4,
   BottomLeft = 5,
   Bottom = 6,
   BottomRight = 7,
   BorderCellCount = 8,
};

/// The cell without its outermost texel at each end along a horizontal edge.
RectF insetAlongX(const RectF& r) { return RectF(r.point.x + 1, r.point.y, r.extent.x - 2, r.extent.y); }
// For the side edges, which stretch downwards: a cell 16 high at y 20 gives 14 from y 21, keeping
// its neighbours' texels out.
RectF insetAlongY(const RectF& r) { return RectF(r.point.x, r.point.y + 1, r.extent.x, r.extent.y - 2); }

} // namespace

void GuiBackgroundCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   renderChildControls(offset, updateRect);
}

bool GuiBitmapBorderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (!mProfile)
      return false;
   mTextureHandle = mProfile->mTextureHandle;
   // Builds the cell rectangles onRender reads; with fewer than eight the control stays asleep.
   return mProfile->constructBitmapArray() >= BorderCellCount;
}

void GuiBitmapBorderCtrl::onSleep()
{
   mTextureHandle.release();
   Parent::onSleep();
}

void GuiBitmapBorderCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // The children lie under the frame.
   renderChildControls(offset, updateRect);
   // The cells are the profile's: read them afresh, the profile may change.
   if (!mProfile || mProfile->mBitmapArrayRects.size() < BorderCellCount)
      return;
   // Valid for this draw only, as the profile owns the array.
   const RectF* r = mProfile->mBitmapArrayRects.address();
   const TextureObject* texture = mTextureHandle.getObject();
   const F32 x = offset.x, y = offset.y, w = mBounds.extent.x, h = mBounds.extent.y;

   // Set again after the children, so that whatever clip their drawing left does not cut the
   // frame.
   setClipRect(updateRect);
   // The fill stops at the edges' inner sides: 200 wide with side edges of 8 leaves 184, starting
   // 8 in.
   if (mProfile->mOpaque)
      drawRectFill(RectF(x + r[Left].extent.x, y + r[Top].extent.y,
                         w - r[Left].extent.x - r[Right].extent.x,
                         h - r[Top].extent.y - r[Bottom].extent.y),
                   mProfile->mFillColor);
   // Keeps the fill colour from tinting the cells.
   resetDrawColor();
   drawBitmapSubRegion(texture, Point2F(x, y), r[TopLeft]);
   drawBitmapSubRegion(texture, Point2F(x + w - r[TopRight].extent.x, y), r[TopRight]);
   // Each edge spans the gap between its own two corners: 200 wide with corners of 16 leaves 168.
   drawBitmapStretchSubRegion(texture,
                              RectF(x + r[TopLeft].extent.x, y,
                                    w - r[TopLeft].extent.x - r[TopRight].extent.x, r[Top].extent.y),
                              insetAlongX(r[Top]));
   drawBitmapStretchSubRegion(texture,
                              RectF(x, y + r[TopLeft].extent.y, r[Left].extent.x,
                                    h - r[TopLeft].extent.y - r[BottomLeft].extent.y),
                              insetAlongY(r[Left]));
   drawBitmapStretchSubRegion(texture,
                              RectF(x + w - r[Right].extent.x, y + r[TopRight].extent.y,
                                    r[Right].extent.x,
                                    h - r[TopRight].extent.y - r[BottomRight].extent.y),
                              insetAlongY(r[Right]));
   drawBitmapSubRegion(texture, Point2F(x, y + h - r[BottomLeft].extent.y), r[BottomLeft]);
   drawBitmapSubRegion(texture,
                       Point2F(x + w - r[BottomRight].extent.x, y + h - r[BottomRight].extent.y),
                       r[BottomRight]);
   drawBitmapStretchSubRegion(texture,
                              RectF(x + r[BottomLeft].extent.x, y + h - r[Bottom].extent.y,
                                    w - r[BottomLeft].extent.x - r[BottomRight].extent.x,
                                    r[Bottom].extent.y),
                              insetAlongX(r[Bottom]));
}
