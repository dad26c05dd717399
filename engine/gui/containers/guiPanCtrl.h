#pragma once
// GuiPanCtrl: a framed window onto its first child, moved by four arrow
// buttons drawn in the frame, the mouse wheel and the pad.
//
// The pan offset is how far the child is moved left and up from the frame's
// inner corner: child position = border - offset.  It stays within
// 0 .. (child extent - inner extent) on each axis, so a child narrower than
// the inner extent stays at the left border with both end flags set.
//
// A held button (mouse or pad) steps once at the press, again after
// `scrollRepeatDelay` ms, then every `scrollRepeatRate` ms, or with
// `smoothScrolling` moves continuously at `scrollSpeed` per
// `scrollRepeatRate` ms.  The repeat is timed on the virtual clock in the
// pre-render pass and runs only while the control is focused (under the
// pointer or holding the pad's focus).
//
// Every size of the control (border, speed, button size, inset and
// centring, and the offset) scales with its extent, so a layout made at one
// size keeps its proportions at another.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"
#include "math/mColor.h"

class GuiPanCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum ScrollDirection : S32
   {
      ScrollBoth = 0,
      ScrollHorizontal = 1,
      ScrollVertical = 2,
   };
   /// The buttons.
   enum PanDirection : S32
   {
      PanNone = -1,
      PanUp = 0,
      PanDown = 1,
      PanLeft = 2,
      PanRight = 3,
   };
   /// The sound of a mouse press on a button and of a pad press that pans.
   static constexpr const char* MouseSound = "dovik_ep2/permanent/Global/agency_select_scroll";
   static constexpr const char* PadSound = "dovik_ep1/permanent/Global/agency_select_scroll";

   GuiPanCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPanCtrl);

   void inspectPostApply() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool renderTooltip(Point2F cursorPos, const char* tipText = nullptr) override;
   bool onWake() override;
   void onPreRender() override;
   GuiControl* findHitControl(const Point2F& point, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool onMouseWheelUp(const GuiEvent& event) override;
   bool onMouseWheelDown(const GuiEvent& event) override;
   bool onNavigationEvent(const GuiEvent& event) override;
   void onGotFocus(bool flag) override;
   void onLostFocus() override;

   /// Moves the offset by (dx, dy) within its range and places the child.
   void panBy(F32 dx, F32 dy);
   /// Pans the least distance that brings the control inside the border.
   void scrollToChild(GuiControl* control);
   /// The extent inside the border, which content sizes itself to.
   Point2F getContentExtent() const;
   /// The button under a point in this control's coordinates.
   S32 findButton(const Point2F& point) const;

   const Point2F& getPanOffset() const { return mPanOffset; }

   // The program may set the textures without naming a file.
   void setBackgroundTexture(const TextureRef& texture);
   void setButtonTexture(const TextureRef& texture);
   void setButtonActiveTexture(const TextureRef& texture);
   void setButtonHoverTexture(const TextureRef& texture);
   void setButtonDisabledTexture(const TextureRef& texture);

private:
   bool panHorizontally() const { return mScrollDirection != ScrollVertical; }
   bool panVertically() const { return mScrollDirection != ScrollHorizontal; }
   /// Pans `count` steps of `scrollSpeed` towards the direction.
   void step(S32 direction, F32 count);
   void drawButton(S32 direction, const RectF& rect, F32 degrees, bool atEnd);


   Point2F mBorder{20, 20};
   Point2F mScrollSpeed{10, 10};
   F32 mScrollRepeatDelay = 500.0f;
   F32 mScrollRepeatRate = 100.0f;
   S32 mScrollDirection = ScrollBoth;
   bool mSmoothScrolling = false;
   bool mDynamicButtonState = false;
   Point2F mButtonSize{40, 20};
   Point2F mButtonInset{0, 0};
   Point2F mButtonCentring{0, 0};
   StringTableEntry mBackgroundImageName;
   ColorI mBackgroundColor{255, 255, 255, 255};
   S32 mBackgroundTileMode = 0;
   StringTableEntry mButtonImageName;
   StringTableEntry mButtonActiveImageName;
   StringTableEntry mButtonHoverImageName;
   StringTableEntry mButtonDisabledImageName;
   ColorI mButtonColor{255, 255, 255, 255};
   ColorI mButtonActiveColor{255, 255, 255, 255};
   ColorI mButtonHoverColor{255, 255, 255, 255};
   ColorI mButtonDisabledColor{255, 255, 255, 255};

   Point2F mPanOffset{0, 0};
   TextureRef mBackgroundTexture;
   TextureRef mButtonTexture;
   TextureRef mButtonActiveTexture;
   TextureRef mButtonHoverTexture;
   TextureRef mButtonDisabledTexture;
   S32 mPressedDirection = PanNone;
   S32 mHoverDirection = PanNone;
   U32 mLastFrameTime = 0;      ///< virtual clock at the last pre-render
   F32 mRepeatCountdown = 0.0f; ///< ms until the held button steps again
   bool mAtTop = false;
   bool mAtBottom = false;
   bool mAtLeft = false;
   bool mAtRight = false;
   bool mFocused = false;
   bool mPanning = false;       ///< placing the child moves no offset again
};
