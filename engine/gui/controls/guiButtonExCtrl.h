#pragma once
// GuiButtonExCtrl: a button drawn entirely from sub-rectangles of one
// texture atlas: a background, a foreground for enabled or disabled and a
// highlight for hover, press and on, each before or after the children.
// Per state the whole button shifts (x, y of the state's offset) and zooms
// about its centre (z units wider on each side); the shift and the zoom
// scale with every resize since creation.  Children are drawn in the same
// shifted and zoomed frame and never get the mouse: the button is every
// hit.
//
// A GuiButtonExTemplate is a profile that carries the same parameter
// block; a button whose profile is one takes the template's atlas (the
// profile's bitmap) and parameters at every wake.

#include "dgl/textureManager.h"
#include "gui/controls/guiButtonBaseCtrl.h"
#include "gui/core/guiTypes.h"
#include "math/mPoint.h"

struct GuiButtonExParams
{
   enum DrawOrder : S32
   {
      DrawOff = 0,
      DrawBeforeChildren = 1,
      DrawAfterChildren = 2,
   };

   Point3F normalOffset{0, 0, 0};
   Point3F hoverOffset{0, 0, 0};
   Point3F activeOffset{0, 0, 0};
   S32 foregroundDrawOrder = DrawAfterChildren;
   S32 highlightDrawOrder = DrawBeforeChildren;
   RectF background{0, 0, 128, 64};
   RectF enabled{0, 64, 128, 64};
   RectF disabled{0, 320, 128, 64};
   RectF hoverHighlight{0, 128, 128, 64};
   RectF activeHighlight{0, 192, 128, 64};
   RectF selectedHighlight{0, 256, 128, 64};
};

class GuiButtonExTemplate : public GuiControlProfile
{
   typedef GuiControlProfile Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiButtonExTemplate);

   GuiButtonExParams mParams;
};

class GuiButtonExCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   GuiButtonExCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiButtonExCtrl);

   void inspectPostApply() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   GuiControl* findHitControl(const Point2F& point, S32 initialLayer = -1) override;

   /// Loads the atlas (an empty name releases it).
   void setBitmap(const char* name);

   const GuiButtonExParams& getParams() const { return mParams; }
   F32 getScale() const { return mScale; }
   Point2F getScaleXY() const { return Point2F(mScaleX, mScaleY); }

private:
   static bool setBitmapField(void* object, const char* data);
   /// One sub-image of the atlas into the button's rectangle of the zoomed frame.
   void drawSubImage(const RectF& local, const RectF& source);

   StringTableEntry mBitmapName;
   GuiButtonExParams mParams;
   TextureRef mTextureHandle;
   F32 mScaleX = 1.0f;
   F32 mScaleY = 1.0f;
   F32 mScale = 1.0f;
};
