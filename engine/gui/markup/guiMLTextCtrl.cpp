// GuiMLTextCtrl: fields, the text, input, drawing and the script methods.
#include "gui/markup/guiMLTextCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiMLTextMarkup.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platformSDL/platformClipboard.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Holds marked-up text as UTF-16 and handles its selection, links, drawing and script calls. Edits
// change mTextBuffer and set mDirty; onPreRender, or a mouse handler that needs current positions,
// then calls reflow, and drawing and hit tests read the resulting lines and runs. Selection bounds
// are inclusive: mSelectionEnd is the last selected unit, and both bounds count only while
// mSelectionActive is set. Sleep drops fonts, textures and layout through releaseResources, and
// waking marks the text for a new layout. Handlers that run script must not touch members once the
// control is gone.
IMPLEMENT_CONOBJECT(GuiMLTextCtrl);

namespace {

/// A release closer than this to the press is a click, not a drag.
constexpr F32 ClickDistance = 3.0f;
/// Underlines and descenders just below the control still show.
constexpr F32 ClipSlack = 4.0f;

bool ctrlHeld(const GuiEvent& event) { return (event.modifier & InputModCtrl) != 0; }

// Profiles may leave a sound unset, so a null or empty name plays nothing.
void playProfileSound(StringTableEntry event)
{
   if (event && event[0])
      SoundSystem::playEvent(event);
}

} // namespace

GuiMLTextCtrl::GuiMLTextCtrl()
{
   mInitialText = StringTable->insert("");
   mHiLighOnMouseScript = StringTable->insert("");
   // The mouse, focus and key handlers below return early on an inactive control, so text takes
   // input unless this is switched off.
   mActive = true;
}

GuiMLTextCtrl::~GuiMLTextCtrl() { releaseResources(); }

void GuiMLTextCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("lineSpacing", TypeS32, Offset(mLineSpacing, GuiMLTextCtrl));
   addField("allowColorChars", TypeBool, Offset(mAllowColorChars, GuiMLTextCtrl));
   addField("maxChars", TypeS32, Offset(mMaxChars, GuiMLTextCtrl));
   // The field fills mInitialText, not the live buffer. onAdd and inspectPostApply carry it over,
   // while getScriptValue reads the buffer.
   addField("text", TypeCaseString, Offset(mInitialText, GuiMLTextCtrl));
   addField("hiLightOnMouse", TypeBool, Offset(mHiLightOnMouse, GuiMLTextCtrl));
   addField("hiLighOnMouseScript", TypeString, Offset(mHiLighOnMouseScript, GuiMLTextCtrl));
}

void GuiMLTextCtrl::releaseResources()
{
   releaseFonts(false);
   // The entries live in mResourceMemory, which frees whole blocks without running destructors, so
   // each texture reference is destroyed by hand first. Doing this after freeBlocks would read
   // freed memory.
   for (BitmapEntry* entry = mBitmapEntries; entry; entry = entry->next)
      entry->texture.~TextureRef();
   mBitmapEntries = nullptr;
   mResourceMemory.freeBlocks();
   clearLayout();
   // With fonts and layout gone, nothing may be drawn or hit-tested from old positions until
   // reflow has run again.
   mDirty = true;
}

// --- life -------------------------------------------------------------------------------------

bool GuiMLTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Text set before registration wins over the "text" field, which is used only while the buffer
   // is still empty.
   if (mTextBuffer.length() == 0 && mInitialText[0])
      setText(mInitialText, U32(std::strlen(mInitialText)));
   return true;
}

void GuiMLTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   if (mInitialText[0])
      setText(mInitialText, U32(std::strlen(mInitialText)));
}

bool GuiMLTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // onSleep released the layout, so a woken control has to lay its text out again.
   mDirty = true;
   return true;
}

void GuiMLTextCtrl::onSleep()
{
   releaseResources();
   Parent::onSleep();
}

