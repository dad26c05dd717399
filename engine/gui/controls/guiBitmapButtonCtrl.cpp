// GuiBitmapButtonCtrl and GuiBitmapButtonTextCtrl: the faces and their drawing.
#include "gui/controls/guiBitmapButtonCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiControls_local.h"
#include "render/draw2D.h"

// Draws a button from up to four textures, for the normal, highlighted, pressed and inactive
// states, found by adding suffixes to one name. Waking loads them through setBitmap and sleep
// releases them, unless the textures are locked. A draw picks the face from the button's state and
// falls back to a plain button when there is none. The text variant makes the same choice itself,
// because a font colour goes with each face.
IMPLEMENT_CONOBJECT(GuiBitmapButtonCtrl);
IMPLEMENT_CONOBJECT(GuiBitmapButtonTextCtrl);

GuiBitmapButtonCtrl::GuiBitmapButtonCtrl() { mBitmapName = StringTable->insert(""); }

void GuiBitmapButtonCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapButtonCtrl));
   addField("flip", TypeEnum, Offset(mFlip, GuiBitmapButtonCtrl), 1, &GuiEnums::flipTable);
   addField("subImage", TypeRectF, Offset(mSubImage, GuiBitmapButtonCtrl));
   addField("color", TypeColorI, Offset(mColor, GuiBitmapButtonCtrl));
   addField("effect", TypeEnum, Offset(mEffect, GuiBitmapButtonCtrl), 1, &GuiEnums::effectTable);
   addField("blend", TypeEnum, Offset(mBlend, GuiBitmapButtonCtrl), 1, &GuiEnums::blendTable);
   addField("srcFactor", TypeEnum, Offset(mSrcFactor, GuiBitmapButtonCtrl), 1,
            &GuiEnums::blendFactorTable);
   addField("dstFactor", TypeEnum, Offset(mDstFactor, GuiBitmapButtonCtrl), 1,
            &GuiEnums::blendFactorTable);
   addField("lockTextures", TypeBool, Offset(mLockTextures, GuiBitmapButtonCtrl));
}

bool GuiBitmapButtonCtrl::onAdd() { return Parent::onAdd(); }

bool GuiBitmapButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // A button made inactive earlier becomes active again whenever it wakes.
   setActive(true);
   // With locked textures neither waking loads nor sleep releases, so the faces last as set by a
   // direct setBitmap call.
   if (!mLockTextures)
      setBitmap(mBitmapName);
   return true;
}

void GuiBitmapButtonCtrl::onSleep()
{
   if (!mLockTextures)
   {
      mTextureNormal.release();
      mTextureHilight.release();
      mTextureDepressed.release();
      mTextureInactive.release();
   }
   Parent::onSleep();
}

void GuiBitmapButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Only a button with no size at all takes that of its normal face; with one side set, both
   // stay.
   if (mBounds.extent.x == 0 && mBounds.extent.y == 0 && mTextureNormal)
      mBounds.extent.set(F32(mTextureNormal.getWidth()), F32(mTextureNormal.getHeight()));
}

void GuiBitmapButtonCtrl::setBitmap(const char* name)
{
   // Waking passes mBitmapName itself back in, which interning turns into the same entry.
   mBitmapName = StringTable->insert(name);
   if (!mBitmapName[0])
   {
      mTextureNormal.release();
      mTextureHilight.release();
      mTextureDepressed.release();
      mTextureInactive.release();
      setUpdate();
      return;
   }
   // A name too long for a suffix loads nothing rather than a cut name.
   char buffer[TextureNameBufferSize];
   // All suffixed names are built in the one buffer, each overwriting the last. False means that
   // the texture did not load, and the caller then picks a substitute.
   auto loadSuffixed = [&](TextureRef& texture, const char* suffix) {
      if (makeSuffixedName(buffer, mBitmapName, suffix))
         return texture.load(buffer);
      texture.release();
      return false;
   };
   // The test also leaves the "_n" name in the buffer. For "ui/ok" the plain name is tried first
   // and "ui/ok_n" only if that fails.
   if (!makeSuffixedName(buffer, mBitmapName, "_n"))
      mTextureNormal.release();
   else if (!mTextureNormal.load(mBitmapName))
      mTextureNormal.load(buffer);
   // The order matters, as each fallback copies a face settled above it. With just "ok" and "ok_h"
   // present, the pressed face becomes "ok_h" and the inactive one "ok".
   if (!loadSuffixed(mTextureHilight, "_h"))
      mTextureHilight = mTextureNormal;
   if (!loadSuffixed(mTextureDepressed, "_d"))
      mTextureDepressed = mTextureHilight;
   if (!loadSuffixed(mTextureInactive, "_i"))
      mTextureInactive = mTextureNormal;
   setUpdate();
}

