// Bitmap fonts: reading descriptors and refusing damaged ones, choosing and
// scaling sizes, measuring, breaking and wrapping, and the report.
#include "fontFixtures.h"

#include "core/fileStream.h"
#include "core/memStream.h"
#include "dgl/imageTestFiles.h"

#include <filesystem>
#include <fstream>

#include <cstring>
#include <memory>

namespace {

/// A font read from descriptor text; null when the reader refused it.
struct ReadFont
{
   // GFont is reference counted, so the deleter gives the reference back with release() instead of
   // deleting the object.
   std::unique_ptr<GFont, void (*)(GFont*)> font{nullptr, [](GFont* f) { f->release(); }};
   // What readFNT returned. The font object is kept either way, so test this flag and not the
   // pointer.
   bool ok = false;
};

// Runs GFont::readFNT over text held in memory, with no archive or file for the descriptor itself.
// Page images named in the text are still looked up, so they must be in the resource cache first.
ReadFont readDescriptor(const std::string& text)
{
   ReadFont out;
   out.font.reset(new GFont);
   // The text is copied into a writable byte buffer, which has to stay alive while the stream
   // reads from it. Empty text gives a stream of size 0, one of the refused cases below.
   std::vector<U8> bytes(text.begin(), text.end());
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   out.ok = out.font->readFNT(stream);
   return out;
}

class FontTest : public FontFolder
{
protected:
   // The page is cached before a test reads a descriptor, because a descriptor whose page does not
   // load is refused. It has the default size of cachePage, 128 x 64, which sets the limit for
   // glyph rectangles.
   void SetUp() override
   {
      FontFolder::SetUp();
      cachePage("measure.png");
   }

   GFont* measuringFont()
   {
      ReadFont read =
         readDescriptor(fontDescriptor("Meter", 14, 0, 16, 12, {"measure.png"}, measuringGlyphs()));
      EXPECT_TRUE(read.ok);
      // This is the release() of unique_ptr: it hands over the pointer without running the
      // deleter, so the font's reference passes to the caller.
      return read.font.release();
   }
};

} // namespace

// --- reading -------------------------------------------------------------------------------

TEST_F(FontTest, ADescriptorGivesMetricsGlyphsAndPages)
{
   std::unique_ptr<GFont, void (*)(GFont*)> font(measuringFont(), [](GFont* f) { f->release(); });
   EXPECT_STREQ(font->getFaceName(), "Meter");
   EXPECT_EQ(font->getSize(), 14u);
   EXPECT_EQ(font->getHeight(), 16.0f);
   EXPECT_EQ(font->getBaseline(), 12.0f);
   EXPECT_EQ(font->getAscent(), 12.0f);
   // Nothing in the descriptor gives the descent; it is what the line height leaves below the
   // baseline, 16 - 12 = 4.
   EXPECT_EQ(font->getDescent(), 4.0f);
   EXPECT_EQ(font->getTextureScale(), 1.0f);
   ASSERT_EQ(font->getSheetCount(), 1u);
   // The sheet goes by the page's path under the font folder without its extension, though the
   // page was cached as "fonts/measure.png".
   EXPECT_STREQ(font->getTextureSheet(0).getName(), "fonts/measure");

   const GlyphInfo& b = font->getCharInfo('B');
   EXPECT_EQ(b.sheetIndex, 0);
   EXPECT_EQ(b.texX, 8.0f);
   EXPECT_EQ(b.width, 10.0f);
   EXPECT_EQ(b.yOrigin, 10.0f);  // baseline 12 - yoffset 2
   EXPECT_EQ(b.xIncrement, 8.0f);
   // A unit without a glyph gets the glyph of '_'.
   EXPECT_FALSE(font->isValidChar('Z'));
   // Addresses are compared, so both characters must share one glyph record and not merely have
   // equal metrics.
   EXPECT_EQ(&font->getCharInfo('Z'), &font->getCharInfo('_'));
}

