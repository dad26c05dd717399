// JPEG through libjpeg (struct version 62).  A source and a destination
// manager move the compressed bytes between the library and the engine's
// streams; scanlines are decoded straight into level 0 and encoded straight
// from it.
//
// libjpeg reports errors through error_exit, which must not return: ours
// prints the library's message (reading only) and longjmps back to the
// function that called into the library.  Those functions hold only plain
// locals.  Warnings (such as data that ends early, which the source meets
// with the usual end-of-image marker) stay quiet.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "dgl/bitmap_local.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

// jpeglib.h needs the FILE type first; jerror.h its types.
#include <jpeglib.h>
#include <jerror.h>

using namespace BitmapIO;

namespace {

constexpr U32 BufferSize = 16384;
/// Rows handed to the library per call.
constexpr U32 RowBatch = 16;
/// The decoder's working memory (the whole-image buffers of progressive
/// files) is refused beyond this.
constexpr long MaxDecoderMemory = 512L << 20;

S32 gJpegQuality = 90;

struct ErrorManager
{
   jpeg_error_mgr pub;
   jmp_buf jump;
   bool report;
};

void errorExit(j_common_ptr cinfo)
{
   ErrorManager* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
   if (errors->report)
   {
      char message[JMSG_LENGTH_MAX];
      cinfo->err->format_message(cinfo, message);
      Con::errorf("Error reading JPEG file:\n %s", message);
   }
   longjmp(errors->jump, 1);
}

void quietMessage(j_common_ptr)
{
}

void initErrors(ErrorManager& errors, bool report)
{
   jpeg_std_error(&errors.pub);
   errors.pub.error_exit = errorExit;
   errors.pub.output_message = quietMessage;
   errors.report = report;
}

// --- source ----------------------------------------------------------------------

struct Source
{
   jpeg_source_mgr pub;
   Stream* stream;
   bool atStart;
   JOCTET buffer[BufferSize];
};

void initSource(j_decompress_ptr cinfo)
{
   reinterpret_cast<Source*>(cinfo->src)->atStart = true;
}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
   Source* source = reinterpret_cast<Source*>(cinfo->src);
   U32 count = readSome(*source->stream, BufferSize, source->buffer);
   if (count == 0)
   {
      if (source->atStart)
         ERREXIT(cinfo, JERR_INPUT_EMPTY);
      // The data ends early: a fake end-of-image marker lets the decoder
      // finish with what it has, as libjpeg's own file source does.
      WARNMS(cinfo, JWRN_JPEG_EOF);
      source->buffer[0] = 0xFF;
      source->buffer[1] = JPEG_EOI;
      count = 2;
   }
   source->pub.next_input_byte = source->buffer;
   source->pub.bytes_in_buffer = count;
   source->atStart = false;
   return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
   jpeg_source_mgr* source = cinfo->src;
   if (count <= 0)
      return;
   while (count > long(source->bytes_in_buffer))
   {
      count -= long(source->bytes_in_buffer);
      fillInputBuffer(cinfo);
   }
   source->next_input_byte += count;
   source->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr)
{
}

void attachSource(jpeg_decompress_struct& cinfo, Source& source, Stream& stream)
{
   source.pub.init_source = initSource;
   source.pub.fill_input_buffer = fillInputBuffer;
   source.pub.skip_input_data = skipInputData;
   source.pub.resync_to_restart = jpeg_resync_to_restart;
   source.pub.term_source = termSource;
   source.pub.bytes_in_buffer = 0;
   source.pub.next_input_byte = nullptr;
   source.stream = &stream;
   cinfo.src = &source.pub;
}

// --- destination -----------------------------------------------------------------

struct Destination
{
   jpeg_destination_mgr pub;
   Stream* stream;
   JOCTET buffer[BufferSize];
};

void initDestination(j_compress_ptr cinfo)
{
   Destination* dest = reinterpret_cast<Destination*>(cinfo->dest);
   dest->pub.next_output_byte = dest->buffer;
   dest->pub.free_in_buffer = BufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
   Destination* dest = reinterpret_cast<Destination*>(cinfo->dest);
   if (!dest->stream->write(BufferSize, dest->buffer) || !streamOk(*dest->stream))
      ERREXIT(cinfo, JERR_FILE_WRITE);
   initDestination(cinfo);
   return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
   Destination* dest = reinterpret_cast<Destination*>(cinfo->dest);
   const U32 count = BufferSize - U32(dest->pub.free_in_buffer);
   if (count && (!dest->stream->write(count, dest->buffer) || !streamOk(*dest->stream)))
      ERREXIT(cinfo, JERR_FILE_WRITE);
}

// --- coding ----------------------------------------------------------------------