void GuiMLTextCtrl::onPreRender()
{
   // Layout waits until the control can be seen. A hidden one stays dirty, and several edits
   // between two frames cost one reflow.
   if (mDirty && isVisibleInTree())
      reflow();
}

void GuiMLTextCtrl::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // A call that reports the same parent size leaves the present layout in use.
   if (oldParentExtent.x != newParentExtent.x || oldParentExtent.y != newParentExtent.y)
      mDirty = true;
}

const char* GuiMLTextCtrl::getScriptValue() { return getTextUTF8(); }

void GuiMLTextCtrl::setScriptValue(const char* value)
{
   setText(value ? value : "", value ? U32(std::strlen(value)) : 0);
}

// --- the text ---------------------------------------------------------------------------------

namespace {

/// The first length bytes of text as UTF-16 (a sequence cut at the end
/// becomes U+FFFD).
StringBuffer toUnits(const char* text, U32 length)
{
   // The input need not end in a null within its length, so it is copied and terminated here. The
   // marker gives the frame memory back on return.
   FrameAllocatorMarker marker;
   char* copy = static_cast<char*>(marker.alloc(length + 1));
   std::memcpy(copy, text, length);
   copy[length] = '\0';
   return StringBuffer(copy);
}

} // namespace

void GuiMLTextCtrl::setText(const char* text, U32 length)
{
   // maxChars compares unsigned: -1 is no limit.
   length = std::min(length, U32(mMaxChars));
   mTextBuffer = toUnits(text, length);
   // Old positions may lie beyond the new text, so caret and selection start over.
   mCursorPosition = 0;
   clearSelection();
   mDirty = true;
   scrollToTop();
}

void GuiMLTextCtrl::addText(const char* text, U32 length, bool reformat)
{
   if (length >= U32(mMaxChars))
      return;
   mTextBuffer.append(toUnits(text, length));
   // Without reformat the text grows but mDirty stays as it was, so the addition shows only after
   // something else causes a reflow. This lets a caller append many pieces and lay them out once
   // with the last.
   if (!reformat)
      return;
   mCursorPosition = 0;
   clearSelection();
   mDirty = true;
   scrollToTop();
}

void GuiMLTextCtrl::setTextID(S32 id)
{
   // An id without a string leaves the present text in place.
   if (const char* text = getLangString(U32(id)))
      setText(text, U32(std::strlen(text)));
}

const char* GuiMLTextCtrl::getTextUTF8() const
{
   // One UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
   // units. Ten units therefore ask for 31 bytes, including the terminator.
   const U32 size = mTextBuffer.length() * 3 + 1;
   char* out = Con::getReturnBuffer(size);
   mTextBuffer.getCopy8(out, size);
   return out;
}

// Returns true when the position is clamped or lands at the end of the text. With 10 units, -1
// gives position 0 and true, 9 gives 9 and false, and 10 or more gives 10 and true.
bool GuiMLTextCtrl::setCursorPosition(S32 p)
{
   if (p < 0)
   {
      mCursorPosition = 0;
      return true;
   }
   if (U32(p) >= mTextBuffer.length())
   {
      mCursorPosition = mTextBuffer.length();
      return true;
   }
   mCursorPosition = U32(p);
   return false;
}

void GuiMLTextCtrl::selectAll()
{
   // An empty text has nothing to select (its last position would be -1).
   if (mTextBuffer.length() == 0)
   {
      clearSelection();
      return;
   }
   mSelectionActive = true;
   mSelectionStart = 0;
   // The end is inclusive: a text of 5 units selects 0 to 4.
   mSelectionEnd = mTextBuffer.length() - 1;
}

void GuiMLTextCtrl::clearSelection()
{
   mSelectionActive = false;
   // Bounds of 0 and 0 would still name the first unit, so code must test mSelectionActive before
   // using them.
   mSelectionStart = mSelectionEnd = 0;
}