TEST_F(FontTest, BoldAndItalicComeFromTheirKeys)
{
   // Bit 0 of the style is bold and bit 1 italic, so 0 to 3 covers each combination; 3, for
   // example, writes bold=1 italic=1. The empty glyph list shows that a font without glyphs is
   // accepted.
   for (int style = 0; style < 4; ++style)
   {
      ReadFont read = readDescriptor(fontDescriptor("S", 10, style, 12, 10, {"measure.png"}, {}));
      ASSERT_TRUE(read.ok) << style;
      EXPECT_EQ(read.font->getStyle(), U32(style));
   }
}

TEST_F(FontTest, DamagedDescriptorsAreRefused)
{
   // The sound descriptor that the cases damage one spot at a time. It is read unchanged at the
   // end, so a refusal can be put down to the damage.
   const std::string good = fontDescriptor("Meter", 14, 0, 16, 12, {"measure.png"},
                                           {{'A', 0, 0, 6, 10, 0, 2, 7, 0}});
   // Changes the first occurrence of a piece of the good text, in a fresh copy each time. The
   // check catches a pattern that no longer occurs, for instance after a change to fontDescriptor.
   auto replace = [&](const std::string& from, const std::string& to) {
      std::string text = good;
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      return text.replace(at, from.size(), to);
   };
   // The numbers sit just past a limit where there is one. The glyph is 6 wide, so x=125 makes it
   // end at 131 on a page 128 wide; with one page, index 1 is the first that does not exist.
   const struct
   {
      const char* what;
      std::string text;
   } cases[] = {
      {"second page line says id=0",
       fontDescriptor("M", 14, 0, 16, 12, {"measure.png", "measure.png"}, {}).replace(
          fontDescriptor("M", 14, 0, 16, 12, {"measure.png", "measure.png"}, {}).find("id=1"),
          4, "id=0")},
      {"a page that does not load", replace("measure.png", "nowhere.png")},
      {"glyph id beyond 65535", replace("id=65", "id=65536")},
      {"negative glyph id", replace("id=65", "id=-1")},
      {"page beyond the pages", replace("page=0", "page=1")},
      {"negative count", replace("count=1", "count=-1")},
      {"huge count", replace("count=1", "count=70000")},
      {"more glyphs counted than given", replace("count=1", "count=2")},
      {"negative page count", replace("pages=1", "pages=-1")},
      {"face of 128 characters", replace("\"Meter\"", "\"" + std::string(128, 'f') + "\"")},
      {"unquoted face", replace("\"Meter\"", "Meter")},
      {"missing size", replace("size=14", "sz=14")},
      {"size without digits", replace("size=14", "size=x")},
      {"value beyond 32 bits", replace("xadvance=7", "xadvance=99999999999")},
      {"glyph outside its page", replace("x=0", "x=125")},
      {"line of 512 bytes", replace("chnl=15", "chnl=15" + std::string(512, ' '))},
      {"no glyph line at all", good.substr(0, good.find("char id"))},
      {"empty", ""},
   };
   for (const auto& c : cases)
   {
      // A new capture for each case keeps one case's output out of the next. Refusal has to be
      // silent: the reader reports it through its result and prints nothing.
      ConsoleCapture console;
      EXPECT_FALSE(readDescriptor(c.text).ok) << c.what;
      EXPECT_TRUE(console.texts().empty()) << c.what;
   }
   // The longest line that is read: 511 bytes.
   const size_t glyphLine = good.find("char id");
   // Length of the glyph line without its newline. Padding with 511 minus this many blanks brings
   // the line to exactly 511 bytes, which the check below confirms before the text is read.
   const size_t glyphLength = good.find('\n', glyphLine) - glyphLine;
   const std::string padded = replace("chnl=15", "chnl=15" + std::string(511 - glyphLength, ' '));
   EXPECT_EQ(padded.find('\n', glyphLine) - glyphLine, 511u);
   EXPECT_TRUE(readDescriptor(padded).ok);
   EXPECT_TRUE(readDescriptor(good).ok);
   // The count decides how many glyphs are read: with count=0 the glyph line that still follows
   // does no harm. With count=2 and one line given, the same text is refused.
   EXPECT_TRUE(readDescriptor(replace("count=1", "count=0")).ok);
   EXPECT_TRUE(readDescriptor(fontDescriptor("F", 14, 0, 16, 12, {}, {})).ok);
}

