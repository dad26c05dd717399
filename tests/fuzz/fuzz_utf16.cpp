// UTF-16 units of any value (lone and paired surrogates included) through
// every conversion that reads UTF-16, into UTF-8 buffers of every small size.
#include "core/frameAllocator.h"
#include "core/unicode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Converts one zero-terminated text along several routes and aborts when they disagree. The forms
// that fill a caller's buffer are checked for bounds, termination and returned length; their
// results are then compared with those of the allocating forms.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (FrameAllocator::init(), true);
   (void)started;
   if (size > 8192)
      return 0;
   // The spare zero unit ends the text, and an odd last byte is dropped: 5 bytes give two units
   // and the terminator.
   std::vector<UTF16> text(size / 2 + 1, 0);
   for (size_t i = 0; i + 1 < size; i += 2)
      text[i / 2] = UTF16(data[i] | (data[i + 1] << 8));
   U32 len = utf16Length(text.data());

   for (U32 bytes = 1; bytes <= 12; ++bytes)
   {
      // One guard byte past the size must stay untouched.
      std::vector<UTF8> out(bytes + 1, 'Z');
      convertUTF16toUTF8(text.data(), out.data(), bytes);
      if (out[bytes] != 'Z' || strlen(out.data()) >= bytes)
         abort();
   }

   // The count passed leaves out the terminator, hence the extra element.
   std::vector<UTF32> u32(len + 1);
   U32 n = convertUTF16toUTF32(text.data(), u32.data(), len);
   if (n > len || u32[n] != 0)
      abort();
   std::vector<UTF16> u16(n + 1);
   // Getting n units back requires every UTF-32 value to fit one UTF-16 unit, so three UTF-8 bytes
   // each are enough below.
   if (convertUTF32toUTF16(u32.data(), u16.data(), n) != n)
      abort();
   std::vector<UTF8> u8(3 * n + 1);
   if (convertUTF32toUTF8(u32.data(), u8.data(), U32(u8.size())) != strlen(u8.data()))
      abort();

   UTF8* viaNew = newUTF8fromUTF16(text.data());
   if (strcmp(viaNew, u8.data()) != 0)
      abort();
   UTF32* wide = newUTF32fromUTF16(text.data());
   UTF16* narrow = newUTF16fromUTF32(wide);
   if (utf16Length(narrow) != n || memcmp(narrow, u16.data(), n * sizeof(UTF16)) != 0)
      abort();
   UTF8* fromWide = newUTF8fromUTF32(wide);
   if (strcmp(fromWide, viaNew) != 0)
      abort();
   delete[] fromWide;
   delete[] narrow;
   delete[] wide;
   delete[] viaNew;
   return 0;
}
