#pragma once
// GuiBitmapCtrl: one texture in the control's rectangle, stretched or
// tiled, optionally a sub-rectangle, flipped, tinted, blended, with a
// stencil effect, and turned about its centre by the spin engine.
//
// The spin engine computes the angle of each rendered frame (only while a
// texture is loaded), first matching case wins:
//   1. autoRotate with a rate and equal limits: free rotation, never ending;
//   2. autoRotate with different limits: a timed rotation from spinPosMin at
//      rotationRate degrees a second that ends at a limit with onSpinDone
//      (the limits are normalised into -180..180 and written back);
//   3. autoRotate with neither: as if autoRotate were clear;
//   4. doAutoSpin: the spin position moves towards its target; each frame
//      re-derives the position from that frame's angle while the elapsed time
//      keeps counting from the start, so the motion accelerates and depends
//      on the frame rate (the combat HUD's initiative wheel relies on it);
//      onAutoSpinDone at arrival;
//   5. proceduralRotate: the angle follows the spin position directly;
//   6. otherwise, with different limits and no auto-spin target, the angle of
//      the spin position between the limits; else currentSpin stays as set.
// Times come from the virtual clock, so the engine pauses with the game.
//
// takeScreenShotAndSetAsTexture shows what the screen held under the
// control: the window is captured into the shared texture "screenshot",
// the control's screen rectangle becomes subImage, and the texture is
// locked for good: later setBitmap calls change nothing.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"
#include "math/mColor.h"

class GuiBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiBitmapCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiBitmapCtrl);

   bool onAdd() override;
   void inspectPostApply() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void setInitiativePCT(F32 fraction) override;

   /// Loads the name, else name + "_n"; an empty name releases the texture.
   void setBitmap(const char* name, bool resize = false);
   void setBitmap(const TextureRef& texture, bool resize = false);
   /// The tiling start point, centred on the texture when there is one.
   void setValue(S32 x, S32 y);
   void doAutoSpin(F32 rate, F32 target);
   void setSpinPosition(F32 position);
   void resetSpin();
   void setStartTime(U32 time) { mStartTime = time; }
   U32 getStartTime() const { return mStartTime; }
   void setSpinDefault(F32 degrees) { mDefaultSpin = degrees; }
   void setFlip(bool x, bool y) { mFlip = (x ? 1 : 0) | (y ? 2 : 0); }
   /// Each channel rounded from a + (b - a) t; t is not clamped.
   void setInterpolatedColor(const ColorI& a, const ColorI& b, F32 t);
   void takeScreenShotAndSetAsTexture();

   const TextureRef& getTexture() const { return mTextureHandle; }
   const Point2F& getStartPoint() const { return mStartPoint; }
   F32 getSpinPosition() const { return mSpinPosition; }

   /// The subImage rule: an origin clamped into the texture, a size of 0 or
   /// less meaning the whole texture.
   static RectF sourceRect(const RectF& subImage, const TextureRef& texture);
   /// Greater than 180 loses 360 until it is not; below -180 gains 360.
   static F32 normalizeAngle(F32 degrees);

protected:
   /// The spin engine's angle for this frame (see the top of the file).
   void updateSpin();
   StringTableEntry mBitmapName;
   TextureRef mTextureHandle;
   Point2F mStartPoint{0, 0};
   bool mWrap = false;
   S32 mFlip = 0;
   F32 mRotationRate = 0.0f;
   U32 mStartTime = 0;
   F32 mDefaultSpin = 0.0f;
   F32 mCurrentSpin = 0.0f;
   bool mAutoRotate = false;
   bool mProceduralRotate = false;
   F32 mSpinPosMin = 0.0f;
   F32 mSpinPosMax = 0.0f;
   F32 mSpinPosition = 0.0f;
   F32 mAutoSpinTarget = 0.0f;
   bool mAutoSpinning = false;
   RectF mSubImage{0, 0, 0, 0};
   ColorI mColorOverride{255, 255, 255, 255};
   S32 mEffect = 0;
   S32 mBlend = 0;
   S32 mSrcFactor = 2;
   S32 mDstFactor = 3;
   bool mTextureLocked = false;

};
