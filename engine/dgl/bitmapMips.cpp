// Mip chains: each level is filtered from the one above it, whole levels at a
// time in integer arithmetic, through one filter per pixel kind.
//
// Every filter makes max(1, w / 2) x max(1, h / 2) pixels from a w x h
// source, each from the 2 x 2 source block at (2x, 2y).  A block that would
// leave the source (a one-row or one-column source, the last column or row
// of an odd one) repeats its last column or row, so 8-bit channels of a
// one-row source average in pairs as (a + b + 1) >> 1 and nothing is read
// past the level.
#include "dgl/gBitmap.h"

#include "platform/platform.h"

#include <algorithm>

namespace {

typedef void (*MipFilter)(const U8* source, U8* dest, U32 width, U32 height);

struct Block
{
   U32 x0, x1, y0, y1;
};

/// The source block of output pixel (x, y), clamped to the source.
inline Block blockAt(U32 x, U32 y, U32 width, U32 height)
{
   return {2 * x, std::min(2 * x + 1, width - 1), 2 * y, std::min(2 * y + 1, height - 1)};
}

template <U32 Channels> void boxFilter(const U8* source, U8* dest, U32 width, U32 height)
{
   const U32 outWidth = std::max(1u, width / 2);
   const U32 outHeight = std::max(1u, height / 2);
   for (U32 y = 0; y < outHeight; ++y)
   {
      for (U32 x = 0; x < outWidth; ++x)
      {
         const Block b = blockAt(x, y, width, height);
         const U8* a = source + (U64(b.y0) * width + b.x0) * Channels;
         const U8* c = source + (U64(b.y0) * width + b.x1) * Channels;
         const U8* d = source + (U64(b.y1) * width + b.x0) * Channels;
         const U8* e = source + (U64(b.y1) * width + b.x1) * Channels;
         for (U32 k = 0; k < Channels; ++k)
            *dest++ = U8((a[k] + c[k] + d[k] + e[k] + 2) >> 2);
      }
   }
}

/// RGB5551: colour fields averaged without rounding; the alpha bit is set
/// when at least two of the four samples have it, so an opaque chain stays
/// opaque and a cut-out edge does not grow or vanish level by level.
void boxFilter5551(const U8* source, U8* dest, U32 width, U32 height)
{
   const U32 outWidth = std::max(1u, width / 2);
   const U32 outHeight = std::max(1u, height / 2);
   auto word = [&](U32 x, U32 y) {
      U16 w;
      memCopy(&w, source + (U64(y) * width + x) * 2, 2);
      return U32(w);
   };
   for (U32 y = 0; y < outHeight; ++y)
   {
      for (U32 x = 0; x < outWidth; ++x)
      {
         const Block b = blockAt(x, y, width, height);
         const U32 s[4] = {word(b.x0, b.y0), word(b.x1, b.y0), word(b.x0, b.y1), word(b.x1, b.y1)};
         U32 red = 0, green = 0, blue = 0, alpha = 0;
         for (U32 v : s)
         {
            red += v >> 11 & 31;
            green += v >> 6 & 31;
            blue += v >> 1 & 31;
            alpha += v & 1;
         }
         U16 out = U16((red >> 2) << 11 | (green >> 2) << 6 | (blue >> 2) << 1 | (alpha >= 2));
         memCopy(dest, &out, 2);
         dest += 2;
      }
   }
}

/// Palette indices cannot be averaged: the level becomes index 0.
void paletteFilter(const U8*, U8* dest, U32 width, U32 height)
{
   memFill(dest, 0, U64(std::max(1u, width / 2)) * std::max(1u, height / 2));
}

enum FilterKind
{
   NoFilter,
   PaletteKind,
   ThreeChannel,
   FourChannel,
   SixteenBit,
};

const MipFilter Filters[] = {
    nullptr, paletteFilter, boxFilter<3>, boxFilter<4>, boxFilter5551,
};

FilterKind filterKindOf(U32 format)
{
   switch (format)
   {
   case GBitmap::Palettized:
      return PaletteKind;
   case GBitmap::RGB:
   case GBitmap::BGR:
      return ThreeChannel;
   case GBitmap::RGBA:
   case GBitmap::BGRA:
      return FourChannel;
   case GBitmap::RGB5551:
      return SixteenBit;
   default:
      return NoFilter; // the levels keep their fill
   }
}

} // namespace

void GBitmap::buildMipChain(bool clearBorders)
{
   if (!mPixels)
      return;
   if (mMipLevelCount == 1)
      allocateBitmap(getWidth(), getHeight(), true, mFormat);

   if (MipFilter filter = Filters[filterKindOf(mFormat)])
   {
      for (U32 i = 1; i < mMipLevelCount; ++i)
         filter(getBits(i - 1), getWritableBits(i), getWidth(i - 1), getHeight(i - 1));
   }
   if (!clearBorders || mBytesPerPixel == 0)
      return;

   const U32 bpp = mBytesPerPixel;
   for (U32 i = 1; i < mMipLevelCount; ++i)
   {
      U8* level = getWritableBits(i);
      const U32 width = getWidth(i);
      const U32 height = getHeight(i);
      if (width <= 2 || height <= 2)
      {
         memFill(level, 0, getLevelSize(i));
         continue;
      }
      const U64 row = U64(width) * bpp;
      memFill(level, 0, row);
      memFill(level + (height - 1) * row, 0, row);
      for (U32 y = 1; y + 1 < height; ++y)
      {
         memFill(level + y * row, 0, bpp);
         memFill(level + y * row + row - bpp, 0, bpp);
      }
   }
}

void GBitmap::buildFadedMipChain()
{
   // The 3-channel filter reads three bytes a pixel; on any other pixel size
   // it would run past the levels.
   if (!mPixels || mBytesPerPixel != 3)
      return;
   if (mMipLevelCount == 1)
      allocateBitmap(getWidth(), getHeight(), true, mFormat);

   for (U32 i = 1; i < mMipLevelCount; ++i)
      boxFilter<3>(getBits(i - 1), getWritableBits(i), getWidth(i - 1), getHeight(i - 1));
   // Level j moves halfway towards grey j times: 128 + (v - 128) / 2^j.
   for (U32 j = 1; j + 1 < mMipLevelCount; ++j)
   {
      U8* level = getWritableBits(j);
      const U32 size = getLevelSize(j);
      for (U32 k = 0; k < size; ++k)
         level[k] = U8(((128u << j) - 128 + level[k]) >> j);
   }
   U8* last = getWritableBits(mMipLevelCount - 1);
   last[0] = last[1] = last[2] = 128;
}
