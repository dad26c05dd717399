// GuiButtonExCtrl and GuiButtonExTemplate: the parameter block, the
// resize scales and the zoomed drawing.
#include "gui/controls/guiButtonExCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

// Registers one parameter block in two classes and turns it into a zoomed drawing of atlas cells.
// Waking copies a template's texture and parameters over the button's own, resizing multiplies up
// the scales, and rendering combines both with the flags of the button base. Rendering changes the
// clip rectangle, the world matrix and the cull mode, and puts each back before it returns.
IMPLEMENT_CONOBJECT(GuiButtonExCtrl);
IMPLEMENT_CONOBJECT(GuiButtonExTemplate);

namespace {

const EnumTable::Enums sDrawOrders[] = {
   {GuiButtonExParams::DrawOff, "Off"},
   {GuiButtonExParams::DrawBeforeChildren, "BeforeChildren"},
   {GuiButtonExParams::DrawAfterChildren, "AfterChildren"},
};
// The count is written by hand and must follow the list above.
const EnumTable sDrawOrderTable(3, sDrawOrders);

} // namespace

// The parameter fields, the same in the button and the template; `member`
// names the block within the class.
#define ADD_BUTTON_EX_PARAM_FIELDS(className, member)                                            \
   addField("normalOffset", TypePoint3F, Offset(member.normalOffset, className));                \
   addField("hoverOffset", TypePoint3F, Offset(member.hoverOffset, className));                  \
   addField("activeOffset", TypePoint3F, Offset(member.activeOffset, className));                \
   addField("foregroundDrawOrder", TypeEnum, Offset(member.foregroundDrawOrder, className), 1,   \
            &sDrawOrderTable);                                                                   \
   addField("highlightDrawOrder", TypeEnum, Offset(member.highlightDrawOrder, className), 1,     \
            &sDrawOrderTable);                                                                   \
   addGroup("SubImages");                                                                        \
   addField("background", TypeRectF, Offset(member.background, className));                     \
   addField("enabled", TypeRectF, Offset(member.enabled, className));                            \
   addField("disabled", TypeRectF, Offset(member.disabled, className));                          \
   addField("hoverHighlight", TypeRectF, Offset(member.hoverHighlight, className));              \
   addField("activeHighlight", TypeRectF, Offset(member.activeHighlight, className));            \
   addField("selectedHighlight", TypeRectF, Offset(member.selectedHighlight, className));        \
   endGroup("SubImages")

void GuiButtonExTemplate::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   ADD_BUTTON_EX_PARAM_FIELDS(GuiButtonExTemplate, mParams);
}

GuiButtonExCtrl::GuiButtonExCtrl() { mBitmapName = StringTable->insert(""); }

void GuiButtonExCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   // Writes go through setBitmapField, so that the texture changes together with the name.
   addProtectedField("bitmap", TypeFilename, Offset(mBitmapName, GuiButtonExCtrl), &setBitmapField,
                     &defaultProtectedGetFn);
   ADD_BUTTON_EX_PARAM_FIELDS(GuiButtonExCtrl, mParams);
}

#undef ADD_BUTTON_EX_PARAM_FIELDS

bool GuiButtonExCtrl::setBitmapField(void* object, const char* data)
{
   static_cast<GuiButtonExCtrl*>(object)->setBitmap(data);
   // False keeps the console from storing the value itself; setBitmap has already stored the
   // interned name.
   return false;
}

void GuiButtonExCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable->insert(name);
   if (mBitmapName[0])
      mTextureHandle.load(mBitmapName);
   else
      mTextureHandle.release();
   setUpdate();
}

// Calls GuiControl by name, as onSleep does, so an override added to GuiButtonBaseCtrl would not
// run from here.
void GuiButtonExCtrl::inspectPostApply() { GuiControl::inspectPostApply(); }

void GuiButtonExCtrl::onSleep() { GuiControl::onSleep(); }

bool GuiButtonExCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The inner cast takes the raw pointer out of mProfile. With a plain profile or none the
   // dynamic cast gives null, and the button keeps its own atlas and parameters.
   if (GuiButtonExTemplate* buttonTemplate = dynamic_cast<GuiButtonExTemplate*>(
          static_cast<GuiControlProfile*>(mProfile)))
   {
      mTextureHandle = buttonTemplate->mTextureHandle;
      setUpdate();
      // This is a copy by value: parameter fields set on the button are overwritten, and later
      // edits to the template arrive only at the next wake. mBitmapName is left alone, so it may
      // name another image than the one drawn.
      mParams = buttonTemplate->mParams;
   }
   return true;
}

void GuiButtonExCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // This refers to the live extent, so the ratios must be taken before Parent::resize changes it.
   // Going from 100x50 to 200x50 gives sx 2 and sy 1, which doubles mScaleX, keeps mScaleY and
   // multiplies mScale by 1.5. An old side of zero has no ratio and leaves its scale unchanged.
   const Point2F& old = mBounds.extent;
   const F32 sx = old.x > 0 ? newExtent.x / old.x : 1.0f;
   const F32 sy = old.y > 0 ? newExtent.y / old.y : 1.0f;
   mScaleX *= sx;
   mScaleY *= sy;
   mScale *= (sx + sy) / 2.0f;
   Parent::resize(newPosition, newExtent);
}

GuiControl* GuiButtonExCtrl::findHitControl(const Point2F&, S32) { return this; }

void GuiButtonExCtrl::drawSubImage(const RectF& local, const RectF& source)
{
   static const ColorI White(255, 255, 255, 255);
   // Chosen on the first draw and kept in a static for all buttons, so drawing must not start
   // before blend modes can be chosen.
   static const S32 AlphaBlend = chooseBlendMode(BlendOpAdd, BlendSrcAlpha, BlendOneMinusSrcAlpha);
   GSurface::drawBitmapBlend(mTextureHandle.getObject(), local, source, FlipNone, 0.0f, MaskNone,
                             AlphaBlend, &White);
}

void GuiButtonExCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // Without an atlas the children are still drawn, neither shifted nor zoomed.
   if (!mTextureHandle)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   const RectF oldClip = getClipRect();
   const Point3F& state = mDepressed   ? mParams.activeOffset
                          : mMouseOver ? mParams.hoverOffset
                                       : mParams.normalOffset;
   const Point2F extent = mBounds.extent;
   const F32 dx = state.x * mScaleX, dy = state.y * mScaleY;
   // A zero width has no zoom to scale by: draw the button unzoomed.
   const F32 d = extent.x != 0 ? (2.0f * state.z * mScale + extent.x) / extent.x : 1.0f;
   // Grows evenly about the centre: at x 10, width 100 and factor 1.1, it starts at 5 and is 110
   // wide.
   const RectF zoomed(offset.x - (d * extent.x - extent.x) / 2.0f,
                      offset.y - (d * extent.y - extent.y) / 2.0f, d * extent.x, d * extent.y);
   setClipRect(zoomed);

   pushMatrix(MatrixWorld);
   // The origin goes to the button's middle before the scale is applied, so the zoom works about
   // the centre and not the top left corner.
   translateMatrix(MatrixWorld, offset.x + extent.x / 2.0f + dx, offset.y + extent.y / 2.0f + dy,
                   0.0f);
   scaleMatrix(MatrixWorld, d, d, d);
   const RectF local(dx - extent.x / 2.0f, dy - extent.y / 2.0f, extent.x, extent.y);

   // On beats pressed and pressed beats hover. The offset above ignores the on state, so a hovered
   // button that is on takes selectedHighlight with hoverOffset.
   const RectF* highlight = mStateOn     ? &mParams.selectedHighlight
                            : mDepressed ? &mParams.activeHighlight
                            : mMouseOver ? &mParams.hoverHighlight
                                         : nullptr;
   const RectF& foreground = mActive ? mParams.enabled : mParams.disabled;

   drawSubImage(local, mParams.background);
   // When both layers share a slot the highlight goes first and the foreground covers it. DrawOff
   // matches neither slot, so that layer is not drawn.
   if (highlight && mParams.highlightDrawOrder == GuiButtonExParams::DrawBeforeChildren)
      drawSubImage(local, *highlight);
   if (mParams.foregroundDrawOrder == GuiButtonExParams::DrawBeforeChildren)
      drawSubImage(local, foreground);

   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (!child->isVisible())
         continue;
      // The clip is built in canvas coordinates, while the child is drawn in the matrix's frame;
      // hence it gets a position based on local below. Passing offset there would apply the
      // button's position twice.
      RectF clip(offset + child->getPosition(), child->getExtent());
      // A child wholly outside the zoomed rectangle is skipped before any render state changes.
      if (!clip.intersect(zoomed) || clip.extent.x <= 0 || clip.extent.y <= 0)
         continue;
      setClipRect(clip, false);
      const S32 oldCull = setCullMode(0);
      child->onRender(Point2F(local.point.x + child->getPosition().x,
                              local.point.y + child->getPosition().y),
                      clip);
      setCullMode(oldCull);
   }
   // Drops the last child's clip; otherwise the layers drawn after the children would be cut to
   // that child.
   setClipRect(zoomed, false);

   if (highlight && mParams.highlightDrawOrder == GuiButtonExParams::DrawAfterChildren)
      drawSubImage(local, *highlight);
   if (mParams.foregroundDrawOrder == GuiButtonExParams::DrawAfterChildren)
      drawSubImage(local, foreground);

   popMatrix(MatrixWorld);
   setClipRect(oldClip);
}