// --- measuring -----------------------------------------------------------------------------

TEST_F(FontTest, WidthsSumAdvancesAndPreciseWidthsAddTheLastOverhang)
{
   // The expected widths follow from measuringGlyphs: 'A' is 6 wide with advance 7, 'B' 10 wide
   // with advance 8. One is added to the sum for text that is not empty, so "A" alone gives 7 + 1
   // = 8.
   std::unique_ptr<GFont, void (*)(GFont*)> font(measuringFont(), [](GFont* f) { f->release(); });
   EXPECT_EQ(font->getTextWidth("AB"), 16u);         // ceil(7 + 8 + 1)
   EXPECT_EQ(font->getTextWidthPrecise("AB"), 18u);  // 15 + (10 - 8) + 1
   EXPECT_EQ(font->getTextWidthPrecise("BA"), 16u);  // 'A' is narrower than its advance
   EXPECT_EQ(font->getTextWidthN("AB", 1), 8u);
   // A tab without a glyph measures three spaces; units without glyphs nothing.
   EXPECT_EQ(font->getTextWidth("\t"), font->getTextWidth("   "));
   // 7 for 'A', three spaces of 5 for the tab, 8 for 'B', and 1: 31.
   EXPECT_EQ(font->getTextWidth("A\tB"), 31u);
   // 'Z' adds nothing here, although getCharInfo would answer with the glyph of '_'. Measuring
   // therefore has to test for a glyph before it takes the advance.
   EXPECT_EQ(font->getTextWidth("AZB"), 16u);
   EXPECT_EQ(font->getTextWidth(""), 0u);
   EXPECT_EQ(font->getTextWidth(nullptr), 0u);
   EXPECT_EQ(font->getTextWidthPrecise(nullptr), 0u);
   // A count beyond the text still takes the overhang of its last unit.
   EXPECT_EQ(font->getTextWidthPreciseN("AB", 4), 18u);
}

TEST_F(FontTest, BreakPositionsAndTheirKinds)
{
   // Each letter and the space advance 5. In "ab cd" with width 17, three units take 15 and the
   // fourth would make 20, so the break is at 3, just after the space. "aZb" needs exactly 10 of
   // 10 and fits, so the limit is inclusive and the extra 1 of getTextWidth is not counted. A tab
   // at its full 15 would bring "ab" to 25, yet the break is still expected behind it.
   std::unique_ptr<GFont, void (*)(GFont*)> font(measuringFont(), [](GFont* f) { f->release(); });
   const struct
   {
      const char* text;
      U32 n, width;
      bool atSpace;
      U32 position, kind;
   } cases[] = {
      {"ab cd", 5, 17, true, 3, GFont::BreakAtSpace},
      {"ab cd", 5, 17, false, 3, GFont::BreakInWord},
      {"abcd", 4, 12, true, 2, GFont::BreakInWord},  // no space to break at
      {"ab cd", 5, 100, true, 5, GFont::BreakFitted},
      {"ab\tcd", 5, 17, true, 3, GFont::BreakAtSpace},  // a tab breaks as a space
      {"aZb", 3, 10, true, 3, GFont::BreakFitted},      // 'Z' has no glyph: skipped, counted
      {"abcd", 2, 100, true, 2, GFont::BreakFitted},    // never more than n units
      {"", 3, 10, true, 0, GFont::BreakFitted},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(font->getBreakPos(c.text, c.n, c.width, c.atSpace), c.position) << c.text;
      EXPECT_EQ(font->getLastBreakKind(), c.kind) << c.text;
   }
   // Leaves BreakInWord as the last kind, so the call with n 0 has something to preserve. The kind
   // is state kept in the font between calls; read it straight after the call it belongs to.
   font->getBreakPos("abcd", 4, 12, true);
   EXPECT_EQ(font->getBreakPos("abcd", 0, 12, true), 0u);
   EXPECT_EQ(font->getLastBreakKind(), U32(GFont::BreakInWord));  // n 0 leaves the kind
}

