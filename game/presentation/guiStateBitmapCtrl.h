#pragma once
// GuiStateBitmapCtrl: one of up to three pictures, chosen by the state
// number script sets.  The pictures share one base name; the texture of
// state i is the base name followed by i ("lamp" gives "lamp0", "lamp1").
//
// The control holds exactly three textures: whatever numStates says, at most
// three are loaded, and a state outside 0..2 (or one with no texture) shows
// only the outline.  numStates and state are clamped at an inspector edit
// only; set from script they are used as they are.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

class GuiStateBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr S32 MaxStates = 3;

   GuiStateBitmapCtrl();
   ~GuiStateBitmapCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiStateBitmapCtrl);

   void inspectPostApply() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   /// Stores the base name and reloads the state textures from it.
   void setBitmap(const char* name);
   /// The texture of a state, or null when it has none (or is out of range).
   const TextureObject* stateTexture(S32 state) const;

private:
   static bool setBitmapField(void* object, const char* data);
   void releaseTextures();

   StringTableEntry mBitmapName;
   TextureRef mTextures[MaxStates];
   S32 mNumStates = 0;
   S32 mState = 0;
};
