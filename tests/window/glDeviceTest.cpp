// The display device on a real OpenGL driver (Mesa on the build's Xvfb).
#include "window/windowFixture.h"

#include <GL/gl.h>

namespace {

using GLDevice = WindowTest;

TEST_F(GLDevice, FirstWindowHasAContextAndTheDriverRecord)
{
   EXPECT_EQ(Video::getResolution(), (Resolution{800, 600, 32}));
   EXPECT_EQ(Video::getDesktopResolution(), (Resolution{1920, 1200, 32}));
   ASSERT_TRUE(gGLCaps.initialised);
   EXPECT_TRUE(gGLCaps.ARB_multitexture && gGLCaps.EXT_texture_compression_s3tc);
   EXPECT_FALSE(gGLCaps.ARB_texture_non_power_of_two);
   EXPECT_GE(gGLCaps.textureUnits, 2);
   EXPECT_GE(gGLCaps.lightCount, 8);

   // The context draws: the cleared frame reads back black.
   GLubyte pixel[4] = {1, 2, 3, 4};
   glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
   EXPECT_EQ(pixel[0] | pixel[1] | pixel[2], 0);
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLDevice, ModeChangeGivesAContextOnTheWholeNewWindow)
{
   ConsoleCapture capture;
   const struct
   {
      const char* what;
      bool frameFirst;  ///< a frame shown first: SDL restarts, else the window is kept
      Resolution mode;
   } cases[] = {
      {"kept window", false, {1024, 768, 32}},
      {"after a frame", true, {1280, 1024, 32}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      if (c.frameFirst)
         Video::swapBuffers();
      ASSERT_TRUE(Video::setResolution(c.mode.w, c.mode.h, 0));
      EXPECT_EQ(Video::getResolution(), c.mode);
      GLint viewport[4] = {};
      GLint scissor[4] = {};
      glGetIntegerv(GL_VIEWPORT, viewport);
      glGetIntegerv(GL_SCISSOR_BOX, scissor);
      EXPECT_EQ(viewport[2], c.mode.w);
      EXPECT_EQ(viewport[3], c.mode.h);
      EXPECT_EQ(scissor[2], c.mode.w);
      EXPECT_EQ(scissor[3], c.mode.h);
      // The window has the new size: its far corner clears and reads back.
      GLubyte pixel[4] = {0, 0, 0, 0};
      glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glReadPixels(c.mode.w - 1, c.mode.h - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
      EXPECT_EQ(pixel[0] & pixel[1] & pixel[2], 255);
   }
   EXPECT_TRUE(gGLCaps.initialised);
   // Xvfb's GLX has no swap control: vertical sync cannot be set.
   EXPECT_FALSE(Video::setVerticalSync(true));
   EXPECT_FALSE(Video::getVerticalSync());
}

} // namespace
