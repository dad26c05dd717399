// Profiles: inheriting "GuiDefaultProfile", use references with the font and
// bitmap they load, scaled fonts, cutting the bitmap array (also from every
// mkskin skin), the profile field type, and the string width.
#include "guiTestFixture.h"

#include "core/fileStream.h"
#include "dgl/gBitmap.h"

#include <filesystem>

namespace {

/// A bitmap cached as a resource at "ui/NAME.png", every pixel the separator
/// colour (magenta), for cells to be painted into.
GBitmap* cacheSkin(const std::string& name, U32 width, U32 height)
{
   // The bitmap is drawn into and cached in memory, so no image file is needed; the profile then
   // finds it by the path set below, naming it without the extension.
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         bitmap->setPixelColor(x, y, ColorI(255, 0, 255, 255));
   bitmap->setPath(("ui/" + name + ".png").c_str());
   ResourceMgr::getShared()->add(bitmap);
   // This gives up the creator's reference. The resource manager still holds the bitmap, so the
   // returned pointer is borrowed: callers paint through it but must not release it.
   bitmap->release();
   return bitmap;
}

// Fills columns x to x + w - 1 and rows y to y + h - 1, with no clipping, so the rectangle must
// lie inside the bitmap. It has to run before the profile's first use, which is when the pixels
// are read.
void paint(GBitmap* bitmap, U32 x, U32 y, U32 w, U32 h, const ColorI& color)
{
   for (U32 j = y; j < y + h; ++j)
      for (U32 i = x; i < x + w; ++i)
         bitmap->setPixelColor(i, j, color);
}

} // namespace

TEST_F(GuiTest, AProfileStartsAsACopyOfTheDefaultAndJoinsTheDataGroup)
{
   // Has to come before GuiDefaultProfile is declared: the values checked here are those of a
   // profile with nothing to inherit.
   GuiControlProfile bare;
   EXPECT_EQ(bare.mBorderThickness, 1);  // without a default profile
   EXPECT_FALSE(bare.mTabable);

   run("new GuiControlProfile(GuiDefaultProfile) { tab = true; fillColor = \"1 2 3 4\";"
       " border = 3; borderThickness = 2; fontType = \"Meter\"; fontSize = 14;"
       " fontColors[7] = \"9 9 9 9\"; fontOutline = 2; fontScaled = true; justify = center; };");
   // Only the border is declared here, and it differs from the default's 3, so the checks below
   // can tell an inherited value from a declared one.
   run("new GuiControlProfile(Child) { border = 4; };");
   GuiControlProfile* child = find<GuiControlProfile>("Child");
   ASSERT_NE(child, nullptr);
   EXPECT_TRUE(child->mTabable);
   EXPECT_EQ(child->mFillColor, ColorI(1, 2, 3, 4));
   EXPECT_EQ(child->mBorder, 4);  // its own declaration wins
   EXPECT_EQ(child->mBorderThickness, 2);
   EXPECT_STREQ(child->mFontType, "Meter");
   EXPECT_EQ(child->mFontColors[7], ColorI(9, 9, 9, 9));
   EXPECT_EQ(child->mJustify, GuiControlProfile::CenterJustify);
   // The font decorations are the profile's own.
   EXPECT_EQ(child->mFontOutline, 0.0f);
   EXPECT_FALSE(child->mFontScaled);
   EXPECT_EQ(child->getGroup(), Sim::getGuiDataGroup());
   // The named field and entry 1 of the array have to read alike from script.
   EXPECT_EQ(run("return Child.fontColorHL;"), run("return Child.fontColors[1];"));
   EXPECT_EQ(run("return GuiDefaultProfile.justify;"), "center");
}

