// GuiTabBookCtrl and GuiTabPageCtrl: the tab layout, selecting pages, pages
// added and removed, the mouse, Ctrl+Tab between pages, and drawing.
#include "gui/containers/guiTabBookCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/containers/guiContainers_local.h"
#include "gui/core/guiDefaultControlRender.h"
#include "gui/core/guiEditorHook.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>

// Keeps a list of tab headers beside the book's children and derives all geometry from it.
// layoutTabs turns the labels and sizes into tab rectangles, the tab strip and the page area;
// resize, setUpdate and childResized then force the children into that page area. Pages enter the
// list in onChildAdded and leave through dropTab, which also repairs the selected and hovered
// pointers. Clicks, script calls and Ctrl+Tab all end in selectPage, which switches visibility and
// then runs a script callback that may delete the book.
IMPLEMENT_CONOBJECT(GuiTabBookCtrl);
IMPLEMENT_CONOBJECT(GuiTabPageCtrl);

namespace {

const EnumTable::Enums sTabPositions[] = {
   {GuiTabBookCtrl::AlignTop, "Top"},
   {GuiTabBookCtrl::AlignLeft, "Left"},
   {GuiTabBookCtrl::AlignBottom, "Bottom"},
   {GuiTabBookCtrl::AlignRight, "Right"},
};
const EnumTable sTabPositionTable(4, sTabPositions);

/// The bitmap array of a tab book skin: the background's nine pieces start
/// at cell 19, so fewer cells draw the tabs and background as fills.
constexpr S32 SkinCells = 20;
constexpr S32 BackgroundFirstCell = 19;

// A value outside the enum counts as not horizontal.
bool horizontalTabs(S32 position)
{
   return position == GuiTabBookCtrl::AlignTop || position == GuiTabBookCtrl::AlignBottom;
}

/// Whether a key event is Ctrl+Tab.
bool isCtrlTab(const GuiEvent& event)
{
   // Other modifiers held along with Ctrl make no difference.
   return event.keyCode == KEY_TAB && (event.modifier & InputModCtrl);
}

} // namespace

// --- the book -------------------------------------------------------------------------------

GuiTabBookCtrl::GuiTabBookCtrl()
{
   mBounds.extent.set(400, 300);
   mPages.reserve(12);
}

void GuiTabBookCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("MinTabWidth", TypeS32, Offset(mMinTabWidth, GuiTabBookCtrl));
   addField("TabPosition", TypeEnum, Offset(mTabPosition, GuiTabBookCtrl), 1, &sTabPositionTable);
   addField("TabHeight", TypeS32, Offset(mTabHeight, GuiTabBookCtrl));
   addField("TabMargin", TypeS32, Offset(mTabMargin, GuiTabBookCtrl));
}

bool GuiTabBookCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Starting from the current values, onPreRender reacts to later changes and not to the initial
   // setup.
   mLastTabPosition = mTabPosition;
   mLastTabHeight = mTabHeight;
   mLastDefaultTabTextWidth = mDefaultTabTextWidth;
   return true;
}

void GuiTabBookCtrl::onRemove()
{
   // Emptied before the base class runs, so a dropTab that follows finds no tab and selects no
   // replacement page.
   mPages.clear();
   mActivePage = mHoverTab = nullptr;
   Parent::onRemove();
}

bool GuiTabBookCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mHasBitmapArray = mProfile && mProfile->constructBitmapArray() > 0;
   return true;
}

void GuiTabBookCtrl::onSleep() { Parent::onSleep(); }

S32 GuiTabBookCtrl::tabTextWidth(GuiTabPageCtrl* page) const
{
   const char* text = page->getText();
   // Without a label or a font there is nothing to measure, so the default width stands in.
   if (!text[0] || !mProfile || !mProfile->mFont)
      return mDefaultTabTextWidth;
   return S32(mProfile->mFont->getTextWidthN(text, U32(strLength(text))));
}

