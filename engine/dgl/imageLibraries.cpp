// The libpng, libjpeg and giflib entry points of the bitmap codecs, each
// forwarding to Debian's library, which the first of them loads (see
// platform/loadedLibrary.h): a run that reads and writes no image file loads
// none of the three.  The lists hold every codec function the program, its
// tools and tests call; a call of one missing from them fails at link time,
// since nothing else defines these names.  zlib stays linked: archives,
// compiled movies and image writers call it from many places.
#include "platform/loadedLibrary.h"

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

// X(result, name, (parameters), (arguments))
#define GAME_PNG_ENTRY_POINTS(X)                                                                   \
   X(png_infop, png_create_info_struct, (png_const_structrp png_ptr), (png_ptr))                   \
   X(png_structp, png_create_read_struct_2, (png_const_charp user_png_ver, png_voidp error_ptr,    \
     png_error_ptr error_fn, png_error_ptr warn_fn, png_voidp mem_ptr, png_malloc_ptr malloc_fn,   \
     png_free_ptr free_fn),                                                                        \
     (user_png_ver, error_ptr, error_fn, warn_fn, mem_ptr, malloc_fn, free_fn))                    \
   X(png_structp, png_create_write_struct_2, (png_const_charp user_png_ver, png_voidp error_ptr,   \
     png_error_ptr error_fn, png_error_ptr warn_fn, png_voidp mem_ptr, png_malloc_ptr malloc_fn,   \
     png_free_ptr free_fn),                                                                        \
     (user_png_ver, error_ptr, error_fn, warn_fn, mem_ptr, malloc_fn, free_fn))                    \
   X(void, png_destroy_read_struct, (png_structpp png_ptr_ptr, png_infopp info_ptr_ptr,            \
     png_infopp end_info_ptr_ptr),                                                                 \
     (png_ptr_ptr, info_ptr_ptr, end_info_ptr_ptr))                                                \
   X(void, png_destroy_write_struct, (png_structpp png_ptr_ptr, png_infopp info_ptr_ptr),          \
     (png_ptr_ptr, info_ptr_ptr))                                                                  \
   X(png_byte, png_get_bit_depth, (png_const_structrp png_ptr, png_const_inforp info_ptr),         \
     (png_ptr, info_ptr))                                                                          \
   X(png_byte, png_get_color_type, (png_const_structrp png_ptr, png_const_inforp info_ptr),        \
     (png_ptr, info_ptr))                                                                          \
   X(png_uint_32, png_get_image_height, (png_const_structrp png_ptr, png_const_inforp info_ptr),   \
     (png_ptr, info_ptr))                                                                          \
   X(png_uint_32, png_get_image_width, (png_const_structrp png_ptr, png_const_inforp info_ptr),    \
     (png_ptr, info_ptr))                                                                          \
   X(png_voidp, png_get_io_ptr, (png_const_structrp png_ptr), (png_ptr))                           \
   X(size_t, png_get_rowbytes, (png_const_structrp png_ptr, png_const_inforp info_ptr),            \
     (png_ptr, info_ptr))                                                                          \
   X(png_uint_32, png_get_valid, (png_const_structrp png_ptr, png_const_inforp info_ptr,           \
     png_uint_32 flag),                                                                            \
     (png_ptr, info_ptr, flag))                                                                    \
   X(void, png_read_end, (png_structrp png_ptr, png_inforp info_ptr), (png_ptr, info_ptr))         \
   X(void, png_read_image, (png_structrp png_ptr, png_bytepp image), (png_ptr, image))             \
   X(void, png_read_info, (png_structrp png_ptr, png_inforp info_ptr), (png_ptr, info_ptr))        \
   X(void, png_read_update_info, (png_structrp png_ptr, png_inforp info_ptr), (png_ptr, info_ptr)) \
   X(void, png_set_IHDR, (png_const_structrp png_ptr, png_inforp info_ptr, png_uint_32 width,      \
     png_uint_32 height, int bit_depth, int color_type, int interlace_method,                      \
     int compression_method, int filter_method),                                                   \
     (png_ptr, info_ptr, width, height, bit_depth, color_type, interlace_method,                   \
      compression_method, filter_method))                                                          \
   X(void, png_set_chunk_cache_max, (png_structrp png_ptr, png_uint_32 user_chunk_cache_max),      \
     (png_ptr, user_chunk_cache_max))                                                              \
   X(void, png_set_chunk_malloc_max, (png_structrp png_ptr,                                        \
     png_alloc_size_t user_chunk_cache_max),                                                       \
     (png_ptr, user_chunk_cache_max))                                                              \
   X(void, png_set_compression_level, (png_structrp png_ptr, int level), (png_ptr, level))         \
   X(void, png_set_compression_strategy, (png_structrp png_ptr, int strategy),                     \
     (png_ptr, strategy))                                                                          \
   X(void, png_set_compression_window_bits, (png_structrp png_ptr, int window_bits),               \
     (png_ptr, window_bits))                                                                       \
   X(void, png_set_expand_gray_1_2_4_to_8, (png_structrp png_ptr), (png_ptr))                      \
   X(void, png_set_filter, (png_structrp png_ptr, int method, int filters),                        \
     (png_ptr, method, filters))                                                                   \
   X(void, png_set_gray_to_rgb, (png_structrp png_ptr), (png_ptr))                                 \
   X(int, png_set_interlace_handling, (png_structrp png_ptr), (png_ptr))                           \
   X(jmp_buf*, png_set_longjmp_fn, (png_structrp png_ptr, png_longjmp_ptr longjmp_fn,              \
     size_t jmp_buf_size),                                                                         \
     (png_ptr, longjmp_fn, jmp_buf_size))                                                          \
   X(void, png_set_palette_to_rgb, (png_structrp png_ptr), (png_ptr))                              \
   X(void, png_set_read_fn, (png_structrp png_ptr, png_voidp io_ptr, png_rw_ptr read_data_fn),     \
     (png_ptr, io_ptr, read_data_fn))                                                              \
   X(void, png_set_sig_bytes, (png_structrp png_ptr, int num_bytes), (png_ptr, num_bytes))         \
   X(void, png_set_strip_16, (png_structrp png_ptr), (png_ptr))                                    \
   X(void, png_set_tRNS_to_alpha, (png_structrp png_ptr), (png_ptr))                               \
   X(void, png_set_write_fn, (png_structrp png_ptr, png_voidp io_ptr, png_rw_ptr write_data_fn,    \
     png_flush_ptr output_flush_fn),                                                               \
     (png_ptr, io_ptr, write_data_fn, output_flush_fn))                                            \
   X(int, png_sig_cmp, (png_const_bytep sig, size_t start, size_t num_to_check),                   \
     (sig, start, num_to_check))                                                                   \
   X(void, png_write_end, (png_structrp png_ptr, png_inforp info_ptr), (png_ptr, info_ptr))        \
   X(void, png_write_image, (png_structrp png_ptr, png_bytepp image), (png_ptr, image))            \
   X(void, png_write_info, (png_structrp png_ptr, png_const_inforp info_ptr), (png_ptr, info_ptr))

