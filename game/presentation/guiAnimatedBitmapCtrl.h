#pragma once
// GuiAnimatedBitmapCtrl: a looping frame animation in the control's
// rectangle, from one sprite sheet (a grid of xFrames x yFrames frames) or
// from numbered files (the bitmap name followed by 0, 1, ...).  Frames run
// on the virtual clock at frameRate frames a second, or jump to a random
// frame at that rate, so the animation pauses with the game.  Numbered files
// run ten times as fast as a sheet at the same rate, a behaviour the game's
// layouts were timed with.
//
// The control holds 32 frame slots: a grid of more frames plays its first 32
// (nothing is loaded or read beyond the slots).  A frame rate of 0 or below
// shows frame 0, and grid counts below 1 count as 1 (0 set from script is
// stored as 1 at once).  Every label of the "alpha" table gives ordinary
// alpha blending: the drawing reads 1 as additive and 0 as multiplying, and
// no label has those values.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

class GuiAnimatedBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr U32 MaxFrames = 32;

   GuiAnimatedBitmapCtrl();
   ~GuiAnimatedBitmapCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiAnimatedBitmapCtrl);

   void onStaticModified(const char* slotName) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   /// Frames that play: xFrames x yFrames, at least 1 and at most MaxFrames.
   U32 frameCount() const;
   /// The frame to show now; in random mode it may pick a new one.
   U32 chooseFrame();
   /// The sheet's texel rectangle of a frame.
   RectF sheetSource(U32 frame) const;
   const TextureObject* frameTexture(U32 frame) const;

private:
   void computeOffsets();
   void loadTextures();
   void releaseTextures();

   S32 mXFrames = 1;
   S32 mYFrames = 1;
   StringTableEntry mBitmapName;
   S32 mFlip = 0;
   S32 mFrameRate = 24;
   F32 mSpin = 0.0f;
   S32 mAlpha = 3;
   bool mMultipleFiles = false;
   bool mRandomize = false;

   Point2F mOffsets[MaxFrames];
   TextureRef mTextures[MaxFrames];
   U32 mStartTime = 0;
   U32 mRandomFrame = 0;
};
