// GuiMLTextEditCtrl: keys, the caret and the minimum height.
#include "gui/markup/guiMLTextEditCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "platformSDL/platformClipboard.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstring>

// Turns key events into edits and caret moves on a text that the parent class stores and lays out.
// onKeyDown sorts a key by its modifiers and passes it to typeText, handleDeleteKeys or
// handleMoveKeys, which share the parent's cursor and selection. A caret move first lays a dirty
// text out again, because the lines and runs of an old layout no longer match the text positions.
IMPLEMENT_CONOBJECT(GuiMLTextEditCtrl);

namespace {

// These count on the letter key codes following KEY_A in alphabetical order: C is 2 places after
// A, V 21 and X 23.
constexpr U8 KeyC = KEY_A + 2;
constexpr U8 KeyV = KEY_A + 21;
constexpr U8 KeyX = KEY_A + 23;

} // namespace

GuiMLTextEditCtrl::GuiMLTextEditCtrl()
{
   mEscapeCommand = StringTable->insert("");
   mEditable = true;
   mActive = true;
   mVertMoveAnchorValid = false;
}

void GuiMLTextEditCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiMLTextEditCtrl));
}

// sizeToText calls this virtual method with the height of the text, so the minimum also holds when
// the text shrinks: 60 units of text in a parent 200 high give 200, while 300 stays 300.
void GuiMLTextEditCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Point2F extent = newExtent;
   if (GuiControl* parent = getParent())
      extent.y = std::max(extent.y, parent->getExtent().y);
   Parent::resize(newPosition, extent);
}

void GuiMLTextEditCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (!isFirstResponder())
      return;
   // The caret does not blink.
   const Caret caret = caretPosition();
   drawLinePoints(offset + caret.top, offset + caret.bottom,
                  mProfile ? mProfile->mCursorColor : caret.color);
}

void GuiMLTextEditCtrl::typeText(const char* text, U32 length)
{
   if (mSelectionActive)
      deleteSelection();
   insertText(text, length, mCursorPosition);
}

bool GuiMLTextEditCtrl::onKeyDown(const GuiEvent& event)
{
   setUpdate();
   const bool ctrl = (event.modifier & InputModCtrl) != 0;
   const bool shift = (event.modifier & InputModShift) != 0;
   if (ctrl)
   {
      if (event.keyCode == KeyC || event.keyCode == KeyX)
      {
         if (mSelectionActive)
         {
            // mSelectionEnd is the last selected unit, not the one after it. Copying units 3 to 5
            // therefore leaves the cursor at 6, just behind the copied text.
            copySelection(mSelectionStart, mSelectionEnd);
            if (event.keyCode == KeyX)
               deleteSelection();
            else
               mCursorPosition = mSelectionEnd + 1;
         }
         return true;
      }
      if (event.keyCode == KeyV)
      {
         const char* clip = getClipboard();
         if (clip && clip[0])
         {
            if (mSelectionActive)
               deleteSelection();
            insertText(clip, U32(std::strlen(clip)), mCursorPosition);
         }
         return true;
      }
   }
   else if (shift)
   {
      if (event.keyCode == KEY_TAB)
         return Parent::onKeyDown(event);
   }
   else if (event.modifier == 0)
   {
      switch (event.keyCode)
      {
         case KEY_BACKSPACE:
         case KEY_DELETE:
            handleDeleteKeys(event);
            return true;
         case KEY_TAB:
            typeText("\t", 1);
            return true;
         case KEY_RETURN:
            typeText("\n", 1);
            return true;
         case KEY_ESCAPE:
            if (!mEscapeCommand[0])
               return Parent::onKeyDown(event);
            Con::evaluate(mEscapeCommand, false);
            return true;
         case KEY_END:
         case KEY_HOME:
         case KEY_LEFT:
         case KEY_UP:
         case KEY_RIGHT:
         case KEY_DOWN:
            handleMoveKeys(event);
            return true;
         default:
            break;
      }
   }

   if (event.ascii == 0)
      return Parent::onKeyDown(event);
   // Four bytes hold the longest UTF-8 sequence of one code point; no terminator is stored, so the
   // length has to be passed along.
   char encoded[4];
   const U32 length = oneUTF32toUTF8(event.ascii, encoded);
   typeText(encoded, length);
   mVertMoveAnchorValid = false;
   return true;
}

void GuiMLTextEditCtrl::handleDeleteKeys(const GuiEvent& event)
{
   if (mSelectionActive)
   {
      deleteSelection();
      return;
   }
   if (event.keyCode == KEY_BACKSPACE)
   {
      if (mCursorPosition == 0)
         return;
      deleteRange(mCursorPosition - 1, mCursorPosition);
      --mCursorPosition;
   }
   else
   {
      if (mCursorPosition >= getTextLength())
         return;
      deleteRange(mCursorPosition, mCursorPosition + 1);
   }
   setUpdate();
}

void GuiMLTextEditCtrl::handleMoveKeys(const GuiEvent& event)
{
   if (event.modifier & InputModShift)
      return;
   mSelectionActive = false;
   // A false result means that the script deleted this control during the layout, so no member may
   // be touched after it.
   if (isDirty() && !reflow())
      return;
   const LayoutLine* line = cursorLine();
   switch (event.keyCode)
   {
      case KEY_LEFT:
         mVertMoveAnchorValid = false;
         if (mCursorPosition > 0)
            --mCursorPosition;
         break;
      case KEY_RIGHT:
         mVertMoveAnchorValid = false;
         if (mCursorPosition < getTextLength())
            ++mCursorPosition;
         break;
      case KEY_HOME:
         mVertMoveAnchorValid = false;
         if (line)
            mCursorPosition = line->runs ? line->runs->start : line->textStart;
         break;
      case KEY_END:
         mVertMoveAnchorValid = false;
         // A line's textStart can be the newline that ended the line before. In "ab", newline,
         // "cd" the second line has textStart 2 but its first run starts at 3, and Home has to
         // land on 3 to stay on that line.
         if (line)
            mCursorPosition = line->textStart + line->textLength;
         break;
      case KEY_UP:
      case KEY_DOWN:
      {
         const bool up = event.keyCode == KEY_UP;
         if (!line || (up && line == getLines()) || (!up && !line->next))
            return;
         // The x of the caret is taken once and kept for the vertical moves that follow, so they
         // all aim at the same column. Sideways moves and typed characters clear the flag, as does
         // a target position that had to be clamped.
         if (!mVertMoveAnchorValid)
         {
            mVertMoveAnchor = S32(std::max(0.0f, caretPosition().top.x));
            mVertMoveAnchorValid = true;
         }
         const Point2F target(F32(mVertMoveAnchor),
                              up ? line->y - 1 : line->y + line->height + 1);
         if (setCursorPosition(textPositionAt(target)))
            mVertMoveAnchorValid = false;
         break;
      }
      default:
         break;
   }
   setUpdate();
   scrollCaretIntoView();
}