TEST_F(FontTest, WrappingComplainsEveryTimeAndBreaksAtBlanks)
{
   std::unique_ptr<GFont, void (*)(GFont*)> font(measuringFont(), [](GFont* f) { f->release(); });
   // Parallel arrays: line i is lengths[i] units from starts[i]. They are reused by all the calls
   // below, so wrapString must drop the lines of the previous call.
   Vector<U32> starts, lengths;
   auto lines = [&](const char* text, U32 width) {
      font->wrapString(text, width, starts, lengths);
      std::vector<std::string> out;
      for (U32 i = 0; i < starts.size(); ++i)
         out.push_back(std::string(text + starts[i], lengths[i]));
      return out;
   };
   // Started before the first wrap, because the last check counts one message per call. The six
   // include the calls with empty text and with too narrow a width, so the message must come
   // before an early return.
   ConsoleCapture console;
   EXPECT_EQ(lines("ab cd", 17), (std::vector<std::string>{"ab", "cd"}));
   EXPECT_EQ(lines("ab\ncd", 100), (std::vector<std::string>{"ab", "cd"}));
   EXPECT_EQ(lines("abcdabcd", 12), (std::vector<std::string>{"ab", "cd", "ab", "cd"}));
   // The whole run of blanks at the break disappears: it neither ends the first line nor starts
   // the second.
   EXPECT_EQ(lines("ab   cd", 17), (std::vector<std::string>{"ab", "cd"}));
   EXPECT_TRUE(lines("", 100).empty());
   EXPECT_TRUE(lines("ab", 8).empty());  // narrower than 'W'
   EXPECT_EQ(console.texts(), std::vector<std::string>(
                                 6, "GFont::wrapString(): Not yet converted to be UTF-8 safe"));
}

TEST_F(FontTest, TheReportNamesFaceSheetsAndRange)
{
   // The nine characters are 'A', 'B', 'W', the space, '_' and 'a' to 'd', so the range runs from
   // the space, 0x20, to 'd', 0x64. A plain font has no style name, which leaves the blank after
   // "14pt" at the end of the line.
   std::unique_ptr<GFont, void (*)(GFont*)> font(measuringFont(), [](GFont* f) { f->release(); });
   ConsoleCapture console;
   font->dumpInfo();
   EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                 "   'Meter' 14pt ", "      - 1 texture sheets, 9 mapped characters.",
                                 "      - Codepoints range from 0x20 to 0x64.",
                                 "      - Platform font is not present."}));

   ReadFont empty = readDescriptor(fontDescriptor("E", 9, 3, 10, 8, {}, {}));
   console.clear();
   empty.font->dumpInfo();
   EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                 "   'E' 9pt BoldItalic", "      - 0 texture sheets, 0 mapped characters.",
                                 "      - No mapped codepoints.", "      - Platform font is not present."}));
}

// --- finding and scaling -------------------------------------------------------------------

