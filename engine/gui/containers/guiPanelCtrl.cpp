// GuiPanelCtrl and GuiPanelTemplate: the shared parameter fields, wake and
// the nine-piece drawing.
#include "gui/containers/guiPanelCtrl.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/containers/guiContainers_local.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"

// Draws a resizable frame from one texture and lets scripts set its pieces, sizes and colours. The
// panel and the template profile register the same parameter fields through one helper, each at
// its own offset. On wake, a panel whose profile is a template copies that profile's texture and
// parameters over its own, and rendering then reads the panel's copies. A render goes background,
// frame, children, frame, and the draw order decides which of the two frame steps runs, if either.
IMPLEMENT_CONOBJECT(GuiPanelCtrl);
IMPLEMENT_CONOBJECT(GuiPanelTemplate);

namespace {

const EnumTable::Enums sDrawOrders[] = {
   {GuiPanelParams::DrawOff, "Off"},
   {GuiPanelParams::DrawBeforeChildren, "BeforeChildren"},
   {GuiPanelParams::DrawAfterChildren, "AfterChildren"},
};
// The count must match the rows of sDrawOrders, so a new draw order needs both changed.
const EnumTable sDrawOrderTable(3, sDrawOrders);

/// Registers a parameter set held at `base` inside the class whose fields
/// are being declared (a ConsoleObject, to reach the declaration calls).
struct PanelParamFields : ConsoleObject
{
   // `base` is the offset of the GuiPanelParams member inside the declaring class, so adding a
   // field's own offset gives its distance from the start of the object. Call this while that
   // class is declaring its fields, after inheritFields.
   static void add(std::size_t base)
   {
#define PANEL_FIELD(name) base + offsetof(GuiPanelParams, name)
      addField("backgroundColor", TypeColorI, PANEL_FIELD(backgroundColor));
      addField("edgeColor", TypeColorI, PANEL_FIELD(edgeColor));
      addField("edgeSize", TypePoint2F, PANEL_FIELD(edgeSize));
      addField("cornerSize", TypePoint2F, PANEL_FIELD(cornerSize));
      addField("foregroundDrawOrder", TypeEnum, PANEL_FIELD(foregroundDrawOrder), 1,
               &sDrawOrderTable);
      addField("edgeScaling", TypeBool, PANEL_FIELD(edgeScaling));
      addGroup("SubImages");
      addField("background", TypeRectF, PANEL_FIELD(background));
      addField("topEdge", TypeRectF, PANEL_FIELD(topEdge));
      addField("bottomEdge", TypeRectF, PANEL_FIELD(bottomEdge));
      addField("leftEdge", TypeRectF, PANEL_FIELD(leftEdge));
      addField("rightEdge", TypeRectF, PANEL_FIELD(rightEdge));
      addField("topLeftCorner", TypeRectF, PANEL_FIELD(topLeftCorner));
      addField("topRightCorner", TypeRectF, PANEL_FIELD(topRightCorner));
      addField("bottomLeftCorner", TypeRectF, PANEL_FIELD(bottomLeftCorner));
      addField("bottomRightCorner", TypeRectF, PANEL_FIELD(bottomRightCorner));
      endGroup("SubImages");
#undef PANEL_FIELD
   }
};

/// A colour with its alpha scaled by an opacity (the integer part).
ColorI faded(ColorI color, F32 opacity)
{
   // An alpha of 255 at opacity 0.5 gives 127.5 and is cut to 127. The range is tested before the
   // cast because converting an out-of-range float to U8 is undefined.
   const F32 alpha = F32(color.alpha) * opacity;
   color.alpha = alpha >= 255.0f ? 255 : alpha > 0.0f ? U8(alpha) : 0;
   return color;
}

} // namespace

// --- GuiPanelCtrl ------------------------------------------------------------------------------

GuiPanelCtrl::GuiPanelCtrl() { mBitmapName = StringTable->insert(""); }

void GuiPanelCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addProtectedField("bitmap", TypeFilename, Offset(mBitmapName, GuiPanelCtrl),
                     &setImageField<GuiPanelCtrl, &GuiPanelCtrl::mTexture, &GuiPanelCtrl::mBitmapName>,
                     &defaultProtectedGetFn);
   PanelParamFields::add(Offset(mParams, GuiPanelCtrl));
}