void GuiMLTextCtrl::copySelection(U32 start, U32 end)
{
   const U32 length = mTextBuffer.length();
   if (start >= length)
      return;
   // Both ends are inclusive, so 2 to 4 copies three units. An empty text has already returned
   // above, which keeps length - 1 from wrapping around.
   end = std::min(end, length - 1);
   if (end < start)
      return;
   StringBuffer piece = mTextBuffer.substring(start, end - start + 1);
   FrameAllocatorMarker marker;
   const U32 size = piece.length() * 3 + 1;
   char* out = static_cast<char*>(marker.alloc(size));
   piece.getCopy8(out, size);
   setClipboard(out);
}

void GuiMLTextCtrl::insertText(const char* text, U32 length, U32 position)
{
   StringBuffer units = toUnits(text, length);
   U32 count = units.length();
   // A limit of zero or less means no limit. With maxChars 10 and 7 units present the limit is 9
   // and the room 2, so an insertion of 5 units is cut to its first 2.
   if (mMaxChars > 0)
   {
      // The text holds at most maxChars - 1 characters afterwards.
      const U32 limit = U32(mMaxChars) - 1;
      const U32 current = mTextBuffer.length();
      const U32 room = current < limit ? limit - current : 0;
      if (room == 0)
         return;
      if (count > room)
      {
         units = units.substring(0, room);
         count = room;
      }
   }
   if (count == 0)
      return;
   position = std::min(position, mTextBuffer.length());
   mTextBuffer.insert(position, units);
   // A caret at or after the insertion point moves along with the text behind it: inserting 2
   // units at 3 takes a caret from 3 to 5, while one at 2 stays.
   if (mCursorPosition >= position)
      mCursorPosition += count;
   mDirty = true;
}

// Here the end is exclusive, unlike the selection's. The caret is not adjusted, so the caller has
// to place it, as deleteSelection does.
void GuiMLTextCtrl::deleteRange(U32 first, U32 end)
{
   if (end > first)
      mTextBuffer.cut(first, end - first);
   mDirty = true;
}

void GuiMLTextCtrl::deleteSelection()
{
   mSelectionActive = false;
   // Adding 1 turns the inclusive end into an exclusive one: selection 2 to 4 cuts [2, 5), and the
   // caret goes to 2. Call this only with an active selection, since cleared bounds of 0 and 0
   // would cut the first unit.
   deleteRange(mSelectionStart, mSelectionEnd + 1);
   mCursorPosition = std::min(mSelectionStart, mTextBuffer.length());
}

void GuiMLTextCtrl::stripControlChars(const char* text, char* out, U32 outSize)
{
   stripMLControlChars(text, out, outSize);
}

// --- scrolling --------------------------------------------------------------------------------

GuiScrollCtrl* GuiMLTextCtrl::scrollParent() const
{
   // Gives null under any other kind of parent, which makes the scrolling calls below do nothing.
   return dynamic_cast<GuiScrollCtrl*>(getParent());
}

void GuiMLTextCtrl::scrollToTop()
{
   if (GuiScrollCtrl* scroll = scrollParent())
      scroll->scrollRectVisible(RectF(0, 0, 0, 0));
}

void GuiMLTextCtrl::scrollToBottom()
{
   if (GuiScrollCtrl* scroll = scrollParent())
      scroll->scrollRectVisible(RectF(0, mBounds.point.y + mBounds.extent.y, 1, 1));
}

void GuiMLTextCtrl::scrollToTag(S32 id)
{
   // The first marker with the id wins. Markers are read from the layout as it stands; no reflow
   // is started here.
   for (const LineMarker* marker = mMarkers; marker; marker = marker->next)
      if (marker->id == id)
      {
         if (GuiScrollCtrl* scroll = scrollParent())
            scroll->scrollRectVisible(RectF(0, marker->y, 1, 1));
         return;
      }
   Con::warnf("GuiMLTextCtrl::scrollToTag - tag id %d not found!", id);
}