void GuiTabBookCtrl::stretchLine(U32 first, U32 end, F32 extra, bool horizontal)
{
   if (end <= first)
      return;
   // The extra length is shared out in whole units and the remainder stays as a gap at the end: 20
   // over 3 tabs gives 6 each, shifts of 0, 6 and 12, and 2 left over. The extra is negative when
   // a lone tab is longer than the book: 120 in a length of 100 gives -20, which cuts the tab to
   // 100.
   const S32 per = S32(extra) / S32(end - first);
   for (U32 j = 0; first + j < end; ++j)
   {
      RectF& rect = mPages[first + j].rect;
      if (horizontal)
      {
         rect.extent.x += F32(per);
         rect.point.x += F32(j * per);
      }
      else
      {
         rect.extent.y += F32(per);
         rect.point.y += F32(j * per);
      }
   }
}

void GuiTabBookCtrl::layoutTabs()
{
   // With no tabs or no height the previous rectangles stay as they were.
   if (mPages.empty() || mTabHeight <= 0)
      return;
   // Recording the values used here keeps onPreRender from repeating this layout.
   mLastTabPosition = mTabPosition;
   mLastTabHeight = mTabHeight;
   mLastDefaultTabTextWidth = mDefaultTabTextWidth;

   const F32 w = mBounds.extent.x;
   const F32 h = mBounds.extent.y;
   const F32 th = F32(mTabHeight);
   const bool horizontal = horizontalTabs(mTabPosition);
   const F32 length = horizontal ? w : h;
   F32 run = 0.0f;  // along the row (or column)
   S32 line = 0;
   S32 column = 0;  // the place within the line: a tab that wraps is 0, and so is the next
   U32 lineStart = 0;
   for (U32 i = 0; i < mPages.size(); ++i)
   {
      if (mTabPosition < AlignTop || mTabPosition > AlignRight)
         continue;
      TabHeaderInfo& tab = mPages[i];
      // With margin 7 and minimum 64, a label 40 wide gives 54, raised to 64; a label 60 wide
      // gives 74.
      const F32 size = F32(std::max(tabTextWidth(tab.page) + 2 * mTabMargin, mMinTabWidth));
      // The second test keeps the first tab of a line in place however long it is, so no line is
      // left empty. In a length of 200, three tabs of 64 reach 192 and a fourth would reach 256:
      // it wraps, and the 8 left over widen the three to 66, at 0, 66 and 132.
      if (run + size > length && i > lineStart)
      {
         stretchLine(lineStart, i, length - run, horizontal);
         ++line;
         lineStart = i;
         run = 0.0f;
         column = 0;
         tab.column = 0;
      }
      else
         tab.column = column++;
      tab.row = line;
      const F32 across = F32(line) * th;
      // Bottom and right lines are counted from the outer edge inwards: with height 300 and tabs
      // 24 high, the first bottom row is at 276 and the second at 252. The default case is
      // AlignRight, as values outside the enum were skipped above.
      switch (mTabPosition)
      {
      case AlignTop: tab.rect.set(run, across, size, th); break;
      case AlignBottom: tab.rect.set(run, h - across - th, size, th); break;
      case AlignLeft: tab.rect.set(across, run, th, size); break;
      default: tab.rect.set(w - across - th, run, th, size); break;
      }
      if (!horizontal)
      {
         // Columns count across, rows along.
         tab.row = tab.column;
         tab.column = line;
      }
      run += size;
   }

   // line is the index of the last line, hence the + 1. Two rows of 24 on top of a 400x300 book
   // make a band of 48 and leave a page area of 400x252 starting at y 48.
   const F32 band = F32(line + 1) * th;
   switch (mTabPosition)
   {
   case AlignTop:
      mTabRect.set(0, 0, w, band);
      mPageRect.set(0, band, w, h - band);
      break;
   case AlignBottom:
      mTabRect.set(0, h - band, w, band);
      mPageRect.set(0, 0, w, h - band);
      break;
   case AlignLeft:
      mTabRect.set(0, 0, band, h);
      mPageRect.set(band, 0, w - band, h);
      break;
   case AlignRight:
      mTabRect.set(w - band, 0, band, h);
      mPageRect.set(0, 0, w - band, h);
      break;
   default: break;
   }
}

void GuiTabBookCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // The base class goes first because layoutTabs measures against the stored extent; the children
   // come last because they need the page area it computes.
   Parent::resize(newPosition, newExtent);
   layoutTabs();
   for (U32 i = 0; i < size(); ++i)
      static_cast<GuiControl*>(at(i))->resize(mPageRect.point, mPageRect.extent);
}

void GuiTabBookCtrl::childResized(GuiControl* child)
{
   Parent::childResized(child);
   // A page keeps the page area whatever it asks for.
   if (child->getPosition() != mPageRect.point || child->getExtent() != mPageRect.extent)
      child->resize(mPageRect.point, mPageRect.extent);
}

void GuiTabBookCtrl::setUpdate()
{
   Parent::setUpdate();
   // The whole book is marked, since a new label can shift tabs and pages far from the one that
   // changed.
   setUpdateRegion(Point2F(0, 0), mBounds.extent);
   layoutTabs();
   // A label that changed the rows moves the page area: the pages follow,
   // so none lies under the tabs.
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      // Children already in place are skipped, so a child whose resize leads back here does not
      // start another round.
      if (child->getBounds() != mPageRect)
         child->resize(mPageRect.point, mPageRect.extent);
   }
}

void GuiTabBookCtrl::onPreRender()
{
   // Fields are written straight into the members with no call to the book, so a change is noticed
   // here by comparing with the values of the last layout.
   if (mTabPosition != mLastTabPosition || mTabHeight != mLastTabHeight ||
       mDefaultTabTextWidth != mLastDefaultTabTextWidth)
   {
      layoutTabs();
      // Resizing to the same bounds passes the new page area on to the pages.
      resize(mBounds.point, mBounds.extent);
   }
}

// --- pages ------------------------------------------------------------------------------------

void GuiTabBookCtrl::selectPage(GuiTabPageCtrl* page)
{
   for (TabHeaderInfo& tab : mPages)
      if (tab.page != page)
         tab.page->setVisible(false);
   // Set before the callback, so a script that asks for the selected page gets the new one.
   mActivePage = page;
   page->setVisible(true);
   // The label is copied, cut to 511 characters, so the script's argument does not depend on a
   // page the callback may relabel or delete. The callback runs even if the page was already
   // selected, and comes last so that no member is used after it.
   char text[512];
   strCopyN(text, page->getText(), sizeof(text) - 1);
   text[sizeof(text) - 1] = '\0';
   Con::executefObject(this, "onTabSelected", text);
}

void GuiTabBookCtrl::selectPage(S32 index)
{
   if (index < 0 || index >= S32(mPages.size()))
      return;
   selectPage(mPages[U32(index)].page);
}

void GuiTabBookCtrl::addNewPage()
{
   GuiTabPageCtrl* page = new GuiTabPageCtrl;
   GuiControlProfile* profile = nullptr;
   if (Sim::findObject("GuiTabPageProfile", profile) && profile)
      page->setControlProfile(profile);
   // The name is made before the page has an id, so it always ends in _0.
   char name[64];
   strFormat(name, sizeof(name), "TabBookPage%d_%d", S32(getId()), 0);
   // A page that fails to register has joined no group, so it is still owned here and has to be
   // deleted.
   if (!page->registerObject(name))
   {
      delete page;
      return;
   }
   // The header entry, the size and the selection are made in onChildAdded, not here.
   addObject(page);
}

