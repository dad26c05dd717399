#pragma once
// Bitmaps the texture tests make, and putting them into the shared resource
// cache as if they had been loaded from a path.

#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "math/mColor.h"

#include <algorithm>

/// A bitmap of one format and size whose level-0 bytes all equal value.
inline GBitmap* makeBitmap(U32 width, U32 height, GBitmap::BitmapFormat format, U8 value = 0x40)
{
   GBitmap* bitmap = new GBitmap(width, height, false, format);
   std::fill_n(bitmap->getWritableBits(0), bitmap->getLevelSize(0), value);
   return bitmap;
}

/// An RGBA bitmap of one colour.
inline GBitmap* solidBitmap(U32 width, U32 height, ColorI color)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   U8* bits = bitmap->getWritableBits(0);
   for (U32 i = 0; i < width * height; ++i)
   {
      bits[i * 4 + 0] = color.red;
      bits[i * 4 + 1] = color.green;
      bits[i * 4 + 2] = color.blue;
      bits[i * 4 + 3] = color.alpha;
   }
   return bitmap;
}

/// Puts a bitmap into the shared resource cache under a path, which then
/// holds it.
inline GBitmap* cacheBitmap(const char* path, GBitmap* bitmap)
{
   bitmap->setPath(path);
   ResourceMgr::getShared()->add(bitmap);
   bitmap->release();
   return bitmap;
}