TEST_F(FontTest, TheNearestListedSizeOrTheSizelessFontIsScaled)
{
   // Mounted as an archive of its own; the next mountFonts call adds a second one beside it.
   mountFallback();
   // Each descriptor has its own line height, so the source shows in the copy.
   mountFonts({{"Sized.fnt", fontDescriptor("Sized", 20, 0, 100, 80, {"measure.png"}, measuringGlyphs())},
               {"Sized 12.fnt", fontDescriptor("Sized", 12, 0, 12, 10, {"measure.png"}, measuringGlyphs())},
               {"Sized 14.fnt", fontDescriptor("Sized", 14, 0, 28, 20, {"measure.png"}, measuringGlyphs())}});

   GFont* exact = GFont::create("Sized", 14, 0);
   ASSERT_NE(exact, nullptr);
   EXPECT_EQ(exact->getHeight(), 28.0f);

   // 13 lies as far from 12 as from 14: the first listed wins.
   GFont* thirteen = GFont::create("Sized", 13, 0);
   ASSERT_NE(thirteen, nullptr);
   EXPECT_EQ(thirteen->getSize(), 13u);
   EXPECT_FLOAT_EQ(thirteen->getHeight(), 13.0f);  // 12 x 13/12
   // The two are 12 and 14. Neither the size-less file nor the 13 just made by scaling counts as
   // an available size.
   EXPECT_EQ(findFont("Sized", "fonts", 0)->getAvailableSizes().size(), 2u);

   // 40 is more than 11 from any listed size: the size-less font is scaled.
   GFont* forty = GFont::create("Sized", 40, 0);
   ASSERT_NE(forty, nullptr);
   EXPECT_FLOAT_EQ(forty->getHeight(), 200.0f);  // 100 x 40/20
   // Texture scale is source size over wanted size, 20/40, the inverse of the factor applied to
   // the metrics.
   EXPECT_FLOAT_EQ(forty->getTextureScale(), 0.5f);

   // A face that does not exist is the fallback font scaled.
   GFont* missing = GFont::create("Nowhere", 12, 0);
   ASSERT_NE(missing, nullptr);
   EXPECT_STREQ(missing->getFaceName(), "Blambot Casual");
   EXPECT_FLOAT_EQ(missing->getHeight(), 15.0f);  // 30 x 12/24

   // Each create hands out a reference, for scaled copies as for loaded fonts, and each is
   // returned here before TearDown clears the resources.
   for (GFont* font : {exact, thirteen, forty, missing})
      font->release();
}

TEST_F(FontTest, AScaledCopyDoublesMetricsOverTheSameTexelsAndIsFoundAgain)
{
   mountFallback();
   const std::string fourteen =
      fontDescriptor("Twice", 14, 1, 16, 12, {"measure.png"}, measuringGlyphs());
   // 28 lies more than 11 from the listed 14: the size-less font is scaled.
   mountFonts({{"Twice Bold 14.fnt", fourteen}, {"Twice Bold.fnt", fourteen}});
   GFont* source = GFont::create("Twice", 14, GFont::BoldStyle);
   GFont* copy = GFont::create("Twice", 28, GFont::BoldStyle);
   ASSERT_NE(source, nullptr);
   ASSERT_NE(copy, nullptr);
   EXPECT_EQ(copy->getTextureScale(), 0.5f);
   EXPECT_EQ(copy->getHeight(), 32.0f);
   EXPECT_EQ(copy->getBaseline(), 24.0f);
   EXPECT_EQ(copy->getDescent(), 8.0f);
   const GlyphInfo& a = source->getCharInfo('B');
   const GlyphInfo& b = copy->getCharInfo('B');
   EXPECT_EQ(b.texX, a.texX);
   EXPECT_EQ(b.texY, a.texY);
   EXPECT_EQ(b.width, 2 * a.width);
   EXPECT_EQ(b.height, 2 * a.height);
   EXPECT_EQ(b.xOrigin, 2 * a.xOrigin);
   EXPECT_EQ(b.yOrigin, 2 * a.yOrigin);
   EXPECT_EQ(b.xIncrement, 2 * a.xIncrement);
   // The same texture object, not an equal one: scaling changes metrics only, so the texel
   // positions above stay valid for the copy.
   EXPECT_EQ(copy->getTextureSheet(0).getObject(), source->getTextureSheet(0).getObject());
   EXPECT_EQ(copy->getTextWidth("AB"), 31u);  // ceil(14 + 16 + 1)

   // Asking again gives the same object with one more reference, which is why the loop below
   // releases that pointer twice.
   GFont* again = GFont::create("Twice", 28, GFont::BoldStyle);
   EXPECT_EQ(again, copy);
   for (GFont* font : {source, copy, again})
      font->release();
   // The copy left the cache with its last user; the loaded font stays.
   EXPECT_EQ(ResourceMgr::getShared()->find("fonts/Twice Bold 28.fnt"), nullptr);
   EXPECT_EQ(ResourceMgr::getShared()->find("fonts/Twice Bold 14.fnt"), source);
}