TEST_F(GuiTest, UseReferencesLoadTheFontAndBitmapOnceAndReleaseThemLast)
{
   cachePage("measure.png");
   mountFonts({{"Meter 14.fnt", fontDescriptor("Meter", 14, 0, 16, 12, {"measure.png"},
                                               measuringGlyphs())}});
   cacheSkin("plain", 8, 8);
   run("new GuiControlProfile(Shared) { fontType = \"Meter\"; fontSize = 14;"
       " bitmap = \"ui/plain\"; };");
   GuiControlProfile* profile = find<GuiControlProfile>("Shared");
   ASSERT_NE(profile, nullptr);
   // Declaring a profile loads nothing; font and bitmap wait for the first incRefCount().
   EXPECT_EQ(profile->mFont, nullptr);

   GFont* font = profile->incRefCount();
   ASSERT_NE(font, nullptr);
   EXPECT_STREQ(font->getFaceName(), "Meter");
   // Taken after the first use, so it includes the profile's own reference. It serves as the
   // baseline: unchanged by a second use, one lower after the last release.
   const S32 held = font->getRefCount();
   // A raw pointer adds no reference, so the count of 1 checked below belongs to the profile's
   // handle alone.
   const TextureObject* texture = profile->mTextureHandle.getObject();
   ASSERT_NE(texture, nullptr);
   EXPECT_EQ(profile->incRefCount(), font);  // the second use loads nothing
   EXPECT_EQ(font->getRefCount(), held);
   EXPECT_EQ(texture->refCount, 1);

   // Two uses are held at this point: the first release must leave the font in place, and only the
   // second drops font and texture.
   profile->decRefCount();
   EXPECT_EQ(profile->mFont, font);
   profile->decRefCount();
   EXPECT_EQ(profile->mFont, nullptr);
   EXPECT_FALSE(profile->mTextureHandle);
   EXPECT_EQ(font->getRefCount(), held - 1);
   EXPECT_EQ(texture->refCount, 0);
   profile->decRefCount();  // nothing below zero
   EXPECT_EQ(profile->getRefCount(), 0);
}

TEST_F(GuiTest, MissingFontsAndBitmapsAreReported)
{
   ConsoleCapture console;
   run("new GuiControlProfile(Lost) { fontType = \"Nowhere\"; fontSize = 12;"
       " bitmap = \"ui/none\"; };");
   GuiControlProfile* profile = find<GuiControlProfile>("Lost");
   // A face that does not exist is the fallback font scaled, so only the bitmap fails.
   EXPECT_NE(profile->incRefCount(), nullptr);
   // Comparing the whole list, not just its last line, also proves that the missing font face
   // printed nothing.
   EXPECT_EQ(console.texts(), std::vector<std::string>{"Failed to load profile bitmap (ui/none)"});
   profile->decRefCount();

   // Without the fallback font no font can be made at all.
   ArchiveMgr::destroyShared();
   // The cache has to be emptied too, or a fallback font loaded for the first profile could still
   // be found there.
   ResourceMgr::getShared()->clear();
   AssertMessages asserts;
   // Drops the bitmap message, so that the last line checked below comes from the second profile.
   console.clear();
   run("new GuiControlProfile(NoFont) { fontType = \"Nowhere\"; fontSize = 12; };");
   EXPECT_EQ(find<GuiControlProfile>("NoFont")->incRefCount(), nullptr);
   EXPECT_EQ(console.texts().back(), "Failed to load/create profile font (Nowhere/12)");
}

TEST_F(GuiTest, ScaledFontsFollowTheResolutionScale)
{
   const struct
   {
      F32 scale;
      // The expected size is fontSize times the scale: 14 x 1.5 = 21, while 4 x 0.1 = 0.4 comes
      // down to 0 and must still yield a font.
      S32 size, expected;
   } cases[] = {{1.5f, 14, 21}, {0.1f, 4, 0}, {1.0f, 14, 14}};
   for (const auto& c : cases)
   {
      run("new GuiControlProfile(Scaled) { fontType = \"Blambot Casual\"; fontScaled = true;"
          " fontSize = " + std::to_string(c.size) + "; };");
      GuiControlProfile* profile = find<GuiControlProfile>("Scaled");
      // Set after the declaration but before the first use, because the scaled size is worked out
      // when the font is loaded.
      Video::setResolutionScale(c.scale);
      GFont* font = profile->incRefCount();
      ASSERT_NE(font, nullptr) << c.scale;
      EXPECT_EQ(font->getSize(), U32(c.expected)) << c.scale;
      profile->decRefCount();
      // Frees the name, so that the next round's lookup of "Scaled" finds the new profile.
      profile->deleteObject();
   }
}

