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
