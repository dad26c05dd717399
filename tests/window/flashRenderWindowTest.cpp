// The Flash renderer back-end's pixels: `flashrun render` draws frames of
// the player tests' render.swf (tests/flash/render.swfd) through
// render_handler_tw in the game's window, and the written images are read
// back.
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "dgl/gBitmap.h"
#include "display/displayEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// The frame drawn into a 200 x 100 image, or no image when flashrun failed.
bool renderFrame(int frame, GBitmap& out)
{
   const std::string png = std::string(::testing::TempDir()) + "flashRender" +
                           std::to_string(frame) + ".png";
   const std::string command = std::string(GAME_BINARY_DIR "/tools/flashrun render ") +
                               GAME_BINARY_DIR "/tests/flash/movies/render.swf --frame " +
                               std::to_string(frame) + " --size 200x100 " + png;
   const int status = std::system(command.c_str());
   EXPECT_EQ(status, 0) << command;
   FrameAllocator::init();  // the PNG reader's scratch memory
   FileStream stream;
   const bool read = status == 0 && stream.open(png.c_str(), FileStream::ModeRead) &&
                     out.readPNG(stream);
   std::remove(png.c_str());
   return read;
}

struct Probe
{
   const char* what;
   int x, y;
   int r, g, b;
};

void expectPixels(int frame, std::initializer_list<Probe> probes)
{
   GBitmap image;
   ASSERT_TRUE(renderFrame(frame, image)) << "frame " << frame;
   for (const Probe& p : probes)
   {
      const U8* pixel =
          image.getBits() + (size_t(p.y) * image.getWidth() + size_t(p.x)) * image.getBytesPerPixel();
      EXPECT_NEAR(pixel[0], p.r, 1) << p.what;
      EXPECT_NEAR(pixel[1], p.g, 1) << p.what;
      EXPECT_NEAR(pixel[2], p.b, 1) << p.what;
   }
}

} // namespace

TEST(FlashRenderWindow, ShapesBitmapFillsTransformsAndMasksReachTheScreen)
{
   SKIP_WITHOUT_DISPLAY();
   expectPixels(0, {{"inside the red square", 40, 40, 255, 0, 0},
                    {"the background", 10, 10, 0, 0, 255}});
   // Inside the bitmap both fills agree; beyond it the clamped fill repeats
   // its edge texel (white) and the repeated one starts over (green).
   expectPixels(1, {{"clamped, inside", 14, 14, 0, 128, 0},
                    {"repeated, inside", 114, 14, 0, 128, 0},
                    {"clamped, beyond", 46, 14, 255, 255, 255},
                    {"repeated, beyond", 146, 14, 0, 128, 0}});
   // Halved, then red added by the second pass where the texture has red.
   expectPixels(2, {{"white cell, red added", 22, 14, 255, 128, 128},
                    {"green cell, halved", 14, 14, 0, 64, 0}});
   // The circle mask cuts the rectangle's corners.
   expectPixels(3, {{"inside the circle", 50, 50, 0, 255, 0},
                    {"the rectangle's corner, outside the circle", 22, 22, 0, 0, 255},
                    {"inside the circle's edge", 78, 50, 0, 255, 0}});
}
