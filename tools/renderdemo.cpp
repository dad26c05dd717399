// renderdemo SCENE OUT.png [SHAPE.dts]
//
// Opens the display device at 800 x 600 (as the game's canvas does), draws
// one fixed scene through the render device (tools/scenes), reads the back
// buffer and writes it as a PNG file.  The scenes are listed in
// tools/scenes/renderScenes.cpp.  Console errors go to standard error.
// Scenes that draw generated content (fonts, skins) read it from the game's
// folders: run those in the build's sample folder.  The mesh scenes draw the
// shape file given as the third argument (made by mkshape).
//
// Exit status: 0 when the file was written, 1 when the window could not
// open, the scene's content was missing or the file could not be written,
// 2 on bad usage.

#include "console/console.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"
#include "scenes/renderScenes.h"

#include <cstdio>
#include <filesystem>

namespace {

/// Reads the whole window and writes it as a PNG file.  A relative path is
/// the working folder's (file streams would look in the game's folders).
bool writeWindow(const char* path)
{
   const Point2I size = Video::getWindowSize();
   GBitmap bitmap(U32(size.x), U32(size.y), false, GBitmap::RGBA);
   if (readFrameBuffer(0, 0, size.x, size.y, bitmap.getWritableBits()) == 0)
      return false;
   FileStream stream;
   const std::string fullPath = std::filesystem::absolute(path).string();
   return stream.open(fullPath.c_str(), FileStream::ModeWrite) && bitmap.writePNG(stream);
}

} // namespace

int main(int argc, char** argv)
{
   const RenderScene* scene = argc == 3 || argc == 4 ? findRenderScene(argv[1]) : nullptr;
   if (!scene)
   {
      std::fprintf(stderr, "usage: renderdemo SCENE OUT.png [SHAPE.dts] (scenes: %s)\n",
                   renderSceneNames());
      return 2;
   }
   if (argc == 4)
      setSceneShape(argv[3]);

   openSceneWindow("renderdemo");
   const bool drawn = scene->draw();
   const bool written = drawn && writeWindow(argv[2]);
   if (drawn && !written)
      Con::errorf("renderdemo: cannot write %s", argv[2]);

   closeSceneWindow();
   return written ? 0 : 1;
}
