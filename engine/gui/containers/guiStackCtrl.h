#pragma once
// GuiStackControl: lines its children up one after another, top to bottom
// (or bottom to top, left to right, right to left), each `Padding` after
// the last, and takes the length of the line as its own height (or width).
// The other side of its extent is what it was last resized to.  Children
// keep their order in the group; their own positions are overwritten.
//
// The layout runs again whenever a child joins, leaves, moves in the order
// or changes size, on wake and on every resize.  A layout never starts a
// second one from inside itself (children moved or resized by it call
// back into the stack).

#include "gui/core/guiControl.h"

class GuiStackControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum StackingType : S32
   {
      Vertical = 4,
      Horizontal = 5,
      Dynamic = 6, ///< horizontal while wider than tall, else vertical
   };
   enum HorizStacking : S32
   {
      LeftToRight = 0,
      RightToLeft = 1, ///< the right edge stays where the resize put it
   };
   enum VertStacking : S32
   {
      TopToBottom = 2,
      BottomToTop = 3, ///< the bottom edge stays where the resize put it
   };

   GuiStackControl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiStackControl);

   bool reOrder(SimObject* object, SimObject* target = nullptr) override;
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void childResized(GuiControl* child) override;
   bool onWake() override;

   /// Lays the children out for a change from the old to the new extent
   /// (copies: callers pass the stack's own extent, which this rewrites).
   void updateStack(Point2F oldExtent, Point2F newExtent);

protected:
   S32 mStackingType = Vertical;
   S32 mHorizStacking = LeftToRight;
   S32 mVertStacking = TopToBottom;
   F32 mPadding = 0.0f;
   bool mScaleChildren = false;

   bool mUpdating = false; ///< set while updateStack runs
};
