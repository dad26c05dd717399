// GuiCircleBitmapCtrl: the texture, the sector's drawing and the inspector's
// limits.
#include "game/presentation/guiCircleBitmapCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/core/guiTypes.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>

// Draws a bitmap as a partly filled sector and keeps its texture in step with the bitmap name. The
// field setter, the script method and waking all go through setBitmap, so the name and the texture
// change together. Drawing works out the filled part of the arc anew each time from the start, end
// and filled fraction, so a change to those fields needs no other update.
IMPLEMENT_CONOBJECT(GuiCircleBitmapCtrl);

GuiCircleBitmapCtrl::GuiCircleBitmapCtrl() { mBitmapName = StringTable->insert(""); }

GuiCircleBitmapCtrl::~GuiCircleBitmapCtrl() { mTextureHandle.release(); }

void GuiCircleBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   // A plain field would store the name without loading anything; the setter sends the write
   // through setBitmap.
   addProtectedField("bitmap", TypeFilename, Offset(mBitmapName, GuiCircleBitmapCtrl),
                     &setBitmapField, &defaultProtectedGetFn);
   addField("arcStart", TypeF32, Offset(mArcStart, GuiCircleBitmapCtrl));
   addField("arcEnd", TypeF32, Offset(mArcEnd, GuiCircleBitmapCtrl));
   addField("arcPCT", TypeF32, Offset(mArcPCT, GuiCircleBitmapCtrl));
   addField("numSegmentsInCircle", TypeS32, Offset(mNumSegments, GuiCircleBitmapCtrl));
   addField("spin", TypeF32, Offset(mSpin, GuiCircleBitmapCtrl));
   addField("reflect", TypeBool, Offset(mReflect, GuiCircleBitmapCtrl));
   addField("colorOverride", TypeColorI, Offset(mColorOverride, GuiCircleBitmapCtrl));
   addField("effect", TypeEnum, Offset(mEffect, GuiCircleBitmapCtrl), 1, &GuiEnums::effectTable);
   addField("blend", TypeEnum, Offset(mBlend, GuiCircleBitmapCtrl), 1, &GuiEnums::blendTable);
   addField("srcFactor", TypeEnum, Offset(mSrcFactor, GuiCircleBitmapCtrl), 1,
            &GuiEnums::blendFactorTable);
   addField("dstFactor", TypeEnum, Offset(mDstFactor, GuiCircleBitmapCtrl), 1,
            &GuiEnums::blendFactorTable);
   endGroup("Misc");
}

// Returning false tells the console not to store the value itself, since setBitmap has already
// stored the interned name.
bool GuiCircleBitmapCtrl::setBitmapField(void* object, const char* data)
{
   static_cast<GuiCircleBitmapCtrl*>(object)->setBitmap(data);
   return false;
}

void GuiCircleBitmapCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable->insert(name);
   if (mBitmapName[0])
      mTextureHandle.load(mBitmapName, BitmapTexture, 0);
   else
      mTextureHandle.release();
   setUpdate();
}

// Loads the texture again by name. This class has no sleep handler, so the texture is held until
// the name changes or the control is destroyed.
bool GuiCircleBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   setBitmap(mBitmapName);
   return true;
}

// The fraction is inverted: 0.25 leaves three quarters of the sector filled. It is not clamped
// here.
void GuiCircleBitmapCtrl::setInitiativePCT(F32 fraction) { mArcPCT = 1.0f - fraction; }

void GuiCircleBitmapCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   mArcStart = std::clamp(mArcStart, 0.0f, 1.0f);
   mArcEnd = std::clamp(mArcEnd, 0.0f, 1.0f);
   mArcPCT = std::clamp(mArcPCT, 0.0f, 1.0f);
   mNumSegments = std::clamp(mNumSegments, MinSegments, MaxSegments);
   // A control with no size at all takes the bitmap's size; one with either dimension set keeps
   // its extent.
   if (mBounds.extent.x == 0 && mBounds.extent.y == 0 && mTextureHandle)
      mBounds.extent.set(F32(mTextureHandle.getWidth()), F32(mTextureHandle.getHeight()));
}

void GuiCircleBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   resetDrawColor();
   if (mTextureHandle)
   {
      // The length is signed, so an end below the start gives a negative length and the fill runs
      // backwards from the start.
      const F32 length = mArcEnd - mArcStart;
      F32 start = mArcStart;
      F32 end = mArcStart + length * mArcPCT;
      if (mReflect)
      {
         // Half of the unfilled length goes in front of the filled part. For an arc of 0 to 1
         // filled to 0.5, the shift is 0.25 and the sector runs from 0.25 to 0.75 instead of 0 to
         // 0.5.
         const F32 shift = (1.0f - mArcPCT) * length * 0.5f;
         start += shift;
         end += shift;
      }
      if (mNumSegments > 0 && std::isfinite(start) && std::isfinite(end) && std::isfinite(mSpin))
         drawCircularWipeChoose(mTextureHandle.getObject(), RectF(offset, mBounds.extent), start,
                                end, U32(std::min(mNumSegments, MaxDrawnSegments)), mSpin,
                                U32(mBlend), U32(mSrcFactor), U32(mDstFactor), &mColorOverride);
   }
   // The outline also stands in for a missing texture, whatever the profile's border setting.
   if (mProfile && (mProfile->mBorder != 0 || !mTextureHandle))
      drawRect(RectF(offset, mBounds.extent), mProfile->mBorderColor);
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiCircleBitmapCtrl, setBitmap, void, 3, 3, "") { object->setBitmap(argv[2]); }