/// libpng's error exits, which never return.
#define GAME_PNG_NORETURN_ENTRY_POINTS(X)                                                          \
   X(void, png_error, (png_const_structrp png_ptr, png_const_charp error_message),                 \
     (png_ptr, error_message))                                                                     \
   X(void, png_longjmp, (png_const_structrp png_ptr, int val), (png_ptr, val))

// Each row gives a result type, a name, the typed parameters and the bare arguments; the inner
// parentheses hide their commas, so X receives four arguments. A row must agree with the
// declaration in jpeglib.h, and its arguments must repeat the parameter names in the same order.
// jpeg_CreateCompress and jpeg_CreateDecompress stand here because jpeg_create_compress and
// jpeg_create_decompress are macros that call them with the header's version number and the
// structure's size. The order of rows has no effect, but each line except the last needs its
// closing backslash.
#define GAME_JPEG_ENTRY_POINTS(X)                                                                  \
   X(void, jpeg_CreateCompress, (j_compress_ptr cinfo, int version, size_t structsize),            \
     (cinfo, version, structsize))                                                                 \
   X(void, jpeg_CreateDecompress, (j_decompress_ptr cinfo, int version, size_t structsize),        \
     (cinfo, version, structsize))                                                                 \
   X(void, jpeg_destroy_compress, (j_compress_ptr cinfo), (cinfo))                                 \
   X(void, jpeg_destroy_decompress, (j_decompress_ptr cinfo), (cinfo))                             \
   X(void, jpeg_finish_compress, (j_compress_ptr cinfo), (cinfo))                                  \
   X(boolean, jpeg_finish_decompress, (j_decompress_ptr cinfo), (cinfo))                           \
   X(int, jpeg_read_header, (j_decompress_ptr cinfo, boolean require_image),                       \
     (cinfo, require_image))                                                                       \
   X(JDIMENSION, jpeg_read_scanlines, (j_decompress_ptr cinfo, JSAMPARRAY scanlines,               \
     JDIMENSION max_lines),                                                                        \
     (cinfo, scanlines, max_lines))                                                                \
   X(boolean, jpeg_resync_to_restart, (j_decompress_ptr cinfo, int desired), (cinfo, desired))     \
   X(void, jpeg_set_defaults, (j_compress_ptr cinfo), (cinfo))                                     \
   X(void, jpeg_set_quality, (j_compress_ptr cinfo, int quality, boolean force_baseline),          \
     (cinfo, quality, force_baseline))                                                             \
   X(void, jpeg_start_compress, (j_compress_ptr cinfo, boolean write_all_tables),                  \
     (cinfo, write_all_tables))                                                                    \
   X(boolean, jpeg_start_decompress, (j_decompress_ptr cinfo), (cinfo))                            \
   X(struct jpeg_error_mgr*, jpeg_std_error, (struct jpeg_error_mgr* err), (err))                  \
   X(JDIMENSION, jpeg_write_scanlines, (j_compress_ptr cinfo, JSAMPARRAY scanlines,                \
     JDIMENSION num_lines),                                                                        \
     (cinfo, scanlines, num_lines))

