// DbgFileView: reading a file into lines, the per-row drawing, the mouse
// (gutter, selection drag, double click on a variable), the hover scan and
// the search.
#include "editor/dbgFileView.h"

#include "console/console.h"
#include "core/resourceFacade.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Loads a script into one flat text buffer with an offset and length per line, then draws,
// hit-tests and searches it as a one-column grid. open fills mLines and mText; script then marks
// lines by 1-based number, while rows inside are 0-based. Hover, click and drag all turn an x
// offset into a character through charUnderOffset. Mouse, search and setCurrentLine share one
// highlight, mBlockStart up to but not including mBlockEnd, which applies to the selected row; -1
// means the whole row. Selecting a row or raising a callback can run script, so members are
// touched afterwards only once the view is known to live.
IMPLEMENT_CONOBJECT(DbgFileView);

namespace {

/// Letters, digits, "_" and ":" (bytes of 128 and above are none of these).
bool isNameChar(char c)
{
   const unsigned char u = static_cast<unsigned char>(c);
   return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
          u == ':';
}

// Changes A to Z only, whatever the locale; bytes of 128 and above come back as they are and so
// must match exactly.
unsigned char lowerAscii(char c)
{
   const unsigned char u = static_cast<unsigned char>(c);
   return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

/// Whether text at `at` begins with pattern, ASCII letters compared without case.
bool matchesAt(std::string_view text, size_t at, std::string_view pattern)
{
   // Needs at <= text.size(), since the unsigned subtraction would wrap otherwise; findString
   // keeps to that. With 10 characters, at 8 and a pattern of 3, 2 < 3 ends here before text[10]
   // is read.
   if (text.size() - at < pattern.size())
      return false;
   for (size_t i = 0; i < pattern.size(); ++i)
      if (lowerAscii(text[at + i]) != lowerAscii(pattern[i]))
         return false;
   return true;
}

} // namespace

DbgFileView::DbgFileView()
{
   mSize.set(1, 0);
}

// --- the file ----------------------------------------------------------------------------

bool DbgFileView::open(const char* fileName)
{
   if (!fileName || !fileName[0])
      return false;
   // Interned names are compared by pointer, here and for the arrow in onRenderCell. A file
   // already open is not read again, so its line marks stay and later changes on disk do not show.
   const StringTableEntry name = StringTable->insert(fileName);
   if (name == mOpenFileName)
      return true;

   std::string contents;
   Stream* stream = ResourceFacade::openStream(fileName);
   bool read = false;
   if (stream)
   {
      const U32 size = stream->getStreamSize();
      contents.resize(size);
      // An empty file leaves read false and is reported like an unreadable one. The stream is
      // closed whether or not the read worked.
      read = size > 0 && stream->read(size, contents.data());
      ResourceFacade::closeStream(stream);
   }
   if (!read)
   {
      Con::printf("DbgFileView: unable to open file %s.", fileName);
      return false;
   }

   // The new lines are built aside: the old file stays whole until they are.
   std::vector<SourceLine> lines;
   std::string text;
   // One line per newline plus one for an unterminated last line. Tabs can push the text past its
   // reserve; that is harmless because lines hold offsets, not pointers.
   lines.reserve(size_t(std::count(contents.begin(), contents.end(), '\n')) + 1);
   text.reserve(contents.size() + lines.capacity());
   size_t start = 0;
   // A final newline adds no empty row: "a\nb\n" gives two lines, since start is then 4, the size.
   // "a\n\nb" gives three, the middle one empty.
   while (start < contents.size())
   {
      const void* feed = std::memchr(contents.data() + start, '\n', contents.size() - start);
      const size_t end = feed ? size_t(static_cast<const char*>(feed) - contents.data())
                              : contents.size();
      appendLine(text, lines, contents.data() + start, U32(end - start));
      start = end + 1;
   }
   // The new lines carry no marks, so script has to set breakable lines and breakpoints again.
   // mCurrentFileName is left alone, so the arrow shows only if this is the file execution stands
   // in.
   mOpenFileName = name;
   mLines = std::move(lines);
   mText = std::move(text);
   setSize(Point2F(1, 0));
   // Cells are measured while the grid has no rows; the real row count follows once mCellSize fits
   // the new text.
   fitCellSize();
   setSize(Point2F(1, F32(mLines.size())));
   return true;
}

// Adds one line and its record. "a\tb\r" is stored as "a", three blanks and "b", so length is 5.
void DbgFileView::appendLine(std::string& text, std::vector<SourceLine>& lines, const char* from,
                             U32 count)
{
   SourceLine line;
   line.start = U32(text.size());
   // Runs between tabs and carriage returns are copied whole.
   U32 run = 0;
   for (U32 i = 0; i < count; ++i)
   {
      const char c = from[i];
      if (c != '\t' && c != '\r')
         continue;
      text.append(from + run, i - run);
      if (c == '\t')
         text.append("   ");
      run = i + 1;
   }
   text.append(from + run, count - run);
   // Taken before the 0 is pushed, so length leaves it out. onRenderCell passes drawText a bare
   // pointer and relies on that 0 to end the line.
   line.length = U32(text.size()) - line.start;
   text.push_back('\0');
   lines.push_back(line);
}

void DbgFileView::fitCellSize()
{
   // Without a font nothing can be measured and the old cell size stays. onWake calls this again,
   // which covers a file opened earlier.
   if (!mFont)
      return;
   U32 width = 1;
   for (const SourceLine& line : mLines)
      width = std::max(width, mFont->getTextWidthN(mText.data() + line.start, line.length) +
                                 U32(TextColumn));
   mCellSize.set(F32(width), mFont->getHeight() + 2);
   setSize(mSize);
}

bool DbgFileView::onWake()
{
   if (!Parent::onWake())
      return false;
   mHoverVariable.clear();
   mDragging = false;
   fitCellSize();
   setSize(Point2F(1, F32(mLines.size())));
   return true;
}

// --- lines and breakpoints ---------------------------------------------------------------

void DbgFileView::setCurrentLine(S32 line, bool makeCurrent)
{
   // Only scrolls to the line and selects it; the arrow and the current file stay as they were.
   if (!makeCurrent)
   {
      bringLineIntoView(line);
      return;
   }
   // Ties the line to the file open now: the arrow goes when another file is opened and returns
   // with this one. A negative line removes the arrow and also stops hover reports, which need
   // mCurrentLine >= 0.
   mCurrentFileName = mOpenFileName;
   mCurrentLine = line;
   mBlockStart = mBlockEnd = -1;
   if (line >= 0)
      bringLineIntoView(line);
}

const char* DbgFileView::getCurrentLine() const
{
   const char* name = mCurrentFileName ? mCurrentFileName : "";
   // Tab, sign, ten digits and the final 0 need 13 bytes beyond the name, so 16 is enough for any
   // S32.
   const U32 size = U32(std::strlen(name)) + 16;
   char* out = Con::getReturnBuffer(size);
   std::snprintf(out, size, "%s\t%d", name, mCurrentLine);
   return out;
}

void DbgFileView::clearBreakPositions()
{
   for (SourceLine& line : mLines)
      line.breakable = line.breakSet = false;
}

void DbgFileView::setBreakPosition(S32 line)
{
   if (line >= 1 && line <= S32(mLines.size()))
      mLines[line - 1].breakable = true;
}

void DbgFileView::setBreak(S32 line, bool set)
{
   if (line >= 1 && line <= S32(mLines.size()))
      mLines[line - 1].breakSet = set;
}

void DbgFileView::bringLineIntoView(S32 line)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   const F32 cellHeight = mCellSize.y;
   const F32 y = F32(line - 1) * cellHeight;
   const Point2F position = getPosition();
   if (y + position.y < 0 || y + position.y >= parent->getExtent().y - cellHeight)
   {
      const F32 top = std::min(0.0f, std::max(parent->getExtent().y - getExtent().y,
                                              4 * cellHeight - y));
      resize(Point2F(position.x, top), getExtent());
   }
   setSelectedCell(Point2I(0, line - 1));
}

