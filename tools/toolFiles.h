#pragma once
// What the content tools share: the engine's file streams look relative paths
// up in the game's folders, while a tool's arguments mean the working folder;
// and writing one bitmap as a PNG or BMP file.
#include "core/fileStream.h"
#include "dgl/gBitmap.h"

#include <string>
#include <unistd.h>

/// A path of the working folder as the engine's streams need it.
inline std::string toolAbsolutePath(const std::string& path)
{
   if (!path.empty() && path[0] == '/')
      return path;
   char cwd[4096];
   if (!getcwd(cwd, sizeof(cwd)))
      return path;
   return std::string(cwd) + "/" + path;
}

/// Writes the bitmap as a BMP or a PNG file; false (and no file left) on failure.
inline bool toolWriteBitmapFile(const GBitmap& bitmap, const std::string& path, bool bmp)
{
   const std::string full = toolAbsolutePath(path);
   FileStream stream;
   if (!stream.open(full.c_str(), FileStream::ModeWrite))
      return false;
   const bool ok = bmp ? bitmap.writeBMP(stream) : bitmap.writePNG(stream);
   stream.close();
   if (!ok)
      unlink(full.c_str());
   return ok;
}

/// Writes the bitmap as a PNG file; false (and no file left) on failure.
inline bool toolWritePNG(const GBitmap& bitmap, const std::string& path)
{
   return toolWriteBitmapFile(bitmap, path, false);
}

/// A BMP file when the path ends in ".bmp", else a PNG file.
inline bool toolWriteImage(const GBitmap& bitmap, const std::string& path)
{
   const bool bmp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
   return toolWriteBitmapFile(bitmap, path, bmp);
}
