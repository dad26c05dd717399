#pragma once
// GuiPanelCtrl: a resizable framed panel drawn from one texture cut into
// nine pieces: a background stretched over the whole control, four edges
// stretched along the sides and four corners over the edges' ends.  The
// frame is drawn before the children, after them, or not at all.
//
// The pieces, sizes and colours form one value, GuiPanelParams.  A panel
// either carries its own or, when its profile is a GuiPanelTemplate, takes
// the template's set and the template's bitmap on every wake, so many
// panels share one look.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"
#include "gui/core/guiTypes.h"
#include "math/mColor.h"
#include "math/mRect.h"

struct GuiPanelParams
{
   enum DrawOrder : S32
   {
      DrawOff = 0,
      DrawBeforeChildren = 1,
      DrawAfterChildren = 2,
   };

   ColorI edgeColor{255, 255, 255, 255};
   ColorI backgroundColor{255, 255, 255, 255};
   Point2F edgeSize{16, 16};
   Point2F cornerSize{16, 16};
   S32 foregroundDrawOrder = DrawBeforeChildren;
   bool edgeScaling = false;
   // Source rectangles in texture pixels; the defaults cut a 64 x 64
   // texture with 16-pixel borders.
   RectF background{16, 16, 32, 32};
   RectF topEdge{16, 0, 32, 16};
   RectF bottomEdge{16, 48, 32, 16};
   RectF leftEdge{0, 16, 16, 32};
   RectF rightEdge{48, 16, 16, 32};
   RectF topLeftCorner{0, 0, 16, 16};
   RectF topRightCorner{48, 0, 16, 16};
   RectF bottomLeftCorner{0, 48, 16, 16};
   RectF bottomRightCorner{48, 48, 16, 16};
};

class GuiPanelCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPanelCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPanelCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;

   /// What the presentation screens animate a frame with; no redraw of
   /// their own (they run every frame anyway).
   void setEdgeSize(const Point2F& size);
   void setCornerSize(const Point2F& size);
   void setTexture(const TextureRef& texture);

   const GuiPanelParams& getParams() const { return mParams; }

protected:
   void drawFrame(const Point2F& offset) const;

   StringTableEntry mBitmapName;
   GuiPanelParams mParams;
   TextureRef mTexture;
};

/// A profile that carries one panel look (its bitmap and a parameter set)
/// for every panel that names it.
class GuiPanelTemplate : public GuiControlProfile
{
   typedef GuiControlProfile Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPanelTemplate);

   GuiPanelParams mParams;
};
