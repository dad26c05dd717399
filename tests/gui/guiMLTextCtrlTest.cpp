// The markup text control: layout, styles, markers, the text operations,
// the mouse, hover callbacks and drawing.
#include "mlTextFixture.h"

TEST_F(MLTextTest, RunsWrapClipAndFlowAroundBitmaps)
{
   struct Case
   {
      const char* markup;
      F32 width;
      const char* lines;
   };
   const Case cases[] = {
      {"abc", 200, "0:16[0,31|0+3]"},
      // Wraps after the last space that fits; the rest starts the next line.
      {"aaaa bbbb cccc dddd eeee", 100, "0:16[0,101|0+10] 18:16[0,101|10+10] 36:16[0,41|20+4]"},
      // A first word wider than the line is dropped with the pending runs
      // after it; the break tag still ends the (empty) line.
      {"aaaaaaaaaaaa<color:ff0000>bb<br>cc", 100, "0:16 18:16[0,21|32+2]"},
      // A clip of 50: the run is cut to fit with "...", the next run on the
      // line is emptied, and the next line has no clip.
      {"<clip:50>abcdefgh<spush>ij<br>abcdefgh", 200,
       "0:16[0,50|9+1...][50,0|24+0] 18:16[0,81|30+8]"},
      // A bitmap too wide for the control is not placed; one 100 wide makes
      // the text start to its right and wrap below it once lines pass it.
      {"<bitmap:wide300>abc", 200, "0:16[0,31|16+3]"},
      {"<bitmap:wide100>aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk", 200,
       "0:16[100,101|16+10] 18:16[100,101|26+10] 36:16[100,101|36+10] 54:16[0,201|46+20] "
       "72:16[0,41|66+4]"},
      // A line with only a bitmap is as high as the font.
      {"<bitmap:wide100>", 200, "0:16"},
      // Right and centre justification, per free stretch.
      {"<just:right>ab<color:ff0000>cd", 200, "0:16[158,21|12+2][179,21|28+2]"},
      {"<just:center>abc", 200, "0:16[84.5,31|13+3]"},
      {"<just:center><bitmap:wide100>ab", 200, "0:16[14.5,21|29+2]"},
      // Stops 100 and 200, three tabs: the third does nothing.
      {"<tab:100,200>a\tb\tc\td", 300, "0:16[0,11|13+1][100,11|15+1][200,11|17+1][211,11|19+1]"},
      // A tab list with an empty item: the rest of it is text.
      {"<tab:50,,70>x", 300, "0:16[0,41|9+4]"},
      // A "<" without ">" joins its run; one that opens no tag starts one.
      {"a<b c", 200, "0:16[0,11|0+1][11,41|1+4]"},
      // Margins and the right margin as an x.
      {"<lmargin:30><rmargin:100>aaaa bbbb", 200, "0:16[30,51|25+5] 18:16[30,41|30+4]"},
      // A bold font with a higher baseline: the runs share one baseline.
      {"ab<sb>cd", 200, "0:20[0,21|0+2][21,21|6+2]"},
      // Lines never move down with a line spacing of minus the line height:
      // floats beside them are dropped rather than waited for.
      {"<bitmap:wide100><sbreak>a", 200, "0:16 -2:16[0,11|24+1]"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.markup);
      if (std::string(c.markup).find("sbreak") != std::string::npos)
         run("Text.lineSpacing = -18;");
      EXPECT_EQ(layout(c.markup, c.width), c.lines);
      run("Text.lineSpacing = 2;");
   }
   // The runs of a bold line sit on its baseline 15: the plain ones 3 lower.
   layout("ab<sb>cd");
   EXPECT_EQ(text->getLines()->runs->y, 3);
   EXPECT_EQ(text->getLines()->runs->next->y, 0);
}

