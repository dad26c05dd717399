// GuiWindowCtrl: waking on its skin, the buttons' layout, drawing, moving,
// resizing, minimising and maximising, its cursors and keys.
#include "gui/containers/guiWindowCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "gui/containers/guiContainers_local.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"

#include <algorithm>

// Draws a window from the cells of its skin and turns presses on it into moving, resizing,
// closing, minimising and maximising. Waking comes first: it takes the cell rectangles from the
// profile, and the title height, resize margins and button places follow from them. A press
// records the starting rectangle and sets flags for moving, resizing or a held button; drags read
// those flags, and the release clears them and runs the button's action. Minimising and maximising
// share one saved rectangle, mStandardBounds, to which a restore goes back. Ctrl+Tab walks the
// windows by the index each was given when it woke.
IMPLEMENT_CONOBJECT(GuiWindowCtrl);

namespace {

// Cells of the window skin.
enum : S32
{
   // Indices into mBitmapBounds. The highest is 22, so onWake's demand for SkinCells (23) cells
   // covers every one used here; raise that constant with any cell added.
   CloseCell = 0,
   ClosePressedCell = 1,
   MaximizeCell = 3,
   MaximizePressedCell = 4,
   RestoreCell = 6,
   RestorePressedCell = 7,
   MinimizeCell = 9,
   MinimizePressedCell = 10,
   ActiveTitleCell = 12,    // left corner, right corner, middle
   InactiveTitleCell = 15,
   LeftEdgeCell = 18,
   RightEdgeCell = 19,
   BottomLeftCell = 20,
   BottomEdgeCell = 21,
   BottomRightCell = 22,
};

/// A cell's source trimmed by a pixel at each end of its width, so a
/// stretched middle never samples its neighbours.
RectF trimmed(const RectF& cell)
{
   // A cell 32 wide at x 40 becomes 30 wide at x 41; the height is untouched because these cells
   // are stretched sideways only.
   return RectF(cell.point.x + 1.0f, cell.point.y, cell.extent.x - 2.0f, cell.extent.y);
}

} // namespace

GuiWindowCtrl::GuiWindowCtrl()
{
   // An interned empty string rather than null, so onMouseUp has a string to evaluate when the
   // field was never set.
   mCloseCommand = StringTable->insert("");
   mBounds.extent.set(100, 200);
   mActive = true;
}

void GuiWindowCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("resizeWidth", TypeBool, Offset(mResizeWidth, GuiWindowCtrl));
   addField("resizeHeight", TypeBool, Offset(mResizeHeight, GuiWindowCtrl));
   addField("canMove", TypeBool, Offset(mCanMove, GuiWindowCtrl));
   addField("canClose", TypeBool, Offset(mCanClose, GuiWindowCtrl));
   addField("canMinimize", TypeBool, Offset(mCanMinimize, GuiWindowCtrl));
   addField("canMaximize", TypeBool, Offset(mCanMaximize, GuiWindowCtrl));
   // Applied in onMouseDragged alone; maximising, minimising and restoring hand their sizes
   // straight to resize.
   addField("minSize", TypePoint2F, Offset(mMinSize, GuiWindowCtrl));
   addField("closeCommand", TypeString, Offset(mCloseCommand, GuiWindowCtrl));
}

// --- waking -----------------------------------------------------------------------------------

bool GuiWindowCtrl::onWake()
{
   // Without a profile there is no skin, as with a profile that has none.
   if (!Parent::onWake() || !mProfile)
      return false;
   mTextureHandle = mProfile->mTextureHandle;
   const S32 cells = mProfile->constructBitmapArray();
   if (cells < SkinCells)
      return false;
   mBitmapBounds = mProfile->mBitmapArrayRects;
   // The rest of the layout hangs on the close cell: one 16 high gives a title of 20 and resize
   // margins of 10. This must precede positionButtons, which reads the same cells.
   mTitleHeight = S32(mBitmapBounds[CloseCell].extent.y) + 4;
   mResizeRightWidth = mResizeBottomHeight = mTitleHeight / 2;
   positionButtons();

   // The window's place in the Ctrl+Tab order: among the parent's windows
   // that hold a key focus.
   mTabIndex = -1;
   GuiControl* parent = getParent();
   if (parent && mFirstResponder)
   {
      // Counts the qualifying windows that stand before this one among the parent's children, so
      // the third of three gets 2. A window without a key focus keeps -1 and is passed over by
      // Ctrl+Tab.
      mTabIndex = 0;
      for (U32 i = 0; i < parent->size() && parent->at(i) != this; ++i)
      {
         GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(parent->at(i));
         if (window && window->getFirstResponder())
            ++mTabIndex;
      }
   }
   return true;
}

