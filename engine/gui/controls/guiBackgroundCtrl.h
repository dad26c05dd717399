#pragma once
// Two plain containers.  GuiBackgroundCtrl groups its children and draws
// nothing of its own, whatever its profile says.  GuiBitmapBorderCtrl frames
// its rectangle with the profile bitmap's first eight cells: corners at
// their size (0 top-left, 1 top-right, 5 bottom-left, 7 bottom-right), edges
// stretched between them (2 top, 3 left, 4 right, 6 bottom), over its
// children, with an optional fill of the inside; it refuses to wake with
// fewer cells.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

class GuiBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiBackgroundCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
};

class GuiBitmapBorderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiBitmapBorderCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;

private:
   TextureRef mTextureHandle;  ///< the profile's bitmap, held while awake
};
