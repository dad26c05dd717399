// tools/mktoontex: the toon ramp and the environment cube map, as the game's
// readers load them.
#include "imageTestFiles.h"

#include <filesystem>

namespace {

struct ToonTextures : ImageFiles
{
};

/// An RGBA cube map with its whole mip chain and one flat, opaque colour per
/// face, each face's own, through every level.
void expectFlatCubeMap(const std::unique_ptr<GBitmap>& env)
{
   ASSERT_TRUE(env);
   EXPECT_TRUE(env->isCubeMap());
   EXPECT_EQ(env->getFormat(), GBitmap::RGBA);
   EXPECT_EQ(env->getNumMipLevels(), GBitmap::mipLevelCountFor(env->getWidth(), env->getHeight()));
   std::vector<std::vector<U8>> faceColors;
   for (U32 face = 0; face < GBitmap::FaceCount; ++face)
   {
      const U8* faceBits = env->getBits(0) + env->getFaceOffset(face) - env->getFaceOffset(0);
      const std::vector<U8> first(faceBits, faceBits + 4);
      EXPECT_EQ(first[3], 255);
      for (U32 level = 0; level < env->getNumMipLevels(); ++level)
      {
         const U8* bits = faceBits + env->getMipLevelOffset(level);
         for (U32 i = 0; i < env->getLevelSize(level); ++i)
            ASSERT_EQ(bits[i], first[i % 4]) << "face " << face << " level " << level;
      }
      for (const std::vector<U8>& other : faceColors)
         EXPECT_NE(other, first) << "face " << face;
      faceColors.push_back(first);
   }
}

TEST_F(ToonTextures, RampAndCubeMapLoad)
{
   ASSERT_EQ(runCommand("'" GAME_BINARY_DIR "/tools/mktoontex' '" + dir + "' 2>&1").status, 0);

   std::unique_ptr<GBitmap> ramp =
      load("dovik/data/textures/toon.png", &GBitmap::readPNG);
   ASSERT_TRUE(ramp);
   EXPECT_EQ(ramp->getFormat(), GBitmap::RGB);
   // Grey bands growing brighter to the right; the brightest is white.
   ColorI previous(0, 0, 0, 255);
   U32 bands = 0;
   for (U32 x = 0; x < ramp->getWidth(); ++x)
   {
      ColorI c;
      ASSERT_TRUE(ramp->getPixelColor(x, ramp->getHeight() / 2, c));
      EXPECT_TRUE(c.red == c.green && c.green == c.blue) << x;
      EXPECT_GE(c.red, previous.red) << x;
      bands += c.red != previous.red;
      previous = c;
   }
   EXPECT_EQ(previous, ColorI(255, 255, 255, 255));
   EXPECT_GE(bands, 3u);

   expectFlatCubeMap(load("dovik/data/textures/env.dds", &GBitmap::readDDS));

   EXPECT_EQ(runCommand("'" GAME_BINARY_DIR "/tools/mktoontex' 2>/dev/null").status, 2);
}

TEST_F(ToonTextures, ShapeViewerMapAlone)
{
   ASSERT_EQ(runCommand("'" GAME_BINARY_DIR "/tools/mktoontex' --emap '" + dir + "/emap.dds' 2>&1")
                .status,
             0);
   expectFlatCubeMap(load("emap.dds", &GBitmap::readDDS));
   EXPECT_FALSE(std::filesystem::exists(dir + "/dovik"));
   EXPECT_EQ(runCommand("'" GAME_BINARY_DIR "/tools/mktoontex' --emap 2>/dev/null").status, 2);
}

} // namespace