void GuiWindowCtrl::onSleep()
{
   // Only the texture is let go here; the cell rectangles, title height and tab index keep their
   // values until the next wake.
   mTextureHandle.release();
   Parent::onSleep();
}

// Sets the three button rectangles in window coordinates, for onRender, onMouseDown and onMouseUp
// to share. It does nothing until the skin's cells are there and the window is awake, so the
// resize calls made before that are harmless to the defaults.
void GuiWindowCtrl::positionButtons()
{
   if (!mProfile)
      return;
   if (mBitmapBounds.size() < U32(SkinCells) || !mAwake)
      return;
   // The casts cut off fractions. All three buttons take the close cell's size, whatever the size
   // of their own cells.
   const F32 w = F32(S32(mBitmapBounds[CloseCell].extent.x));
   const F32 h = F32(S32(mBitmapBounds[CloseCell].extent.y));
   const F32 step = w + 2.0f;
   const F32 y = F32(S32(mProfile->mTextOffset.y));
   // A title that is not left-justified puts the buttons at the left, in the order close,
   // minimise, maximise. With cells 16 wide and a text offset of 4 they start at 4, 22 and 40.
   if (mProfile->mJustify != GuiControlProfile::LeftJustify)
   {
      const F32 x = mProfile->mTextOffset.x;
      mCloseButton.set(x, y, w, h);
      mMinimizeButton.set(x + step, y, w, h);
      mMaximizeButton.set(x + 2.0f * step, y, w, h);
   }
   else
   {
      // A left-justified title leaves the right end to the buttons, close outermost. In a window
      // 100 wide with the same cells and offset, close starts at 80, maximise at 62 and minimise
      // at 44.
      const F32 x = mBounds.extent.x - w - mProfile->mTextOffset.x;
      mCloseButton.set(x, y, w, h);
      mMaximizeButton.set(x - step, y, w, h);
      mMinimizeButton.set(x - 2.0f * step, y, w, h);
   }
}

void GuiWindowCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // Buttons at the right end are measured from the window's width, so they must be placed again
   // after the parent class has stored the new extent.
   positionButtons();
}

// --- drawing ----------------------------------------------------------------------------------

void GuiWindowCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const TextureObject* texture = mTextureHandle.getObject();
   const Vector<RectF>& cells = mBitmapBounds;
   // With no usable skin the cell indices below would run past the array, so only the children are
   // drawn.
   if (cells.size() < U32(SkinCells) || !mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   GuiCanvas* canvas = getRoot();
   GuiControl* responder = canvas ? canvas->getFirstResponder() : nullptr;
   // The title looks active when nothing holds the key focus, or when controlIsChild accepts the
   // holder. The result is the first of three cells: base is the left corner, base + 1 the right
   // corner and base + 2 the middle, so 15 leads to 15, 16 and 17.
   const S32 base = !responder || controlIsChild(responder) ? ActiveTitleCell : InactiveTitleCell;
   const F32 w = mBounds.extent.x;
   const F32 h = mBounds.extent.y;

   // The interior.
   drawRectFill(RectF(offset.x + cells[LeftEdgeCell].extent.x,
                      offset.y + cells[base + 2].extent.y,
                      w - cells[LeftEdgeCell].extent.x - cells[RightEdgeCell].extent.x,
                      h - cells[base + 2].extent.y - cells[BottomEdgeCell].extent.y),
                mProfile->mFillColor);

   // The frame: corners as they are, edges and the title's middle stretched.
   resetDrawColor();
   const RectF& left = cells[base];
   const RectF& right = cells[base + 1];
   const RectF& middle = cells[base + 2];
   drawBitmapSubRegion(texture, offset, left);
   drawBitmapSubRegion(texture, Point2F(offset.x + w - right.extent.x, offset.y), right);
   // The middle fills what the two corners leave: in a window 200 wide with corners of 20 and 30
   // it starts at 20 and is 150 wide.
   drawBitmapStretchSubRegion(texture,
                              RectF(offset.x + left.extent.x, offset.y,
                                    w - left.extent.x - right.extent.x, middle.extent.y),
                              trimmed(middle));
   const RectF& leftEdge = cells[LeftEdgeCell];
   const RectF& rightEdge = cells[RightEdgeCell];
   const RectF& bottomLeft = cells[BottomLeftCell];
   const RectF& bottom = cells[BottomEdgeCell];
   const RectF& bottomRight = cells[BottomRightCell];
   // The side edges run from below the title to the top of their own bottom corner, so corners of
   // different heights still meet their edges.
   drawBitmapStretchSubRegion(texture,
                              RectF(offset.x, offset.y + middle.extent.y, leftEdge.extent.x,
                                    h - middle.extent.y - bottomLeft.extent.y),
                              leftEdge);
   drawBitmapStretchSubRegion(texture,
                              RectF(offset.x + w - rightEdge.extent.x, offset.y + middle.extent.y,
                                    rightEdge.extent.x,
                                    h - middle.extent.y - bottomRight.extent.y),
                              rightEdge);
   drawBitmapSubRegion(texture, Point2F(offset.x, offset.y + h - bottomLeft.extent.y), bottomLeft);
   drawBitmapSubRegion(texture,
                       Point2F(offset.x + w - bottomRight.extent.x,
                               offset.y + h - bottomRight.extent.y),
                       bottomRight);
   drawBitmapStretchSubRegion(texture,
                              RectF(offset.x + bottomLeft.extent.x, offset.y + h - bottom.extent.y,
                                    w - bottomLeft.extent.x - bottomRight.extent.x,
                                    bottom.extent.y),
                              trimmed(bottom));

   // The title.
   setDrawColor(mProfile->mFontColor);
   if (mFont)
   {
      const F32 textWidth = F32(mProfile->getStringWidth(mText));
      const F32 interior = w - leftEdge.extent.x - rightEdge.extent.x;
      F32 x = 0.0f;
      // The text is shifted only if it fits between the side edges. With 90 of room and a text of
      // 60, right justification moves it by 30 and centring by 15; a longer text starts at the
      // plain text offset, keeping its beginning in place.
      if (textWidth <= interior)
      {
         if (mProfile->mJustify == GuiControlProfile::RightJustify)
            x = interior - textWidth;
         else if (mProfile->mJustify == GuiControlProfile::CenterJustify)
            x = (interior - textWidth) / 2.0f;
      }
      drawText(mFont, offset + mProfile->mTextOffset + Point2F(x, 0.0f), mText);
   }

   // The buttons, pressed while held with the pointer over them.
   Point2F cursor(-1.0f, -1.0f);
   // The canvas gives the pointer in screen terms, while the button rectangles are relative to the
   // window, hence the two conversions.
   if (canvas)
      cursor = globalToLocalCoord(Video::screenToGlobalCoord(canvas->getCursorPos()));
   auto button = [&](const RectF& rect, bool pressed, S32 normal, S32 held) {
      // Sliding off a held button shows its normal face and sliding back the pressed one, which
      // matches onMouseUp: the action runs only if the release is on the button.
      const bool down = pressed && rectContains(rect, cursor);
      drawBitmapSubRegion(texture, offset + rect.point, cells[down ? held : normal]);
   };
   if (mCanClose)
      button(mCloseButton, mPressClose, CloseCell, ClosePressedCell);
   if (mCanMaximize)
      button(mMaximizeButton, mPressMaximize, mMaximized ? RestoreCell : MaximizeCell,
             mMaximized ? RestorePressedCell : MaximizePressedCell);
   if (mCanMinimize)
      button(mMinimizeButton, mPressMinimize, mMinimized ? RestoreCell : MinimizeCell,
             mMinimized ? RestorePressedCell : MinimizePressedCell);

   // A minimised window is just a title bar. findHitControl likewise keeps the pointer from the
   // children that are not drawn here.
   if (!mMinimized)
      renderChildControls(offset, updateRect);
}

// --- the mouse --------------------------------------------------------------------------------

GuiControl* GuiWindowCtrl::findHitControl(const Point2F& point, S32 initialLayer)
{
   // Answers for every point while minimised, so a child that is not drawn cannot receive the
   // mouse.
   if (mMinimized)
      return this;
   return Parent::findHitControl(point, initialLayer);
}