TEST_F(GuiTest, TheBitmapArrayCutsCellsBetweenSeparators)
{
   // One row of three cells between separator columns, separator rows above
   // and below; the middle cell's leftmost column is shorter than the rest.
   GBitmap* skin = cacheSkin("cells", 14, 8);
   // The cells take x 0-3, 5-7 and 9-13, leaving columns 4 and 8 as separators; rows 1-6 are
   // painted, leaving rows 0 and 7.
   paint(skin, 0, 1, 4, 6, ColorI(10, 10, 10, 255));
   paint(skin, 5, 1, 3, 6, ColorI(20, 20, 20, 255));
   // Turns rows 5 and 6 of column 5 back into separator. The cell's height is measured down its
   // leftmost column, so it comes out as 4 although its other columns are 6 high.
   paint(skin, 5, 5, 1, 2, ColorI(255, 0, 255, 255));
   paint(skin, 9, 1, 5, 6, ColorI(30, 30, 30, 255));
   run("new GuiControlProfile(Cells) { bitmap = \"ui/cells\"; border = -2; };");
   GuiControlProfile* profile = find<GuiControlProfile>("Cells");
   profile->incRefCount();
   // Nothing has called constructBitmapArray() yet: with the negative border, the first use cuts
   // the array by itself.
   ASSERT_EQ(profile->mBitmapArrayRects.size(), 3u);
   EXPECT_EQ(profile->mBitmapArrayRects[0], RectF(0, 1, 4, 6));
   EXPECT_EQ(profile->mBitmapArrayRects[1], RectF(5, 1, 3, 4));
   EXPECT_EQ(profile->mBitmapArrayRects[2], RectF(9, 1, 5, 6));
   // A repeated call still reports 3, so cells are not added a second time.
   EXPECT_EQ(profile->constructBitmapArray(), 3);
   profile->decRefCount();
   EXPECT_EQ(profile->mBitmapArrayRects.size(), 3u);  // the cells stay
}

TEST_F(GuiTest, EverySkinOfMkskinCutsIntoItsCells)
{
   const struct
   {
      const char* description;
      U32 cells;
   } skins[] = {{"ninePiece", 9}, {"threePiece", 3}, {"scroll", 37}, {"window", 23},
                {"tabBook", 28},  {"pane", 5}};
   std::string json = "{\"members\": [";
   for (const auto& s : skins)
   {
      const std::string out = root + "/" + s.description + ".png";
      // The single quotes keep paths with spaces whole in the shell.
      const std::string command = std::string(GAME_BINARY_DIR) + "/tools/mkskin '" +
                                  GAME_TEST_DATA + "/../tools/skins/" + s.description + ".txt' '" +
                                  out + "'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
   }
   for (const auto& s : skins)
   {
      // The skins load as the game loads them: from the files' bytes.
      FileStream stream;
      ASSERT_TRUE(stream.open((root + "/" + s.description + ".png").c_str(), FileStream::ModeRead));
      // The bitmap is registered under the "ui/" name given here, not under the path of the file
      // it was read from, so the profile's bitmap field can find it.
      ResourceObj* bitmap =
         ResourceMgr::getShared()->createFromStream((std::string("ui/") + s.description + ".png").c_str(),
                                                    stream);
      ASSERT_NE(bitmap, nullptr);
      ResourceMgr::getShared()->add(bitmap);
      bitmap->release();
      run(std::string("new GuiControlProfile(Skin_") + s.description + ") { bitmap = \"ui/" +
          s.description + "\"; };");
      GuiControlProfile* profile =
         find<GuiControlProfile>((std::string("Skin_") + s.description).c_str());
      profile->incRefCount();
      // These profiles set no border, so the cut is asked for explicitly, while the use taken
      // above keeps the bitmap loaded.
      EXPECT_EQ(profile->constructBitmapArray(), S32(s.cells)) << s.description;
      profile->decRefCount();
   }
}

