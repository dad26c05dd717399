// Textures on a real OpenGL driver, read back from OpenGL: enlargement to
// powers of two, the built-in image, and every texture surviving a cycle of
// zombify and resurrect.
#include "window/windowFixture.h"

#include <GL/glew.h>

namespace {

/// A level of the object's texture as OpenGL holds it.
std::vector<U8> readTexture(const TextureObject* object, GLenum format, U32 bytesPerPixel,
                            GLint level = 0)
{
   // The size is asked of OpenGL for the level being read, so the buffer fits whatever was really
   // uploaded, not what the object says of itself.
   glBindTexture(GL_TEXTURE_2D, getTextureGLName(object->handle));
   GLint width = 0, height = 0;
   glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
   glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
   std::vector<U8> pixels(size_t(width) * height * bytesPerPixel);
   // With the default alignment of 4, OpenGL pads each row: 2 RGB pixels would take 8 bytes
   // instead of 6 and overrun the tightly sized vector.
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, pixels.data());
   glBindTexture(GL_TEXTURE_2D, 0);
   return pixels;
}

} // namespace

using TextureWindow = TextureWindowTest;

TEST_F(TextureWindow, EnlargedImagesRepeatTheirLastRowAndColumn)
{
   GBitmap* source = new GBitmap(100, 60, false, GBitmap::RGB);
   // The factors keep each channel below 256 (at most 198, 236 and 158), so no value wraps and
   // neighbouring rows and columns differ.
   for (U32 y = 0; y < 60; ++y)
      for (U32 x = 0; x < 100; ++x)
         source->setPixelColor(x, y, ColorI(U8(x * 2), U8(y * 4), U8(x + y)));
   TextureObject* object = TextureManager::registerTexture("npot", source, BitmapTexture, 0);
   ASSERT_NE(object->handle, 0u);
   // The object keeps the size of the source image, while the texture in OpenGL has the next
   // powers of two, 128 x 64.
   EXPECT_EQ(object->bitmapWidth, 100);
   EXPECT_EQ(object->bitmapHeight, 60);

   glBindTexture(GL_TEXTURE_2D, getTextureGLName(object->handle));
   GLint width = 0, height = 0;
   glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
   glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
   EXPECT_EQ(width, 128);
   EXPECT_EQ(height, 64);
   const std::vector<U8> pixels = readTexture(object, GL_RGB, 3);
   ASSERT_EQ(pixels.size(), 128u * 64 * 3);
   for (U32 y = 0; y < 64; ++y)
      for (U32 x = 0; x < 128; ++x)
      {
         // Past the source's edge the last column and row are expected again: texel (127, 63) must
         // equal source pixel (99, 59), which is 198, 236, 158.
         const U32 sx = std::min(x, 99u), sy = std::min(y, 59u);
         const U8* p = &pixels[(y * 128 + x) * 3];
         ASSERT_EQ(p[0], U8(sx * 2)) << x << "," << y;
         ASSERT_EQ(p[1], U8(sy * 4)) << x << "," << y;
         ASSERT_EQ(p[2], U8(sx + sy)) << x << "," << y;
      }

   // A DXT1 image that cannot be enlarged is the built-in one: white on black.
   TextureObject* dxt = TextureManager::registerTexture(
      "dxt", new GBitmap(100, 60, false, GBitmap::DXT1), BitmapTexture, 0);
   const std::vector<U8> standIn = readTexture(dxt, GL_RGB, 3);
   ASSERT_EQ(standIn.size(), 64u * 64 * 3);
   EXPECT_GT(std::count(standIn.begin(), standIn.end(), U8(255)), 0);
   // Zeros and 255s together make up the whole image, so no other value occurs; the check before
   // it rules out an image that is black all over.
   EXPECT_EQ(std::count(standIn.begin(), standIn.end(), U8(0)) +
                std::count(standIn.begin(), standIn.end(), U8(255)),
             S64(standIn.size()));
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureWindow, FlushingTheCacheRebuildsEveryTexture)
{
   GBitmap* mesh = new GBitmap(16, 8, false, GBitmap::RGB);
   for (U32 y = 0; y < 8; ++y)
      for (U32 x = 0; x < 16; ++x)
         mesh->setPixelColor(x, y, ColorI(U8(x * 16), U8(y * 32), 7));
   TextureObject* a = TextureManager::registerTexture("a", mesh, MeshTexture, 1);
   TextureObject* b = TextureManager::registerTexture(
      "b", solidBitmap(4, 4, ColorI(10, 20, 30, 40)), BitmapTexture, 0);
   // These copies must be taken before the flush, which replaces the textures they are compared
   // with. Level 2 of the 16 x 8 image is 4 x 2, so the smaller levels are covered too.
   const std::vector<U8> aLevel0 = readTexture(a, GL_RGB, 3, 0);
   const std::vector<U8> aLevel2 = readTexture(a, GL_RGB, 3, 2);
   const std::vector<U8> bLevel0 = readTexture(b, GL_RGBA, 4);
   const U32 aHandle = a->handle;

   // Capturing starts after both registrations, so the exact comparison sees only what the flush
   // prints.
   ConsoleCapture capture;
   Con::executef("flushTextureCache");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "Zombifying the TextureManager...", "  Done, zombied 2 textures.",
                                 "Resurrecting the TextureManager...",
                                 "  Done, resurrected 2 textures."}));
   // A new handle in the same object shows the texture was really rebuilt; without this check, a
   // flush that did nothing would pass the pixel comparisons.
   EXPECT_NE(a->handle, aHandle);
   EXPECT_EQ(readTexture(a, GL_RGB, 3, 0), aLevel0);
   EXPECT_EQ(readTexture(a, GL_RGB, 3, 2), aLevel2);
   EXPECT_EQ(readTexture(b, GL_RGBA, 4), bLevel0);
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
