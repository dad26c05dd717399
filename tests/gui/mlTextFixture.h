#pragma once
// The markup text tests share a canvas with a fixed-advance font ("Fixed"
// 10: every glyph 10 wide with advance 10, lines 16 high, baseline 12; a
// bold form 20 high with baseline 15), so every run, line and position is
// an exact number: a measured width of n glyphs is 10n + 1.  Bitmaps
// "wide100" (100 x 40) and "wide300" (300 x 10) are registered textures.
// The markup control "Text" (200 x 20, profile MLProfile) sits in "Screen".
#include "guiCanvasFixture.h"

#include "console/consoleCapture.h"
#include "gui/markup/guiMLTextCtrl.h"
#include "platformSDL/platformClipboard.h"

#include <set>
#include <sstream>
#include <tuple>

namespace mlfixture {

/// Lines as "y:height[x,width|start+length]" with "..." after a cut run.
inline std::string describe(const GuiMLTextCtrl& text)
{
   std::ostringstream out;
   for (const auto* line = text.getLines(); line; line = line->next)
   {
      out << (line == text.getLines() ? "" : " ") << line->y << ":" << line->height;
      for (const auto* run = line->runs; run; run = run->next)
         out << "[" << run->x << "," << run->width << "|" << run->start << "+" << run->length
             << (run->ellipsis ? "..." : "") << "]";
   }
   return out.str();
}

} // namespace mlfixture
using namespace mlfixture;

class MLTextTest : public CanvasTest
{
protected:
   void SetUp() override
   {
      CanvasTest::SetUp();
      cachePage("fixed.png", 16, 16);
      mountFonts({{"Fixed 10.fnt", fontDescriptor("Fixed", 10, 0, 16, 12, {"fixed.png"},
                                                  fixedAdvanceGlyphs(16))},
                  {"Fixed Bold 10.fnt", fontDescriptor("Fixed", 10, 1, 20, 15, {"fixed.png"},
                                                       fixedAdvanceGlyphs(16))}});
      registerBitmap("wide100", 100, 40);
      registerBitmap("wide300", 300, 10);
      run("new GuiControlProfile(MLProfile) { fontType = \"Fixed\"; fontSize = 10;"
          "  fontColor = \"1 2 3\"; fontColorLink = \"0 0 200\"; fontColorLinkHL = \"0 200 0\";"
          "  fillColorHL = \"9 9 9\"; fontColorHL = \"250 250 250\"; canHaveFocus = true;"
          "  canKeyFocus = true; modal = true; };"
          "new GuiControl(Screen) { Extent = \"1280 800\"; Profile = MLProfile;"
          "  new GuiMLTextCtrl(Text) { Profile = MLProfile; Position = \"0 0\"; Extent = \"200 20\"; };"
          "};"
          "Canvas.setContent(Screen);"
          "function Text::onResize(%this, %w, %h) { $resized = $resized @ %w @ \"x\" @ %h @ \";\"; }"
          "function Text::onURL(%this, %url) { $urls = $urls @ \"[\" @ %url @ \"]\"; }");
      text = find<GuiMLTextCtrl>("Text");
      ASSERT_NE(text, nullptr);
   }

   void TearDown() override
   {
      mTextures.clear();
      CanvasTest::TearDown();
   }

   void registerBitmap(const char* name, U32 width, U32 height)
   {
      TextureRef texture;
      ASSERT_TRUE(texture.set(name, new GBitmap(width, height, false, GBitmap::RGBA)));
      mTextures.push_back(texture);
   }

   /// Lays the text out in a control of the width.
   std::string layout(const std::string& markup, F32 width = 200)
   {
      text->resize(Point2F(0, 0), Point2F(width, 20));
      text->setText(markup.c_str(), U32(markup.size()));
      text->reflow();
      return describe(*text);
   }

   GuiEvent at(F32 x, F32 y, U16 modifier = 0)
   {
      GuiEvent event;
      event.mousePoint = Point2F(x, y);
      event.modifier = modifier;
      return event;
   }

   GuiMLTextCtrl* text = nullptr;
   std::vector<TextureRef> mTextures;
};