// --- hit tests -----------------------------------------------------------------------------

S32 DbgFileView::charUnderOffset(std::string_view text, S32 x) const
{
   if (!mFont)
      return -1;
   const U32 length = std::min(U32(text.size()), MaxHitChars);
   // Measures ever longer prefixes; the first one wider than x ends in the character hit. With
   // 8-unit characters and x 20, the widths 8, 16, 24 give index 2. An x left of the text gives 0
   // when there are at least two characters; one beyond the measured part gives -1.
   for (U32 n = 1; n < length; ++n)
      if (S32(mFont->getTextWidthN(text.data(), n)) > x)
         return S32(n) - 1;
   return -1;
}

bool DbgFileView::cellUnder(const Point2F& local, S32& row) const
{
   // Negative y is caught before the cast, which truncates towards zero and would turn -0.5 into
   // row 0.
   row = local.y < 0 ? -1 : S32(local.y / mCellSize.y);
   const S32 column = S32(local.x / mCellSize.x);
   return local.x >= 0 && column >= 0 && column < S32(mSize.x) && row >= 0 &&
          row < S32(mSize.y) && row < S32(mLines.size());
}

bool DbgFileView::variableUnderCursor()
{
   GuiCanvas* root = getRoot();
   if (!root)
      return false;
   const Point2F local = globalToLocalCoord(Video::screenToGlobalCoord(root->getCursorPos()));
   S32 row;
   if (!cellUnder(local, row))
      return false;
   const std::string_view text = getLineText(U32(row));
   const S32 under = text.empty() ? -1 : charUnderOffset(text, S32(local.x - TextColumn));
   S32 start = under;
   // Walks back over name characters to the sigil, then forward to the end. In "%x = $a::b;" with
   // the mouse on "b" (index 9), start stops at 5 on "$" and end at 10, giving "$a::b". A mouse on
   // the sigil itself also counts.
   while (start >= 0 && isNameChar(text[start]))
      --start;
   if (under < 0 || start < 0 || (text[start] != '$' && text[start] != '%'))
   {
      mHoverVariable.clear();
      return false;
   }
   const S32 limit = S32(std::min(U32(text.size()), MaxHitChars));
   S32 end = start + 1;
   while (end < limit && isNameChar(text[end]))
      ++end;
   mHoverVarStart = start;
   mHoverVarEnd = end;
   // Only the stored name is cut to MaxNameChars; mHoverVarEnd keeps the full end, so the
   // double-click highlight covers the whole name.
   mHoverVariable.assign(text.substr(size_t(start), std::min(U32(end - start), MaxNameChars)));
   return true;
}