void GuiMLTextCtrl::scrollCaretIntoView()
{
   GuiScrollCtrl* scroll = scrollParent();
   if (!scroll)
      return;
   const Caret caret = caretPosition();
   // The rectangle is one pixel wide and as tall as the caret, so its full height is asked to be
   // visible.
   scroll->scrollRectVisible(RectF(caret.top.x, caret.top.y, 1, caret.bottom.y - caret.top.y));
}

// --- input ------------------------------------------------------------------------------------

bool GuiMLTextCtrl::callHoverFunction(const char* state)
{
   // The state passed to the script is "1" on entry, "0" on leaving and "2" on release. A script
   // may delete this control, so the caller may use members only after true.
   return Sim::survives(this, [&] {
      Con::setVariable("$ThisControl", SimObject::getIdString(this));
      Con::executef(mHiLighOnMouseScript, state);
   });
}

bool GuiMLTextCtrl::raiseOnParent(const char* callback)
{
   GuiControl* parent = getParent();
   // Having no parent counts as success, because no script ran that could have removed this
   // control.
   return !parent || Sim::survives(this, [&] {
      Con::executefObject(parent, callback, SimObject::getIdString(this));
   });
}

namespace {

// Tests the sign before converting, since a negative value turned unsigned would be clamped to the
// end of the text instead of 0.
U32 clampPosition(S32 p, U32 length) { return p < 0 ? 0 : std::min(U32(p), length); }

} // namespace

void GuiMLTextCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive)
      return;
   // Hit tests need a layout that matches the text. If none can be made, the press is ignored.
   if (mDirty && !reflow())
      return;
   const Point2F local = globalToLocalCoord(event.mousePoint);
   // Links react only in text that is not editable. A run without a link stores null here, which
   // makes the following drag an ordinary selection.
   if (TextRun* run = runAt(local); run && !mEditable)
   {
      mouseLock();
      mPressedLink = run->link;
      if (mPressedLink)
         mPressedLink->pressed = true;
      if (mProfile)
         playProfileSound(mProfile->mSoundButtonDown);
   }
   setFirstResponder();
   mouseLock();
   mSelectionActive = false;
   // The anchor is the fixed end of a drag; onMouseDragged orders the selection around it.
   mSelectionAnchor = clampPosition(textPositionAt(local), mTextBuffer.length());
   mMouseDownPoint = event.mousePoint;
   mVertMoveAnchorValid = false;
   setUpdate();
}

void GuiMLTextCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!mActive || !isMouseLocked())
      return;
   if (mDirty && !reflow())
      return;
   const Point2F local = globalToLocalCoord(event.mousePoint);
   if (mPressedLink)
   {
      const TextRun* run = runAt(local);
      // The link looks pressed only while the mouse is over one of its runs, so dragging off and
      // back turns the highlight off and on. No text is selected meanwhile.
      mPressedLink->pressed = run && run->link == mPressedLink;
      setUpdate();
      return;
   }
   const U32 p = clampPosition(textPositionAt(local), mTextBuffer.length());
   // Positions lie between units while the selection names units, hence the - 1. From anchor 5, a
   // drag to 8 selects 5 to 7, a drag to 2 selects 2 to 4, and a return to 5 selects nothing.
   if (p == mSelectionAnchor)
      mSelectionActive = false;
   else if (p > mSelectionAnchor)
   {
      mSelectionActive = true;
      mSelectionStart = mSelectionAnchor;
      mSelectionEnd = p - 1;
   }
   else
   {
      mSelectionActive = true;
      mSelectionStart = p;
      mSelectionEnd = mSelectionAnchor - 1;
   }
   mCursorPosition = p;
   mDirty = true;
   setUpdate();
}