TEST_F(MLTextTest, StylesNestAndTagsSetColoursFontsAndLinks)
{
   auto colors = [&](const std::string& markup) {
      layout(markup);
      std::ostringstream out;
      for (const auto* run = text->getLines()->runs; run; run = run->next)
      {
         const ColorI& c = run->style->color;
         out << "(" << int(c.red) << " " << int(c.green) << " " << int(c.blue) << " "
             << int(c.alpha) << ")";
      }
      return out.str();
   };
   // The base style used by the first word: the colour tag makes a new
   // style, and "spop" returns to the base.  Without the first word the
   // colour changes the base itself and "spop" finds no parent.
   EXPECT_EQ(colors("a<color:ff0000>b<spop>c"), "(1 2 3 255)(255 0 0 255)(1 2 3 255)");
   EXPECT_EQ(colors("<color:ff0000>b<spop>c"), "(255 0 0 255)(255 0 0 255)");
   EXPECT_EQ(colors("<COLOR:00ff0080>a<color:1234>b"), "(0 255 0 128)(0 255 0 128)");
   EXPECT_EQ(layout("<color:1234>b"), "0:16[0,131|0+13]");

   layout("<a:target>x</a><a:GameLink:x>y<a:gamelinkgo>z");
   const auto* runs = text->getLines()->runs;
   ASSERT_NE(runs->link, nullptr);
   EXPECT_EQ(runs->link->start, 3u);
   EXPECT_EQ(runs->link->length, 6u);
   EXPECT_FALSE(runs->link->gameLink);
   // A target holding ":" is no tag: it shows as text without a link.
   EXPECT_EQ(runs->next->link, nullptr);
   EXPECT_TRUE(runs->next->next->link->gameLink);

   // Size 64 with a scaled profile at resolution scale 1.5 asks for 96.
   run("MLProfile.fontScaled = true;");
   Video::setResolutionScale(1.5f);
   layout("<font:Fixed:64>a<font:Fixed:65>");
   EXPECT_EQ(text->getLines()->runs->style->font->size, 96u);
   EXPECT_EQ(text->getLines()->runs->next->length, 15u);  // the second tag is text
}

TEST_F(MLTextTest, ATextHoldsABoundedNumberOfFontsAndReleasesWhatItNoLongerUses)
{
   // Every new size of a face is a scaled copy cached under its own path.
   auto heldCopies = [] {
      U32 held = 0;
      for (int size = 11; size < 1011; ++size)
         held += ResourceMgr::getShared()->find(
                    ("fonts/Fixed " + std::to_string(size) + ".fnt").c_str()) != nullptr;
      return held;
   };
   std::string markup;
   for (int size = 11; size < 1011; ++size)
      markup += "<font:Fixed:" + std::to_string(size) + ">x";
   layout(markup, 100000);
   // The profile's font and 31 copies; the tags beyond leave the font as it is.
   EXPECT_EQ(heldCopies(), GuiMLTextCtrl::MaxTextFonts - 1);
   const auto* last = text->getLines()->runs;
   while (last->next)
      last = last->next;
   EXPECT_EQ(last->style->font->size, 10u + GuiMLTextCtrl::MaxTextFonts - 1);

   // The next text keeps the copy it still uses; the others leave the cache.
   layout("<font:Fixed:12>a");
   EXPECT_EQ(heldCopies(), 1u);
   layout("plain");
   EXPECT_EQ(heldCopies(), 0u);
}

TEST_F(MLTextTest, MarkersResizeAndScrolling)
{
   ConsoleCapture console;
   run("$resized = \"\";");
   layout("<tag:1>a\n<tag:2>b<tag:2>c<tag:2>");
   int warnings = 0;
   for (const std::string& line : console.texts())
      warnings += line == "GuiMLTextCtrl - can't add duplicate line tags!";
   EXPECT_EQ(warnings, 2);
   const auto* marker = text->getLineMarkers();
   ASSERT_NE(marker, nullptr);
   EXPECT_EQ(marker->y, 0);
   EXPECT_EQ(marker->next->y, 18);
   EXPECT_EQ(marker->next->next, nullptr);

   // onResize after every layout, also when nothing changed; the height
   // leaves out the last line's spacing and the outline, the extent adds
   // the outline.
   run("MLProfile.fontOutline = 3;");
   text->reflow();
   EXPECT_EQ(std::string(Con::getVariable("$resized")), "200x34;200x34;");
   EXPECT_EQ(text->getExtent().y, 37);

   console.clear();
   run("Text.scrollToTag(7);");
   EXPECT_EQ(console.texts(), std::vector<std::string>{"GuiMLTextCtrl::scrollToTag - tag id 7 not found!"});
   console.clear();
   run("new GuiMLTextCtrl(Asleep);");
   run("Asleep.forceReflow();");
   EXPECT_EQ(console.texts(),
             std::vector<std::string>{"GuiMLTextCtrl::forceReflow can only be called on visible controls."});
}

