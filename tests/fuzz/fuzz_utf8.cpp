// UTF-8 text of any bytes through every conversion that reads UTF-8, with
// every output capacity from 0 to past the text's length.
#include "core/frameAllocator.h"
#include "core/unicode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (FrameAllocator::init(), true);
   (void)started;
   if (size > 4096)
      return 0;
   std::vector<UTF8> text(data, data + size);
   text.push_back(0);
   U32 len = U32(strlen(text.data()));

   U32 consumed = 0;
   UTF32 first = oneUTF8toUTF32(text.data(), &consumed);
   if (consumed == 0 || consumed > 6 || first > 0xFFFF || (first >= 0xD800 && first <= 0xDFFF))
      abort();

   for (U32 count : {0u, 1u, len / 2, len, len + 3})
   {
      std::vector<UTF16> u16(count + 1, 0xAAAA);
      U32 n = convertUTF8toUTF16(text.data(), u16.data(), count);
      if (n > count || u16[n] != 0)
         abort();
      std::vector<UTF32> u32(count + 1, 0xAAAA);
      if (convertUTF8toUTF32(text.data(), u32.data(), count) != n)
         abort();
   }

   UTF16* u16 = newUTF16fromUTF8(text.data());
   for (const UTF16* p = u16; *p; ++p)
      if (*p >= 0xD800 && *p <= 0xDFFF)
         abort();
   // Once through UTF-16 the text is well-formed: converting it again
   // changes nothing.
   UTF8* u8 = newUTF8fromUTF16(u16);
   UTF16* again = newUTF16fromUTF8(u8);
   if (utf16Length(again) != utf16Length(u16) ||
       memcmp(again, u16, utf16Length(u16) * sizeof(UTF16)) != 0)
      abort();
   UTF32* u32 = newUTF32fromUTF8(text.data());
   delete[] u32;
   delete[] again;
   delete[] u8;
   delete[] u16;
   return 0;
}