// --- events --------------------------------------------------------------------------------

void DbgFileView::onPreRender()
{
   setUpdate();
   // Copied first because variableUnderCursor overwrites mHoverVariable.
   const std::string old = mHoverVariable;
   const char* report = "";
   if (variableUnderCursor() && mCurrentLine >= 0)
   {
      if (strCompareNoCase(old.c_str(), mHoverVariable.c_str()) == 0)
         return;
      report = mHoverVariable.c_str();
   }
   // The tool scripts define it; without them a call would only print
   // "Unknown command." every frame.
   if (Con::isFunction("DbgSetCursorWatch"))
      Con::executef("DbgSetCursorWatch", std::string(report).c_str());
}

void DbgFileView::onMouseDown(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onMouseDown(event);
      return;
   }
   const Point2F local = globalToLocalCoord(event.mousePoint);
   S32 row;
   if (!cellUnder(local, row))
   {
      Parent::onMouseDown(event);
      return;
   }

   // Handled before the parent sees the press, so a gutter click does not move the selection.
   if (local.x <= GutterWidth)
   {
      const SourceLine& line = mLines[row];
      if (!line.breakable)
         return;
      char number[16];
      std::snprintf(number, sizeof(number), "%d", row + 1);
      raiseCallback(line.breakSet ? "onRemoveBreakPoint" : "onSetBreakPoint", number);
      return;
   }

   // Noted before the parent moves the selection: a double click sets a watch only if its row was
   // already selected, which the first click sees to.
   const S32 before = mSelectedCell.y;
   if (!Sim::survives(this, [&] { Parent::onMouseDown(event); }))
      return;
   mBlockStart = mBlockEnd = -1;
   const S32 selected = mSelectedCell.y;
   if (selected < 0 || selected >= S32(mLines.size()))
      return;
   if (selected == before && event.mouseClickCount > 1 && !mHoverVariable.empty())
   {
      // A copy, since script run by the callback may change mHoverVariable or delete the view.
      const std::string variable = mHoverVariable;
      if (!raiseCallback("onSetWatch", variable.c_str()))
         return;
      mBlockStart = mHoverVarStart;
      mBlockEnd = mHoverVarEnd;
      return;
   }
   const std::string_view text = getLineText(U32(selected));
   if (text.empty())
      return;
   const S32 at = charUnderOffset(text, S32(local.x - TextColumn));
   if (at < 0)
      return;
   mouseLock();
   setFirstResponder();
   mDragging = true;
   // Nothing is highlighted yet: mBlockStart stays -1 until the mouse moves, so a plain click
   // marks the whole row.
   mDragStartChar = at;
}

