// GuiCursor and the flip, effect, blend and blend-factor enumerations that
// the bitmap controls share with it.
#include "gui/core/guiTypes.h"

#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/stringTable.h"
#include "render/draw2D.h"

IMPLEMENT_CONOBJECT(GuiCursor);

namespace {

const EnumTable::Enums sFlips[] = {
   {FlipNone, "none"}, {FlipX, "flipX"}, {FlipY, "flipY"}, {FlipXY, "flipXY"}};
const EnumTable::Enums sEffects[] = {{MaskNone, "none"},
                                     {MaskSilhouette, "silhouette"},
                                     {MaskSetStencil, "setStencil"},
                                     {MaskTestStencil, "testStencil"}};
const EnumTable::Enums sBlends[] = {{BlendOpAdd, "add"},
                                    {BlendOpSubtract, "subtract"},
                                    {BlendOpReverseSubtract, "reverseSubtract"},
                                    {BlendOpMin, "min"},
                                    {BlendOpMax, "max"}};
// Both names of 0 and of 1 give the same factor.
const EnumTable::Enums sBlendFactors[] = {{BlendZero, "0"},
                                          {BlendZero, "zero"},
                                          {BlendOne, "1"},
                                          {BlendOne, "one"},
                                          {BlendSrcAlpha, "srcAlpha"},
                                          {BlendOneMinusSrcAlpha, "oneMinusSrcAlpha"},
                                          {BlendDstAlpha, "dstAlpha"},
                                          {BlendOneMinusDstAlpha, "oneMinusDstAlpha"},
                                          {BlendSrcColor, "srcColor"},
                                          {BlendOneMinusSrcColor, "oneMinusSrcColor"},
                                          {BlendDstColor, "dstColor"},
                                          {BlendOneMinusDstColor, "oneMinusDstColor"}};

} // namespace

namespace GuiEnums {
// The counts are written by hand and must match the arrays above, so a new row needs its count
// raised too. The last table has 12 rows for 10 different factors, because 0 and 1 are each listed
// under two names.
const EnumTable flipTable(4, sFlips);
const EnumTable effectTable(4, sEffects);
const EnumTable blendTable(5, sBlends);
const EnumTable blendFactorTable(12, sBlendFactors);
} // namespace GuiEnums

GuiCursor::GuiCursor() : mBitmapName(StringTable->insert("")) {}

GuiCursor::~GuiCursor() = default;

void GuiCursor::initPersistFields()
{
   // The parent's fields are taken over first, and the cursor's own fields are then added to them.
   inheritFields(&Parent::initPersistFields);
   addField("hotSpot", TypePoint2F, Offset(mHotSpot, GuiCursor));
   addField("renderOffset", TypePoint2F, Offset(mRenderOffset, GuiCursor));
   addField("bitmapName", TypeFilename, Offset(mBitmapName, GuiCursor));
   // The 1 is the element count, a single value rather than an array. The table lets scripts write
   // a name such as "flipX" for the stored number.
   addField("flip", TypeEnum, Offset(mFlip, GuiCursor), 1, &GuiEnums::flipTable);
   addField("color", TypeColorI, Offset(mColor, GuiCursor));
   addField("blend", TypeEnum, Offset(mBlend, GuiCursor), 1, &GuiEnums::blendTable);
   addField("srcFactor", TypeEnum, Offset(mSrcFactor, GuiCursor), 1,
            &GuiEnums::blendFactorTable);
   addField("dstFactor", TypeEnum, Offset(mDstFactor, GuiCursor), 1,
            &GuiEnums::blendFactorTable);
}

bool GuiCursor::onAdd()
{
   // The parent must accept the object before it joins the data group; a refused cursor returns
   // here and is never added.
   if (!Parent::onAdd())
      return false;
   Sim::getGuiDataGroup()->addObject(this);
   return true;
}

void GuiCursor::onRemove() { Parent::onRemove(); }

void GuiCursor::render(const Point2F& position, const Point2F& scale)
{
   // A bitmap that does not load is tried again on the next draw.
   if (!mTextureHandle && mBitmapName && mBitmapName[0])
   {
      // Loading waits for the first draw and happens only while the handle is empty, so once a
      // texture is held the name is not looked at again. A failed load returns before the extent
      // is touched.
      if (!mTextureHandle.load(mBitmapName, BitmapTexture, 0))
         return;
      // The extent is the bitmap's unscaled size in texels. It is set only here, so a cursor that
      // has not yet been drawn still has the extent it started with.
      mExtent = Point2F(F32(mTextureHandle.getWidth()), F32(mTextureHandle.getHeight()));
   }
   // Still empty at this point means that no bitmap is named, and there is nothing to draw.
   if (!mTextureHandle)
      return;
   const F32 w = F32(mTextureHandle.getWidth()), h = F32(mTextureHandle.getHeight());
   // The render offset is a fraction of the bitmap's size, cut to whole units. A bitmap 32 wide
   // with an offset of 0.3 gives 9.6, so it starts 9 units left of the position. The scale changes
   // the drawn size but not this shift: at scale 2 the bitmap is 64 wide and still starts 9 units
   // to the left. The hot spot is not used here.
   const RectF destination(position.x - F32(S32(w * mRenderOffset.x)),
                           position.y - F32(S32(h * mRenderOffset.y)), w * scale.x, h * scale.y);
   // The source rectangle is the whole bitmap in texels, so the scale acts only through the
   // destination.
   drawBitmapBlendChoose(mTextureHandle.getObject(), destination, RectF(0, 0, w, h), U32(mFlip),
                         0.0f, U32(mEffect), U32(mBlend), U32(mSrcFactor), U32(mDstFactor),
                         &mColor);
}