const TextureRef& GuiBitmapButtonCtrl::currentFace() const
{
   // Inactive outranks pressed, and pressed outranks the pointer being over the button. A button
   // that is switched on shows the pressed face even when not held.
   if (!mActive)
      return mTextureInactive ? mTextureInactive : mTextureNormal;
   if (mDepressed || mStateOn)
      return mTextureDepressed;
   if (mMouseOver)
      return mTextureHilight ? mTextureHilight : mTextureNormal;
   return mTextureNormal;
}

void GuiBitmapButtonCtrl::renderButton(const TextureRef& texture, Point2F offset, const RectF&)
{
   // An empty face is allowed: currentFace may return one, for instance when no bitmap is named.
   if (!texture)
   {
      renderPlainButton(offset);
      return;
   }
   const RectF source = GuiBitmapCtrl::sourceRect(mSubImage, texture);
   resetDrawColor();
   drawBitmapBlendChoose(texture.getObject(), RectF(offset, mBounds.extent), source, U32(mFlip),
                         0.0f, U32(mEffect), U32(mBlend), U32(mSrcFactor), U32(mDstFactor),
                         &mColor);
}

void GuiBitmapButtonCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   renderButton(currentFace(), offset, updateRect);
   renderChildControls(offset, updateRect);
}

void GuiBitmapButtonTextCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // Face and font colour are chosen together, in the same order of precedence as currentFace. The
   // colour is null only without a profile, a case turned away before it is used.
   const TextureRef* texture = &mTextureNormal;
   const ColorI* fontColor = mProfile ? &mProfile->mFontColor : nullptr;
   if (!mActive)
   {
      texture = mTextureInactive ? &mTextureInactive : &mTextureNormal;
      fontColor = mProfile ? &mProfile->mFontColorNA : nullptr;
   }
   else if (mDepressed || mStateOn)
   {
      texture = &mTextureDepressed;
      fontColor = mProfile ? &mProfile->mFontColorSEL : nullptr;
   }
   else if (mMouseOver)
   {
      texture = &mTextureHilight;
      fontColor = mProfile ? &mProfile->mFontColorHL : nullptr;
   }
   // The parent class draws the children too, so this path has to return before they are drawn a
   // second time.
   if (!*texture || !mProfile)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   resetDrawColor();
   // The whole texture is stretched over the button; of the drawing fields only the flip is used
   // here.
   drawBitmapStretch(texture->getObject(), RectF(offset, mBounds.extent), U32(mFlip));
   Point2F textAt = offset + mProfile->mTextOffset;
   // The text moves by a unit only while the button is held, not when it is merely switched on.
   if (mDepressed)
      textAt += Point2F(1, 1);
   renderJustifiedText(textAt, mBounds.extent, mButtonText, fontColor);
   renderChildControls(offset, updateRect);
}

// Arguments 0 and 1 are the method's name and the object, so the bitmap name is argument 2 and the
// count must be exactly 3.
ConsoleMethod(GuiBitmapButtonCtrl, setBitmap, void, 3, 3, "") { object->setBitmap(argv[2]); }
