// GuiPaneControl: the caption, collapsing, the header's mouse handling and
// its drawing.
#include "gui/containers/guiPaneCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>

// Shows a header strip above its first child and folds the pane down to that strip. onWake() takes
// the font and measures the header, and resize(), the mouse handlers and onRender() all rely on
// that height. A press on the header locks the mouse and sets mDepressed, moves keep it up to
// date, and the release calls setCollapsed(), which does its work through resize(). mCollapsed
// decides whether resize() and onRender() touch the children.
IMPLEMENT_CONOBJECT(GuiPaneControl);

namespace {

/// Cell index of the profile's bitmap array, or an empty rectangle when the
/// bitmap has fewer cells.
RectF cellOf(const GuiControlProfile* profile, U32 index)
{
   if (!profile || index >= profile->mBitmapArrayRects.size())
      return RectF(0, 0, 0, 0);
   return profile->mBitmapArrayRects[index];
}

} // namespace

GuiPaneControl::GuiPaneControl()
{
   mCaption = StringTable->insert("A Pane");
   mCaptionID = StringTable->insert("");
   mMinExtent.set(10, 10);
   mActive = true;
}

GuiPaneControl::~GuiPaneControl()
{
   // Only a pane destroyed without going to sleep still holds its font here, since onSleep()
   // clears the pointer.
   if (mFont)
      mFont->release();
}

void GuiPaneControl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("caption", TypeString, Offset(mCaption, GuiPaneControl));
   addField("captionID", TypeString, Offset(mCaptionID, GuiPaneControl));
   addField("collapsable", TypeBool, Offset(mCollapsable, GuiPaneControl));
   addField("barBehindText", TypeBool, Offset(mBarBehindText, GuiPaneControl));
}

// --- the caption -------------------------------------------------------------------------------

void GuiPaneControl::setCaptionFromIndex(S32 index)
{
   // An index without a text leaves the caption as it was.
   if (const char* text = getLangString(U32(index)))
      mCaption = StringTable->insert(text);
}

void GuiPaneControl::setCaptionID(const char* variableName)
{
   // -1 stands for a variable that does not exist; the caption and the stored ID then both stay
   // unchanged.
   const S32 index = Con::getIntVariable(variableName, -1);
   if (index == -1)
      return;
   mCaptionID = StringTable->insert(variableName);
   setCaptionFromIndex(index);
}

// --- life and size ------------------------------------------------------------------------------

bool GuiPaneControl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Waking again without a sleep between would otherwise leave the earlier font's reference held.
   if (mFont)
      mFont->release();
   mFont = mProfile ? mProfile->mFont : nullptr;
   if (mFont)
      mFont->retain();
   // Looked up at each wake, so an ID that resolves replaces the text of the caption field.
   if (mCaptionID && mCaptionID[0])
      setCaptionID(mCaptionID);

   const S32 cells = mProfile ? mProfile->constructBitmapArray() : 0;
   // Without bitmap cells there is nothing to measure, so the header gets a fixed 20 by 20 thumb
   // area.
   if (cells <= 0)
   {
      mThumbSize = 20.0f;
      mHeaderHeight = 20.0f;
      return true;
   }
   const RectF collapsed = cellOf(mProfile, 0);
   const RectF expanded = cellOf(mProfile, 1);
   // The larger of both states is used, so the header does not jump when the pane is toggled.
   // Cells 16 and 18 high with a font 22 high give a header of 22.
   mHeaderHeight = std::max(collapsed.extent.y, expanded.extent.y);
   if (mFont)
      mHeaderHeight = std::max(mHeaderHeight, mFont->getHeight());
   mThumbSize = std::max(collapsed.extent.x, expanded.extent.x);
   return true;
}

void GuiPaneControl::onSleep()
{
   Parent::onSleep();
   if (mFont)
      mFont->release();
   mFont = nullptr;
}

void GuiPaneControl::setCollapsed(bool collapsed)
{
   if (empty() || !mCollapsable)
      return;
   GuiControl* content = static_cast<GuiControl*>(at(0));
   if (mCollapsed && !collapsed)
   {
      // Cleared before resize(), which lays out the content only while the pane is not collapsed.
      mCollapsed = false;
      resize(mBounds.point, mOriginalExtent);
      content->setVisible(true);
   }
   else if (!mCollapsed && collapsed)
   {
      // Set before resize(), so the content keeps its size instead of being squeezed to the
      // header's leftover height. The extent has to be saved before the resize too: a 200 by 150
      // pane with a header of 20 shrinks to 200 by 20 and later gets its 150 back.
      mCollapsed = true;
      mOriginalExtent = mBounds.extent;
      resize(mBounds.point, Point2F(mBounds.extent.x, mHeaderHeight));
      content->setVisible(false);
   }
}

void GuiPaneControl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   setUpdate();
   mBounds.point = newPosition;
   mBounds.extent.set(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   // The height to give back changes only when the pane collapses.
   mOriginalExtent.x = mBounds.extent.x;
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   // The content fills what lies below the header: 200 by 150 with a header of 20 puts it at (0,
   // 20) with 200 by 130.
   if (!mCollapsed && !empty())
      static_cast<GuiControl*>(at(0))->resize(Point2F(0, mHeaderHeight),
                                              Point2F(newExtent.x, newExtent.y - mHeaderHeight));
}

