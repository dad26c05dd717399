#pragma once
// Helpers shared by the controls of this folder only.

#include "platform/types.h"

#include <cstring>

/// Texture names of image sets are built in a buffer of this size.
constexpr U32 TextureNameBufferSize = 1024;

/// name + suffix into the buffer; false, and nothing written, when the
/// name leaves no room for the suffix and its terminator.
inline bool makeSuffixedName(char (&buffer)[TextureNameBufferSize], const char* name,
                             const char* suffix)
{
   const size_t length = strlen(name), extra = strlen(suffix);
   if (length + extra + 1 > sizeof(buffer))
      return false;
   memcpy(buffer, name, length);
   memcpy(buffer + length, suffix, extra + 1);
   return true;
}

/// A label's bound value cut to maxLength bytes (none for a negative
/// length) and to the buffer into out; false when anything was cut, which a
/// label shows without writing it back, so the variable keeps its value.
template <U32 Size>
inline bool cutBoundValue(const char* value, S32 maxLength, char (&out)[Size])
{
   const size_t length = strlen(value);
   const size_t limit = maxLength > 0 ? size_t(maxLength) : 0;
   const size_t n = length < limit ? length : limit;
   const size_t kept = n < Size - 1 ? n : Size - 1;
   memcpy(out, value, kept);
   out[kept] = '\0';
   return n == length;
}
