// The message view draws a message's runs one after another from the
// view's own left edge, wherever the view sits: a link run and its
// underline start where the text before it ends.
#include "guiCanvasFixture.h"

#include "dgl/gFont.h"
#include "gui/containers/guiMessageVectorCtrl.h"
#include "gui/core/guiTypes.h"

#include <algorithm>
#include <memory>

namespace {

TEST_F(CanvasTest, AMessageViewAwayFromTheOriginDrawsItsRunsInARow)
{
   mountFixedFont();
   run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Fixed\"; fontSize = 10;"
       "  fontColor = \"1 2 3\"; };"
       "new MessageVector(Log);"
       "new GuiControl(Screen) { Extent = \"1280 800\";"
       "  new GuiMessageVectorCtrl(View) { Position = \"480 100\"; Extent = \"600 8\";"
       "    allowedMatches[0] = \"http\"; matchColor = \"200 0 0 255\"; }; };"
       "Canvas.setContent(Screen); View.attach(Log);"
       "Log.pushBackLine(\"ab http://c de\", 0);");
   GFont* font = find<GuiControlProfile>("GuiDefaultProfile")->mFont;
   ASSERT_NE(font, nullptr);
   DrawCapture capture(rec);
   canvas->renderFrame(false);

   const F32 before = F32(font->getTextWidth("ab "));
   const F32 through = F32(font->getTextWidth("ab http://c"));
   F32 underlineStart = -1, underlineEnd = -1, linkLeft = 1e9f, plainRight = -1;
   for (const CapturedPrimitive& p : shapes())
   {
      if (p.vertices.empty())
         continue;
      const CapturedVertex& v = p.vertices[0];
      F32 left = 1e9f, right = -1e9f;
      for (const CapturedVertex& w : p.vertices)
      {
         left = std::min(left, w.x);
         right = std::max(right, w.x);
      }
      if (v.r == 200 && p.mode == GL_LINES)
      {
         underlineStart = left;
         underlineEnd = right;
      }
      else if (v.r == 200)
         linkLeft = std::min(linkLeft, left);
      else if (v.r == 1 && v.g == 2)
         plainRight = std::max(plainRight, right);
   }
   EXPECT_NEAR(underlineStart, 480 + before, 1.0f);
   EXPECT_NEAR(underlineEnd, 480 + through, 1.0f);
   EXPECT_GE(linkLeft, 480 + before - 1.0f);
   // " de" ends the line: the plain text reaches past the link.
   EXPECT_GT(plainRight, 480 + through);
}

TEST_F(CanvasTest, ALineBreaksWhereItsPreciseWidthPassesTheView)
{
   // 'a'-'d' and ' ' advance 5 (5 wide), 'B' advances 8 and is 10 wide: a
   // prefix measures its advances, the last one's overhang and one.  'é' has
   // no glyph and adds nothing.
   mountFallback();
   std::unique_ptr<GFont, void (*)(GFont*)> font(GFont::create("Blambot Casual", 24, 0),
                                                 [](GFont* f) { if (f) f->release(); });
   ASSERT_NE(font, nullptr);
   const struct
   {
      const char* text;
      S64 width;
      std::vector<std::pair<S32, S32>> lines;
   } cases[] = {
      {"ab cd", 26, {{0, 4}}},                     // 25 + 1: fits exactly
      {"ab cd", 25, {{0, 2}, {3, 4}}},             // at the blank
      {"aaaB", 26, {{0, 3}}},                      // 15 + 8 + 2 + 1
      {"aaaB", 25, {{0, 2}, {3, 3}}},              // the overhang alone passes
      {"aaaBa", 25, {{0, 2}, {3, 4}}},             // measured on past the overhang
      {"ab \xC3\xA9" "cd", 26, {{0, 6}}},             // the glyphless character adds nothing
      {"ab \xC3\xA9" "cd", 25, {{0, 2}, {3, 6}}},
      {"abcdabcd", 21, {{0, 3}, {4, 7}}},          // no blank: after the last that fits
   };
   for (const auto& c : cases)
   {
      const GuiMessageVectorCtrl::LineWrap wrap = GuiMessageVectorCtrl::wrapText(font.get(), c.text, c.width, 0);
      std::vector<std::pair<S32, S32>> lines;
      for (const GuiMessageVectorCtrl::LinePair& pair : wrap.lines)
         lines.push_back({pair.start, pair.end});
      EXPECT_EQ(lines, c.lines) << c.text << " at " << c.width;
   }
   // At 36 every advance is half as long again, 7.5 for 'a'-'d' and ' ':
   // "ab cd" measures 37.5 + 1, truncated.
   std::unique_ptr<GFont, void (*)(GFont*)> larger(GFont::createScaledCopy(*font, 36),
                                                   [](GFont* f) { if (f) f->release(); });
   ASSERT_NE(larger, nullptr);
   ASSERT_EQ(larger->getCharInfo('a').xIncrement, 7.5f);
   EXPECT_EQ(GuiMessageVectorCtrl::wrapText(larger.get(), "ab cd", 38, 0).lines.size(), 1u);
   const GuiMessageVectorCtrl::LineWrap cut = GuiMessageVectorCtrl::wrapText(larger.get(), "ab cd", 37, 0);
   ASSERT_EQ(cut.lines.size(), 2u);
   EXPECT_EQ(cut.lines[0].end, 2);
}

} // namespace
