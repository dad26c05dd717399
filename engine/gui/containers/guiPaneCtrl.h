#pragma once
// GuiPaneControl: a captioned section that collapses to its header.
//
// The header is a strip at the top: a collapse arrow, the caption and a bar,
// drawn from the profile bitmap's cells (0 the arrow while collapsed, 1
// while expanded, 2-4 the bar's left cap, stretched middle and right cap).
// The first child is the content, laid out below the header.  Clicking the
// header (press and release on it) collapses the pane to the header's
// height and hides the content, or gives back the height it had and shows
// the content again.

#include "gui/core/guiControl.h"

class GFont;

class GuiPaneControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPaneControl();
   ~GuiPaneControl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPaneControl);

   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;

   /// The caption becomes the language-table string of the index, when there is one.
   virtual void setCaptionFromIndex(S32 index);
   /// Takes the caption's index from the named global variable; unset: nothing.
   virtual void setCaptionID(const char* variableName);

   void setCollapsed(bool collapsed);
   bool isCollapsed() const { return mCollapsed; }
   StringTableEntry getCaption() const { return mCaption; }

private:
   StringTableEntry mCaption;
   StringTableEntry mCaptionID;
   bool mCollapsable = true;
   bool mBarBehindText = true;

   GFont* mFont = nullptr;          ///< one reference while awake
   bool mCollapsed = false;
   Point2F mOriginalExtent{10, 10}; ///< the extent an expand gives back
   F32 mThumbSize = 20.0f;          ///< the arrow's width
   F32 mHeaderHeight = 20.0f;
   bool mMouseOver = false;         ///< the pointer is over the header
   bool mDepressed = false;
};
