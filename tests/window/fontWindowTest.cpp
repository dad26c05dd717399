// Text on a real OpenGL driver (Mesa on the build's Xvfb): a font made by
// mkfont draws its glyphs, and the same font rebuilt from a glyph strip draws
// exactly the same pixels; a strip's kerning widens every glyph's advance.
#include "window/windowFixture.h"

#include "platform/platformTestFolders.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "dgl/gFont.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/shader.h"
#include "scenes/renderScenes.h"

#include <GL/glew.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Glyphs of both pages of the generated font; the two spaces have no image.
const char* const kText = "Hello, \xC3\x85g! \xC3\xBE\xC3\xBF";
const U32 kGlyphImages = 11;

/// The window with the shader system started and a game folder of its own
/// whose font folder holds the fallback font, made by mkfont.
struct FontWindow : TextureWindowTest, TestFolderTree
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      enterTestFolders();
      FrameAllocator::init();
      TextureWindowTest::SetUp();
      installShaderHooks();
      ASSERT_TRUE(Video::initShaders());
      registerFontResourceType(*ResourceMgr::getShared());
      Con::setVariable("$fontPath", "fonts");
      const std::string command = std::string(GAME_BINARY_DIR) +
                                  "/tools/mkfont --face \"Blambot Casual\" --sizes 24 "
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf '" +
                                  mainDir + "/fonts'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      unbindShader();
      // Cached fonts hold textures: the cache goes before the texture manager.
      ResourceMgr::destroyShared();
      TextureWindowTest::TearDown();
      FrameAllocator::destroy();
      leaveTestFolders();
   }

   /// The text at (20, 40) in white on black, read back (RGBA, top row
   /// first), and the run's advance.
   static std::vector<U8> drawTextAlone(GFont* font, U32* advance)
   {
      beginWindowPixelFrame();
      const ColorI white(255, 255, 255, 255);
      *advance = drawText(font, Point2F(20, 40), kText, &white);
      finishGL();
      std::vector<U8> pixels(800 * 600 * 4);
      EXPECT_EQ(readFrameBuffer(0, 0, 800, 600, pixels.data()), pixels.size());
      return pixels;
   }
};

TEST_F(FontWindow, AFontRebuiltFromItsStripDrawsTheSamePixels)
{
   GFont* font = GFont::create("Blambot Casual", 24, 0);
   ASSERT_NE(font, nullptr);
   ASSERT_EQ(font->getSheetCount(), 2u);
   U32 advance = 0;
   const std::vector<U8> original = drawTextAlone(font, &advance);
   size_t lit = 0;
   for (size_t i = 0; i < original.size(); i += 4)
      lit += original[i] > 128;
   EXPECT_GT(lit, 200u);  // the glyphs are there at all

   struct Case
   {
      U32 padding, kerning;
   };
   for (const Case c : {Case{0, 0}, Case{2, 0}, Case{2, 1}})
   {
      SCOPED_TRACE(testing::Message() << "padding " << c.padding << ", kerning " << c.kerning);
      // The strip goes to the user folder, where the import finds it.
      const std::string strip =
         "strip" + std::to_string(c.padding) + std::to_string(c.kerning) + ".png";
      ASSERT_TRUE(font->exportStrip(strip.c_str(), c.padding, c.kerning));
      ASSERT_TRUE(std::filesystem::exists(userDir + "/" + strip));
      GFont* rebuilt = GFont::createScaledCopy(*font, 24);
      ASSERT_TRUE(rebuilt->importStrip(strip.c_str(), c.padding, c.kerning));
      EXPECT_EQ(std::string(rebuilt->getTextureSheet(0).getName()).rfind("newfont_", 0), 0u);
      U32 rebuiltAdvance = 0;
      const std::vector<U8> redrawn = drawTextAlone(rebuilt, &rebuiltAdvance);
      rebuilt->release();
      // Padding only frames the images; kerning spaces the glyphs out.
      EXPECT_EQ(rebuiltAdvance, advance + c.kerning * kGlyphImages);
      if (c.kerning != 0)
         continue;
      size_t differing = 0;
      for (size_t i = 0; i < original.size(); ++i)
         differing += original[i] != redrawn[i];
      EXPECT_EQ(differing, 0u);
   }
   font->release();
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
