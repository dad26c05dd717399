/*
 * Turns text from one encoding into another by decoding a character to a code point and encoding
 * that again, so the single-character functions hold the rules and the buffer loops only advance
 * by the units those report. The allocating functions measure the source, convert into a Scratch
 * block sized for the worst case, and copy the result into an array of the exact size. A Scratch
 * block ends with the function that made it, so no pointer into it may be returned.
 */
#include "core/unicode.h"

#include "core/frameAllocator.h"
#include "platform/platform.h"

#include <cstdlib>

namespace {

// Sequence length by lead byte, indexed by the byte divided by 2.  0 marks a
// continuation byte (0x80-0xBF) and the two bytes that never start one
// (0xFE, 0xFF).
const U8 sequenceLength[] = {
   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0x00-0x2B
   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0x2C-0x57
   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,        // 0x58-0x7F
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x80-0xAB
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                      // 0xAC-0xBF
   2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,                    // 0xC0-0xDF
   3, 3, 3, 3, 3, 3, 3, 3,                                            // 0xE0-0xEF
   4, 4, 4, 4,                                                        // 0xF0-0xF7
   5, 5,                                                              // 0xF8-0xFB
   6,                                                                 // 0xFC-0xFD
   0,                                                                 // 0xFE-0xFF
};
// A byte shifted right by one gives 0 to 127, so 128 entries keep every lookup inside the table.
static_assert(sizeof(sequenceLength) == 128);

// Payload bits of the lead byte, by sequence length: 0xE2 has length 3, and 0xE2 & 0x0F leaves 2.
// Entry 0 is a filler, since the decoder returns before using it.
const U8 leadMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

enum : UTF32
{
   Replacement = 0xFFFD,
};

// Without the cast, a signed UTF8 above 0x7F would give a negative index.
inline U32 lengthOfLead(UTF8 byte) { return sequenceLength[U8(byte) >> 1]; }

inline UTF32 validated(UTF32 c)
{
   return (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) ? UTF32(Replacement) : c;
}

// Class of a UTF-16 unit by the unit divided by 1024.
inline bool isHighSurrogate(UTF16 u) { return (u >> 10) == 54; }
inline bool isLowSurrogate(UTF16 u) { return (u >> 10) == 55; }

// Scratch for the allocating conversions: from the frame allocator when it
// runs, else from the heap, so the conversions work before start-up too.
class Scratch
{
public:
   explicit Scratch(U64 bytes)
   {
      // The size is passed on as 32 bits below, so a larger one would be cut to a block too small
      // for the text.
      if (bytes > U32_MAX)
      {
         printToStdout("Fatal: a text of %llu bytes is too long to convert\n",
                       (unsigned long long)bytes);
         std::abort();
      }
      mData = mMarker.alloc(U32(bytes));
      if (!mData)
      {
         mHeap = memAlloc(std::size_t(bytes));
         mData = mHeap;
      }
   }
   // mHeap is set only by the heap fallback, so memory from the frame allocator never reaches
   // memFree.
   ~Scratch() { memFree(mHeap); }
   template <class T> T* as() { return static_cast<T*>(mData); }

private:
   FrameAllocatorMarker mMarker;
   void* mData = nullptr;
   void* mHeap = nullptr;
};

template <class T> U32 lengthOf(const T* s)
{
   U32 n = 0;
   while (s[n])
      ++n;
   return n;
}

template <class T> T* newCopy(const T* src, U32 count)
{
   T* out = new T[count + 1];
   memCopy(out, src, count * sizeof(T));
   out[count] = 0;
   return out;
}

// Writes code points as UTF-8 while at least 4 bytes are left; always
// terminates.  next(&c) gives the next code point, false at the terminator.
template <class Next> U32 writeUTF8(UTF8* dst, U32 size, Next next)
{
   if (size == 0)
      return 0;
   U32 written = 0;
   UTF32 c;
   // A character takes at most 3 bytes, so 4 free ones leave room for the terminator. With size 5,
   // "a" and a 3-byte character fill 4 bytes, the loop stops with 1 left, and the zero goes there.
   // Room is tested first, so next does not consume a character that cannot be written.
   while (size - written >= 4 && next(&c))
      written += oneUTF32toUTF8(c, dst + written);
   dst[written] = 0;
   return written;
}

} // namespace

UTF32 oneUTF8toUTF32(const UTF8* s, U32* consumed)
{
   U32 n = lengthOfLead(s[0]);
   if (n == 0)
   {
      if (consumed)
         *consumed = 1;
      return Replacement;
   }
   UTF32 c = U8(s[0]) & leadMask[n];
   for (U32 i = 1; i < n; ++i)
   {
      // The terminator reads as a lead byte, so this never runs past it.
      if (lengthOfLead(s[i]) != 0)
      {
         // Only the lead byte is given up and the bytes after it are looked at again: 0xE2 0x82
         // 'A' gives U+FFFD twice and then 'A', so the letter is not swallowed.
         if (consumed)
            *consumed = 1;
         return Replacement;
      }
      c = (c << 6) | (U8(s[i]) & 0x3F);
   }
   // A complete sequence beyond the plane is consumed whole: 0xF0 0x9F 0x98 0x80 decodes to
   // 0x1F600 and gives one U+FFFD for 4 bytes.
   if (consumed)
      *consumed = n;
   return validated(c);
}