void GuiTabBookCtrl::onChildAdded(GuiControl* child)
{
   if (GuiTabPageCtrl* page = dynamic_cast<GuiTabPageCtrl*>(child))
   {
      TabHeaderInfo tab;
      tab.page = page;
      // Taken before the push, so the first page gets number 0.
      page->setPageNumber(S32(mPages.size()));
      mPages.push_back(tab);
      // The new tab may start another row and shrink the page area, so the layout has to precede
      // the page's resize.
      layoutTabs();
      page->resize(mPageRect.point, mPageRect.extent);
      selectPage(page);
      return;
   }

   Con::errorf("GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page");
   if (mActivePage)
   {
      // The control leaves the book before it joins the page. It has no tab, so the dropTab this
      // leads to changes neither the list nor the selection.
      removeObject(child);
      mActivePage->addObject(child);
      return;
   }
   Con::errorf("GuiTabBookCtrl::onChildAdded - unable to find active page to reassign ownership "
               "of new child control to, placing on parent");
   // Without a parent the control stays in the book rather than in no group.
   if (GuiControl* parent = getParent())
   {
      removeObject(child);
      parent->addObject(child);
   }
}

// Forgets a child that has left. It can run twice for one child, from removeObject and from
// onChildRemoved; the second run finds no entry and merely repeats the layout. Both page pointers
// are cleared here so that neither outlives the page's membership.
void GuiTabBookCtrl::dropTab(GuiControl* child)
{
   for (U32 i = 0; i < mPages.size(); ++i)
      if (mPages[i].page == child)
      {
         mPages.erase(i);
         break;
      }
   if (mActivePage == child)
      mActivePage = nullptr;
   if (mHoverTab == child)
      mHoverTab = nullptr;
   // The first page is selected but neither shown nor announced.
   if (!mPages.empty() && !mActivePage)
      mActivePage = mPages[0].page;
   layoutTabs();
}

void GuiTabBookCtrl::removeObject(SimObject* object)
{
   Parent::removeObject(object);
   if (GuiControl* control = dynamic_cast<GuiControl*>(object))
      if (control->getGroup() != this)
         dropTab(control);
}

void GuiTabBookCtrl::onChildRemoved(GuiControl* child) { dropTab(child); }

// --- the mouse and keys -----------------------------------------------------------------------

GuiTabBookCtrl::TabHeaderInfo* GuiTabBookCtrl::findHitTab(const Point2F& point)
{
   // Points in the strip that no tab covers, such as the gap after a short last row, give null.
   // The pointer leads into mPages and holds until that list changes.
   for (TabHeaderInfo& tab : mPages)
      if (rectContains(tab.rect, point))
         return &tab;
   return nullptr;
}

bool GuiTabBookCtrl::selectHitTab(const GuiEvent& event)
{
   // The tab rectangles are relative to the book, so the event's global point is converted first.
   const Point2F p = globalToLocalCoord(event.mousePoint);
   if (!rectContains(mTabRect, p))
      return false;
   TabHeaderInfo* tab = findHitTab(p);
   if (!tab)
      return false;
   selectPage(tab->page);
   return true;
}

void GuiTabBookCtrl::onMouseDown(const GuiEvent& event) { selectHitTab(event); }

void GuiTabBookCtrl::onMouseMove(const GuiEvent& event)
{
   const Point2F p = globalToLocalCoord(event.mousePoint);
   if (rectContains(mTabRect, p))
   {
      TabHeaderInfo* tab = findHitTab(p);
      // Between tabs, but still in the strip, the highlight is cleared.
      mHoverTab = tab ? tab->page : nullptr;
   }
   Parent::onMouseMove(event);
}

void GuiTabBookCtrl::onMouseLeave(const GuiEvent& event) { mHoverTab = nullptr; }

bool GuiTabBookCtrl::onMouseDownEditor(const GuiEvent& event, Point2F offset)
{
   const bool hit = selectHitTab(event);
   // The editor's selection follows the click when this book is the container being edited;
   // otherwise just the visible page changes.
   if (hit && mActivePage && isGuiEditorActive() && getGuiEditorCurrentContainer() == this)
      setGuiEditorSelection(mActivePage);
   return hit;
}