// --- the header under the mouse ----------------------------------------------------------------------

void GuiPaneControl::onMouseMove(const GuiEvent& event)
{
   mMouseOver = globalToLocalCoord(event.mousePoint).y < mHeaderHeight;
   // While the mouse is locked, sliding below the header lifts the press and sliding back renews
   // it.
   if (isMouseLocked())
      mDepressed = mMouseOver;
}

void GuiPaneControl::onMouseEnter(const GuiEvent& event)
{
   setUpdate();
   if (isMouseLocked())
      mDepressed = true;
   mMouseOver = true;
}

void GuiPaneControl::onMouseLeave(const GuiEvent& event)
{
   setUpdate();
   if (isMouseLocked())
      mDepressed = false;
   mMouseOver = false;
}

void GuiPaneControl::onMouseDown(const GuiEvent& event)
{
   // Only the header reacts; a press on the pane's body takes no lock.
   if (!mCollapsable || globalToLocalCoord(event.mousePoint).y >= mHeaderHeight)
      return;
   // The lock brings the release here even when the pointer has left the pane by then.
   mouseLock();
   mDepressed = true;
   setUpdate();
}

void GuiPaneControl::onMouseUp(const GuiEvent& event)
{
   // A pane made inactive (or not collapsable) while the button was held
   // still lets the mouse go: every click would go to it otherwise.
   if (!mActive || !mCollapsable)
   {
      mouseUnlock();
      return;
   }
   mouseUnlock();
   setUpdate();
   // Both the press and the release must be on the header, so sliding below it before letting go
   // cancels the click.
   if (globalToLocalCoord(event.mousePoint).y < mHeaderHeight && mDepressed)
      setCollapsed(!mCollapsed);
}

// --- drawing ------------------------------------------------------------------------------------------

void GuiPaneControl::onRender(Point2F offset, const RectF& updateRect)
{
   const S32 cells = mProfile ? S32(mProfile->mBitmapArrayRects.size()) : 0;
   const TextureObject* texture = mProfile ? mProfile->mTextureHandle.getObject() : nullptr;

   // Both state cells must exist, as cell 0 is drawn collapsed and cell 1 expanded.
   if (cells > 1 && mCollapsable)
   {
      resetDrawColor();
      drawBitmapSubRegion(texture, offset, cellOf(mProfile, mCollapsed ? 0 : 1));
   }

   auto drawCaption = [&]() -> F32 {
      if (!mProfile || !mCaption || !mCaption[0])
         return 0.0f;
      const ColorI& color = mMouseOver ? mProfile->mFontColorHL : mProfile->mFontColor;
      return F32(drawText(mFont, Point2F(offset.x + mThumbSize, offset.y), mCaption, &color));
   };

   F32 captionWidth = 0.0f;
   // Drawn first, the caption gives the width after which the bar starts. Otherwise the width
   // stays 0, the bar starts right after the thumb, and the caption is drawn over it at the end.
   if (!mBarBehindText)
      captionWidth = drawCaption();

   if (cells > 4)
   {
      resetDrawColor();
      const RectF left = cellOf(mProfile, 2);
      const RectF middle = cellOf(mProfile, 3);
      const RectF right = cellOf(mProfile, 4);
      // Cut to whole pixels so that the bar's cells are not drawn between pixels.
      const F32 y = F32(S32(offset.y + mHeaderHeight / 2.0f - middle.extent.y / 2.0f));
      F32 x = F32(S32(offset.x + mThumbSize + captionWidth));
      drawBitmapSubRegion(texture, Point2F(x, y), left);
      x += left.extent.x;
      // The middle fills the gap between the end cells. In a pane 200 wide at 0, with a thumb of
      // 16, a caption of 60 and end cells 4 wide, x is 80 and the length is 116, so the right cell
      // starts at 196.
      const S32 length = S32(offset.x - x + mBounds.extent.x - right.extent.x);
      if (length > 0)
      {
         // Never sample the texels next to the cell's neighbours.
         const RectF source(middle.point.x + 1.0f, middle.point.y, middle.extent.x - 2.0f,
                            middle.extent.y);
         drawBitmapStretchSubRegion(texture, RectF(x, y, F32(length), middle.extent.y), source);
      }
      // A long caption can make the length negative; the middle is then left out, and the right
      // cell still ends at the pane's right edge.
      drawBitmapSubRegion(texture, Point2F(x + F32(length), y), right);
   }

   if (mBarBehindText)
      drawCaption();

   if (!mCollapsed)
      renderChildControls(offset, updateRect);
}

// --- script methods ------------------------------------------------------------------------------------

ConsoleMethod(GuiPaneControl, setCollapsed, void, 3, 3, "(bool collapsed)")
{
   // Asking for the state the pane is already in does nothing, so scripts may repeat the call.
   object->setCollapsed(strToBool(argv[2]));
}