UTF32 oneUTF16toUTF32(const UTF16* s, U32* consumed)
{
   U32 used = 1;
   UTF32 c = s[0];
   // A high surrogate is not the terminator, so s[1] may be read; at worst it is the terminator,
   // and the lone unit is replaced by itself.
   if (isHighSurrogate(s[0]))
   {
      if (isLowSurrogate(s[1]))
         used = 2;  // a character beyond the BMP: not supported
      c = Replacement;
   }
   else if (isLowSurrogate(s[0]))
      c = Replacement;
   if (consumed)
      *consumed = used;
   return c;
}

UTF16 oneUTF32toUTF16(UTF32 c) { return UTF16(validated(c)); }

U32 oneUTF32toUTF8(UTF32 c, UTF8* out)
{
   // From here on c is at most 0xFFFF, which is why three bytes are enough.
   c = validated(c);
   if (c < 0x80)
   {
      out[0] = UTF8(c);
      return 1;
   }
   if (c < 0x800)
   {
      // U+00E9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
      out[0] = UTF8(0xC0 | (c >> 6));
      out[1] = UTF8(0x80 | (c & 0x3F));
      return 2;
   }
   out[0] = UTF8(0xE0 | (c >> 12));
   out[1] = UTF8(0x80 | ((c >> 6) & 0x3F));
   out[2] = UTF8(0x80 | (c & 0x3F));
   return 3;
}

U32 utf16Length(const UTF16* s) { return lengthOf(s); }
U32 utf32Length(const UTF32* s) { return lengthOf(s); }

U32 convertUTF8toUTF16(const UTF8* src, UTF16* dst, U32 count)
{
   U32 n = 0;
   // The end test looks at the source byte, not the decoded value, so an overlong zero is stored
   // and counted like any other character.
   for (U32 used; n < count && *src; src += used)
      dst[n++] = UTF16(oneUTF8toUTF32(src, &used));
   dst[n] = 0;
   return n;
}

U32 convertUTF8toUTF32(const UTF8* src, UTF32* dst, U32 count)
{
   U32 n = 0;
   for (U32 used; n < count && *src; src += used)
      dst[n++] = oneUTF8toUTF32(src, &used);
   dst[n] = 0;
   return n;
}

U32 convertUTF16toUTF32(const UTF16* src, UTF32* dst, U32 count)
{
   U32 n = 0;
   for (U32 used; n < count && *src; src += used)
      dst[n++] = oneUTF16toUTF32(src, &used);
   dst[n] = 0;
   return n;
}

U32 convertUTF32toUTF16(const UTF32* src, UTF16* dst, U32 count)
{
   U32 n = 0;
   for (; n < count && src[n]; ++n)
      dst[n] = oneUTF32toUTF16(src[n]);
   dst[n] = 0;
   return n;
}

void convertUTF16toUTF8(const UTF16* src, UTF8* dst, U32 size)
{
   // src is captured by reference, so each call goes on where the last one stopped.
   writeUTF8(dst, size, [&src](UTF32* c) {
      if (!*src)
         return false;
      U32 used;
      *c = oneUTF16toUTF32(src, &used);
      src += used;
      return true;
   });
}

U32 convertUTF32toUTF8(const UTF32* src, UTF8* dst, U32 size)
{
   return writeUTF8(dst, size, [&src](UTF32* c) {
      if (!*src)
         return false;
      *c = *src++;
      return true;
   });
}

UTF16* newUTF16fromUTF8(const UTF8* src)
{
   // Each character uses at least one byte, so the byte count is enough room for the units. The
   // sum is done in 64 bits so that it cannot wrap before Scratch checks it.
   U32 len = U32(strLength(src));
   Scratch scratch((U64(len) + 1) * sizeof(UTF16));
   U32 n = convertUTF8toUTF16(src, scratch.as<UTF16>(), len);
   return newCopy(scratch.as<UTF16>(), n);
}

UTF32* newUTF32fromUTF8(const UTF8* src)
{
   U32 len = U32(strLength(src));
   Scratch scratch((U64(len) + 1) * sizeof(UTF32));
   U32 n = convertUTF8toUTF32(src, scratch.as<UTF32>(), len);
   return newCopy(scratch.as<UTF32>(), n);
}

UTF8* newUTF8fromUTF16(const UTF16* src)
{
   // Three bytes for each unit also satisfy the 4-byte rule of writeUTF8: 2 units give size 7, and
   // after a 3-byte character 4 bytes are still left. Scratch stops sizes above 32 bits, so the
   // later cast to U32 loses nothing.
   U64 size = U64(utf16Length(src)) * 3 + 1;
   Scratch scratch(size);
   convertUTF16toUTF8(src, scratch.as<UTF8>(), U32(size));
   return newCopy(scratch.as<UTF8>(), U32(strLength(scratch.as<UTF8>())));
}

UTF32* newUTF32fromUTF16(const UTF16* src)
{
   U32 len = utf16Length(src);
   Scratch scratch((U64(len) + 1) * sizeof(UTF32));
   U32 n = convertUTF16toUTF32(src, scratch.as<UTF32>(), len);
   return newCopy(scratch.as<UTF32>(), n);
}

UTF8* newUTF8fromUTF32(const UTF32* src)
{
   U64 size = U64(utf32Length(src)) * 3 + 1;
   Scratch scratch(size);
   U32 n = convertUTF32toUTF8(src, scratch.as<UTF8>(), U32(size));
   return newCopy(scratch.as<UTF8>(), n);
}

UTF16* newUTF16fromUTF32(const UTF32* src)
{
   U32 len = utf32Length(src);
   Scratch scratch((U64(len) + 1) * sizeof(UTF16));
   U32 n = convertUTF32toUTF16(src, scratch.as<UTF16>(), len);
   return newCopy(scratch.as<UTF16>(), n);
}
