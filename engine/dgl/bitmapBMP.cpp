// BMP files: the 14-byte file header ("BM", file size, two reserved u16, the
// pixel-data offset), the 40-byte information header (size, width, height,
// planes, bit count, compression, image size, two resolutions, colours used,
// colours important), for 8-bit files the colour table of (blue, green, red,
// reserved) entries, then the rows bottom to top, each padded to a multiple
// of 4 bytes, 24-bit pixels as blue, green, red.
//
// Read: uncompressed bottom-up files of 8 or 24 bits with at most 256
// colours; the colour table follows the 40-byte header.  Written: Palettized
// (with its palette) as 8-bit, RGB as 24-bit.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "dgl/bitmap_local.h"
#include "dgl/gPalette.h"
#include "platform/platform.h"

#include <memory>
#include <vector>

using namespace BitmapIO;

namespace {

constexpr U32 FileHeaderSize = 14;
constexpr U32 InfoHeaderSize = 40;
constexpr U32 PaletteBytes = GPalette::ColorCount * 4;

U32 paddedRow(U32 bytes)
{
   return (bytes + 3) & ~3u;
}

bool refuse(const char* why)
{
   Con::errorf("GBitmap::readBMP: %s", why);
   return false;
}

struct InfoHeader
{
   U32 size;
   S32 width;
   S32 height;
   U16 planes;
   U16 bitCount;
   U32 compression;
   U32 imageSize;
   S32 xResolution;
   S32 yResolution;
   U32 colorsUsed;
   U32 colorsImportant;
};

bool readInfoHeader(Stream& stream, InfoHeader& info)
{
   return readExact(stream, 4, &info.size) && readExact(stream, 4, &info.width) &&
          readExact(stream, 4, &info.height) && readExact(stream, 2, &info.planes) &&
          readExact(stream, 2, &info.bitCount) && readExact(stream, 4, &info.compression) &&
          readExact(stream, 4, &info.imageSize) && readExact(stream, 4, &info.xResolution) &&
          readExact(stream, 4, &info.yResolution) && readExact(stream, 4, &info.colorsUsed) &&
          readExact(stream, 4, &info.colorsImportant);
}

} // namespace

bool GBitmap::readBMP(Stream& stream)
{
   U8 fileHeader[FileHeaderSize];
   InfoHeader info;
   if (!readExact(stream, FileHeaderSize, fileHeader) || !readInfoHeader(stream, info))
      return refuse("the file is too short");
   if (info.bitCount != 8 && info.bitCount != 24)
      return refuse("only 8-bit and 24-bit files are read");
   if (info.compression != 0)
      return refuse("compressed files are not read");
   // A negative height marks a top-down file, a layout this reader does not take.
   if (info.width <= 0 || info.height <= 0 || !isAcceptedSize(U32(info.width), U32(info.height)))
      return refuse("image size out of range");

   std::unique_ptr<GPalette> palette;
   if (info.bitCount == 8)
   {
      const U32 count = info.colorsUsed ? info.colorsUsed : GPalette::ColorCount;
      if (count > GPalette::ColorCount)
         return refuse("more than 256 colours");
      U8 table[PaletteBytes];
      if (!readExact(stream, count * 4, table))
         return refuse("the file is too short");
      palette.reset(new GPalette);
      for (U32 i = 0; i < count; ++i)
         palette->getColors()[i].set(table[i * 4 + 2], table[i * 4 + 1], table[i * 4], 255);
   }

   const U32 width = U32(info.width);
   const U32 height = U32(info.height);
   const BitmapFormat format = info.bitCount == 8 ? Palettized : RGB;
   const U32 rowBytes = width * formatBytesPerPixel(format);
   const U32 padding = paddedRow(rowBytes) - rowBytes;
   if (U64(paddedRow(rowBytes)) * height > bytesLeft(stream))
      return refuse("the file is too short");

   allocateChain(format, width, height, 1, 1);
   setPalette(palette.release());
   U8* pixels = getWritableBits(0);
   for (U32 i = 0; i < height; ++i)
   {
      U8 pad[4];
      U8* row = pixels + U64(height - 1 - i) * rowBytes;
      if (!readExact(stream, rowBytes, row) || !readExact(stream, padding, pad))
      {
         freePixels();
         return refuse("the file is too short");
      }
      if (format == RGB)
         for (U32 x = 0; x < width; ++x)
            std::swap(row[x * 3], row[x * 3 + 2]);
   }
   return true;
}

bool GBitmap::writeBMP(Stream& stream) const
{
   const bool paletted = mFormat == Palettized;
   if (!mPixels || (paletted && !mPalette) || (!paletted && mFormat != RGB))
      return false;

   const U32 width = getWidth();
   const U32 height = getHeight();
   const U32 rowBytes = width * mBytesPerPixel;
   const U32 imageSize = paddedRow(rowBytes) * height;
   const U32 dataOffset = FileHeaderSize + InfoHeaderSize + (paletted ? PaletteBytes : 0);

   stream.write(U8('B'));
   stream.write(U8('M'));
   stream.write(dataOffset + imageSize);
   stream.write(U16(0));
   stream.write(U16(0));
   stream.write(dataOffset);

   stream.write(InfoHeaderSize);
   stream.write(width);
   stream.write(height);
   stream.write(U16(1));
   stream.write(U16(paletted ? 8 : 24));
   stream.write(U32(0));
   stream.write(imageSize);
   for (U32 i = 0; i < 4; ++i)
      stream.write(U32(0));

   if (paletted)
   {
      U8 table[PaletteBytes];
      for (U32 i = 0; i < GPalette::ColorCount; ++i)
      {
         const ColorI& c = mPalette->getColor(i);
         table[i * 4] = c.blue, table[i * 4 + 1] = c.green, table[i * 4 + 2] = c.red;
         table[i * 4 + 3] = 0;
      }
      stream.write(PaletteBytes, table);
   }

   std::vector<U8> row(paddedRow(rowBytes), 0);
   const U8* pixels = getBits(0);
   for (U32 i = 0; i < height; ++i)
   {
      const U8* from = pixels + U64(height - 1 - i) * rowBytes;
      memCopy(row.data(), from, rowBytes);
      if (!paletted)
         for (U32 x = 0; x < width; ++x)
            std::swap(row[x * 3], row[x * 3 + 2]);
      stream.write(U32(row.size()), row.data());
   }
   return streamOk(stream);
}