// Shared by a press and by Ctrl+Tab. A window with no remembered focus is reordered but leaves the
// key focus where it is.
void GuiWindowCtrl::selectWindow()
{
   if (GuiControl* parent = getParent())
      parent->reOrder(this);
   if (GuiControl* responder = mFirstResponder)
      responder->setFirstResponder();
}

void GuiWindowCtrl::onMouseDown(const GuiEvent& event)
{
   setUpdate();
   // Drags measure from this rectangle and this point, so both are stored before anything can move
   // the window. The local point is likewise worked out before the window is selected.
   mOrigBounds = mBounds;
   mMouseDownPosition = event.mousePoint;
   const Point2F p = globalToLocalCoord(event.mousePoint);
   // Selecting the window moves it among its siblings and changes the key focus. If survives
   // reports false, no member is touched afterwards.
   if (!Sim::survives(this, [&] { selectWindow(); }))
      return;

   // Below the title a press can only resize or go to a child. With a width of 100 and a margin of
   // 10, a press at x 95 starts a width change; in the bottom-right corner both flags can be set
   // and both sizes follow the pointer.
   if (p.y >= F32(mTitleHeight))
   {
      mMouseMovingWin = false;
      mMouseResizeWidth = mResizeWidth && p.x > mBounds.extent.x - F32(mResizeRightWidth);
      mMouseResizeHeight = mResizeHeight && p.y > mBounds.extent.y - F32(mResizeBottomHeight);
   }
   else if (mCanClose && rectContains(mCloseButton, p))
      mPressClose = true;
   else if (mCanMaximize && rectContains(mMaximizeButton, p))
      mPressMaximize = true;
   else if (mCanMinimize && rectContains(mMinimizeButton, p))
      mPressMinimize = true;
   else
   {
      // Reached for a title press that hit no enabled button. The buttons are tested first, so
      // pressing one does not also move the window, while the place of a disabled one serves as
      // plain title bar.
      mMouseResizeWidth = mMouseResizeHeight = false;
      mMouseMovingWin = mCanMove;
   }

   // A press the window keeps for itself locks the mouse until onMouseUp unlocks it. Any other
   // press is handed to the child under the pointer.
   if (mMouseMovingWin || mMouseResizeWidth || mMouseResizeHeight || mPressClose ||
       mPressMaximize || mPressMinimize)
   {
      mouseLock();
      return;
   }
   GuiControl* hit = findHitControl(p);
   // The hit can be this window itself, and passing the event on then would call this method again
   // without end.
   if (hit && hit != this)
      hit->onMouseDown(event);
}

void GuiWindowCtrl::onMouseDragged(const GuiEvent& event)
{
   GuiCanvas* canvas = getRoot();
   if (!canvas)
      return;
   GuiControl* parent = getParent();
   // The whole distance since the press, applied to the rectangle stored at the press, not a step
   // since the last drag. A window held at the parent's border therefore comes away only once the
   // pointer is back where it reached it.
   const Point2F delta = event.mousePoint - mMouseDownPosition;
   Point2F position = mBounds.point;
   Point2F extent = mBounds.extent;
   if (mMouseMovingWin && parent)
   {
      const Point2F& room = parent->getExtent();
      // In a parent 640 wide, a window 100 wide pressed at x 500 and dragged by 80 stops at 540,
      // not 580. The outer max wins when the window is larger than the parent, giving 0.
      position.set(std::max(0.0f, std::min(room.x - extent.x, mOrigBounds.point.x + delta.x)),
                   std::max(0.0f, std::min(room.y - extent.y, mOrigBounds.point.y + delta.y)));
   }
   else if (mPressClose || mPressMaximize || mPressMinimize)
   {
      // A held button changes no bounds; the redraw is only for its face, which depends on where
      // the pointer is.
      setUpdate();
      return;
   }
   else if ((mMouseResizeWidth || mMouseResizeHeight) && parent)
   {
      const Point2F& room = parent->getExtent();
      // The parent's size caps the new extent first and mMinSize is applied after, so the minimum
      // wins. A width of 100 dragged by -80 would be 20 and becomes 50 with the default minimum.
      if (mMouseResizeWidth)
         extent.x = std::max(0.0f, std::max(mMinSize.x, std::min(mOrigBounds.extent.x + delta.x,
                                                                 room.x)));
      if (mMouseResizeHeight)
         extent.y = std::max(0.0f, std::max(mMinSize.y, std::min(mOrigBounds.extent.y + delta.y,
                                                                 room.y)));
   }
   else
      return;

   // Must come before resize: it marks the area the window is about to leave, and afterwards
   // position and extent would describe the new one.
   canvas->addUpdateRegion(getGlobalPosition(), mBounds.extent);
   resize(position, extent);
}

