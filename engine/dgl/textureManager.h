#pragma once
// TextureManager: the texture objects shared by everything that draws.
//
// Until textures are loaded there is nothing to mark or free; the purge
// operations exist so that resource purging can already call them.

#include "platform/types.h"

class TextureManager
{
public:
   /// Marks every texture object whose name is not kept, and every unnamed one.
   static void markForPurge();
   /// Frees the texture objects nothing references; with onlyMarked, only
   /// those that also carry the purge mark.
   static void flush(bool onlyMarked);
};
