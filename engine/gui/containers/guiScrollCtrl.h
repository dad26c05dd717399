#pragma once
// GuiScrollCtrl: a window onto one larger child control.
//
// The first child is the content: its position and extent alone decide the
// scroll range; every child moves when the control scrolls.  The view (the
// content rectangle) is the control's rectangle less the profile's border
// thickness and `childMargin` on each side and less the bars that are shown.
//
// Child offset: how far the content is scrolled, content position minus
// child position, never negative on either axis and never beyond child
// extent minus content extent (0 when the child fits).  Every scroll goes
// through scrollTo, which clamps, moves the children and tells script
// ("scrolledTo" with the two offsets as integers); that script may delete
// the scroll control, so every scroll answers whether it still lives.
//
// Bars: each bar is "shown" (has) by its `hScrollBar` / `vScrollBar` rule
// and "enabled" while the child is larger than the view along that axis;
// only an enabled bar scrolls and draws its thumb.  The bars are drawn from
// the profile's bitmap array, three images (normal, pressed, disabled) per
// element, in the order of BitmapIndex; a profile whose bitmap gives fewer
// than BitmapCount cells is refused once on wake and then no bar image is
// drawn (the control still scrolls).
//
// Held buttons repeat: an arrow scrolls at once, then 520 ms after the press
// and every 20 ms after that (pages: 700 ms, then every 200 ms), in the
// frames' pre-render pass on the virtual clock, while the pointer stays on
// the pressed region.  A thumb dragged more than 130 units away from its
// track puts the content back where the drag began until it returns.
//
// Main thread only.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

class GuiScrollCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// What a point of the control is; 0-7 are also scroll amounts
   /// (scrollByRegion).
   enum Region : S32
   {
      UpArrow = 0,
      DownArrow = 1,
      LeftArrow = 2,
      RightArrow = 3,
      UpPage = 4,
      DownPage = 5,
      LeftPage = 6,
      RightPage = 7,
      VertThumb = 8,
      HorizThumb = 9,
      None = 10,
   };
   /// When a bar is shown.
   enum BarBehavior : S32
   {
      ScrollBarAlwaysOn = 0,
      ScrollBarAlwaysOff = 1,
      ScrollBarDynamic = 2,
   };
   /// The cells of the profile's bitmap array; each element's normal image,
   /// then pressed (+1), then disabled (+2).
   enum BitmapIndex : U32
   {
      BmpUp = 0,
      BmpDown = 3,
      BmpVThumbTopCap = 6,
      BmpVThumb = 9,
      BmpVThumbBottomCap = 12,
      BmpVPage = 15,
      BmpLeft = 18,
      BmpRight = 21,
      BmpHThumbLeftCap = 24,
      BmpHThumb = 27,
      BmpHThumbRightCap = 30,
      BmpHPage = 33,
      BmpResize = 36,
      BitmapCount = 37,
   };
   enum BitmapState : U32
   {
      BmpNormal = 0,
      BmpPressed = 1,
      BmpDisabled = 2,
   };
   /// Units a dragged thumb may stray from its track before the drag is undone.
   static constexpr S32 DragTolerance = 130;
   /// The first repeat of a held button waits this much longer.
   static constexpr U32 RepeatStartDelay = 500;
   static constexpr U32 ArrowRepeatTime = 20;
   static constexpr U32 PageRepeatTime = 200;

   GuiScrollCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiScrollCtrl);

   // --- GuiControl ----------------------------------------------------------------------

   void addObject(SimObject* object) override;
   /// The children's frame is the view: they re-lay out against the old and
   /// new content extent.
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   /// Repeats a held button.
   void onPreRender() override;
   /// The border and the bars belong to the scroll control itself.
   GuiControl* findHitControl(const Point2F& point, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   /// A line, or a page with Ctrl; handed to the parent when nothing moved.
   bool onMouseWheelUp(const GuiEvent& event) override;
   bool onMouseWheelDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   // --- scrolling -------------------------------------------------------------------------

   /// Scrolls to the child offset (x, y), clamped; nothing without a child.
   /// These four give false when the script's scrolledTo deleted the control.
   bool scrollTo(S32 x, S32 y);
   bool scrollDelta(S32 dx, S32 dy);
   /// The least scroll that shows the rectangle (child coordinates).
   bool scrollRectVisible(RectF rect);
   /// A line or a page by a region 0-7; other regions do nothing.
   bool scrollByRegion(S32 region);
   /// Bars, rectangles and thumbs again from the first child.
   void computeSizes();

   virtual bool calcChildExtents();
   virtual void calcScrollRects();
   virtual void drawVScrollBar(const Point2F& offset);
   virtual void drawHScrollBar(const Point2F& offset);
   virtual void drawScrollCorner(const Point2F& offset);

   /// The region under a point in the control's coordinates.
   S32 findHitRegion(const Point2F& point) const;

   // --- what the bars look like now (tests and widgets read them) --------------------------

   const Point2F& getChildRelPos() const { return mChildRelPos; }
   /// The content child's rectangle as last recorded (this control's coordinates).
   RectF getChildRect() const { return RectF(mChildPos, mChildExt); }
   const Point2F& getContentPos() const { return mContentPos; }
   const Point2F& getContentExtent() const { return mContentExt; }
   bool hasHScrollBar() const { return mHasHScrollBar; }
   bool hasVScrollBar() const { return mHasVScrollBar; }
   bool isHScrollBarEnabled() const { return mHBarEnabled; }
   bool isVScrollBarEnabled() const { return mVBarEnabled; }
   S32 getBarThickness() const { return mScrollBarThickness; }
   S32 getArrowLength() const { return mScrollBarArrowBtnLength; }
   S32 getMinThumbLength() const { return mBaseThumbSize; }
   S32 getVThumbPos() const { return mVThumbPos; }
   S32 getVThumbSize() const { return mVThumbSize; }
   S32 getHThumbPos() const { return mHThumbPos; }
   S32 getHThumbSize() const { return mHThumbSize; }
   const RectF& getUpArrowRect() const { return mUpArrowRect; }
   const RectF& getDownArrowRect() const { return mDownArrowRect; }
   const RectF& getLeftArrowRect() const { return mLeftArrowRect; }
   const RectF& getRightArrowRect() const { return mRightArrowRect; }
   const RectF& getVTrackRect() const { return mVTrackRect; }
   const RectF& getHTrackRect() const { return mHTrackRect; }
   bool isDepressed() const { return mDepressed; }
   S32 getHitRegion() const { return mHitRegion; }

protected:
   /// The profile's border thickness; 1 without a profile.
   F32 borderWidth() const;
   void calcThumbs();
   /// Moves every child and the content's recorded position by the delta.
   void moveChildren(const Point2F& delta);
   /// Draws one cell of the bar skin, at its size or stretched.
   void drawCell(U32 index, const Point2F& at) const;
   void drawCellStretched(U32 index, const RectF& destination) const;
   /// The image of an element: disabled, pressed on the region, or normal.
   U32 cellFor(U32 element, bool enabled, S32 region) const;
   bool wheel(const GuiEvent& event, S32 lineRegion, S32 pageRegion, bool up);

   /// What drawing one bar needs: its rectangles, thumb, skin cells and the
   /// regions that show them pressed.
   struct BarLayout
   {
      bool vertical;
      bool enabled;
      const RectF& firstArrow;
      const RectF& lastArrow;
      const RectF& track;
      S32 thumbPos, thumbSize;
      U32 firstArrowCell, lastArrowCell, pageCell, thumbFirstCapCell, thumbCell, thumbLastCapCell;
      S32 firstArrowRegion, lastArrowRegion, firstPageRegion, lastPageRegion, thumbRegion;
   };
   /// A bar along its length: the first arrow, the track up to the thumb,
   /// the thumb (caps at their size, the middle stretched), the track after
   /// it, the last arrow.
   void drawBar(const BarLayout& bar, const Point2F& offset);

   // Fields.
   bool mWillFirstRespond = true;
   S32 mForceHScrollBar = ScrollBarAlwaysOn;
   S32 mForceVScrollBar = ScrollBarAlwaysOn;
   bool mUseConstantHeightThumb = false;
   Point2F mChildMargin{0, 0};

   /// The cells of the profile's bitmap, copied on wake; empty when the
   /// profile gave too few.
   Vector<RectF> mBitmapRects;
   TextureRef mTextureHandle;

   S32 mScrollBarThickness = 16;
   S32 mScrollBarArrowBtnLength = 16;
   S32 mScrollBarDragTolerance = DragTolerance;

   bool mHBarEnabled = false;
   bool mVBarEnabled = false;
   bool mHasHScrollBar = false;
   bool mHasVScrollBar = false;

   Point2F mContentPos{0, 0};
   Point2F mContentExt{0, 0};
   Point2F mChildPos{0, 0};
   Point2F mChildExt{0, 0};
   Point2F mChildRelPos{0, 0};       ///< the child offset
   Point2F mChildRelPosAnchor{0, 0}; ///< the offset when a thumb was grabbed
   S32 mThumbMouseDelta = 0;         ///< pointer minus thumb position at the grab

   U32 mLastUpdated = 0;  ///< virtual clock of the last repeat (press + 500 at first)

   S32 mHThumbSize = 0;
   S32 mHThumbPos = 0;
   S32 mVThumbSize = 0;
   S32 mVThumbPos = 0;
   S32 mBaseThumbSize = 0;

   RectF mUpArrowRect;
   RectF mDownArrowRect;
   RectF mLeftArrowRect;
   RectF mRightArrowRect;
   RectF mHTrackRect;
   RectF mVTrackRect;

   bool mDepressed = false;
   S32 mHitRegion = None;
};