void GuiMLTextCtrl::onMouseUp(const GuiEvent& event)
{
   if (!mActive || !isMouseLocked())
      return;
   // Unlocked before anything can return early, so a failed reflow does not leave the mouse held.
   mouseUnlock();
   if (mDirty && !reflow())
      return;
   const Point2F local = globalToLocalCoord(event.mousePoint);
   if (mPressedLink)
   {
      const TextRun* run = runAt(local);
      // A link fires only when the release is on the link that was pressed. Its target is copied
      // out and mPressedLink cleared before the callback, because script may change the text or
      // delete this control.
      if (run && run->link == mPressedLink && mPressedLink->pressed)
      {
         mPressedLink->pressed = false;
         const StringBuffer target = mTextBuffer.substring(mPressedLink->start, mPressedLink->length);
         FrameAllocatorMarker marker;
         const U32 size = target.length() * 3 + 1;
         char* text = static_cast<char*>(marker.alloc(size));
         target.getCopy8(text, size);
         mPressedLink = nullptr;
         if (raiseCallback("onURL", text))
            setUpdate();
         return;
      }
   }
   // A press that ends off its link leaves no link pressed for the next drag.
   if (mPressedLink)
   {
      mPressedLink->pressed = false;
      mPressedLink = nullptr;
   }
   // Small hand movements still count as a click: 2 across and 2 down is about 2.8 and drops the
   // selection, while 3 across keeps it.
   const Point2F moved = event.mousePoint - mMouseDownPoint;
   if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < ClickDistance)
      mSelectionActive = false;
   mCursorPosition = clampPosition(textPositionAt(local), mTextBuffer.length());
   mVertMoveAnchorValid = false;
   setUpdate();
   // Comes last because either call may delete this control; no member is used afterwards.
   if (mHiLightOnMouse)
   {
      if (mHiLighOnMouseScript[0])
         callHoverFunction("2");
      else
         raiseOnParent("onMouseUp");
   }
}

void GuiMLTextCtrl::onMouseEnter(const GuiEvent& event)
{
   if (!mActive || !mHiLightOnMouse)
      return;
   if (mProfile)
      playProfileSound(mProfile->mSoundButtonOver);
   // Without a script of its own the control selects its whole text and tells the parent. With
   // one, the script alone decides what happens.
   if (!mHiLighOnMouseScript[0])
   {
      selectAll();
      if (!raiseOnParent("onMouseEnter"))
         return;
   }
   else if (!callHoverFunction("1"))
      return;
   setUpdate();
}

void GuiMLTextCtrl::onMouseLeave(const GuiEvent& event)
{
   // Leaving is reported only to the control's own script. In the mode without one, the selection
   // made on entry remains.
   if (!mActive || !mHiLightOnMouse || !mHiLighOnMouseScript[0])
      return;
   callHoverFunction("0");
}

void GuiMLTextCtrl::onGotFocus(bool flag)
{
   if (!mActive)
      return;
   // The parent's focus handling may end in this control's deletion, so nothing below runs unless
   // it survived.
   if (!Sim::survives(this, [&] { Parent::onGotFocus(flag); }))
      return;
   selectAll();
   if (mProfile)
      playProfileSound(mProfile->mSoundButtonOver);
   if (raiseOnParent("onMouseEnter"))
      setUpdate();
}

bool GuiMLTextCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mActive)
      return false;
   // Two past A is C, so this is Ctrl+C. The key is consumed even with no selection, and the
   // parent does not see it.
   if (event.keyCode == KEY_A + 2 && ctrlHeld(event))
   {
      if (mSelectionActive)
      {
         copySelection(mSelectionStart, mSelectionEnd);
         setUpdate();
      }
      return true;
   }
   return Parent::onKeyDown(event);
}

// --- drawing ----------------------------------------------------------------------------------