// These rows cover decoding alone: giflib's encoder functions, which begin with EGif, have no row,
// so code that calls one needs a new row first. DGifOpen takes a read callback and a pointer for
// it, which lets a caller decode from something other than a named file. Opening and closing
// report errors through an int pointer, because a failed open has no GifFileType to carry the code
// and a finished close has released it.
#define GAME_GIF_ENTRY_POINTS(X)                                                                   \
   X(int, DGifCloseFile, (GifFileType* GifFile, int* ErrorCode), (GifFile, ErrorCode))             \
   X(int, DGifGetExtension, (GifFileType* GifFile, int* GifExtCode, GifByteType** GifExtension),   \
     (GifFile, GifExtCode, GifExtension))                                                          \
   X(int, DGifGetExtensionNext, (GifFileType* GifFile, GifByteType** GifExtension),                \
     (GifFile, GifExtension))                                                                      \
   X(int, DGifGetImageDesc, (GifFileType* GifFile), (GifFile))                                     \
   X(int, DGifGetLine, (GifFileType* GifFile, GifPixelType* GifLine, int GifLineLen),              \
     (GifFile, GifLine, GifLineLen))                                                               \
   X(int, DGifGetRecordType, (GifFileType* GifFile, GifRecordType* GifType), (GifFile, GifType))   \
   X(GifFileType*, DGifOpen, (void* userPtr, InputFunc readFunc, int* Error),                      \
     (userPtr, readFunc, Error))

