#pragma once
// GuiCircleBitmapCtrl: its bitmap drawn as a filled circular sector (a pie
// slice) inside its rectangle.  The sector runs from arcStart towards arcEnd
// (fractions of a turn, angle 0 at the bottom, counter-clockwise on screen)
// and is filled to arcPCT of its length, from its start or, with reflect,
// centred in it; spin turns the whole sector (degrees).  The initiative
// buttons drive it through setInitiativePCT: the sector empties as the
// fraction grows.
//
// Values set from script are drawn as they are (an inspector edit limits the
// fractions to 0..1 and the segments to 3..1000), with two guards: a segment
// count of 0 or below, or a fraction that is not a number, draws no sector,
// and the fan never has more than MaxDrawnSegments segments a turn.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"
#include "math/mColor.h"

class GuiCircleBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr S32 MinSegments = 3;
   static constexpr S32 MaxSegments = 1000;
   /// A fan of a billion rim points would exhaust memory: counts set above
   /// this draw with this many.
   static constexpr S32 MaxDrawnSegments = MaxSegments;

   GuiCircleBitmapCtrl();
   ~GuiCircleBitmapCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiCircleBitmapCtrl);

   void inspectPostApply() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void setInitiativePCT(F32 fraction) override;

   void setBitmap(const char* name);
   const TextureRef& getTexture() const { return mTextureHandle; }
   F32 getArcPCT() const { return mArcPCT; }

private:
   static bool setBitmapField(void* object, const char* data);

   StringTableEntry mBitmapName;
   TextureRef mTextureHandle;
   F32 mArcStart = 0.0f;
   F32 mArcEnd = 1.0f;
   F32 mArcPCT = 1.0f;
   S32 mNumSegments = 10;
   F32 mSpin = 0.0f;
   bool mReflect = false;
   ColorI mColorOverride{255, 255, 255, 255};
   S32 mEffect = 0;
   S32 mBlend = 0;
   S32 mSrcFactor = 2;
   S32 mDstFactor = 3;
};