void GuiMLTextCtrl::drawRunPiece(const TextRun& run, U32 from, U32 to, const LayoutLine& line,
                                 Point2F origin, Point2F offset, bool selected)
{
   const UTF16* text = mTextBuffer.getPtr();
   GFont* font = run.style->font->font;
   F32 x = origin.x + run.x;
   // A piece that starts inside its run is shifted by the width of the units before it. The range
   // is half-open, so to is the first unit not drawn.
   if (from > run.start)
      x += F32(font->getTextWidthUTF16N(text + run.start, from - run.start));
   const F32 y = offset.y + run.y;
   const TextStyle& style = *run.style;
   ColorI color = run.link ? (run.link->pressed ? style.linkColorHL : style.linkColor) : style.color;
   if (mAllowColorChars)
      color = mProfile->mFontColor;

   ::TextStyle effects;
   // The leading :: above picks the drawing library's style; the plain name in this scope means
   // the style of a laid-out run.
   effects.shadowOffset = mProfile->mFontDropShadow;
   effects.shadowColor = mProfile->mFontDropShadowColor;
   effects.outlineWidth = mProfile->mFontOutline;
   effects.outlineColor = mProfile->mFontOutlineColor;
   effects.strikeWidth = std::max(0.0f, style.strikeWidth);
   if (style.strikeColor.alpha != 0)
      effects.strikeColor = style.strikeColor;

   const U32 count = to - from;
   // Selected text gets the profile's highlight fill and colour, without the markup's shadow or
   // the control's alpha. The fill is one pixel larger each way and must be drawn before the text.
   if (selected)
   {
      const F32 width = F32(font->getTextWidthUTF16N(text + from, count)) + 1;
      drawRectFill(RectF(x, offset.y + line.y, width, line.height + 1), mProfile->mFillColorHL);
      color = mProfile->mFontColorHL;
      drawTextUTF16N(font, Point2F(x, y), text + from, count, &color, &effects);
   }
   else
   {
      if (style.shadowX != 0 || style.shadowY != 0)
      {
         ColorI shadow = style.shadowColor;
         // The shadow goes down first, so the text covers it. Alpha is scaled for both: 200 at an
         // mAlpha of 0.5 becomes 100. mAlpha has to stay within 0 and 1 for the product to fit a
         // U8.
         shadow.alpha = U8(F32(shadow.alpha) * mAlpha);
         drawTextUTF16N(font, Point2F(x + style.shadowX, y + style.shadowY), text + from, count,
                        &shadow, &effects);
      }
      color.alpha = U8(F32(color.alpha) * mAlpha);
      drawTextUTF16N(font, Point2F(x, y), text + from, count, &color, &effects);
   }
   const F32 width = F32(font->getTextWidthPreciseUTF16N(text + from, count));
   if (run.ellipsis)
      drawText(font, Point2F(x + width, y), "...", &color, &effects);
   // Links marked gameLink are drawn without an underline; others get one 2 pixels below the
   // baseline in the text's own colour.
   if (run.link && !run.link->gameLink)
      drawLinePoints(Point2F(x, y + run.baseline + 2), Point2F(x + width, y + run.baseline + 2),
                     color);
}

void GuiMLTextCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (!mProfile)
      return;
   // Clip and colour are shared drawing state, so both are saved here and put back at the end for
   // whatever is drawn next.
   const RectF savedClip = getClipRect();
   setClipRect(RectF(savedClip.point, Point2F(savedClip.extent.x, savedClip.extent.y + ClipSlack)));
   const ColorI savedColor = getDrawColor();

   // Bitmaps are drawn before the lines, so text that overlaps one stays readable on top.
   for (const PlacedBitmap* bitmap = mBitmaps; bitmap; bitmap = bitmap->nextBitmap)
   {
      RectF rect(offset.x + bitmap->x, offset.y + bitmap->y, bitmap->width, bitmap->height);
      if (rect.intersect(updateRect) && rect.extent.x > 0 && rect.extent.y > 0)
      {
         setDrawColor(ColorI(255, 255, 255, 255));
         drawBitmap(bitmap->bitmap->texture.getObject(), offset + Point2F(bitmap->x, bitmap->y));
      }
   }

   const F32 scale = Video::getResolutionScale();
   // Text starts far enough in for its outline to fit: an outline of 2 at scale 1.5 shifts it by
   // 3, and without an outline it still moves by 1.
   const Point2F origin(offset.x + std::max(1.0f, mProfile->mFontOutline * scale), offset.y);
   // A profile that cannot have focus shows no highlight, even if selectAll has set a selection.
   const bool selecting = mProfile->mCanHaveFocus && mSelectionActive;
   for (const LayoutLine* line = mLines; line; line = line->next)
   {
      RectF rect(origin.x, offset.y + line->y, mBounds.extent.x, line->height);
      // Lines outside the area being redrawn are skipped, which keeps long texts cheap to scroll.
      if (!rect.intersect(updateRect))
         continue;
      if (line->band != 0)
         drawRectFill(RectF(origin.x, offset.y + line->y, mBounds.extent.x, line->height),
                      mProfile->mFillColorHL);
      for (const TextRun* run = line->runs; run; run = run->next)
      {
         const U32 end = run->start + run->length;
         // A run partly selected is drawn in up to three pieces. For a run of units 10 to 19 and a
         // selection of 12 to 14, from is 12 and to is 15, giving [10, 12) plain, [12, 15)
         // highlighted and [15, 20) plain.
         if (!selecting || mSelectionEnd < run->start || mSelectionStart >= end)
         {
            drawRunPiece(*run, run->start, end, *line, origin, offset, false);
            continue;
         }
         const U32 from = std::max(mSelectionStart, run->start);
         const U32 to = std::min(mSelectionEnd + 1, end);
         if (from > run->start)
            drawRunPiece(*run, run->start, from, *line, origin, offset, false);
         drawRunPiece(*run, from, to, *line, origin, offset, true);
         if (to < end)
            drawRunPiece(*run, to, end, *line, origin, offset, false);
      }
   }
   setDrawColor(savedColor);
   setClipRect(savedClip);
}

// --- script methods ---------------------------------------------------------------------------

ConsoleMethod(GuiMLTextCtrl, setText, void, 3, 3, "")
{
   object->setText(argv[2], U32(std::strlen(argv[2])));
}

ConsoleMethod(GuiMLTextCtrl, setTextID, void, 3, 3, "") { object->setTextID(strToInt(argv[2])); }

ConsoleMethod(GuiMLTextCtrl, getText, const char*, 2, 2, "") { return object->getTextUTF8(); }

ConsoleMethod(GuiMLTextCtrl, addText, void, 4, 4, "")
{
   object->addText(argv[2], U32(std::strlen(argv[2])), strToBool(argv[3]));
}

ConsoleMethod(GuiMLTextCtrl, setCursorPosition, bool, 3, 3, "")
{
   // Passes on whether the position was clamped or reached the end of the text, which lets a
   // script notice it.
   return object->setCursorPosition(strToInt(argv[2]));
}

ConsoleMethod(GuiMLTextCtrl, scrollToTag, void, 3, 3, "") { object->scrollToTag(strToInt(argv[2])); }

ConsoleMethod(GuiMLTextCtrl, scrollToTop, void, 2, 2, "") { object->scrollToTop(); }

ConsoleMethod(GuiMLTextCtrl, scrollToBottom, void, 2, 2, "") { object->scrollToBottom(); }

ConsoleMethod(GuiMLTextCtrl, forceReflow, void, 2, 2, "")
{
   // A sleeping control has released its fonts and is laid out after waking anyway, so the request
   // is refused with a message.
   if (object->isAwake())
      object->reflow();
   else
      Con::errorf("GuiMLTextCtrl::forceReflow can only be called on visible controls.");
}

ConsoleMethod(GuiMLTextCtrl, selectAll, void, 2, 2, "") { object->selectAll(); }

ConsoleMethod(GuiMLTextCtrl, clearSelection, void, 2, 2, "") { object->clearSelection(); }

ConsoleMethod(GuiMLTextCtrl, setAlpha, void, 3, 3, "") { object->setAlpha(strToFloat(argv[2])); }
