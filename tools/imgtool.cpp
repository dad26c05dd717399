// imgtool: looks at images from outside the game.
//
//   imgtool info FILE       format name, width, height, mip levels and cube
//                           flag of the image as the game loads it
//   imgtool dump FILE OUT   level 0 of face 0 as raw RGBA bytes, rows top to
//                           bottom, as getPixelColor reads them
//   imgtool convert IN OUT  IN written by the writer OUT's extension names
//                           (.png, .jpg, .bmp, .bm8, .dbm, .dds uncompressed)
//
// Files are read through the loaders the game registers for their
// extensions.  Errors go to standard error with exit status 1; bad usage
// gives 2.
#include "console/console.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void printToStderr(U32, const char* text)
{
   std::fprintf(stderr, "%s\n", text);
}

/// File streams look relative paths up in the game's folders: the tool means
/// the working folder.
std::string absolutePath(const char* path)
{
   if (path[0] == '/')
      return path;
   char cwd[4096];
   if (!getcwd(cwd, sizeof(cwd)))
      return path;
   return std::string(cwd) + "/" + path;
}

int fail(const char* format, const char* argument)
{
   std::fprintf(stderr, format, argument);
   std::fputc('\n', stderr);
   return 1;
}

GBitmap* load(const char* path)
{
   FileStream stream;
   if (!stream.open(absolutePath(path).c_str(), FileStream::ModeRead))
      return nullptr;
   ResourceObj* resource = ResourceMgr::getShared()->createFromStream(path, stream);
   return static_cast<GBitmap*>(resource);
}

int info(const GBitmap& bitmap)
{
   std::printf("format=%s width=%u height=%u mips=%u cube=%d\n",
               GBitmap::getFormatName(bitmap.getFormat()), bitmap.getWidth(), bitmap.getHeight(),
               bitmap.getNumMipLevels(), bitmap.isCubeMap() ? 1 : 0);
   return 0;
}

int dump(const GBitmap& bitmap, const char* out)
{
   const U32 width = bitmap.getWidth();
   const U32 height = bitmap.getHeight();
   std::vector<U8> bytes;
   bytes.reserve(size_t(width) * height * 4);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         ColorI c;
         if (!bitmap.getPixelColor(x, y, c))
            return fail("imgtool: %s pixels have no colours to dump",
                        GBitmap::getFormatName(bitmap.getFormat()));
         bytes.insert(bytes.end(), {c.red, c.green, c.blue, c.alpha});
      }
   FILE* file = std::fopen(out, "wb");
   if (!file)
      return fail("imgtool: cannot write %s", out);
   const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
   return std::fclose(file) == 0 && ok ? 0 : fail("imgtool: cannot write %s", out);
}

int convert(const GBitmap& bitmap, const char* out)
{
   const char* dot = strFindLastCharConst(out, '.');
   const std::string extension = dot ? dot : "";
   FileStream stream;
   if (!stream.open(absolutePath(out).c_str(), FileStream::ModeWrite))
      return fail("imgtool: cannot write %s", out);
   bool ok;
   if (!strCompareNoCase(extension.c_str(), ".png"))
      ok = bitmap.writePNG(stream);
   else if (!strCompareNoCase(extension.c_str(), ".jpg"))
      ok = bitmap.writeJPEG(stream);
   else if (!strCompareNoCase(extension.c_str(), ".bmp"))
      ok = bitmap.writeBMP(stream);
   else if (!strCompareNoCase(extension.c_str(), ".bm8"))
      ok = bitmap.writeBM8(stream);
   else if (!strCompareNoCase(extension.c_str(), ".dbm"))
      ok = bitmap.writeDBM(stream);
   else if (!strCompareNoCase(extension.c_str(), ".dds"))
      ok = bitmap.writeDDS(stream);
   else
   {
      stream.close();
      unlink(absolutePath(out).c_str());
      return fail("imgtool: no writer for %s", out);
   }
   stream.close();
   if (ok)
      return 0;
   unlink(absolutePath(out).c_str());
   return fail("imgtool: %s pixels cannot be written to this file type",
               GBitmap::getFormatName(bitmap.getFormat()));
}

int run(int argc, char** argv)
{
   const std::string command = argv[1];
   GBitmap* bitmap = load(argv[2]);
   if (!bitmap)
      return fail("imgtool: cannot load %s", argv[2]);
   int status;
   if (command == "info")
      status = info(*bitmap);
   else if (command == "dump")
      status = dump(*bitmap, argv[3]);
   else
      status = convert(*bitmap, argv[3]);
   bitmap->release();
   return status;
}

} // namespace

int main(int argc, char** argv)
{
   const std::string command = argc > 1 ? argv[1] : "";
   const bool known = (command == "info" && argc == 3) ||
                      ((command == "dump" || command == "convert") && argc == 4);
   if (!known)
   {
      std::fprintf(stderr, "usage: imgtool info FILE | dump FILE OUT | convert IN OUT\n");
      return 2;
   }
   // The loaders report through the console: all of it goes to stderr.
   Con::addOutputListener(printToStderr);
   StringTable::create();
   FrameAllocator::init();
   registerBitmapResourceTypes(*ResourceMgr::getShared());

   const int status = run(argc, argv);

   ResourceMgr::destroyShared();
   FrameAllocator::destroy();
   StringTable::destroy();
   return status;
}
