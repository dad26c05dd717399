// The texture manager over the render device: what OpenGL is asked for when
// a texture is registered, bound with its sampler flags, and released.
#include "renderTest.h"

#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

namespace {

class TextureDeviceTest : public RenderTest
{
protected:
   void SetUp() override
   {
      RenderTest::SetUp();
      TextureManager::create();
   }
   void TearDown() override
   {
      TextureManager::destroy();
      TextureManager::setDevice(nullptr);
      RenderTest::TearDown();
   }
};

} // namespace

TEST_F(TextureDeviceTest, TexturesReachOpenGLEnlargedWithTheirSamplerFlags)
{
   // Made before the device is installed: the texture follows on installation.
   TextureObject* object = TextureManager::registerTexture(
      "npot", new GBitmap(100, 60, false, GBitmap::RGB), BitmapTexture, 1);
   EXPECT_EQ(object->handle, 0u);
   EXPECT_TRUE(rec.calls.empty());

   TextureManager::setDevice(getRenderTextureDevice());
   ASSERT_NE(object->handle, 0u);
   EXPECT_EQ(rec.count("glGenTextures"), 1u);
   const std::vector<std::string> images = rec.callsOf("glTexImage2D");
   ASSERT_EQ(images.size(), 1u);
   // Every argument but the pixel pointer.
   std::string prefix = gl("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB8, 128, 64, 0, GL_RGB,
                           GL_UNSIGNED_BYTE);
   prefix.back() = ',';
   EXPECT_EQ(images[0].rfind(prefix, 0), 0u) << images[0];
   EXPECT_EQ(object->vmem, 128u * 64 * 3);

   const GLuint name = getTextureGLName(object->handle);
   rec.clear();
   bindTexture(object->handle);
   EXPECT_EQ(rec.calls,
             (std::vector<std::string>{
                gl("glBindTexture", GL_TEXTURE_2D, name),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
                gl("glEnable", GL_TEXTURE_2D)}));

   TextureRef ref = TextureRef::fromObject(object);
   ref.setNearestFilter(true);
   rec.clear();
   bindTexture(object->handle);
   EXPECT_TRUE(contains(rec.calls, gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                      GL_NEAREST)));

   // Removing the device releases its textures.
   rec.clear();
   TextureManager::setDevice(nullptr);
   EXPECT_EQ(object->handle, 0u);
   EXPECT_EQ(rec.count("glDeleteTextures"), 1u);
}
