/*
 * Copies bytes unchanged into the caller's buffer, treating null text as an empty one.
 */
#include "gui/controls/guiMarkup.h"

void stripMarkupTags(const char* text, char* out, U32 outSize)
{
   if (outSize == 0)
      return;
   U32 length = 0;
   while (text && text[length] && length + 1 < outSize)
   {
      out[length] = text[length];
      ++length;
   }
   out[length] = '\0';
}