bool GuiTabBookCtrl::onKeyDown(const GuiEvent& event) { return Parent::onKeyDown(event); }

// --- drawing ----------------------------------------------------------------------------------

void GuiTabBookCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // A deleted profile leaves none: no tabs, only the pages.
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   // The tabs set the font colour as they draw, so the caller's colour is kept and put back at the
   // end.
   const ColorI saved = getDrawColor();
   const bool skinned = mHasBitmapArray && mProfile->mBitmapArrayRects.size() >= SkinCells;
   const RectF bounds(offset, mBounds.extent);
   if (skinned)
      drawNinePieceBorderAt(bounds, BackgroundFirstCell, mProfile);
   else
      drawRectFill(bounds, mProfile->mFillColor);

   for (const TabHeaderInfo& tab : mPages)
      drawTab(RectF(tab.rect.point + offset, tab.rect.extent), tab);

   // Children are drawn after the background and the tabs, so they lie on top.
   renderChildControls(offset, updateRect);
   setDrawColor(saved);
}

void GuiTabBookCtrl::drawTab(const RectF& rect, const TabHeaderInfo& tab)
{
   const bool selected = tab.page == mActivePage;
   const bool hovered = tab.page == mHoverTab;
   if (mHasBitmapArray && mProfile->mBitmapArrayRects.size() >= SkinCells)
   {
      // Horizontal tabs use groups 1 to 3 and vertical ones 4 to 6, in the order selected, normal,
      // hovered. Selected wins over hovered, so a selected tab under the mouse on a left strip
      // uses group 4.
      S32 group = 1;
      if (horizontalTabs(mTabPosition))
         group = selected ? 1 : hovered ? 3 : 2;
      else if (mTabPosition == AlignLeft || mTabPosition == AlignRight)
         group = selected ? 4 : hovered ? 6 : 5;
      drawThreePieceBorder(rect, group, mProfile);
   }
   else
      drawRectFill(rect, selected  ? mProfile->mFillColor
                         : hovered ? mProfile->mFillColorHL
                                   : mProfile->mFillColorNA);
   setDrawColor(mProfile->mFontColor);
   drawTabText(rect, tab.page);
}

void GuiTabBookCtrl::drawTabText(const RectF& rect, GuiTabPageCtrl* page)
{
   GFont* font = mProfile->mFont;
   if (!font)
      return;
   const char* text = page->getText();
   const F32 tw = F32(font->getTextWidthN(text, U32(strLength(text))));
   const F32 fh = font->getHeight();
   const Point2F at = rect.point + mProfile->mTextOffset;
   const bool horizontal = horizontalTabs(mTabPosition);
   const F32 along = horizontal ? rect.extent.x : rect.extent.y;
   F32 start = 0.0f;
   // A label longer than its tab starts at the tab's beginning whatever the justification.
   // Otherwise a label of 60 in a tab of 74 starts at 0, 7 or 14 for left, centre or right.
   if (along >= tw)
   {
      if (mProfile->mJustify == GuiControlProfile::RightJustify)
         start = along - tw;
      else if (mProfile->mJustify == GuiControlProfile::CenterJustify)
         start = (along - tw) / 2.0f;
   }
   TextStyle style;
   Point2F point;
   if (horizontal)
      point.set(at.x + start, at.y + (rect.extent.y - fh) / 2.0f);
   else
   {
      // The text is turned a quarter, so its height lies across the tab and the starting point
      // moves over by one font height: in a tab 24 wide with a font 14 high that is 5 + 14 = 19.
      point.set(at.x + (rect.extent.x - fh) / 2.0f + fh, at.y + start);
      style.rotation = -90.0f;
   }
   drawText(font, point, text, nullptr, &style);
}

// --- script methods -----------------------------------------------------------------------------

