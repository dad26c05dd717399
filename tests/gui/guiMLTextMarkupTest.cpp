// The markup tags: which texts are tags, how long they are and what their
// arguments read as; and the stripping of player texts.
#include "gui/controls/guiMLTextMarkup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the table below. A row that is no tag leaves kind and length at {} and 0, because the
// loop stops comparing once isTag is false.
struct TagCase
{
   const char* text;
   bool isTag;
   MLTagKind kind;
   // Counts only the tag at the start of the text, so "<br>rest" and "<Si><sB>" both give 4.
   U32 length;  // bytes the tag takes
};

TEST(MLTextMarkup, TagsAndTextThatLooksLikeTags)
{
   // Rows come in pairs around a limit: font sizes 1 and 64 pass while 0 and 65 fail, and colours
   // take six or eight digits but not four or seven. Case is ignored in names, except that the "k"
   // of "bitmapk" must be lower case.
   const TagCase cases[] = {
      {"<br>rest", true, MLTagKind::LineBreak, 4},
      {"<BR>", true, MLTagKind::LineBreak, 4},
      {"<font:Arial Bold:64>", true, MLTagKind::Font, 20},
      {"<font:Arial:1>", true, MLTagKind::Font, 14},
      {"<font:Arial:0>", false, {}, 0},
      {"<font:Arial:65>", false, {}, 0},
      {"<font::12>", false, {}, 0},
      {"<font:Arial>", false, {}, 0},
      {"<font:Arial:12:>", false, {}, 0},
      {"<Si><sB>", true, MLTagKind::Italic, 4},
      {"<tag:7>", true, MLTagKind::LineMarker, 7},
      {"<tag:>", false, {}, 0},
      {"<tag:7", false, {}, 0},
      {"<tag:\n7>", false, {}, 0},
      {"<strike:2>", true, MLTagKind::Strike, 10},
      {"<strikecolor:F>", true, MLTagKind::StrikeColor, 15},
      {"<color:ff0000>", true, MLTagKind::Color, 14},
      {"<COLOR:FF000080>", true, MLTagKind::Color, 16},
      {"<color:ff00>", false, {}, 0},
      {"<color:ff00000>", false, {}, 0},
      {"<shadowcolor:000000>", true, MLTagKind::ShadowColor, 20},
      {"<linkcolor:0000ff>", true, MLTagKind::LinkColor, 18},
      {"<linkcolorhl:0000ff>", true, MLTagKind::LinkColorHL, 20},
      {"<shadow:2:-3>", true, MLTagKind::Shadow, 13},
      {"<shadow:2>", false, {}, 0},
      {"<bitmap:pic>", true, MLTagKind::Bitmap, 12},
      {"<BITMAPk:pic>", true, MLTagKind::BitmapBreak, 13},
      {"<bitmapK:pic>", false, {}, 0},
      {"<bitmap>", false, {}, 0},
      {"<spush><spop>", true, MLTagKind::PushStyle, 7},
      {"<SPOP>", true, MLTagKind::PopStyle, 6},
      {"<sbreak>", true, MLTagKind::FloatBreak, 8},
      {"<just:left>", true, MLTagKind::JustifyLeft, 11},
      {"<just:Right>", true, MLTagKind::JustifyRight, 12},
      {"<just:CENTER>", true, MLTagKind::JustifyCenter, 13},
      {"<just:middle>", false, {}, 0},
      {"<a:www.example.com>", true, MLTagKind::Link, 19},
      {"<a:http://example.com>", false, {}, 0},
      {"</a>", true, MLTagKind::LinkEnd, 4},
      {"<lmargin%:50>", true, MLTagKind::LeftMarginPercent, 13},
      {"<lmargin:20>", true, MLTagKind::LeftMargin, 12},
      {"<rmargin%:50>", true, MLTagKind::RightMarginPercent, 13},
      {"<rmargin:180>", true, MLTagKind::RightMargin, 13},
      {"<clip:50>", true, MLTagKind::Clip, 9},
      {"</clip>", true, MLTagKind::ClipEnd, 7},
      {"<div:1>", true, MLTagKind::Band, 7},
      {"<tab:100,200>", true, MLTagKind::TabStops, 13},
      // An empty item ends the list and the tag just after its comma.
      {"<tab:100,,200>", true, MLTagKind::TabStops, 10},
      {"<tab:,5>", true, MLTagKind::TabStops, 6},
      {"<tab:100,>", true, MLTagKind::TabStops, 10},
      {"<b>", false, {}, 0},
      {"<", false, {}, 0},
      {"<<br>", false, {}, 0},
   };
   for (const TagCase& c : cases)
   {
      SCOPED_TRACE(c.text);
      MLTag tag;
      const bool isTag = readMLTag(c.text, U32(std::strlen(c.text)), tag);
      // An assertion, so a wrong answer ends the test here: kind and length would mean nothing
      // after it.
      ASSERT_EQ(isTag, c.isTag);
      if (!isTag)
         continue;
      EXPECT_EQ(tag.kind, c.kind);
      EXPECT_EQ(tag.length, c.length);
   }
}

