#pragma once
// GuiWindowCtrl: a movable, resizable window drawn from its profile's
// bitmap array, with a title bar holding its text (a text control's) and
// up to three buttons: close (runs "closeCommand"), maximise (fills the
// parent) and minimise (parks a short title bar in rows along the bottom of
// the parent).  A press brings the window to the front; dragging the title
// bar moves it inside its parent and dragging the right or bottom margin
// resizes it, down to "minSize".
//
// The skin needs 23 cells: 0-1 close, 3-4 maximise, 6-7 restore, 9-10
// minimise (normal, pressed), 12-14 the active title bar's left corner,
// right corner and middle, 15-17 the same inactive, 18 and 19 the left and
// right edges, 20-22 the bottom-left corner, bottom edge and bottom-right
// corner.  A window whose skin has fewer cells does not wake.
//
// Minimised windows take the lowest free of 32 slots, 100 units apart from
// x 2, max(1, (parent width - 2) / 100) to a row, so every slot of a row
// lies inside the parent.

#include "dgl/textureManager.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiTypes.h"
#include "platform/tVector.h"

class GuiWindowCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   /// The cells a window skin needs.
   static constexpr S32 SkinCells = 23;
   static constexpr S32 MinimizedSlots = 32;
   static constexpr F32 MinimizedWidth = 98.0f;
   static constexpr F32 MinimizedSpacing = 100.0f;

   GuiWindowCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiWindowCtrl);

   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   GuiControl* findHitControl(const Point2F& point, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   GuiControl* findPrevTabable(GuiControl* curResponder, bool firstCall = true) override;
   GuiControl* findNextTabable(GuiControl* curResponder, bool firstCall = true) override;
   bool onKeyDown(const GuiEvent& event) override;

   bool isMinimized() const { return mMinimized; }
   bool isMaximized() const { return mMaximized; }
   S32 getTitleHeight() const { return mTitleHeight; }
   S32 getMinimizedSlot() const { return mMinimizeIndex; }
   S32 getWindowOrder() const { return mTabIndex; }

private:
   void positionButtons();
   /// Back to the saved rectangle, moved inside the parent.
   void restore(GuiControl* parent);
   void maximizeOrRestore(GuiControl* parent);
   void minimizeOrRestore(GuiControl* parent);
   /// Brings the window to the front and gives the keys back to its own focus.
   void selectWindow();
   bool lookUpCursors();

   bool mResizeWidth = true;
   bool mResizeHeight = true;
   bool mCanMove = true;
   bool mCanClose = true;
   bool mCanMinimize = true;
   bool mCanMaximize = true;
   Point2F mMinSize{50, 50};
   StringTableEntry mCloseCommand;

   bool mPressClose = false;
   bool mPressMinimize = false;
   bool mPressMaximize = false;
   SimObjectPtr<GuiCursor> mUpDownCursor;
   SimObjectPtr<GuiCursor> mLeftRightCursor;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   SimObjectPtr<GuiCursor> mNESWCursor;
   SimObjectPtr<GuiCursor> mNWSECursor;
   S32 mTitleHeight = 20;
   S32 mResizeRightWidth = 10;
   S32 mResizeBottomHeight = 10;
   bool mMouseMovingWin = false;
   bool mMouseResizeWidth = false;
   bool mMouseResizeHeight = false;
   bool mMinimized = false;
   bool mMaximized = false;
   Point2F mMouseDownPosition;   ///< canvas units
   RectF mOrigBounds;            ///< the window at the press
   RectF mStandardBounds;        ///< before minimising or maximising
   RectF mCloseButton{80, 2, 16, 16};
   RectF mMinimizeButton{44, 2, 16, 16};
   RectF mMaximizeButton{62, 2, 16, 16};
   S32 mMinimizeIndex = -1;
   S32 mTabIndex = -1;
   Vector<RectF> mBitmapBounds;
   TextureRef mTextureHandle;
};
