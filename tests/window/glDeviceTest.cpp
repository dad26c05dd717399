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

TEST_F(GLDevice, ModeChangeMakesANewContext)
{
   ConsoleCapture capture;
   ASSERT_TRUE(Video::setResolution(1024, 768, 0));
   EXPECT_EQ(Video::getResolution(), (Resolution{1024, 768, 32}));
   GLint viewport[4] = {};
   glGetIntegerv(GL_VIEWPORT, viewport);
   EXPECT_EQ(viewport[2], 1024);
   EXPECT_EQ(viewport[3], 768);
   EXPECT_TRUE(gGLCaps.initialised);
   // Xvfb's GLX has no swap control: vertical sync cannot be set.
   EXPECT_FALSE(Video::setVerticalSync(true));
   EXPECT_FALSE(Video::getVerticalSync());
}

} // namespace
