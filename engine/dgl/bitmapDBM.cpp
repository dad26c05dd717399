// The bitmap's own file formats, all values u32 little-endian.
//
// .dbm (any format):  version (3), format, byteSize, the pixel array,
//                     width, height, mipLevelCount, all 14 level offsets,
//                     and for Palettized the palette's stream form.
// .bm8 (Palettized):  byteSize, width, height, bytesPerPixel (1),
//                     mipLevelCount n, n level offsets, the palette's stream
//                     form, the pixel array.
//
// Neither stores a cube map.  A file is taken only when its level offsets and
// byteSize are exactly those of its width, height, format and level count,
// so every pixel operation stays inside the array.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "dgl/bitmap_local.h"
#include "dgl/gPalette.h"
#include "platform/platform.h"

#include <memory>

using namespace BitmapIO;

namespace {

constexpr U32 DBMVersion = 3;

bool refuse(const char* reader, const char* why)
{
   Con::errorf("GBitmap::%s: %s", reader, why);
   return false;
}

/// True when the stored chain is the one the sizes and format make.
bool isExactChain(U32 format, U32 width, U32 height, U32 levelCount, const U32* offsets,
                  U32 byteSize)
{
   U32 expected[GBitmap::MaxMipLevels];
   U64 size = GBitmap::chainLayout(format, width, height, levelCount, expected);
   for (U32 i = 0; i < levelCount; ++i)
      if (offsets[i] != expected[i])
         return false;
   return size == byteSize;
}

} // namespace

bool GBitmap::readDBM(Stream& stream)
{
   U32 header[3];
   if (!readWords(stream, header, 3))
      return refuse("readDBM", "the file is too short");
   const U32 format = header[1];
   const U32 byteSize = header[2];
   if (format >= FormatCount)
      return refuse("readDBM", "unknown pixel format");
   // The array comes before the sizes that describe it: it is read as far as
   // the file holds it, and checked once the sizes are known.
   if (byteSize > bytesLeft(stream))
      return refuse("readDBM", "the file is too short");
   std::unique_ptr<U8[]> pixels(new U8[byteSize]);
   U32 sizes[3];
   U32 offsets[MaxMipLevels];
   if (!readExact(stream, byteSize, pixels.get()) || !readWords(stream, sizes, 3) ||
       !readWords(stream, offsets, MaxMipLevels))
      return refuse("readDBM", "the file is too short");
   const U32 width = sizes[0], height = sizes[1], levelCount = sizes[2];
   if (!isAcceptedSize(width, height) || levelCount < 1 || levelCount > MaxMipLevels ||
       !isExactChain(format, width, height, levelCount, offsets, byteSize))
      return refuse("readDBM", "the sizes and level offsets do not match the pixels");

   std::unique_ptr<GPalette> palette;
   if (format == Palettized)
   {
      palette.reset(new GPalette);
      if (!palette->read(stream))
         return refuse("readDBM", "the palette is missing");
   }

   freePixels();
   mFormat = BitmapFormat(format);
   mBytesPerPixel = formatBytesPerPixel(format);
   mPixels = pixels.release();
   mByteSize = byteSize;
   mWidth = width;
   mHeight = height;
   mMipLevelCount = levelCount;
   memCopy(mMipLevelOffsets, offsets, sizeof(offsets));
   setPalette(palette.release());
   return true;
}

bool GBitmap::writeDBM(Stream& stream) const
{
   // A cube map's other faces and a palette-less Palettized bitmap would be
   // lost: the file could not be read back.
   if (!mPixels || mIsCubeMap || (mFormat == Palettized && !mPalette))
      return false;
   stream.write(DBMVersion);
   stream.write(U32(mFormat));
   stream.write(mByteSize);
   stream.write(mByteSize, mPixels);
   stream.write(mWidth);
   stream.write(mHeight);
   stream.write(mMipLevelCount);
   for (U32 offset : mMipLevelOffsets)
      stream.write(offset);
   if (mFormat == Palettized)
      mPalette->write(stream);
   return streamOk(stream);
}

bool GBitmap::readBM8(Stream& stream)
{
   U32 header[5];
   if (!readWords(stream, header, 5))
      return refuse("readBM8", "the file is too short");
   const U32 byteSize = header[0], width = header[1], height = header[2];
   const U32 bytesPerPixel = header[3], levelCount = header[4];
   if (levelCount < 1 || levelCount > MaxMipLevels)
      return refuse("readBM8", "bad mip level count");
   U32 offsets[MaxMipLevels];
   if (!readWords(stream, offsets, levelCount))
      return refuse("readBM8", "the file is too short");
   if (bytesPerPixel != 1 || !isAcceptedSize(width, height) ||
       !isExactChain(Palettized, width, height, levelCount, offsets, byteSize))
      return refuse("readBM8", "the sizes and level offsets do not match the pixels");

   std::unique_ptr<GPalette> palette(new GPalette);
   if (!palette->read(stream) || byteSize > bytesLeft(stream))
      return refuse("readBM8", "the file is too short");
   std::unique_ptr<U8[]> pixels(new U8[byteSize]);
   if (!readExact(stream, byteSize, pixels.get()))
      return refuse("readBM8", "the file is too short");

   freePixels();
   mFormat = Palettized;
   mBytesPerPixel = 1;
   mPixels = pixels.release();
   mByteSize = byteSize;
   mWidth = width;
   mHeight = height;
   mMipLevelCount = levelCount;
   memCopy(mMipLevelOffsets, offsets, levelCount * sizeof(U32));
   setPalette(palette.release());
   return true;
}

bool GBitmap::writeBM8(Stream& stream) const
{
   if (mFormat != Palettized || !mPalette || !mPixels || mIsCubeMap)
      return false;
   stream.write(mByteSize);
   stream.write(mWidth);
   stream.write(mHeight);
   stream.write(mBytesPerPixel);
   stream.write(mMipLevelCount);
   for (U32 i = 0; i < mMipLevelCount; ++i)
      stream.write(mMipLevelOffsets[i]);
   mPalette->write(stream);
   stream.write(mByteSize, mPixels);
   return streamOk(stream);
}
