// GIF through giflib: the first image of the file is decoded onto a bitmap of
// the logical screen's size.  Extensions before it (graphic control,
// comments, application blocks) are skipped.  The screen outside the image
// keeps the allocation fill (every byte 0xFF); with a background colour index
// other than 0 the bitmap is RGBA and pixels of that index are transparent
// black (0, 0, 0, 0).  Interlaced images are put back in row order.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "dgl/bitmap_local.h"

#include <gif_lib.h>

#include <vector>

using namespace BitmapIO;

namespace {

int readData(GifFileType* gif, GifByteType* buffer, int size)
{
   Stream* stream = static_cast<Stream*>(gif->UserData);
   return size > 0 ? int(readSome(*stream, U32(size), buffer)) : 0;
}

bool refuse(const char* why)
{
   Con::errorf("GBitmap::readGIF: %s", why);
   return false;
}

/// Moves past every record up to the first image descriptor.
bool findFirstImage(GifFileType* gif)
{
   for (;;)
   {
      GifRecordType type;
      if (DGifGetRecordType(gif, &type) == GIF_ERROR)
         return refuse("damaged file");
      if (type == IMAGE_DESC_RECORD_TYPE)
         return DGifGetImageDesc(gif) != GIF_ERROR || refuse("damaged image descriptor");
      if (type != EXTENSION_RECORD_TYPE)
         return refuse("the file holds no image");
      int code;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
         return refuse("damaged extension");
      while (block)
         if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return refuse("damaged extension");
   }
}

/// The row of the image that the n-th stored row is.
U32 imageRow(U32 n, U32 height, bool interlaced)
{
   if (!interlaced)
      return n;
   static const U32 starts[] = {0, 4, 2, 1};
   static const U32 steps[] = {8, 8, 4, 2};
   for (U32 pass = 0; pass < 4; ++pass)
   {
      const U32 rows = height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass]
                                             : 0;
      if (n < rows)
         return starts[pass] + n * steps[pass];
      n -= rows;
   }
   return 0;
}

bool decode(GifFileType* gif, GBitmap& bitmap)
{
   if (!findFirstImage(gif))
      return false;
   const GifImageDesc& image = gif->Image;
   const U32 screenWidth = U32(gif->SWidth);
   const U32 screenHeight = U32(gif->SHeight);
   const U32 width = image.Width ? U32(image.Width) : screenWidth;
   const U32 height = image.Height ? U32(image.Height) : screenHeight;
   // The screen is allocated and filled whatever the image's size.
   if (!isAcceptedSize(screenWidth, screenHeight))
      return refuse("image size out of range");
   if (image.Left < 0 || image.Top < 0 || U64(image.Left) + width > screenWidth || U64(image.Top) + height > screenHeight)
      return refuse("the image does not lie inside the screen");
   const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
   if (!map || !map->Colors)
      return refuse("no colour map");

   const U32 background = U32(gif->SBackGroundColor);
   const bool withAlpha = background != 0;
   bitmap.allocateBitmap(screenWidth, screenHeight, false, withAlpha ? GBitmap::RGBA : GBitmap::RGB);
   const U32 bpp = bitmap.getBytesPerPixel();
   U8* bits = bitmap.getWritableBits(0);
   std::vector<GifByteType> indices(width);
   for (U32 n = 0; n < height; ++n)
   {
      if (DGifGetLine(gif, indices.data(), int(width)) == GIF_ERROR)
         return refuse("damaged image data");
      const U32 y = U32(image.Top) + imageRow(n, height, image.Interlace);
      U8* p = bits + (U64(y) * screenWidth + U32(image.Left)) * bpp;
      for (U32 x = 0; x < width; ++x, p += bpp)
      {
         const U32 index = indices[x];
         // An index past the map's end has no colour: it shows black.
         GifColorType color = {0, 0, 0};
         if (index < U32(map->ColorCount))
            color = map->Colors[index];
         p[0] = color.Red, p[1] = color.Green, p[2] = color.Blue;
         if (withAlpha)
         {
            p[3] = 255;
            if (index == background)
               p[0] = p[1] = p[2] = p[3] = 0;
         }
      }
   }
   return true;
}

} // namespace

bool GBitmap::readGIF(Stream& stream)
{
   int error = 0;
   GifFileType* gif = DGifOpen(&stream, readData, &error);
   if (!gif)
      return refuse("not a GIF file");
   freePixels();
   const bool ok = decode(gif, *this);
   DGifCloseFile(gif, &error);
   if (!ok)
      freePixels();
   return ok;
}