TEST_F(FontTest, WithoutTheFallbackFontCreateAssertsAndGivesNothing)
{
   // Must exist before the call that asserts. Its sink stores the message and returns false, and
   // create then goes on to return null. No fallback font is mounted in this test.
   AssertMessages asserts;
   EXPECT_EQ(GFont::create("Nowhere", 12, 0), nullptr);
   EXPECT_EQ(AssertMessages::messages(), std::vector<std::string>{"Failed to load fallback font."});
}

TEST_F(FontTest, FontsLoadAsResourcesByPath)
{
   mountFonts({{"Reg 10.fnt", fontDescriptor("Reg", 10, 0, 12, 10, {"measure.png"}, {})}});
   // Goes through the resource manager, not GFont::create. The cast below relies on SetUp having
   // registered the font type for such paths.
   ResourceObj* loaded = ResourceMgr::getShared()->load("fonts/Reg 10.fnt");
   ASSERT_NE(loaded, nullptr);
   EXPECT_STREQ(static_cast<GFont*>(loaded)->getFaceName(), "Reg");
}

// --- generated fonts and strips ----------------------------------------------------------

TEST_F(FontTest, AGeneratedFontLoadsAndRoundTripsThroughAStrip)
{
   const std::string made = root + "/made";
   std::filesystem::create_directories(made);
   // Runs the built mkfont on an installed DejaVu Sans, so the test needs both. The face name is
   // the fallback's.
   const std::string command = std::string(GAME_BINARY_DIR) +
                               "/tools/mkfont --face \"Blambot Casual\" --sizes 24 "
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf '" + made + "'";
   ASSERT_EQ(std::system(command.c_str()), 0) << command;
   std::map<std::string, std::string> files;
   for (const auto& entry : std::filesystem::directory_iterator(made))
      files[entry.path().filename().string()] = entry.path().string();
   std::ifstream in(files.at("Blambot Casual 24.fnt"));
   const std::string descriptor((std::istreambuf_iterator<char>(in)), {});
   // Both descriptors leave the map, so what remains are the page images, which go into the
   // archive as hex. The size 24 descriptor goes in as text.
   files.erase("Blambot Casual 24.fnt");
   files.erase("Blambot Casual.fnt");
   mountFonts({{"Blambot Casual 24.fnt", descriptor}}, files);

   GFont* font = GFont::create("Blambot Casual", 24, 0);
   ASSERT_NE(font, nullptr);
   EXPECT_EQ(font->getSize(), 24u);
   // 95 printable ASCII characters, 32 to 126, and 96 from 0xA0 to 0xFF make 191.
   EXPECT_EQ(font->getGlyphCount(), 191u);  // ASCII and Latin-1 that DejaVu Sans has
   ASSERT_EQ(font->getSheetCount(), 2u);
   EXPECT_TRUE(font->isValidChar(0xE9));

   // The strip: one cell per glyph side by side, as tall as the tallest reach.
   S32 expectedWidth = 0, top = 0, bottom = 0;
   for (U32 c = 0; c < GFont::CodeUnitCount; ++c)
      if (font->isValidChar(UTF16(c)))
      {
         const GlyphInfo& g = font->getCharInfo(UTF16(c));
         // A cell is the glyph's width with 2 of padding on both sides and 1 of kerning: a glyph
         // 10 wide takes 15.
         expectedWidth += 1 + S32(g.width) + 2 * 2;
         // A glyph's top edge lies yOrigin above the baseline: with baseline 12 and yOrigin 10 it
         // is at 2. Since top starts at 0, it moves only for glyphs reaching above the line.
         top = std::min(top, S32(font->getBaseline()) - S32(g.yOrigin));
         bottom = std::max(bottom, S32(font->getBaseline()) - S32(g.yOrigin) + S32(g.height));
      }
   const std::string strip = "strip.png";
   ASSERT_TRUE(font->exportStrip(strip.c_str(), 2, 1));
   // The size is read back by a separate program. The strip was exported under a bare name and is
   // found in the user folder. Its height has 2 of padding above and below, hence the 4.
   const CommandRun info = runCommand(std::string(GAME_BINARY_DIR) + "/tools/imgtool info '" +
                                      userDir + "/" + strip + "'");
   EXPECT_EQ(info.output, "format=RGBA width=" + std::to_string(expectedWidth) +
                             " height=" + std::to_string(bottom - top + 4) + " mips=1 cube=0\n");

   // Without padding and kerning every glyph comes back with its own pixels.
   ASSERT_TRUE(font->exportStrip(strip.c_str(), 0, 0));
   // A copy at the same size keeps the metrics but is a font of its own, so the import can replace
   // its glyphs while the original stays for comparison.
   GFont* copy = GFont::createScaledCopy(*font, 24);
   FileStream stream;
   ASSERT_TRUE(stream.open((userDir + "/" + strip).c_str(), FileStream::ModeRead));
   // The strip lies outside the font folder, so it is decoded by hand and added to the cache under
   // the name that importStrip is given.
   ResourceObj* stripBitmap = ResourceMgr::getShared()->createFromStream("fonts/strip.png", stream);
   ASSERT_NE(stripBitmap, nullptr);
   ResourceMgr::getShared()->add(stripBitmap);
   stripBitmap->release();
   ASSERT_TRUE(copy->importStrip("fonts/strip.png", 0, 0));
   ASSERT_GE(copy->getSheetCount(), 1u);
   EXPECT_STREQ(copy->getTextureSheet(0).getName(), "newfont_0");
   EXPECT_EQ(copy->getTextureSheet(0).getWidth(), 256u);
   // A capital, a letter reaching below the baseline and an accented capital from Latin-1, so that
   // different vertical extents are tried.
   for (UTF16 c : {UTF16('A'), UTF16('g'), UTF16(0xC5)})
   {
      const GlyphInfo& before = font->getCharInfo(c);
      const GlyphInfo& after = copy->getCharInfo(c);
      // Fatal, because the pixel loops take their bounds from the old glyph and apply them to both
      // sheets.
      ASSERT_EQ(after.width, before.width) << c;
      EXPECT_EQ(after.xOrigin, before.xOrigin) << c;
      EXPECT_EQ(after.yOrigin, before.yOrigin) << c;
      const GBitmap* from = font->getTextureSheet(U32(before.sheetIndex)).getBitmap();
      const GBitmap* to = copy->getTextureSheet(U32(after.sheetIndex)).getBitmap();
      for (S32 y = 0; y < S32(before.height); ++y)
         for (S32 x = 0; x < S32(before.width); ++x)
         {
            ColorI a, b;
            // The glyph sits at different places on the two sheets, so each pixel is addressed
            // from that glyph's own texX and texY.
            from->getPixelColor(U32(before.texX) + x, U32(before.texY) + y, a);
            to->getPixelColor(U32(after.texX) + x, U32(after.texY) + y, b);
            ASSERT_EQ(a, b) << c << " at " << x << ", " << y;
         }
   }
   copy->release();
   font->release();
}