void GuiWindowCtrl::restore(GuiControl* parent)
{
   // The parent may have shrunk since the rectangle was saved. A window 100 wide saved at x 350
   // comes back at 300 in a parent now 400 wide; its size is restored unchanged.
   const Point2F& room = parent->getExtent();
   const RectF& saved = mStandardBounds;
   resize(Point2F(std::max(0.0f, std::min(room.x - saved.extent.x, saved.point.x)),
                  std::max(0.0f, std::min(room.y - saved.extent.y, saved.point.y))),
          saved.extent);
}

// Together with minimizeOrRestore this keeps two rules: mMaximized and mMinimized are never both
// set, and mStandardBounds is written only when neither is.
void GuiWindowCtrl::maximizeOrRestore(GuiControl* parent)
{
   if (mMaximized)
   {
      restore(parent);
      mMaximized = false;
      return;
   }
   // From minimised straight to maximised: the rectangle saved before the
   // first change stays the one a restore gives back.
   if (mMinimized)
      mMinimized = false;
   else
      mStandardBounds = mBounds;
   resize(Point2F(0, 0), parent->getExtent());
   mMaximized = true;
}

void GuiWindowCtrl::minimizeOrRestore(GuiControl* parent)
{
   if (mMinimized)
   {
      restore(parent);
      mMinimized = false;
      return;
   }
   const Point2F& room = parent->getExtent();
   // A parent too small for even one parked title bar leaves the window as it is; nothing has been
   // saved or flagged yet. A title of 20 needs a height of 23.
   if (room.x < MinimizedSpacing || room.y < F32(mTitleHeight + 3))
      return;
   if (mMaximized)
      mMaximized = false;
   else
      mStandardBounds = mBounds;

   // The lowest slot no visible minimised sibling holds.
   bool used[MinimizedSlots + 1] = {};
   for (U32 i = 0; i < parent->size() && i < U32(MinimizedSlots); ++i)
   {
      GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(parent->at(i));
      // mMinimizeIndex keeps its old value after a restore, so mMinimized has to be tested as well
      // or a slot would never come free. The range test keeps the index inside the array.
      if (window && window != this && window->isVisible() && window->mMinimized &&
          window->mMinimizeIndex >= 0 && window->mMinimizeIndex < MinimizedSlots)
         used[window->mMinimizeIndex] = true;
   }
   S32 slot = 0;
   // With slots 0, 1 and 3 held this stops at 2; with all of them held it stops at MinimizedSlots,
   // the place after the last.
   while (slot < MinimizedSlots && used[slot])
      ++slot;

   // As many slots to a row as fit inside the parent.
   const S32 perRow = std::max(1, S32((room.x - 2.0f) / MinimizedSpacing));
   const F32 titleStep = F32(mTitleHeight + 2);
   // Rows are stacked upwards. With 6 to a row, a title of 20 and a parent 480 high, slot 7 is the
   // second place of the second row: x 102, y 480 - 2 - 2 * 22 = 434.
   resize(Point2F(F32(slot % perRow) * MinimizedSpacing + 2.0f,
                  room.y - 2.0f - F32(slot / perRow + 1) * titleStep),
          Point2F(MinimizedWidth, F32(mTitleHeight)));
   mMinimizeIndex = slot;
   mMinimized = true;
}

void GuiWindowCtrl::onMouseUp(const GuiEvent& event)
{
   // The flags are copied, then cleared and the mouse unlocked before any action or early return,
   // so no press outlives its release, even in a window without a parent.
   const bool closing = mPressClose;
   const bool maximizing = mPressMaximize;
   const bool minimizing = mPressMinimize;
   mPressClose = mPressMaximize = mPressMinimize = false;
   mouseUnlock();
   mMouseMovingWin = mMouseResizeWidth = mMouseResizeHeight = false;
   GuiControl* parent = getParent();
   if (!parent)
      return;

   const Point2F p = globalToLocalCoord(event.mousePoint);
   // Nothing of the window is read after the command has run, so keep this call last on its path:
   // a close command may well delete the window.
   if (closing && rectContains(mCloseButton, p))
      Con::evaluate(mCloseCommand);
   else if (maximizing && rectContains(mMaximizeButton, p))
      maximizeOrRestore(parent);
   else if (minimizing && rectContains(mMinimizeButton, p))
      minimizeOrRestore(parent);
}