TEST_F(GuiTest, AnUnreadableSeparatorIsReported)
{
   // DXT1 stores compressed blocks instead of separate pixels, so no separator colour can be read
   // from it.
   GBitmap* dxt = new GBitmap(4, 4, false, GBitmap::DXT1);
   dxt->setPath("ui/packed.png");
   ResourceMgr::getShared()->add(dxt);
   dxt->release();
   run("new GuiControlProfile(Packed) { bitmap = \"ui/packed\"; border = -1; };");
   ConsoleCapture console;
   find<GuiControlProfile>("Packed")->incRefCount();
   // The message is matched in full, spelling included, so changing its text means changing this
   // line.
   EXPECT_EQ(console.texts().back(),
             "Failed to create bitmap array from ui/packed for profile Packed - couldn't "
             "ascertain seperator color!");
}

TEST_F(GuiTest, TheProfileFieldTypeHoldsAUseAndForgetsDeletedProfiles)
{
   run("new GuiControlProfile(GuiDefaultProfile);");
   run("new GuiControlProfile(Other);");
   // A real object of another class, so the lookup by name succeeds and only the type check can
   // turn it down.
   run("new ScriptObject(NotAProfile);");
   GuiProfilePtr field;
   ConsoleBaseType* type = ConsoleBaseType::getType(TypeGuiProfile);
   ASSERT_NE(type, nullptr);
   EXPECT_STREQ(type->getTypeClassName(), "GuiProfile");

   const char* other[] = {"Other"};
   // Goes through the console type as a script assignment would: one value, written to the field's
   // address.
   type->setData(&field, 1, other, nullptr, 0);
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "Other");
   EXPECT_EQ(find<GuiControlProfile>("Other")->getRefCount(), 1);

   const char* notProfile[] = {"NotAProfile"};
   type->setData(&field, 1, notProfile, nullptr, 0);
   // A name that is no profile falls back to the default. The use moves with it: Other drops to 0
   // and the default rises to 1.
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "GuiDefaultProfile");
   EXPECT_EQ(find<GuiControlProfile>("Other")->getRefCount(), 0);
   EXPECT_EQ(find<GuiControlProfile>("GuiDefaultProfile")->getRefCount(), 1);

   const char* two[] = {"Other", "Other"};
   // Both values name an existing profile, so a setter that simply took the first would show
   // "Other" here.
   type->setData(&field, 2, two, nullptr, 0);
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "GuiDefaultProfile");

   // Deleted while the field still holds a use: the field becomes null, and then reads as an empty
   // string instead of falling back again.
   find<GuiControlProfile>("GuiDefaultProfile")->deleteObject();
   EXPECT_TRUE(field.isNull());
   EXPECT_STREQ(type->getData(&field, nullptr, 0), "");
}

TEST_F(GuiTest, TheStringWidthAddsTheOutlineOnBothSides)
{
   cachePage("measure.png");
   mountFonts({{"Meter 14.fnt", fontDescriptor("Meter", 14, 0, 16, 12, {"measure.png"},
                                               measuringGlyphs())}});
   run("new GuiControlProfile(Outlined) { fontType = \"Meter\"; fontSize = 14; fontOutline = 0.3; };");
   GuiControlProfile* profile = find<GuiControlProfile>("Outlined");
   EXPECT_EQ(profile->getStringWidth("AB"), 0u);  // no font before the first use
   profile->incRefCount();
   // An outline of 0.3 counts as a full unit.
   EXPECT_EQ(profile->getOutlineWidth(), 1.0f);
   EXPECT_EQ(profile->getStringWidth("AB"), 18u);  // 16 + 2 x 1
   // Written straight to the member, which works because the width is calculated on each call.
   // Zero adds nothing; it is not raised to one unit.
   profile->mFontOutline = 0.0f;
   EXPECT_EQ(profile->getStringWidth("AB"), 16u);
   Video::setResolutionScale(2.0f);
   profile->mFontOutline = 1.5f;
   // The outline follows the resolution scale, 1.5 x 2 = 3 on each side, while the text stays at
   // 16 because the font is not scaled: 16 + 2 x 3 = 22.
   EXPECT_EQ(profile->getStringWidth("AB"), 22u);
   profile->decRefCount();
}