TEST(MLTextMarkup, FontSizesOutsideTheRangeAreStillTagsByForm)
{
   // The stripper removes a font tag of any size; only the layout refuses it.
   MLTag tag;
   // 14 is the whole text, closing bracket included. The same text is refused by readMLTag in the
   // table above, which also checks the size's range.
   EXPECT_TRUE(readMLTagForm("<font:Arial:0>", 14, tag));
   EXPECT_EQ(readMLTagInt("<font:Arial:0>", tag.args[1]), 0);
}

TEST(MLTextMarkup, ATagLongerThanItsBufferIsText)
{
   // 3 + 1019 + 1 bytes make 1023, the longest tag that is read; one more byte in the target turns
   // the whole thing into plain text.
   const std::string fits = "<a:" + std::string(1019, 'x') + ">";  // 1023 bytes
   const std::string tooLong = "<a:" + std::string(1020, 'x') + ">";
   MLTag tag;
   EXPECT_TRUE(readMLTag(fits.c_str(), U32(fits.size()), tag));
   EXPECT_FALSE(readMLTag(tooLong.c_str(), U32(tooLong.size()), tag));
}

TEST(MLTextMarkup, ArgumentsReadAsNumbersColoursAndStops)
{
   struct ColorCase
   {
      const char* text;
      ColorI color;
   };
   // Six digits leave alpha at 255. In the "zz--00" row each z counts 35, so red is 595, which
   // wraps to 83 in a byte, and -17 wraps to 239. A strike colour's seventh and eighth digits do
   // not become alpha, unlike those of a colour tag.
   const ColorCase colors[] = {
      {"<color:ff8000>", ColorI(255, 128, 0, 255)},
      {"<color:FF000080>", ColorI(255, 0, 0, 128)},
      // Letters beyond "f" and other characters are read, not refused.
      {"<color:zz--00>", ColorI(U8(16 * 35 + 35), U8(-17), 0, 255)},
      // A short strike colour reads the digits it has; the rest count as 0.
      {"<strikecolor:F>", ColorI(0xF0, 0, 0, 255)},
      {"<strikecolor:12345678>", ColorI(0x12, 0x34, 0x56, 255)},
   };
   for (const ColorCase& c : colors)
   {
      SCOPED_TRACE(c.text);
      MLTag tag;
      // The colour is read through the arguments this call fills in, so a failed read must stop
      // the test first.
      ASSERT_TRUE(readMLTag(c.text, U32(std::strlen(c.text)), tag));
      const ColorI color = readMLTagColor(c.text, tag);
      EXPECT_EQ(color.red, c.color.red);
      EXPECT_EQ(color.green, c.color.green);
      EXPECT_EQ(color.blue, c.color.blue);
      EXPECT_EQ(color.alpha, c.color.alpha);
   }

   const char* shadow = "<shadow:2:-3>";
   MLTag tag;
   ASSERT_TRUE(readMLTag(shadow, 13, tag));
   EXPECT_EQ(readMLTagInt(shadow, tag.args[0]), 2);
   EXPECT_EQ(readMLTagInt(shadow, tag.args[1]), -3);

   // Collects a tab tag's stops in order. A text that is no tag gives an empty list too; that
   // "<tab:,5>" is a tag is settled by the first table.
   const auto stops = [](const char* text) {
      MLTag list;
      std::vector<S32> result;
      if (!readMLTag(text, U32(std::strlen(text)), list))
         return result;
      // The cursor must start at 0 and be handed back untouched on each call, since it carries the
      // place reached in the list.
      U32 cursor = 0;
      S32 stop = 0;
      while (nextMLTabStop(text, list.args[0], cursor, stop))
         result.push_back(stop);
      return result;
   };
   EXPECT_EQ(stops("<tab:100,200>"), (std::vector<S32>{100, 200}));
   // The empty item ends the list, so 200 is never reached.
   EXPECT_EQ(stops("<tab:100,,200>"), (std::vector<S32>{100}));
   EXPECT_EQ(stops("<tab:,5>"), (std::vector<S32>{}));
   // Characters after an item's digits are skipped up to the comma, so "7x" reads as 7 and the
   // list goes on.
   EXPECT_EQ(stops("<tab:7x,8>"), (std::vector<S32>{7, 8}));
}