// --- cursors ----------------------------------------------------------------------------------

bool GuiWindowCtrl::lookUpCursors()
{
   // Pairs each member with its object name, so one loop can fill them all.
   struct Named
   {
      SimObjectPtr<GuiCursor>* cursor;
      const char* name;
   };
   const Named cursors[] = {
      {&mUpDownCursor, "UpDownCursor"}, {&mLeftRightCursor, "LeftRightCursor"},
      {&mDefaultCursor, "DefaultCursor"}, {&mNESWCursor, "NESWCursor"},
      {&mNWSECursor, "NWSECursor"},
   };
   bool all = true;
   for (const Named& named : cursors)
   {
      // A cursor found once is kept, and one whose pointer is null is looked for again at the next
      // call. A miss does not end the loop; it only makes the result false.
      if (!named.cursor->isNull())
         continue;
      GuiCursor* found = nullptr;
      Sim::findObject(named.name, found);
      *named.cursor = found;
      all = all && found;
   }
   return all;
}

void GuiWindowCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   showCursor = true;
   // If any of the five names is missing, the caller's cursor is left as it was passed in.
   if (!lookUpCursors())
      return;
   const Point2F p = globalToLocalCoord(lastEvent.mousePoint);
   const F32 w = mBounds.extent.x;
   const F32 h = mBounds.extent.y;
   // Both strips lie inside the window. With 100 by 200 and margins of 10, (95, 50) is in the
   // right strip, (50, 195) in the bottom one and (95, 195) in both.
   const bool right = p.x >= w - F32(mResizeRightWidth) && p.x < w && p.y >= 0.0f && p.y < h;
   const bool bottom = p.y >= h - F32(mResizeBottomHeight) && p.y < h && p.x >= 0.0f && p.x < w;
   cursor = nullptr;
   if (right && bottom)
   {
      // The diagonal cursor needs both sizes to be free; with one of them fixed, the corner shows
      // the cursor of the other.
      if (mResizeWidth && mResizeHeight)
         cursor = mNWSECursor;
      else if (mResizeHeight)
         cursor = mUpDownCursor;
      else if (mResizeWidth)
         cursor = mLeftRightCursor;
   }
   else if (right)
   {
      if (mResizeWidth)
         cursor = mLeftRightCursor;
   }
   else if (bottom && mResizeHeight)
      cursor = mUpDownCursor;
}

// --- keys -------------------------------------------------------------------------------------

GuiControl* GuiWindowCtrl::findNextTabable(GuiControl* curResponder, bool firstCall)
{
   // The search is given this window as its root. The third argument is the direction, true for
   // the next control and false for the previous.
   return findTabableWithin(this, curResponder, true, firstCall);
}

GuiControl* GuiWindowCtrl::findPrevTabable(GuiControl* curResponder, bool firstCall)
{
   return findTabableWithin(this, curResponder, false, firstCall);
}

bool GuiWindowCtrl::onKeyDown(const GuiEvent& event)
{
   // A hidden, inactive or sleeping window reports the key as handled without acting on it.
   if (!mVisible || !mActive || !mAwake)
      return true;
   GuiControl* parent = getParent();
   if (!parent || event.keyCode != KEY_TAB || !(event.modifier & InputModCtrl))
      return Parent::onKeyDown(event);

   GuiWindowCtrl* next = nullptr;
   GuiWindowCtrl* first = nullptr;
   for (U32 i = 0; i < parent->size(); ++i)
   {
      GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(parent->at(i));
      if (!window)
         continue;
      // The window with the following index is wanted, or index 0 to wrap round: of 0, 1 and 2,
      // the last finds no 3 and goes to 0. A window whose own index is -1 goes to 0 directly.
      if (window->mTabIndex == mTabIndex + 1)
         next = window;
      else if (window->mTabIndex == 0)
         first = window;
   }
   if (!next)
      next = first;
   // With no other window to go to, Ctrl+Tab is left to the parent class like any other key.
   if (!next || next == this)
      return Parent::onKeyDown(event);
   // This changes the order of the children but not the indices, so repeated Ctrl+Tab visits each
   // window in turn rather than swapping between two.
   next->selectWindow();
   return true;
}
