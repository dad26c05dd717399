#pragma once
// GuiLetterboxCtrl: a control that keeps its aspect ratio (width / height)
// whenever it is resized or its parent changes size.  It fits itself to its
// parent's width ("width"), its height ("height"), or whichever of the two
// leaves the whole rectangle visible ("either"), and centres itself, so that
// what it holds is shown letterboxed.  It draws like a plain GuiControl.
//
// Unlike the base control, the "width" and "height" sizings fill the
// parent's whole width or height instead of growing by the parent's change.
// The defaults are mode "width" and aspect 0; an aspect that is 0 or not a
// number, and a parent of zero height, leave the requested geometry as it is
// (there is no ratio to keep).

#include "gui/core/guiControl.h"

class GuiLetterboxCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum Mode : S32
   {
      FollowWidth = 0,
      FollowHeight = 1,
      FollowEither = 2,
   };

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiLetterboxCtrl);

   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;

private:
   bool hasRatio() const;

   S32 mMode = FollowWidth;
   F32 mAspect = 0.0f;
};