TEST_F(MLTextTest, TextCursorAndLimits)
{
   EXPECT_EQ(run("Text.setText(\"0123456789\"); return Text.setCursorPosition(-5);"), "1");
   EXPECT_EQ(text->getCursorPosition(), 0u);
   EXPECT_TRUE(text->setCursorPosition(10));
   EXPECT_EQ(text->getCursorPosition(), 10u);
   EXPECT_FALSE(text->setCursorPosition(3));
   EXPECT_EQ(text->getCursorPosition(), 3u);

   run("Text.maxChars = 4; Text.setText(\"0123456789\");");
   EXPECT_EQ(run("return Text.getText();"), "0123");
   run("Text.maxChars = 5; Text.addText(\"abcde\", true); Text.addText(\"abcd\", false);");
   EXPECT_EQ(run("return Text.getText();"), "0123abcd");
   // A limit inside a UTF-8 sequence leaves the replacement character.
   run("Text.maxChars = 2; Text.setText(\"a\xC3\xA9\");");
   EXPECT_EQ(run("return Text.getText();"), "a\xEF\xBF\xBD");

   // Selecting all of an empty text selects nothing.
   run("Text.maxChars = -1; Text.setText(\"\"); Text.selectAll();");
   EXPECT_FALSE(text->isSelectionActive());
   text->reflow();
   EXPECT_EQ(text->textPositionAt(Point2F(5, 500)), -1);
}

TEST_F(MLTextTest, MouseSelectsClicksLinksAndCopies)
{
   layout("ab<a:go>cd</a>efgh");
   // Runs "ab" (x 0), "cd" (x 21, the link "go"), "efgh" (x 42).
   // Press the link, drag off, drag back, release: one onURL.
   run("$urls = \"\";");
   const F32 linkX = 30;  // inside "cd" (21 to 42)
   text->onMouseDown(at(linkX, 5));
   EXPECT_TRUE(text->getLines()->runs->next->link->pressed);
   text->onMouseDragged(at(150, 5));
   EXPECT_FALSE(text->getLines()->runs->next->link->pressed);
   text->onMouseDragged(at(linkX, 5));
   text->onMouseUp(at(linkX, 5));
   EXPECT_EQ(std::string(Con::getVariable("$urls")), "[go]");

   // Off the link: drag from position 2 to 6 of a plain text selects 2 to 5.
   layout("abcdefgh");
   text->onMouseDown(at(25, 5));
   text->onMouseDragged(at(65, 5));
   EXPECT_TRUE(text->isSelectionActive());
   EXPECT_EQ(text->getSelectionStart(), 2u);
   EXPECT_EQ(text->getSelectionEnd(), 5u);
   text->onMouseUp(at(65, 5));
   EXPECT_TRUE(text->isSelectionActive());
   EXPECT_EQ(text->getCursorPosition(), 6u);
   // Ctrl+C copies it.
   GuiEvent key;
   key.keyCode = 35;
   key.modifier = 4;
   EXPECT_TRUE(text->onKeyDown(key));
   EXPECT_EQ(std::string(getClipboard()), "cdef");
   // Dragging back past the anchor selects from the point to the anchor - 1.
   text->onMouseDown(at(45, 5));
   text->onMouseDragged(at(15, 5));
   EXPECT_EQ(text->getSelectionStart(), 1u);
   EXPECT_EQ(text->getSelectionEnd(), 3u);
   text->onMouseUp(at(15, 5));
   // A click (under 3 units of movement) clears the selection.
   text->onMouseDown(at(45, 5));
   text->onMouseDragged(at(66, 5));
   text->onMouseUp(at(46, 5));
   EXPECT_FALSE(text->isSelectionActive());
}

TEST_F(MLTextTest, HoverFunctionGetsEnterLeaveAndRelease)
{
   run("function hover(%state) { $hover = $hover @ %state @ \":\" @ ($ThisControl == Text.getId()) @ \";\"; }"
       "$hover = \"\"; Text.hiLightOnMouse = true; Text.hiLighOnMouseScript = \"hover\";");
   layout("abc");
   text->onMouseEnter(at(5, 5));
   text->onMouseLeave(at(5, 5));
   text->onMouseDown(at(5, 5));
   text->onMouseUp(at(5, 5));
   EXPECT_EQ(std::string(Con::getVariable("$hover")), "1:1;0:1;2:1;");

   // Without a function the whole text is selected and the parent hears of it.
   run("Text.hiLighOnMouseScript = \"\"; $parent = \"\";"
       "function Screen::onMouseEnter(%this, %id) { $parent = $parent @ \"enter\" @ (%id == Text.getId()); }");
   text->onMouseEnter(at(5, 5));
   EXPECT_TRUE(text->isSelectionActive());
   EXPECT_EQ(text->getSelectionEnd(), 2u);
   EXPECT_EQ(std::string(Con::getVariable("$parent")), "enter1");
}

