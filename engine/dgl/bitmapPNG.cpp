// PNG through libpng: the library reads and writes the engine's streams
// through callbacks and takes its working memory from the frame allocator,
// whose watermark goes back when the operation ends (libpng's own frees do
// nothing).  Decoded rows land straight in level 0 of the bitmap and encoded
// rows come straight from it: the glue copies no image.
//
// libpng reports errors by longjmp: each function that calls into it after
// setjmp holds only plain locals, and the C++ objects (the frame-allocator
// scope) live in its caller.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "dgl/bitmap_local.h"
#include "platform/platform.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

using namespace BitmapIO;

namespace {

/// libpng's row table held 8,192 entries; taller files are refused with the
/// message players have always seen for them.
constexpr U32 MaxReadHeight = 8192;
/// The memory stream each trial encoding of the hard compression writes to.
constexpr U32 TrialBufferSize = 4 << 20;
constexpr S32 DefaultLevel = 6;

/// libpng's largest honest block is a row or a chunk buffer; a request beyond
/// this comes from a stored length it did not check, and fails as out of
/// memory.
constexpr png_alloc_size_t MaxLibraryBlock = 16u << 20;

png_voidp frameAlloc(png_structp, png_alloc_size_t size)
{
   return size <= MaxLibraryBlock ? FrameAllocator::alloc(U32(size)) : nullptr;
}

void frameFree(png_structp, png_voidp)
{
}

void readError(png_structp png, png_const_charp message)
{
   Con::errorf("Error reading PNG file:\n %s", message);
   png_longjmp(png, 1);
}

/// Writers report through their result; their callers say what failed.
void writeError(png_structp png, png_const_charp)
{
   png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp)
{
}

void readData(png_structp png, png_bytep data, size_t length)
{
   Stream* stream = static_cast<Stream*>(png_get_io_ptr(png));
   if (length > 0xFFFFFFFFu || !readExact(*stream, U32(length), data))
      png_error(png, "Read Error");
}

void writeData(png_structp png, png_bytep data, size_t length)
{
   Stream* stream = static_cast<Stream*>(png_get_io_ptr(png));
   if (length > 0xFFFFFFFFu || !stream->write(U32(length), data) || !streamOk(*stream))
      png_error(png, "Write Error");
}

void flushData(png_structp)
{
}

/// Rows of level 0, top first, in frame-allocator memory.
png_bytepp rowTable(const GBitmap& bitmap)
{
   const U32 height = bitmap.getHeight();
   png_bytepp rows = static_cast<png_bytepp>(FrameAllocator::alloc(height * sizeof(png_bytep)));
   if (!rows)
      return nullptr;
   const U32 stride = rowBytes(bitmap);
   U8* bits = const_cast<U8*>(bitmap.getBits(0));
   for (U32 y = 0; y < height; ++y)
      rows[y] = bits + U64(y) * stride;
   return rows;
}

/// The transformations of the file's colour type and the format they give.
GBitmap::BitmapFormat chooseTransforms(png_structp png, png_infop info)
{
   const int colorType = png_get_color_type(png, info);
   const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
   if (png_get_bit_depth(png, info) == 16)
      png_set_strip_16(png);
   switch (colorType)
   {
   case PNG_COLOR_TYPE_GRAY:
      png_set_expand_gray_1_2_4_to_8(png);
      if (!transparency)
         return GBitmap::Alpha;
      // Grey with a transparent value needs two bytes a pixel: it becomes
      // RGBA, like grey with alpha.
      png_set_tRNS_to_alpha(png);
      png_set_gray_to_rgb(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_PALETTE:
      png_set_palette_to_rgb(png);
      if (!transparency)
         return GBitmap::RGB;
      png_set_tRNS_to_alpha(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_RGB:
      if (!transparency)
         return GBitmap::RGB;
      png_set_tRNS_to_alpha(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_RGB_ALPHA:
      return GBitmap::RGBA;
   default:
      return GBitmap::RGB;
   }
}

bool decode(png_structp png, png_infop info, Stream& stream, GBitmap& bitmap)
{
   if (setjmp(png_jmpbuf(png)))
      return false;
   png_set_read_fn(png, &stream, readData);
   png_set_sig_bytes(png, 8);
   // A chunk's stored length is not trusted with memory: ancillary chunks
   // larger than this (and more than this many of them) are refused.
   png_set_chunk_malloc_max(png, 8u << 20);
   png_set_chunk_cache_max(png, 1000);
   png_read_info(png, info);

   const U32 width = png_get_image_width(png, info);
   const U32 height = png_get_image_height(png, info);
   if (height > MaxReadHeight)
   {
      Con::errorf("Error, cannot load pngs taller than 2048 pixels!");
      return false;
   }
   if (!isAcceptedSize(width, height))
   {
      Con::errorf("GBitmap::readPNG: image size out of range");
      return false;
   }
   // Deflate expands at most 1032 times: a file whose rest cannot hold the
   // image's rows is refused before the bitmap is allocated for them.
   static const U32 channels[] = {1, 0, 3, 1, 2, 0, 4};
   const U32 colorType = png_get_color_type(png, info);
   const U64 fileRow = (U64(width) * channels[colorType < 7 ? colorType : 0] *
                            png_get_bit_depth(png, info) + 7) / 8;
   if (U64(bytesLeft(stream)) * 1032 < fileRow * height)
   {
      Con::errorf("GBitmap::readPNG: the file is too short for its image");
      return false;
   }
   const GBitmap::BitmapFormat format = chooseTransforms(png, info);
   png_set_interlace_handling(png);
   png_read_update_info(png, info);

   bitmap.allocateBitmap(width, height, false, format);
   if (png_get_rowbytes(png, info) != rowBytes(bitmap))
   {
      Con::errorf("GBitmap::readPNG: unexpected row size");
      return false;
   }
   png_bytepp rows = rowTable(bitmap);
   if (!rows)
      png_error(png, "Out of memory");
   png_read_image(png, rows);
   png_read_end(png, nullptr);
   return true;
}

bool encode(png_structp png, png_infop info, Stream& stream, const GBitmap& bitmap, int level,
            int strategy, int filters)
{
   if (setjmp(png_jmpbuf(png)))
      return false;
   png_set_write_fn(png, &stream, writeData, flushData);
   png_set_compression_level(png, level);
   png_set_compression_strategy(png, strategy);
   png_set_compression_window_bits(png, 15);
   png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
   const int colorType = bitmap.getFormat() == GBitmap::RGB    ? PNG_COLOR_TYPE_RGB
                         : bitmap.getFormat() == GBitmap::RGBA ? PNG_COLOR_TYPE_RGB_ALPHA
                                                               : PNG_COLOR_TYPE_GRAY;
   png_set_IHDR(png, info, bitmap.getWidth(), bitmap.getHeight(), 8, colorType,
                PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
   png_write_info(png, info);
   png_bytepp rows = rowTable(bitmap);
   if (!rows)
      png_error(png, "Out of memory");
   png_write_image(png, rows);
   png_write_end(png, info);
   return true;
}

bool isWritable(const GBitmap& bitmap)
{
   const U32 format = bitmap.getFormat();
   return bitmap.getBits(0) && bitmap.getHeight() <= GBitmap::MaxWriteHeight &&
          (format == GBitmap::RGB || format == GBitmap::RGBA || format == GBitmap::Alpha);
}

} // namespace

bool GBitmap::readPNG(Stream& stream)
{
   png_byte signature[8];
   if (!readExact(stream, 8, signature) || png_sig_cmp(signature, 0, 8) != 0)
   {
      Con::errorf("GBitmap::readPNG: not a PNG file");
      return false;
   }
   freePixels();
   FrameAllocatorMarker marker;
   png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, readError,
                                              ignoreWarning, nullptr, frameAlloc, frameFree);
   png_infop info = png ? png_create_info_struct(png) : nullptr;
   if (!info)
   {
      Con::errorf("Error reading PNG file:\n %s", "Out of memory");
      png_destroy_read_struct(&png, nullptr, nullptr);
      return false;
   }
   const bool ok = decode(png, info, stream, *this);
   png_destroy_read_struct(&png, &info, nullptr);
   if (!ok)
      freePixels();
   return ok;
}

bool GBitmap::writePNGWith(Stream& stream, S32 level, S32 strategy, S32 filters) const
{
   FrameAllocatorMarker marker;
   png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, writeError,
                                               ignoreWarning, nullptr, frameAlloc, frameFree);
   png_infop info = png ? png_create_info_struct(png) : nullptr;
   const bool ok = info && encode(png, info, stream, *this, level, strategy, filters);
   png_destroy_write_struct(&png, info ? &info : nullptr);
   return ok && streamOk(stream);
}

bool GBitmap::writePNG(Stream& stream, bool compressHard) const
{
   if (!isWritable(*this))
      return false;
   if (!compressHard)
      return writePNGWith(stream, DefaultLevel, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS);

   // Every level, strategy and filter set into a memory stream; the smallest
   // result (the first on ties) is written.  A trial that does not fit is
   // skipped; when none fits, the ordinary encoding is written instead.
   static const S32 strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED};
   static const S32 filterSets[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                                    PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
   std::vector<U8> trial(TrialBufferSize);
   std::vector<U8> best;
   for (S32 level = 0; level <= 9; ++level)
      for (S32 strategy : strategies)
         for (S32 filters : filterSets)
         {
            MemStream memory(TrialBufferSize, trial.data(), false, true);
            if (!writePNGWith(memory, level, strategy, filters))
               continue;
            const U32 size = memory.getPosition();
            if (best.empty() || size < best.size())
               best.assign(trial.begin(), trial.begin() + size);
         }
   if (best.empty())
      return writePNGWith(stream, DefaultLevel, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS);
   return stream.write(U32(best.size()), best.data()) && streamOk(stream);
}

bool GBitmap::writePNGUncompressed(Stream& stream) const
{
   if (!isWritable(*this))
      return false;
   return writePNGWith(stream, 0, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE);
}