void DbgFileView::onMouseUp(const GuiEvent&)
{
   mouseUnlock();
   mDragging = false;
}

void DbgFileView::onMouseDragged(const GuiEvent& event)
{
   // The drag stays in the row selected at the press; the mouse's y is ignored.
   const S32 selected = mSelectedCell.y;
   if (!mDragging || selected < 0 || selected >= S32(mLines.size()))
      return;
   const std::string_view text = getLineText(U32(selected));
   const S32 x = S32(globalToLocalCoord(event.mousePoint).x - TextColumn);
   const S32 at = text.empty() ? -1 : charUnderOffset(text, x);
   if (at < 0)
   {
      // No character hit means the mouse is past the text, so the block runs to the end. The extra
      // 1 is accepted and clamped in onRenderCell.
      mBlockStart = mDragStartChar;
      mBlockEnd = S32(text.size()) + 1;
   }
   else
   {
      // Works in both directions and includes both end characters: a press at 7 dragged to 3 gives
      // 3 up to 8.
      mBlockStart = std::min(mDragStartChar, at);
      mBlockEnd = std::max(mDragStartChar, at) + 1;
   }
}

// --- search --------------------------------------------------------------------------------

bool DbgFileView::findString(const char* text)
{
   if (!text || !text[0])
      return false;
   S32 row = 0;
   if (mFindLine >= 0 && strCompareNoCase(text, mFindText.c_str()) == 0)
      row = mFindLine;
   else
      mFindLine = -1;
   mFindText.assign(text, std::min(std::strlen(text), size_t(MaxNameChars)));
   const S32 length = S32(mFindText.size());

   for (; row < S32(mLines.size()); ++row)
   {
      const std::string_view line = getLineText(U32(row));
      // Resumes one character after the last hit's start, so overlapping hits count: "aa" in "aaa"
      // is found at 0, then at 1. A click in between resets mBlockStart, and the row is searched
      // from its start.
      size_t at = row == mFindLine && mBlockStart >= 0 ? size_t(mBlockStart) + 1 : 0;
      for (; at < line.size(); ++at)
      {
         if (!matchesAt(line, at, mFindText))
            continue;
         mFindLine = row;
         // The hit stands even if script deleted the view, so this returns true without touching a
         // member again.
         if (!Sim::survives(this, [&] { bringLineIntoView(row + 1); }))
            return true;
         mBlockStart = S32(at);
         mBlockEnd = mBlockStart + length;
         return true;
      }
   }
   // Forgetting mFindLine makes the next search for the same text start at the top.
   mBlockStart = mBlockEnd = mFindLine = -1;
   setSelectedCell(Point2I(-1, -1));
   return false;
}