void GuiPanelCtrl::setTexture(const TextureRef& texture)
{
   // Just the handle changes; mBitmapName keeps its value. Under a template profile the next wake
   // puts the template's texture back.
   mTexture = texture;
   setUpdate();
}

void GuiPanelCtrl::setEdgeSize(const Point2F& size) { mParams.edgeSize = size; }

void GuiPanelCtrl::setCornerSize(const Point2F& size) { mParams.cornerSize = size; }

bool GuiPanelCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The parameters are copied whole, so values set on the panel itself, setEdgeSize and
   // setCornerSize included, are lost at each wake under a template. A change to the template
   // reaches a panel that is already awake at its next wake.
   if (GuiPanelTemplate* shared = dynamic_cast<GuiPanelTemplate*>(getControlProfile()))
   {
      mTexture = shared->mTextureHandle;
      setUpdate();
      mParams = shared->mParams;
   }
   resize(mBounds.point, mBounds.extent);
   return true;
}

void GuiPanelCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const RectF bounds(offset, mBounds.extent);
   if (const TextureObject* texture = mTexture.getObject())
   {
      const ColorI color = faded(mParams.backgroundColor, mOpacity);
      if (color.alpha != 0)
         drawBitmapStretchSubRegion(texture, bounds, mParams.background, FlipNone, 0.0f,
                                    MaskNone, -1, &color);
   }
   else
      drawRectFill(bounds, mParams.backgroundColor);

   if (mParams.foregroundDrawOrder == GuiPanelParams::DrawBeforeChildren)
      drawFrame(offset);
   // Drawing the children may leave another clip rectangle set, so the panel's own is put back
   // before a frame that goes over them.
   const RectF clip = getClipRect();
   renderChildControls(offset, updateRect);
   setClipRect(clip);
   if (mParams.foregroundDrawOrder == GuiPanelParams::DrawAfterChildren)
      drawFrame(offset);
}

void GuiPanelCtrl::drawFrame(const Point2F& offset) const
{
   const TextureObject* texture = mTexture.getObject();
   if (!texture)
      return;
   const ColorI color = faded(mParams.edgeColor, mOpacity);
   if (color.alpha == 0)
      return;

   // The scale applies to the drawn sizes and not to the source rectangles, which stay in texture
   // pixels.
   const F32 k = mParams.edgeScaling ? Video::getResolutionScale() : 1.0f;
   const F32 cx = k * mParams.cornerSize.x;
   const F32 cy = k * mParams.cornerSize.y;
   const F32 tx = k * mParams.edgeSize.x;
   const F32 ty = k * mParams.edgeSize.y;
   const F32 w = mBounds.extent.x;
   const F32 h = mBounds.extent.y;
   // Corner sizes set where the edges start and how long they are; edge sizes set their thickness.
   // With the default sizes and k = 1, a 200 x 100 panel gets a top edge at (16, 0) of 168 x 16, a
   // right edge at (184, 16) of 16 x 68 and a bottom right corner at (184, 84).
   const struct
   {
      const RectF& source;
      RectF destination;
   } pieces[] = {
      // Edges first, so the corners cover their ends.
      {mParams.topEdge, RectF(cx, 0, w - 2 * cx, ty)},
      {mParams.bottomEdge, RectF(cx, h - ty, w - 2 * cx, ty)},
      {mParams.leftEdge, RectF(0, cy, tx, h - 2 * cy)},
      {mParams.rightEdge, RectF(w - tx, cy, tx, h - 2 * cy)},
      {mParams.topLeftCorner, RectF(0, 0, cx, cy)},
      {mParams.topRightCorner, RectF(w - cx, 0, cx, cy)},
      {mParams.bottomLeftCorner, RectF(0, h - cy, cx, cy)},
      {mParams.bottomRightCorner, RectF(w - cx, h - cy, cx, cy)},
   };
   for (const auto& piece : pieces)
      drawBitmapStretchSubRegion(texture,
                                 RectF(offset + piece.destination.point, piece.destination.extent),
                                 piece.source, FlipNone, 0.0f, MaskNone, -1, &color);
}

// --- GuiPanelTemplate --------------------------------------------------------------------------

void GuiPanelTemplate::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   PanelParamFields::add(Offset(mParams, GuiPanelTemplate));
}
