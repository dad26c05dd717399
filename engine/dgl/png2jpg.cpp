// png2jpg: the script function that turns a PNG into JPEG files, the colour
// into one and, for an image with alpha, the alpha channel as a grey image
// into a second ("x.png" gives "x.jpg" and "x.alpha.jpg").  Paths follow the
// rule of the script library's file functions: relative, inside the game's
// folders.  The JPEG quality it sets stays set afterwards.
#include "console/console.h"
#include "console/gamePath.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "dgl/gBitmap.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr S32 DefaultQuality = 90;
constexpr S32 AlphaQuality = 60;

/// The path with its first ".png" and what follows replaced by ending, or
/// with ending appended when it has none.
std::string renamed(const std::string& path, const char* ending)
{
   const size_t at = path.find(".png");
   return (at == std::string::npos ? path : path.substr(0, at)) + ending;
}

/// Writes one bitmap as PNG when the name says ".png", else as JPEG.
bool writeImage(const GBitmap& bitmap, const std::string& name, const char* what)
{
   char expanded[1024];
   if (!Con::expandGamePath(expanded, sizeof(expanded), name.c_str(), "png2jpg"))
      return false;
   FileStream stream;
   if (!ResourceFacade::openFileForWrite(stream, expanded, FileStream::ModeWrite))
   {
      Con::printf("Error: unable to open file: %s for writing\n", name.c_str());
      return false;
   }
   const bool asPng = name.find(".png") != std::string::npos;
   if (asPng ? bitmap.writePNG(stream) : bitmap.writeJPEG(stream))
      return true;
   Con::printf("Error: couldn't write %s as a %s\n", what, asPng ? "png" : "jpg");
   return false;
}

S32 convertPngToJpeg(const char* path, S32 quality)
{
   GBitmap::setJpegQuality(quality);
   Con::printf("Converting file: %s", path);
   const std::string colorName = renamed(path, ".jpg");
   const std::string alphaName = renamed(path, ".alpha.jpg");

   char expanded[1024];
   if (!Con::expandGamePath(expanded, sizeof(expanded), path, "png2jpg"))
      return -1;
   FileStream stream;
   if (!stream.open(expanded, FileStream::ModeRead))
   {
      Con::printf("Error: unable to open file: %s for reading\n", path);
      return -1;
   }
   GBitmap source;
   if (!source.readPNG(stream))
   {
      Con::printf("Error: unable to read %s as a .PNG\n", path);
      return -1;
   }
   if (source.getFormat() != GBitmap::RGB && source.getFormat() != GBitmap::RGBA)
   {
      Con::printf("Error: %s is not a 24 or 32-bit .PNG\n", path);
      return 0;
   }

   const U32 width = source.getWidth(), height = source.getHeight();
   GBitmap color(width, height, false, GBitmap::RGB);
   GBitmap alpha(width, height, false, GBitmap::Alpha);
   const bool hasAlpha = source.getFormat() == GBitmap::RGBA;
   if (hasAlpha)
   {
      const U8* in = source.getBits();
      U8* rgb = color.getWritableBits();
      U8* a = alpha.getWritableBits();
      for (U32 i = 0; i < width * height; ++i)
      {
         std::memcpy(rgb + 3 * i, in + 4 * i, 3);
         a[i] = in[4 * i + 3];
      }
      Con::printf("texture: width=%i, height=%i\n", S32(width), S32(height));
   }
   if (!writeImage(hasAlpha ? color : source, colorName, "RGB"))
      return -1;
   if (hasAlpha)
   {
      GBitmap::setJpegQuality(AlphaQuality);
      if (!writeImage(alpha, alphaName, "alpha"))
         return -1;
   }
   return 0;
}

} // namespace

ConsoleFunction(png2jpg, S32, 2, 3, "png2jpg(file.png, [jpegQuality])")
{
   return convertPngToJpeg(argv[1], argc == 3 ? std::atoi(argv[2]) : DefaultQuality);
}