// --- drawing -------------------------------------------------------------------------------

void DbgFileView::onRenderCell(Point2F offset, Point2I cell, bool selected, bool)
{
   if (cell.y < 0 || cell.y >= S32(mLines.size()) || !mProfile || !mFont)
      return;
   const SourceLine& line = mLines[cell.y];
   const char* text = mText.data() + line.start;
   const GuiControlProfile& profile = *mProfile;
   // The steps 4 + 8 + 32 must add up to TextColumn (44), because the hit tests subtract that
   // constant from the mouse's x.
   Point2F pen(offset.x + 4, offset.y);

   if (line.breakSet)
      drawText(mFont, pen, "#", &profile.mFontColorHL);
   else if (line.breakable)
      drawText(mFont, pen, "-", &profile.mFontColor);
   pen.x += 8;

   if (mOpenFileName == mCurrentFileName && cell.y + 1 == mCurrentLine)
      drawText(mFont, pen, "=>", &profile.mFontColorHL);
   pen.x += 32;

   if (selected)
   {
      const S32 length = S32(line.length);
      if (mBlockStart == -1)
         drawRectFill(RectF(pen.x - 2, pen.y - 3, mCellSize.x + 4, mCellSize.y + 6),
                      profile.mFillColorHL);
      else if (mBlockStart >= 0 && mBlockStart < mBlockEnd && mBlockEnd <= length + 1)
      {
         // Block ends become widths of prefixes: with 8-unit characters, 3 up to 6 gives a = 24
         // and b = 48, a bar 26 wide.
         const F32 a = F32(mFont->getTextWidthN(text, U32(mBlockStart)));
         const F32 b = F32(mFont->getTextWidthN(text, U32(std::min(mBlockEnd, length))));
         drawRectFill(RectF(pen.x + a, pen.y - 3, b - a + 2, mCellSize.y + 6),
                      profile.mFillColorHL);
      }
   }

   drawText(mFont, pen, text, line.breakSet ? &profile.mFontColorHL : &profile.mFontColor);
}

// --- script methods ------------------------------------------------------------------------

ConsoleMethod(DbgFileView, open, bool, 3, 3, "")
{
   return object->open(argv[2]);
}

ConsoleMethod(DbgFileView, setCurrentLine, void, 4, 4, "")
{
   // Either the word "true" in any case or a non-zero number makes the line current.
   const bool flag = strCompareNoCase(argv[3], "true") == 0 || strToInt(argv[3]) != 0;
   object->setCurrentLine(strToInt(argv[2]), flag);
}

ConsoleMethod(DbgFileView, getCurrentLine, const char*, 2, 2, "")
{
   return object->getCurrentLine();
}

ConsoleMethod(DbgFileView, clearBreakPositions, void, 2, 2, "")
{
   object->clearBreakPositions();
}

ConsoleMethod(DbgFileView, setBreakPosition, void, 3, 3, "")
{
   object->setBreakPosition(strToInt(argv[2]));
}

ConsoleMethod(DbgFileView, setBreak, void, 3, 3, "")
{
   object->setBreak(strToInt(argv[2]), true);
}

ConsoleMethod(DbgFileView, removeBreak, void, 3, 3, "")
{
   object->setBreak(strToInt(argv[2]), false);
}

ConsoleMethod(DbgFileView, findString, bool, 3, 3, "")
{
   return object->findString(argv[2]);
}
