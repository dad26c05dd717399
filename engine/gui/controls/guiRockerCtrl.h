#pragma once
// GuiRockerCtrl: a menu selector for mouse and game pad: a body image with
// a centred label and two arrows, left and right, each running a command of
// its own.
//
// Each arrow keeps a state byte: bit 0 always set, bit 1 while the mouse is
// over it, bit 2 while it is pressed (a mouse press on a hovered arrow, or
// the pad direction held).  A release on a pressed arrow acts: its command
// runs (only while Active), and the pressed bit clears afterwards.  Hover
// bits are set one arrow at a time and both clear only when the mouse is
// over neither, so moving straight from one arrow onto the other lights
// both.
//
// The mouse entering the rocker gives it the canvas's navigation focus; with
// the focus, the pad's right and left press and release the arrows and the
// select button's release runs `Command` (whether or not Active).  Every
// focus change resets both arrows.  A layout designed at one size keeps its
// proportions: resizing scales the pads, the arrow extent and the label
// offset.
//
// Images are loaded when named and held until replaced or the control goes;
// sleeping keeps them.  A hover or pressed image that is missing draws the
// normal arrow.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

class GuiRockerCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// Bits of an arrow's state byte.
   enum ArrowState : U8
   {
      ArrowIdle = 1,
      ArrowHover = 2,
      ArrowPressed = 4,
   };
   /// What hitArrow finds.
   enum ArrowHit : S32
   {
      HitNone = 0,
      HitLeft = 1,
      HitRight = 2,
   };

   GuiRockerCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiRockerCtrl);

   void inspectPostApply() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool renderTooltip(Point2F cursorPos, const char* tipText = nullptr) override;
   bool onWake() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onAction() override;
   bool onNavigationEvent(const GuiEvent& event) override;
   void onGotFocus(bool quiet) override;
   void onLostFocus() override;

   void setText(const char* text);
   /// As a button's: the label from the language-table index the named
   /// global holds; an unset global (-1) changes nothing.
   void setTextID(const char* variableName);
   void setTextID(S32 index);
   const char* getText() const { return mText; }
   /// A point in control coordinates: which arrow it lies strictly inside.
   S32 hitArrow(const Point2F& point) const;
   void resetArrowStates() { mLeftState = mRightState = ArrowIdle; }
   U8 getLeftState() const { return mLeftState; }
   U8 getRightState() const { return mRightState; }
   bool isFocused() const { return mFocused; }

private:
   /// Loads (or, for an empty name, releases) one image texture; the field's
   /// set function.
   void setImage(TextureRef& texture, StringTableEntry& name, const char* value);
   static bool setBitmapField(void* object, const char* data);
   static bool setArrowField(void* object, const char* data);
   static bool setArrowHighlightField(void* object, const char* data);
   static bool setArrowDepressedField(void* object, const char* data);
   /// The mouse press rule, shared by press and drag.
   void pressArrowAt(const Point2F& local);
   void drawArrow(Point2F offset, const Point2F& pad, U8 state, U32 flip);

   TextureRef mBodyTexture;
   TextureRef mArrowTexture;
   TextureRef mArrowHighlightTexture;
   TextureRef mArrowDepressedTexture;
   StringTableEntry mBitmapName;
   StringTableEntry mArrowName;
   StringTableEntry mArrowHighlightName;
   StringTableEntry mArrowDepressedName;
   StringTableEntry mText;
   StringTableEntry mTextID;
   StringTableEntry mLeftCommand;
   StringTableEntry mRightCommand;
   S32 mFlip = 0;
   S32 mEffect = 0;
   S32 mBlend = 0;
   S32 mSrcFactor = 2;
   S32 mDstFactor = 3;
   Point2F mLeftPad{0, 0};
   Point2F mRightPad{0, 0};
   Point2F mArrowExtent{0, 0};
   Point2F mTextOffset{0, 0};
   bool mHideArrowsWhenUnfocused = false;
   U8 mLeftState = ArrowIdle;
   U8 mRightState = ArrowIdle;
   bool mFocused = false;
};