bool decode(jpeg_decompress_struct& cinfo, Source& source, Stream& stream, GBitmap& bitmap)
{
   if (setjmp(reinterpret_cast<ErrorManager*>(cinfo.err)->jump))
      return false;
   jpeg_create_decompress(&cinfo);
   attachSource(cinfo, source, stream);
   cinfo.mem->max_memory_to_use = MaxDecoderMemory;
   jpeg_read_header(&cinfo, TRUE);
   GBitmap::BitmapFormat format;
   if (cinfo.out_color_space == JCS_GRAYSCALE)
      format = GBitmap::Alpha;
   else if (cinfo.out_color_space == JCS_RGB)
      format = GBitmap::RGB;
   else
   {
      Con::errorf("GBitmap::readJPEG: only grey and RGB images are read");
      return false;
   }
   if (!isAcceptedSize(cinfo.image_width, cinfo.image_height))
   {
      Con::errorf("GBitmap::readJPEG: image size out of range");
      return false;
   }
   jpeg_start_decompress(&cinfo);

   bitmap.allocateBitmap(cinfo.output_width, cinfo.output_height, false, format);
   const U32 stride = cinfo.output_width * cinfo.output_components;
   if (stride != rowBytes(bitmap))
   {
      Con::errorf("GBitmap::readJPEG: unexpected row size");
      return false;
   }
   U8* bits = bitmap.getWritableBits(0);
   while (cinfo.output_scanline < cinfo.output_height)
   {
      JSAMPROW rows[RowBatch];
      const U32 first = cinfo.output_scanline;
      const U32 count = std::min<U32>(RowBatch, cinfo.output_height - first);
      for (U32 i = 0; i < count; ++i)
         rows[i] = bits + U64(first + i) * stride;
      jpeg_read_scanlines(&cinfo, rows, count);
   }
   jpeg_finish_decompress(&cinfo);
   return true;
}

bool encode(jpeg_compress_struct& cinfo, jpeg_destination_mgr* dest, const GBitmap& bitmap,
            S32 quality)
{
   if (setjmp(reinterpret_cast<ErrorManager*>(cinfo.err)->jump))
      return false;
   jpeg_create_compress(&cinfo);
   cinfo.dest = dest;
   cinfo.image_width = bitmap.getWidth();
   cinfo.image_height = bitmap.getHeight();
   cinfo.input_components = int(bitmap.getBytesPerPixel());
   cinfo.in_color_space = bitmap.getFormat() == GBitmap::RGB ? JCS_RGB : JCS_GRAYSCALE;
   jpeg_set_defaults(&cinfo);
   jpeg_set_quality(&cinfo, quality, FALSE);
   jpeg_start_compress(&cinfo, TRUE);

   const U32 stride = rowBytes(bitmap);
   U8* bits = const_cast<U8*>(bitmap.getBits(0));
   while (cinfo.next_scanline < cinfo.image_height)
   {
      JSAMPROW rows[RowBatch];
      const U32 first = cinfo.next_scanline;
      const U32 count = std::min<U32>(RowBatch, cinfo.image_height - first);
      for (U32 i = 0; i < count; ++i)
         rows[i] = bits + U64(first + i) * stride;
      jpeg_write_scanlines(&cinfo, rows, count);
   }
   jpeg_finish_compress(&cinfo);
   return true;
}

} // namespace

S32 GBitmap::getJpegQuality()
{
   return gJpegQuality;
}

void GBitmap::setJpegQuality(S32 quality)
{
   gJpegQuality = quality;
}

bool GBitmap::readJPEG(Stream& stream)
{
   // Zeroed, so that destroying is safe however far creating got.
   jpeg_decompress_struct cinfo = {};
   ErrorManager errors;
   Source source;
   initErrors(errors, true);
   cinfo.err = &errors.pub;
   freePixels();
   const bool ok = decode(cinfo, source, stream, *this);
   jpeg_destroy_decompress(&cinfo);
   if (!ok)
      freePixels();
   return ok;
}

bool GBitmap::writeJPEG(Stream& stream) const
{
   if (!mPixels || (mFormat != RGB && mFormat != Alpha) || getHeight() > MaxWriteHeight)
      return false;
   jpeg_compress_struct cinfo = {};
   ErrorManager errors;
   Destination dest;
   initErrors(errors, false);
   cinfo.err = &errors.pub;
   dest.pub.init_destination = initDestination;
   dest.pub.empty_output_buffer = emptyOutputBuffer;
   dest.pub.term_destination = termDestination;
   dest.stream = &stream;
   const bool ok = encode(cinfo, &dest.pub, *this, gJpegQuality);
   jpeg_destroy_compress(&cinfo);
   return ok && streamOk(stream);
}