TEST(MLTextMarkup, ScanningUTF16CountsTagsInUnits)
{
   // "x<a:é😀>y": the target holds a character of one unit and two bytes
   // and one of two units (read as U+FFFD, three bytes).
   const UTF16 text[] = {'x', '<', 'a', ':', 0xE9, 0xD83D, 0xDE00, '>', 'y', 0};
   char buffer[MLTagBufferSize];
   MLTag tag;
   // The scan begins at the bracket in unit 1; the 9 leaves out the terminating 0.
   ASSERT_TRUE(scanMLTag(text, 9, 1, tag, buffer));
   EXPECT_EQ(tag.kind, MLTagKind::Link);
   // Units 1 to 7, both halves of the surrogate pair counted.
   EXPECT_EQ(tag.units, 7u);
   // Counted from the start of the text, not from the tag's bracket, which would give 3.
   EXPECT_EQ(tag.args[0].unitStart, 4u);
   EXPECT_EQ(tag.args[0].length, 5u);  // bytes

   // The scan stops at the text's length even without a terminator there.
   const UTF16 cut[] = {'<', 'b', 'r', '>'};
   // A length of 3 hides the closing bracket although it is there in the array.
   EXPECT_FALSE(scanMLTag(cut, 3, 0, tag, buffer));
   EXPECT_TRUE(scanMLTag(cut, 4, 0, tag, buffer));
   EXPECT_EQ(tag.units, 4u);
   // Unit 1 is the 'b': a tag is recognised only where the scan starts, not searched for further
   // on.
   EXPECT_FALSE(scanMLTag(cut, 4, 1, tag, buffer));
}

TEST(MLTextMarkup, StrippingKeepsTextAndTheTagsPlayersMayShow)
{
   struct StripCase
   {
      // Strings rather than pointers, because some rows are built by concatenation and a pointer
      // into such a temporary would dangle.
      std::string text;
      std::string stripped;
   };
   const std::string hundred(100, 'a');
   const StripCase cases[] = {
      {"a<br>b", "a<br>b"},
      {"<color:ff0000>red", "red"},
      {"<color:ff000080>red", "<color:ff000080>red"},
      {hundred, hundred.substr(0, 63)},
      {"<font:Arial:99>x<font:a:b>", "x"},
      {"<si><sb><strike:1><strikecolor:ff0000><shadow:1:1>x",
       "<si><sb><strike:1><strikecolor:ff0000><shadow:1:1>x"},
      {"<shadowcolor:000000><linkcolor:000000><linkcolorhl:000000>",
       "<shadowcolor:000000><linkcolor:000000><linkcolorhl:000000>"},
      {"<bitmap:pic>x<bitmapk:pic>", "x<bitmapk:pic>"},
      {"<a:target>link</a><a:http://x>", "link<a:http://x>"},
      {"<SPUSH><just:left><just:right><just:center>a<spop><sbreak>", "a"},
      {"<lmargin%:5><lmargin:5><rmargin%:5><rmargin:5><clip:5></clip><div:1><tag:1>b", "b"},
      {"<tab:1,,2>z", "2>z"},
      {"ta\tb\nc\x01", "tabc"},
      {"<tag:1", "<tag:1"},
      // A character that does not fit whole is left out.
      {std::string(62, 'a') + "\xC3\xA9", std::string(62, 'a')},
      {std::string(61, 'a') + "\xC3\xA9", std::string(61, 'a') + "\xC3\xA9"},
   };
   for (const StripCase& c : cases)
   {
      SCOPED_TRACE(c.text);
      char out[MLStripSize];
      stripMLControlChars(c.text.c_str(), out, MLStripSize);
      EXPECT_EQ(std::string(out), c.stripped);
   }
   // Starts as 'x' so the check proves that the terminator was written; a size of 1 has room for
   // nothing else.
   char one[1] = {'x'};
   stripMLControlChars("abc", one, 1);
   EXPECT_EQ(one[0], '\0');
}

} // namespace
