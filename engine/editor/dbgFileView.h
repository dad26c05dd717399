#pragma once
// DbgFileView: the source pane of the in-game script debugger, a one-column
// grid that shows a script file one line per row.
//
// The view talks to no debugger: the debugger's script tells it which lines
// are breakable, which carry breakpoints and where execution stands
// (setCurrentLine), and the view answers with callbacks: "onSetBreakPoint" /
// "onRemoveBreakPoint" (1-based line) for a press in the gutter (local x at
// most 12) on a breakable line, "onSetWatch" (variable) for a double click on
// the hovered variable of the selected row, and every frame a call of the
// script function "DbgSetCursorWatch" with the variable under the mouse when
// it changed, or "" (only when script defines that function).  A gutter
// press never changes a line's flag itself: the script answers it.
//
// Lines are stored whole: tabs become three blanks and carriage returns are
// dropped.  Each row draws the breakpoint mark, then the "=>" arrow on the
// current line, then the text 44 units from the cell's left edge.  The
// character hit test, the highlight and the hover scan look at the first 511
// characters of a line; the last character of a line is never hit (its right
// edge is not measured).  The hovered variable and the search text hold at
// most 255 characters.  Bytes of 128 and above count as no letter.

#include "gui/containers/guiCellArrayCtrl.h"

#include <string>
#include <string_view>
#include <vector>

class DbgFileView : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   static constexpr S32 TextColumn = 44;     ///< the text's start within a cell
   static constexpr S32 GutterWidth = 12;    ///< presses at local x <= this hit the gutter
   static constexpr U32 MaxHitChars = 511;   ///< characters the hit test looks at
   static constexpr U32 MaxNameChars = 255;  ///< hovered variable and search text

   /// A line's text lies in the view's one text buffer, terminated there.
   struct SourceLine
   {
      bool breakable = false;
      bool breakSet = false;
      U32 start = 0;
      U32 length = 0;
   };

   DbgFileView();
   DECLARE_CONOBJECT(DbgFileView);

   bool onWake() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver) override;

   /// Reads the file whole; the same name (in any case) gives true at once.
   /// An unreadable file prints one line and keeps the old one.
   bool open(const char* fileName);
   void setCurrentLine(S32 line, bool makeCurrent);
   /// "name\tline"; an empty name while none is set.
   const char* getCurrentLine() const;
   void clearBreakPositions();
   /// Line numbers are 1-based; others are ignored.
   void setBreakPosition(S32 line);
   void setBreak(S32 line, bool set);
   /// The next hit of the text (in any case), stepping on from the last one;
   /// false (and all cleared) after the last.
   bool findString(const char* text);

   // --- read back by tests -------------------------------------------------------------

   U32 getLineCount() const { return U32(mLines.size()); }
   const SourceLine& getLine(U32 index) const { return mLines[index]; }
   std::string_view getLineText(U32 index) const
   {
      return std::string_view(mText.data() + mLines[index].start, mLines[index].length);
   }
   S32 getBlockStart() const { return mBlockStart; }
   S32 getBlockEnd() const { return mBlockEnd; }
   const char* getHoverVariable() const { return mHoverVariable.c_str(); }

private:
   /// Appends to `text`, tabs expanded and carriage returns dropped.
   static void appendLine(std::string& text, std::vector<SourceLine>& lines, const char* from,
                          U32 count);
   void fitCellSize();
   void bringLineIntoView(S32 line);
   /// The character under an x offset from the text column's start, or -1.
   S32 charUnderOffset(std::string_view text, S32 x) const;
   /// Row and column of a local point; false when it lies outside the grid.
   bool cellUnder(const Point2F& local, S32& row) const;
   bool variableUnderCursor();

   std::vector<SourceLine> mLines;
   std::string mText;  ///< every line's characters, each followed by a 0
   StringTableEntry mOpenFileName = nullptr;
   StringTableEntry mCurrentFileName = nullptr;
   S32 mCurrentLine = -1;
   bool mDragging = false;
   S32 mDragStartChar = 0;
   S32 mBlockStart = -1;
   S32 mBlockEnd = -1;
   std::string mHoverVariable;
   S32 mHoverVarStart = 0;
   S32 mHoverVarEnd = 0;
   std::string mFindText;
   S32 mFindLine = -1;
};
