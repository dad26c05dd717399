// The sample game's GUI declarations against the content the build makes for
// it: run in the build's sample folder as the game's main folder, with no
// archive mounted, its profiles find their fonts and skins and its cursors
// their images where the game looks for them.
#include "guiTestFixture.h"

#include "core/archiveMgr.h"
#include "platform/platformFile.h"

#include <filesystem>

namespace {

class SampleGui : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      // Only the sample's own files: not the fixture's fallback font.
      ResourceMgr::getShared()->clear();
      ArchiveMgr::destroyShared();
      std::filesystem::current_path(GAME_BINARY_DIR "/sample");
      resetDirectories();
      ASSERT_EQ(std::string(getMainDirectory()), GAME_BINARY_DIR "/sample");
   }
};

TEST_F(SampleGui, ProfilesLoadTheirFontsAndSkinsAndCursorsTheirImages)
{
   ConsoleCapture console;
   run("exec(\"ui/profiles.cs\");");

   auto* defaults = find<GuiControlProfile>("GuiDefaultProfile");
   auto* frame = find<GuiControlProfile>("GuiFrameProfile");
   ASSERT_NE(defaults, nullptr);
   ASSERT_NE(frame, nullptr);
   GFont* font = defaults->incRefCount();
   ASSERT_NE(font, nullptr);
   EXPECT_STREQ(font->getFaceName(), "DejaVu Sans");
   EXPECT_EQ(font->getSize(), 14u);
   EXPECT_TRUE(font->isValidChar(0xE9));

   // The frame inherits the font and cuts its skin into nine cells.
   EXPECT_EQ(frame->incRefCount(), font);
   EXPECT_EQ(frame->mBitmapArrayRects.size(), 9u);
   EXPECT_EQ(frame->mBitmapArrayRects[0], RectF(0, 1, 6, 6));  // the top-left corner

   for (const char* name : {"DefaultCursor", "UpDownCursor", "LeftRightCursor", "NESWCursor",
                            "NWSECursor", "MoveCursor"})
   {
      SCOPED_TRACE(name);
      auto* cursor = find<GuiCursor>(name);
      ASSERT_NE(cursor, nullptr);
      TextureRef image(cursor->mBitmapName);
      EXPECT_EQ(image.getWidth(), 32u);
      EXPECT_EQ(image.getHeight(), 32u);
   }
   frame->decRefCount();
   defaults->decRefCount();
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      EXPECT_NE(line.level, U32(Con::Error)) << line.text;
}

} // namespace