TEST_F(MLTextTest, DrawsColoursSelectionUnderlineAndEllipsis)
{
   // Runs: "a" (x 0, selected), the link "b" (x 11), "c..." cut by the clip
   // (x 22); the text origin is 1 unit right of the control.
   layout("a<a:go>b</a><clip:50>cdefgh");
   text->onMouseDown(at(1, 5));
   text->onMouseDragged(at(11, 5));  // the start of "b": selects "a" up to it
   text->onMouseUp(at(11, 5));
   text->setAlpha(0.5f);
   DrawCapture capture(rec);
   text->onRender(Point2F(0, 0), RectF(0, 0, 1280, 800));
   struct Box
   {
      GLenum mode;
      int r, g, b, a;
      float left, top, right, bottom;
   };
   std::vector<Box> boxes;
   auto collect = [&] {
      boxes.clear();
      for (const CapturedPrimitive& p : drawn())
      {
         if (p.vertices.empty())
            continue;
         Box box{p.mode, p.vertices[0].r, p.vertices[0].g, p.vertices[0].b, p.vertices[0].a,
                 1e9f, 1e9f, -1e9f, -1e9f};
         for (const CapturedVertex& v : p.vertices)
         {
            box.left = std::min(box.left, v.x);
            box.top = std::min(box.top, v.y);
            box.right = std::max(box.right, v.x);
            box.bottom = std::max(box.bottom, v.y);
         }
         boxes.push_back(box);
      }
   };
   collect();
   auto find = [&](int r, int g, int b, GLenum mode) -> const Box* {
      for (const Box& box : boxes)
         if (box.r == r && box.g == g && box.b == b && (mode == 0 || box.mode == mode))
            return &box;
      return nullptr;
   };
   // The selection band: as wide as the selected text plus 1, one unit
   // taller than the line, in fillColorHL; the text on it in fontColorHL.
   const Box* band = find(9, 9, 9, 0);
   ASSERT_NE(band, nullptr);
   EXPECT_EQ(band->left, 1);
   EXPECT_EQ(band->right, 1 + 11 + 1);
   EXPECT_EQ(band->bottom, 17);
   EXPECT_NE(find(250, 250, 250, 0), nullptr);
   // The link's underline, 2 below the baseline, from the text's start to
   // its end, both included (cells 12 to 23: the line's vertices lie on the
   // end cells' outer edges).
   const Box* underline = find(0, 0, 200, GL_LINES);
   ASSERT_NE(underline, nullptr);
   EXPECT_EQ(underline->top, 14);
   EXPECT_EQ(underline->left, 12);
   EXPECT_EQ(underline->right, 24);
   // The unselected text's alpha is halved by the control's alpha.
   const Box* link = nullptr;
   for (const Box& box : boxes)
      if (box.r == 0 && box.g == 0 && box.b == 200 && box.mode != GL_LINES)
         link = &box;
   ASSERT_NE(link, nullptr);
   EXPECT_EQ(link->a, 127);
   // "..." right after the cut "c" (x 23, 11 wide), in the text colour.
   const Box* ellipsis = nullptr;
   for (const Box& box : boxes)
      if (box.r == 1 && box.g == 2 && box.b == 3 && box.left >= 34)
         ellipsis = &box;
   ASSERT_NE(ellipsis, nullptr);
   EXPECT_EQ(ellipsis->left, 34);

   // The shadow goes first, moved by its offset, in its colour; the strike
   // line in the strike colour.
   layout("<strikecolor:00ff00><strike:2><shadow:2:3><shadowcolor:00aa00>s");
   {
      DrawCapture again(rec);
      text->onRender(Point2F(0, 0), RectF(0, 0, 1280, 800));
      collect();
   }
   const Box* shadow = find(0, 170, 0, 0);
   ASSERT_NE(shadow, nullptr);
   EXPECT_EQ(shadow->left, 1 + 2);
   EXPECT_EQ(shadow->top, 3);
   EXPECT_NE(find(0, 255, 0, 0), nullptr);
}