ConsoleMethod(GuiTabBookCtrl, addPage, void, 2, 2, "") { object->addNewPage(); }

// The argument count includes the object and the method name, so the page index is argv[2].
ConsoleMethod(GuiTabBookCtrl, selectPage, void, 3, 3, "") { object->selectPage(strToInt(argv[2])); }

// --- the page -----------------------------------------------------------------------------------

GuiTabPageCtrl::GuiTabPageCtrl()
{
   strCopy(mText, "TabPage");
   mInitialText = StringTable->insert("TabPage", true);
   mBounds.extent.set(100, 200);
   mActive = true;
}

void GuiTabPageCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // The label is drawn on the tab, not on the page.
   GuiControl::onRender(offset, updateRect);
}

GuiControl* GuiTabPageCtrl::findHitControl(const Point2F& point, S32 initialLayer)
{
   return Parent::findHitControl(point, initialLayer);
}

void GuiTabPageCtrl::setText(const char* text)
{
   Parent::setText(text);
   // The tab's width depends on the label, so the book lays out again and refits its pages. A page
   // outside a book just stores the text.
   if (GuiControl* book = dynamic_cast<GuiTabBookCtrl*>(getParent()))
      book->setUpdate();
}

void GuiTabPageCtrl::onMouseDown(const GuiEvent& event)
{
   setUpdate();
   GuiControl* hit = findHitControl(globalToLocalCoord(event.mousePoint));
   // The search can return the page itself; passing the event on to it would call this method
   // without end.
   if (hit && hit != this)
      hit->onMouseDown(event);
}

bool GuiTabPageCtrl::onMouseDownEditor(const GuiEvent& event, Point2F offset)
{
   // The page selects itself in the editor but still returns false.
   if (isGuiEditorActive())
      setGuiEditorSelection(this);
   return false;
}

GuiControl* GuiTabPageCtrl::findNextTabable(GuiControl* curResponder, bool firstCall)
{
   // The search is confined to this page's own subtree, so plain tabbing does not start from the
   // book or its other pages.
   return findTabableWithin(this, curResponder, true, firstCall);
}

GuiControl* GuiTabPageCtrl::findPrevTabable(GuiControl* curResponder, bool firstCall)
{
   return findTabableWithin(this, curResponder, false, firstCall);
}

bool GuiTabPageCtrl::onKeyDown(const GuiEvent& event)
{
   // A page that is not directly in a book leaves Ctrl+Tab to the base class.
   GuiTabBookCtrl* book = dynamic_cast<GuiTabBookCtrl*>(getParent());
   if (!book || !isCtrlTab(event))
      return Parent::onKeyDown(event);

   GuiTabPageCtrl* next = nullptr;
   GuiTabPageCtrl* first = nullptr;
   for (U32 i = 0; i < book->size(); ++i)
   {
      GuiTabPageCtrl* page = dynamic_cast<GuiTabPageCtrl*>(book->at(i));
      if (!page)
         continue;
      // Pages are matched by number, not by place in the group, because the reOrder below changes
      // that place.
      if (page->getPageNumber() == mPageNumber + 1)
         next = page;
      else if (page->getPageNumber() == 0)
         first = page;
   }
   // With pages 0, 1 and 2, page 2 finds no 3 and wraps to 0. A lone page 0 finds just itself, so
   // next stays null and the key goes to the base class.
   if (!next)
      next = first != this ? first : nullptr;
   if (!next)
      return Parent::onKeyDown(event);
   // Shown and announced as a click on its tab would, so the key shows the page.
   book->reOrder(next);
   // onTabSelected may delete the book, its pages with it.
   if (!Sim::survives(next, [&] { book->selectPage(next); }))
      return true;
   // Keyboard focus follows to the new page; if that page offers no responder, focus is left where
   // it was.
   if (GuiControl* responder = next->getFirstResponder())
      responder->setFirstResponder();
   return true;
}
