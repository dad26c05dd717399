#pragma once
// What the image reader targets share: any bytes through one reader from a
// memory stream.  A refused file leaves no pixels; an accepted one has a
// pixel array that holds its whole chain (every face), every pixel of level
// 0 reads, and a small one survives a mip chain and every writer.
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

inline int fuzzBitmapReader(const uint8_t* data, size_t size, bool (GBitmap::*read)(Stream&))
{
   static bool started = (StringTable::create(), FrameAllocator::init(), true);
   (void)started;
   if (size > 1 << 20)
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   GBitmap bitmap;
   if (!(bitmap.*read)(stream))
   {
      if (bitmap.getBits(0) || bitmap.getByteSize() != 0)
         abort();
      return 0;
   }

   U32 offsets[GBitmap::MaxMipLevels];
   const U32 levels = bitmap.getNumMipLevels();
   if (levels < 1 || levels > GBitmap::MaxMipLevels)
      abort();
   const U64 chain = GBitmap::chainLayout(bitmap.getFormat(), bitmap.getWidth(),
                                          bitmap.getHeight(), levels, offsets);
   if (chain * (bitmap.isCubeMap() ? GBitmap::FaceCount : 1) > bitmap.getByteSize())
      abort();
   for (U32 i = 0; i < levels; ++i)
      if (bitmap.getMipLevelOffset(i) != offsets[i])
         abort();
   // Every pixel of a small image reads; of a large one (a huge logical
   // screen costs a few header bytes) a grid of 256 x 256 spread from the
   // first to the last row and column, so one input cannot take the run's time.
   auto sample = [](U32 size, U32 i, U32 count)
   { return count == size ? i : U32(U64(i) * (size - 1) / (count - 1)); };
   ColorI color;
   U32 sum = 0;
   const U32 width = bitmap.getWidth(), height = bitmap.getHeight();
   const U32 columns = width < 256 ? width : 256, rows = height < 256 ? height : 256;
   for (U32 j = 0; j < rows; ++j)
      for (U32 i = 0; i < columns; ++i)
         if (bitmap.getPixelColor(sample(width, i, columns), sample(height, j, rows), color))
            sum += color.red + color.alpha;

   if (U64(bitmap.getWidth()) * bitmap.getHeight() <= 4096)
   {
      GBitmap copy(bitmap);
      copy.buildMipChain();
      std::vector<U8> out(1 << 20);
      MemStream sink(U32(out.size()), out.data(), false, true);
      copy.writePNG(sink);
      sink.setPosition(0);
      copy.writeBMP(sink);
      sink.setPosition(0);
      copy.writeBM8(sink);
      sink.setPosition(0);
      copy.writeDBM(sink);
      sink.setPosition(0);
      copy.writeJPEG(sink);
   }
   return int(sum & 0);
}
