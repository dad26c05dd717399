#pragma once
// GuiBitmapButtonCtrl: a button whose face is one of four textures found by
// suffix from one base name: the normal face (the name itself, else "_n"),
// "_h" while highlighted (else the normal face), "_d" while pressed or on
// (else the highlighted face) and "_i" while inactive (else the normal
// face).  Without a normal texture it draws as a plain GuiButtonCtrl, so a
// wrong name still leaves a visible, working button.  renderButton draws
// the face; subclasses elsewhere replace it and keep the state logic.
//
// lockTextures keeps the textures across sleep: then only explicit
// setBitmap calls load them.
//
// GuiBitmapButtonTextCtrl draws the whole face stretched and its label
// over it in the colour of the state.

#include "dgl/textureManager.h"
#include "gui/controls/guiButtonBaseCtrl.h"

class GuiBitmapButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   GuiBitmapButtonCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiBitmapButtonCtrl);

   bool onAdd() override;
   void inspectPostApply() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   /// Draws the face (the plain button without a texture).
   virtual void renderButton(const TextureRef& texture, Point2F offset, const RectF& updateRect);

   /// Loads the four faces; an empty name releases them.
   void setBitmap(const char* name);

   const TextureRef& getNormalTexture() const { return mTextureNormal; }

protected:
   /// The face of the current state, by the fall-backs above.
   const TextureRef& currentFace() const;

   StringTableEntry mBitmapName;
   TextureRef mTextureNormal;
   TextureRef mTextureHilight;
   TextureRef mTextureDepressed;
   TextureRef mTextureInactive;
   bool mLockTextures = false;
   S32 mFlip = 0;
   RectF mSubImage{0, 0, 0, 0};
   ColorI mColor{255, 255, 255, 255};
   S32 mEffect = 0;
   S32 mBlend = 0;
   S32 mSrcFactor = 2;
   S32 mDstFactor = 3;
};

class GuiBitmapButtonTextCtrl : public GuiBitmapButtonCtrl
{
   typedef GuiBitmapButtonCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiBitmapButtonTextCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
};
