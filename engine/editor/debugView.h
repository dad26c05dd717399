#pragma once
// DebugView: an overlay on which script writes up to 64 lines of coloured
// status text (timings, watched values).  Line i always sits i font heights
// below the top, empty lines included.  It also stores coloured 3-D segments
// that script adds; nothing draws them yet (a 3-D view would project them).
// The label text it inherits is not drawn.

#include "gui/controls/guiTextCtrl.h"
#include "math/mColor.h"
#include "math/mPoint.h"
#include "platform/tVector.h"

class DebugView : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   static constexpr S32 MaxLines = 64;
   static constexpr U32 MaxLineLength = 255;

   struct DebugLine
   {
      Point3F start;
      Point3F end;
      ColorF color;
   };

   DECLARE_CONOBJECT(DebugView);

   void onRender(Point2F offset, const RectF& updateRect) override;

   void addLine(const Point3F& start, const Point3F& end, const ColorF& color);
   void clearLines() { mLines.clear(); }
   /// Line numbers outside 0..63 change nothing; a null colour takes the
   /// profile's font colour.
   void setText(S32 line, const char* text, const ColorF* color);
   /// A negative line empties all lines; one above 63 does nothing.
   void clearText(S32 line = -1);

   const char* lineText(S32 line) const { return mTextLines[line]; }
   const ColorF& lineColor(S32 line) const { return mTextColors[line]; }
   const Vector<DebugLine>& lines() const { return mLines; }

private:
   char mTextLines[MaxLines][MaxLineLength + 1] = {};
   ColorF mTextColors[MaxLines] = {};
   Vector<DebugLine> mLines;
};
