// DebugView: its text lines, stored segments and script methods.
#include "editor/debugView.h"

#include "console/console.h"
#include "dgl/gFont.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Keeps a fixed table of text slots with a colour each, drawn top to bottom in onRender, and a
// growing list of coloured segments. Script reaches both through the console methods, which turn
// text arguments into numbers before calling the members. Slots stay until overwritten or cleared,
// so script sets a line only when it changes.
IMPLEMENT_CONOBJECT(DebugView);

void DebugView::addLine(const Point3F& start, const Point3F& end, const ColorF& color)
{
   // Stored through 8-bit channels, as a colour the device would draw; a
   // channel that is no number or far out of range saturates rather than
   // being cast.
   auto channel = [](F32 value) {
      // 0.5 gives 127.5, truncated to 127, and is stored as 127 / 255, about 0.498; 2.0 gives 510
      // and is held at 255, so 1.0.
      return F32(std::clamp(mTruncS32(F64(value) * 255.0), 0, 255)) / 255.0f;
   };
   mLines.push_back(
      {start, end, ColorF(channel(color.red), channel(color.green), channel(color.blue), 1.0f)});
}

void DebugView::setText(S32 line, const char* text, const ColorF* color)
{
   if (line < 0 || line >= MaxLines || !text)
      return;
   // strncpy writes no terminator when the text has 255 characters or more; the next line puts one
   // in the row's last byte.
   std::strncpy(mTextLines[line], text, MaxLineLength);
   mTextLines[line][MaxLineLength] = '\0';
   // With neither a colour nor a profile, the slot keeps the colour it had.
   if (color)
      mTextColors[line] = *color;
   else if (mProfile)
   {
      const ColorI& font = mProfile->mFontColor;
      mTextColors[line] = ColorF(font.red / 255.0f, font.green / 255.0f, font.blue / 255.0f,
                                 font.alpha / 255.0f);
   }
}

void DebugView::clearText(S32 line)
{
   // Emptying a slot only zeroes its first byte; its colour remains.
   if (line < 0)
      for (auto& text : mTextLines)
         text[0] = '\0';
   else if (line < MaxLines)
      mTextLines[line][0] = '\0';
}

void DebugView::onRender(Point2F offset, const RectF& updateRect)
{
   Point2F at = offset;
   for (S32 i = 0; i < MaxLines; ++i)
   {
      setDrawColorF(mTextColors[i]);
      if (mFont)
      {
         if (mTextLines[i][0])
            drawText(mFont, at, mTextLines[i]);
         at.y += mFont->getHeight();
      }
   }
   renderChildControls(offset, updateRect);
}

// --- script methods -------------------------------------------------------------------------

namespace {

/// Three numbers of a text, or false.
bool readTriple(const char* text, F32& a, F32& b, F32& c)
{
   // A failed scan may already have filled some of the outputs, so callers use them only on true.
   return strScan(text, "%g %g %g", &a, &b, &c) == 3;
}

} // namespace

// All three arguments are read before addLine is called, so a bad one adds nothing.
ConsoleMethod(DebugView, addLine, void, 5, 5, "")
{
   Point3F start, end;
   ColorF color;
   if (!readTriple(argv[2], start.x, start.y, start.z))
   {
      Con::printf("%s() - invalid start point.", argv[0]);
      return;
   }
   if (!readTriple(argv[3], end.x, end.y, end.z))
   {
      Con::printf("%s() - invalid end point.", argv[0]);
      return;
   }
   if (!readTriple(argv[4], color.red, color.green, color.blue))
   {
      Con::printf("%s() - invalid color.", argv[0]);
      return;
   }
   object->addLine(start, end, color);
}

ConsoleMethod(DebugView, clearLines, void, 2, 2, "") { object->clearLines(); }

ConsoleMethod(DebugView, setText, void, 4, 5, "")
{
   ColorF color(0, 0, 0, 1);
   // A colour that does not parse is treated as if it were left out.
   const bool hasColor = argc == 5 && readTriple(argv[4], color.red, color.green, color.blue);
   object->setText(std::atoi(argv[2]), argv[3], hasColor ? &color : nullptr);
}

ConsoleMethod(DebugView, clearText, void, 2, 3, "")
{
   object->clearText(argc == 3 ? std::atoi(argv[2]) : -1);
}
