#pragma once
// GuiTabBookCtrl: pages shown one at a time, with a strip of tabs along one
// edge; GuiTabPageCtrl: one page, whose text is its tab's label.
//
// The tabs are laid out in rows (tabs on top or bottom) or columns (left or
// right): a tab is its label's width plus a margin on each side, at least
// "MinTabWidth"; a tab that would overflow starts the next row, and every
// full row is stretched to the book's width (the last one is not).  Every
// page fills the area beside the tabs and only the selected one is visible.
// A control that is not a page added to the book goes onto the selected page.
//
// A page's number (for Ctrl+Tab) is its position among the book's pages when
// it joined, so Ctrl+Tab moves to the next page and wraps to the first.
// A page without text counts a label width of 0.

#include "gui/controls/guiTextCtrl.h"
#include "platform/tVector.h"

class GuiTabPageCtrl;

class GuiTabBookCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum TabPosition : S32
   {
      AlignTop = 0,
      AlignBottom = 1,
      AlignLeft = 2,
      AlignRight = 3,
   };

   struct TabHeaderInfo
   {
      GuiTabPageCtrl* page = nullptr;
      S32 row = -1;
      S32 column = -1;
      RectF rect;  ///< relative to the book
   };

   GuiTabBookCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTabBookCtrl);

   bool onAdd() override;
   void onRemove() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void setUpdate() override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void removeObject(SimObject* object) override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool onMouseDownEditor(const GuiEvent& event, Point2F offset) override;
   bool onKeyDown(const GuiEvent& event) override;

   /// A new page (profile "GuiTabPageProfile"), registered and added.
   void addNewPage();
   /// Shows the page of the tab; an index outside the tabs does nothing.
   void selectPage(S32 index);
   void selectPage(GuiTabPageCtrl* page);
   GuiTabPageCtrl* getSelectedPage() const { return mActivePage; }
   GuiTabPageCtrl* getHoveredPage() const { return mHoverTab; }
   U32 getTabCount() const { return mPages.size(); }
   const TabHeaderInfo& getTab(U32 index) const { return mPages[index]; }
   const RectF& getPageRect() const { return mPageRect; }
   const RectF& getTabRect() const { return mTabRect; }

   /// Places the tabs and the two areas from the tab position and sizes.
   void layoutTabs();

private:
   /// The width of a page's label in the profile font.
   S32 tabTextWidth(GuiTabPageCtrl* page) const;
   /// The tab under a point relative to the book, or null.
   TabHeaderInfo* findHitTab(const Point2F& point);
   /// Widens (or heightens) the tabs of one full row (or column) to fill it.
   void stretchLine(U32 first, U32 end, F32 extra, bool horizontal);
   /// Selects the page of the tab under the event point; whether one was hit.
   bool selectHitTab(const GuiEvent& event);
   void dropTab(GuiControl* child);
   void drawTab(const RectF& rect, const TabHeaderInfo& tab);
   void drawTabText(const RectF& rect, GuiTabPageCtrl* page);

   RectF mPageRect;
   RectF mTabRect;
   Vector<TabHeaderInfo> mPages;
   GuiTabPageCtrl* mActivePage = nullptr;
   GuiTabPageCtrl* mHoverTab = nullptr;
   S32 mMinTabWidth = 64;
   S32 mTabPosition = AlignTop;
   S32 mLastTabPosition = AlignTop;
   S32 mTabHeight = 24;
   S32 mLastTabHeight = 24;
   S32 mDefaultTabTextWidth = 0;
   S32 mLastDefaultTabTextWidth = 0;
   S32 mTabMargin = 7;
   bool mHasBitmapArray = false;
};

class GuiTabPageCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   GuiTabPageCtrl();

   DECLARE_CONOBJECT(GuiTabPageCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   GuiControl* findHitControl(const Point2F& point, S32 initialLayer = -1) override;
   void onMouseDown(const GuiEvent& event) override;
   bool onMouseDownEditor(const GuiEvent& event, Point2F offset) override;
   GuiControl* findPrevTabable(GuiControl* curResponder, bool firstCall = true) override;
   GuiControl* findNextTabable(GuiControl* curResponder, bool firstCall = true) override;
   bool onKeyDown(const GuiEvent& event) override;
   void setText(const char* text) override;

   S32 getPageNumber() const { return mPageNumber; }
   void setPageNumber(S32 number) { mPageNumber = number; }

private:
   S32 mPageNumber = 0;
};
