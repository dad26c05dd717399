// Any bytes as markup: as the control's UTF-16 text, every "<" read as a tag
// the way the layout reads it; as a script string, stripped for a player.
#include "core/frameAllocator.h"
#include "core/unicode.h"
#include "gui/controls/guiMLTextMarkup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (FrameAllocator::init(), true);
   (void)started;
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
