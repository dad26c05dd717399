// Any bytes as markup: as the control's UTF-16 text, every "<" read as a tag
// the way the layout reads it; laid out by a headless markup control with a
// fixed-advance font (a stand-in fallback face in the resource cache) at a width
// and line spacing taken from the input; as a script string, stripped for a
// player.
#include "../gui/headlessGui.h"
#include "core/unicode.h"
#include "gui/controls/guiMLTextMarkup.h"
#include "gui/markup/guiMLTextCtrl.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static GuiControlProfile* const profile = startHeadlessGui([](int) { return 10; }, 24);
   if (size > 8192)
      return 0;
   std::vector<char> text(data, data + size);
   text.push_back(0);

   // Invalid UTF-8 becomes U+FFFD on the way in, as setText converts it.
   UTF16* units = newUTF16fromUTF8(text.data());
   const U32 length = utf16Length(units);
   char buffer[MLTagBufferSize];
   for (U32 pos = 0; pos < length; ++pos)
   {
      if (units[pos] != '<')
         continue;
      MLTag tag;
      if (!scanMLTag(units, length, pos, tag, buffer))
         continue;
      if (tag.units == 0 || tag.units > length - pos || tag.length >= MLTagBufferSize ||
          tag.argCount > 2)
         abort();
      for (U32 i = 0; i < tag.argCount; ++i)
      {
         const MLTagArg& arg = tag.args[i];
         if (arg.start + arg.length > tag.length || arg.unitStart < pos ||
             arg.unitStart >= pos + tag.units)
            abort();
         readMLTagInt(buffer, arg);
      }
      readMLTagColor(buffer, tag);
      if (tag.kind == MLTagKind::TabStops)
      {
         U32 cursor = 0;
         S32 stop = 0;
         U32 count = 0;
         while (nextMLTabStop(buffer, tag.args[0], cursor, stop))
            if (++count > tag.length)
               abort();
      }
   }
   delete[] units;

   // The first two bytes choose the width (0 to 510) and the line spacing
   // (-64 to 63); the layout must end and stay inside the text.
   if (size >= 2)
   {
      // A control of its own: the fonts it loads are freed with it.
      GuiMLTextCtrl* control = new GuiMLTextCtrl;
      control->registerObject();
      control->setControlProfile(profile);
      control->setDataField(StringTable->insert("lineSpacing"), nullptr,
                           std::to_string(S32(data[1] & 127) - 64).c_str());
      control->resize(Point2F(0, 0), Point2F(F32(data[0]) * 2, 20));
      control->setText(text.data() + 2, U32(size - 2));
      control->reflow();
      const U32 textLength = control->getTextLength();
      for (const auto* line = control->getLines(); line; line = line->next)
         for (const auto* run = line->runs; run; run = run->next)
            if (run->start + run->length > textLength)
               abort();
      for (F32 y = -20; y < 200; y += 7)
         if (control->textPositionAt(Point2F(F32(data[0]), y)) > S32(textLength))
            abort();
      control->setCursorPosition(S32(textLength / 2));
      control->caretPosition();
      control->deleteObject();
   }

   char out[MLStripSize + 8];
   std::memset(out, 0x55, sizeof out);
   stripMLControlChars(text.data(), out, MLStripSize);
   const size_t n = strlen(out);
   if (n >= MLStripSize || out[MLStripSize] != 0x55)
      abort();
   for (size_t i = 0; i < n; ++i)
      if (static_cast<unsigned char>(out[i]) < ' ')
         abort();
   return 0;
}