namespace {

/// Debian's libpng (package libpng16-16), libjpeg (libjpeg62-turbo) and
/// giflib (libgif7), by their run-time names.
constexpr const char* PngLibraryName = "libpng16.so.16";
// The number in the name stands for the library's binary interface and has to go with the
// jpeglib.h this program is compiled against. Callers allocate jpeg_compress_struct and
// jpeg_decompress_struct themselves, with the header's layout, and the library compares the
// version and size passed to jpeg_CreateCompress and jpeg_CreateDecompress with its own. A name
// changed without the header still compiles and links, and the disagreement appears only at run
// time.
constexpr const char* JpegLibraryName = "libjpeg.so.62";
// gif_lib.h exposes the fields of GifFileType, and DGifOpen has no version or size parameter as
// the jpeg create calls have. A library whose layout differs from the header would not be noticed
// at opening, and fields would be read from the wrong places. Change this name and the header used
// for compiling together. Because the name is a plain string, the linker checks neither its
// spelling nor that the library is installed.
constexpr const char* GifLibraryName = "libgif.so.7";

// Makes one lookup function for each library, taking an entry point's name and giving its address.
// With separate functions a PNG name is looked up in libpng alone. They must stand before the
// forwarders that call them, and they can stay in the unnamed namespace since the forwarders are
// defined in this same source.
GAME_LIBRARY_SYMBOL_FUNCTION(pngSymbol, openLoadedLibrary, PngLibraryName)

GAME_LIBRARY_SYMBOL_FUNCTION(jpegSymbol, openLoadedLibrary, JpegLibraryName)

GAME_LIBRARY_SYMBOL_FUNCTION(gifSymbol, openLoadedLibrary, GifLibraryName)

} // namespace

// A list calls its X with four arguments and cannot say which library they belong to; this adapter
// puts the lookup function in front and passes the four on. The parenthesised groups stay whole on
// the way: the row of png_sig_cmp has three parameters but still counts as four arguments. A row
// is needed for what a png.h macro expands to, so source that writes png_jmpbuf needs the row of
// png_set_longjmp_fn.
#define GAME_PNG_FORWARD(...) GAME_FORWARD_ENTRY_POINT(pngSymbol, __VA_ARGS__)
// Nothing in the types ties a list to its lookup function. A JPEG row sent through pngSymbol would
// compile and link, and then search libpng for a jpeg name at run time. The list, the adapter and
// the library name have to be paired by hand, here and in the expansions below.
#define GAME_JPEG_FORWARD(...) GAME_FORWARD_ENTRY_POINT(jpegSymbol, __VA_ARGS__)
// Traced for one row, DGifOpen becomes GAME_FORWARD_ENTRY_POINT(gifSymbol, GifFileType*, DGifOpen,
// (void* userPtr, InputFunc readFunc, int* Error), (userPtr, readFunc, Error)). The first group
// declares the parameters and the second passes them on, which is why a row needs both.
#define GAME_GIF_FORWARD(...) GAME_FORWARD_ENTRY_POINT(gifSymbol, __VA_ARGS__)
// The lists expand at global scope, outside the unnamed namespace, because other sources call
// these names with external C linkage. A libpng error can leave through longjmp, and a libjpeg
// error_exit handler can do the same; such a jump crosses the forwarder's frame, so a forwarder
// must hold no local object with a destructor. png_error and png_longjmp have their own list and
// body: they never return, so theirs ends in an unreachable mark. Their static pointer is looked
// up at the first call and reused after it.
GAME_PNG_ENTRY_POINTS(GAME_PNG_FORWARD)
GAME_JPEG_ENTRY_POINTS(GAME_JPEG_FORWARD)
GAME_GIF_ENTRY_POINTS(GAME_GIF_FORWARD)

#define GAME_PNG_NORETURN_FORWARD(result, name, parameters, arguments)                             \
   extern "C" result name parameters                                                                \
   {                                                                                                \
      static auto const real = reinterpret_cast<decltype(&name)>(pngSymbol(#name));                 \
      real arguments;                                                                               \
      __builtin_unreachable();                                                                      \
   }
GAME_PNG_NORETURN_ENTRY_POINTS(GAME_PNG_NORETURN_FORWARD)
