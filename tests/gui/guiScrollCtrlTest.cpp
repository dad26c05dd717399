// The scroll control: the view and its bars, scrolling by arrows, pages,
// thumbs, the wheel and the keys, held buttons on the virtual clock, what
// it draws from its skin, and profiles and sizes it cannot use.
#include "guiCanvasFixture.h"
#include "guiSkins.h"

#include "gui/containers/guiScrollCtrl.h"

#include <cmath>

namespace {

/// The 37 cells of the scroll skin, one row: arrows and tracks 16 x 16,
/// vertical thumb caps 16 x 4 and middles 16 x 8, horizontal ones turned.
std::vector<std::vector<SkinCell>> scrollSkin(U32 count = GuiScrollCtrl::BitmapCount)
{
   std::vector<SkinCell> row;
   for (U32 i = 0; i < count; ++i)
   {
      SkinCell cell{16, 16};
      if ((i >= 6 && i <= 8) || (i >= 12 && i <= 14))
         cell = {16, 4};
      else if (i >= 9 && i <= 11)
         cell = {16, 8};
      else if ((i >= 24 && i <= 26) || (i >= 30 && i <= 32))
         cell = {4, 16};
      else if (i >= 27 && i <= 29)
         cell = {8, 16};
      row.push_back(cell);
   }
   return {row};
}

class ScrollTest : public CanvasTest
{
protected:
   void SetUp() override
   {
      CanvasTest::SetUp();
      cacheSkin("ui/scroll.png", scrollSkin(), &cells);
      run("new GuiControlProfile(ScrollProfile) { bitmap = \"ui/scroll\"; };");
   }

   /// A 200 x 200 scroll control at (100, 100) of the content screen with
   /// one child of the size at the view's origin (1, 1), the fields given.
   GuiScrollCtrl* make(F32 childW, F32 childH, const std::string& fields = "")
   {
      run("new GuiControl(Screen) { Extent = \"1280 800\";"
          " new GuiScrollCtrl(Scroll) { Profile = ScrollProfile; Position = \"100 100\";"
          " Extent = \"200 200\"; " + fields +
          " new GuiControl(Content) { Position = \"1 1\"; Extent = \"" + std::to_string(childW) +
          " " + std::to_string(childH) + "\"; }; }; };");
      run("Canvas.setContent(Screen);");
      return find<GuiScrollCtrl>("Scroll");
   }

   static GuiEvent at(F32 localX, F32 localY, U16 modifier = 0)
   {
      GuiEvent e;
      e.mousePoint.set(100 + localX, 100 + localY);
      e.modifier = modifier;
      return e;
   }

   std::vector<RectF> cells;
};

} // namespace

TEST_F(ScrollTest, WakeTakesItsSizesFromTheSkin)
{
   GuiScrollCtrl* scroll = make(400, 600);
   EXPECT_EQ(scroll->getBarThickness(), 16);   // width of the vertical track
   EXPECT_EQ(scroll->getArrowLength(), 16);    // height of the up arrow
   EXPECT_EQ(scroll->getMinThumbLength(), 8);  // the two vertical caps

   // Border 1 and both bars: the view is 182 x 182 from (1, 1).
   EXPECT_EQ(scroll->getContentPos(), Point2F(1, 1));
   EXPECT_EQ(scroll->getContentExtent(), Point2F(182, 182));
   EXPECT_EQ(scroll->getUpArrowRect(), RectF(183, 1, 16, 16));
   EXPECT_EQ(scroll->getDownArrowRect(), RectF(183, 166, 16, 16));
   EXPECT_EQ(scroll->getVTrackRect(), RectF(183, 17, 16, 149));
   EXPECT_EQ(scroll->getLeftArrowRect(), RectF(1, 182, 16, 16));
   EXPECT_EQ(scroll->getRightArrowRect(), RectF(167, 182, 16, 16));
   EXPECT_EQ(scroll->getHTrackRect(), RectF(17, 182, 150, 16));
   // Thumb: 149 x 182 / 600 units long at the top of the track.
   EXPECT_EQ(scroll->getVThumbSize(), 45);
   EXPECT_EQ(scroll->getVThumbPos(), 17);
}

TEST_F(ScrollTest, DynamicBarsAppearWhenTheChildIsLarger)
{
   const struct
   {
      F32 w, h;
      const char* fields;
      bool hasH, hasV;
      Point2F view;
   } cases[] = {
       {100, 100, "hScrollBar = dynamic; vScrollBar = dynamic;", false, false, {198, 198}},
       {100, 400, "hScrollBar = dynamic; vScrollBar = dynamic;", false, true, {182, 198}},
       {400, 100, "hScrollBar = dynamic; vScrollBar = dynamic;", true, false, {198, 182}},
       // The vertical bar narrows the view below the child's 190: the
       // horizontal bar follows.
       {190, 400, "hScrollBar = dynamic; vScrollBar = dynamic;", true, true, {182, 182}},
       {190, 400, "hScrollBar = alwaysOff; vScrollBar = dynamic;", false, true, {182, 198}},
       {100, 100, "", true, true, {182, 182}},
   };
   for (const auto& c : cases)
   {
      GuiScrollCtrl* scroll = make(c.w, c.h, c.fields);
      EXPECT_EQ(scroll->hasHScrollBar(), c.hasH) << c.w << " x " << c.h << " " << c.fields;
      EXPECT_EQ(scroll->hasVScrollBar(), c.hasV) << c.w << " x " << c.h << " " << c.fields;
      EXPECT_EQ(scroll->getContentExtent(), c.view) << c.w << " x " << c.h << " " << c.fields;
      EXPECT_EQ(scroll->isHScrollBarEnabled(), c.w > c.view.x);
      EXPECT_EQ(scroll->isVScrollBarEnabled(), c.h > c.view.y);
      find<GuiControl>("Screen")->deleteObject();
   }
}

TEST_F(ScrollTest, TheContentStaysFlushWithTheView)
{
   GuiScrollCtrl* scroll = make(400, 600);
   GuiControl* content = find<GuiControl>("Content");

   // A child placed right of and below the view's origin comes back to it.
   content->setPosition(Point2F(50, 70));
   scroll->computeSizes();
   EXPECT_EQ(content->getPosition(), Point2F(1, 1));
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(0, 0));

   // Scrolled to the end, then the control grows: the content's far edges
   // meet the view's.
   run("Scroll.setScrollPosition(1000, 1000);");
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(218, 418));
   scroll->resize(scroll->getPosition(), Point2F(300, 300));
   EXPECT_EQ(scroll->getContentExtent(), Point2F(282, 282));
   EXPECT_EQ(content->getPosition() + content->getExtent(), Point2F(283, 283));
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(118, 318));
}

TEST_F(ScrollTest, AHeldArrowRepeatsOnTheVirtualClockWhileThePointerStaysOnIt)
{
   GuiScrollCtrl* scroll = make(400, 600);
   // The down arrow; lines are 30 units (the child's default line size).
   scroll->onMouseDown(at(190, 170));
   EXPECT_EQ(scroll->getHitRegion(), GuiScrollCtrl::DownArrow);
   EXPECT_EQ(scroll->getChildRelPos().y, 30);
   EXPECT_EQ(canvas->getMouseLockedControl(), scroll);

   const struct
   {
      U32 advance;
      F32 offset;
   } steps[] = {{520, 30}, {1, 60}, {20, 60}, {1, 90}, {25, 120}};
   for (const auto& s : steps)
   {
      advanceVirtualTime(s.advance);
      scroll->onPreRender();
      EXPECT_EQ(scroll->getChildRelPos().y, s.offset) << "after " << s.advance;
   }

   // Off the button the repeat stops; back on it, it goes on.
   scroll->onMouseDragged(at(50, 50));
   advanceVirtualTime(100);
   scroll->onPreRender();
   EXPECT_EQ(scroll->getChildRelPos().y, 120);
   scroll->onMouseDragged(at(190, 170));
   scroll->onPreRender();
   EXPECT_EQ(scroll->getChildRelPos().y, 150);

   scroll->onMouseUp(at(190, 170));
   EXPECT_FALSE(scroll->isDepressed());
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   advanceVirtualTime(100);
   scroll->onPreRender();
   EXPECT_EQ(scroll->getChildRelPos().y, 150);
}

TEST_F(ScrollTest, PagesRepeatAfterSevenHundredMilliseconds)
{
   GuiScrollCtrl* scroll = make(400, 600);
   // Below the thumb (17 .. 62): a page is the view less one line, 152.
   scroll->onMouseDown(at(190, 120));
   EXPECT_EQ(scroll->getHitRegion(), GuiScrollCtrl::DownPage);
   EXPECT_EQ(scroll->getChildRelPos().y, 152);
   advanceVirtualTime(700);
   scroll->onPreRender();
   EXPECT_EQ(scroll->getChildRelPos().y, 152);
   advanceVirtualTime(1);
   scroll->onPreRender();
   EXPECT_EQ(scroll->getChildRelPos().y, 304);
   scroll->onMouseUp(at(190, 120));
}

TEST_F(ScrollTest, AThumbDraggedFarFromItsTrackSnapsBackAndResumes)
{
   GuiScrollCtrl* scroll = make(400, 600);
   scroll->onMouseDown(at(190, 20));  // 3 units into the thumb
   ASSERT_EQ(scroll->getHitRegion(), GuiScrollCtrl::VertThumb);

   // Thumb at 67: (67 - 17) x 418 / (149 - 45) = 200.96.
   scroll->onMouseDragged(at(190, 70));
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(0, 200));
   // Still within 130 units of the track (x 183 .. 198): it follows.
   scroll->onMouseDragged(at(328, 70));
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(0, 200));
   scroll->onMouseDragged(at(329, 90));
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(0, 0));
   scroll->onMouseDragged(at(190, 70));
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(0, 200));
   scroll->onMouseUp(at(190, 70));
}

TEST_F(ScrollTest, TheWheelScrollsLinesOrPagesAndHandsOnAtTheEnd)
{
   // The scroll control sits inside the 1000-unit-tall child of an outer one.
   run("new GuiControl(Screen) { Extent = \"1280 800\";"
       " new GuiScrollCtrl(Outer) { Profile = ScrollProfile; Extent = \"300 300\";"
       "  new GuiControl(Tall) { Position = \"1 1\"; Extent = \"280 1000\";"
       "   new GuiScrollCtrl(Scroll) { Profile = ScrollProfile; Position = \"0 0\";"
       "    Extent = \"200 200\"; new GuiControl(Content) { Position = \"1 1\";"
       "    Extent = \"400 600\"; }; }; }; }; };");
   run("Canvas.setContent(Screen);");
   GuiScrollCtrl* outer = find<GuiScrollCtrl>("Outer");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("Scroll");

   GuiEvent e;
   EXPECT_TRUE(scroll->onMouseWheelDown(e));
   EXPECT_EQ(scroll->getChildRelPos().y, 30);
   e.modifier = InputModCtrl & 0x04;  // the left Ctrl key alone
   const F32 expected[] = {182, 334, 418};
   for (F32 y : expected)
   {
      EXPECT_TRUE(scroll->onMouseWheelDown(e));
      EXPECT_EQ(scroll->getChildRelPos().y, y);
   }
   EXPECT_EQ(outer->getChildRelPos().y, 0);
   // At the end the outer control takes it: a page of its own view.
   EXPECT_TRUE(scroll->onMouseWheelDown(e));
   EXPECT_EQ(scroll->getChildRelPos().y, 418);
   EXPECT_EQ(outer->getChildRelPos().y, 252);
   // Up, a line at a time.
   EXPECT_TRUE(scroll->onMouseWheelUp(GuiEvent()));
   EXPECT_EQ(scroll->getChildRelPos().y, 388);

   // Asleep, nothing takes the wheel.
   run("Canvas.setContent(new GuiControl());");
   EXPECT_FALSE(scroll->onMouseWheelDown(e));
}

TEST_F(ScrollTest, KeysScrollOnlyWhileTheControlAnswersThem)
{
   GuiScrollCtrl* scroll = make(400, 600);
   const struct
   {
      U8 key;
      Point2F offset;
   } keys[] = {{KEY_PAGE_DOWN, {0, 152}}, {KEY_DOWN, {0, 182}}, {KEY_UP, {0, 152}},
               {KEY_PAGE_UP, {0, 0}},     {KEY_RIGHT, {30, 0}}, {KEY_LEFT, {0, 0}}};
   for (const auto& k : keys)
   {
      GuiEvent e;
      e.keyCode = k.key;
      EXPECT_TRUE(scroll->onKeyDown(e)) << int(k.key);
      EXPECT_EQ(scroll->getChildRelPos(), k.offset) << int(k.key);
   }

   // Cleared: Page Down goes to the control's usual key handling, which
   // hands it to the parents (none of which takes it).
   run("Scroll.willFirstRespond = false;");
   GuiEvent e;
   e.keyCode = KEY_PAGE_DOWN;
   EXPECT_FALSE(scroll->onKeyDown(e));
   EXPECT_EQ(scroll->getChildRelPos(), Point2F(0, 0));
}

TEST_F(ScrollTest, TheBarsAndBorderHitTheControlTheViewHitsTheChildren)
{
   make(400, 600);
   run("Content.Profile = new GuiControlProfile(ModalProfile) { modal = true; };");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("Scroll");
   GuiControl* content = find<GuiControl>("Content");
   EXPECT_EQ(scroll->findHitControl(Point2F(0, 50)), scroll);     // border
   EXPECT_EQ(scroll->findHitControl(Point2F(183, 50)), scroll);   // vertical bar
   // The horizontal bar's row starts at 182, the control's own part at 183.
   EXPECT_EQ(scroll->findHitControl(Point2F(50, 183)), scroll);   // horizontal bar
   EXPECT_EQ(scroll->findHitControl(Point2F(182, 181)), content);
}

TEST_F(ScrollTest, TheVerticalBarIsDrawnFromItsCellsAlongItsLength)
{
   GuiScrollCtrl* scroll = make(400, 600, "hScrollBar = alwaysOff;");
   // The view is 182 x 198: the track is 166 long, the thumb 166 x 198 / 600.
   run("Scroll.setScrollPosition(0, 201);");  // half way: 17 + (166 - 54) / 2
   ASSERT_EQ(scroll->getVThumbPos(), 73);
   ASSERT_EQ(scroll->getVThumbSize(), 54);

   DrawCapture capture(rec);
   scroll->drawVScrollBar(Point2F(100, 100));
   const TextureObject* texture = find<GuiControlProfile>("ScrollProfile")->mTextureHandle.getObject();
   ASSERT_NE(texture, nullptr);
   const float texW = F32(texture->texWidth), texH = F32(texture->texHeight);
   // What each quad covers and which cell it shows, top to bottom.
   const struct
   {
      RectF where;
      U32 cell;
   } expected[] = {
       {{283, 101, 16, 16}, GuiScrollCtrl::BmpUp},
       {{283, 117, 16, 56}, GuiScrollCtrl::BmpVPage},            // track down to the thumb
       {{283, 173, 16, 4}, GuiScrollCtrl::BmpVThumbTopCap},
       {{283, 177, 16, 46}, GuiScrollCtrl::BmpVThumb},          // to 73 + 54 - 4
       {{283, 223, 16, 4}, GuiScrollCtrl::BmpVThumbBottomCap},
       {{283, 227, 16, 55}, GuiScrollCtrl::BmpVPage},            // to the track's last row
       {{283, 282, 16, 16}, GuiScrollCtrl::BmpDown},
   };
   ASSERT_EQ(drawn().size(), std::size(expected));
   for (size_t i = 0; i < std::size(expected); ++i)
   {
      EXPECT_EQ(bounds(drawn()[i]), expected[i].where) << i;
      EXPECT_EQ(texels(drawn()[i], texW, texH), cells[expected[i].cell]) << i;
   }

   // Pressed on the up arrow; a child that fits leaves the bar disabled:
   // disabled arrows and track, no thumb.
   scroll->onMouseDown(at(190, 5));
   drawn().clear();
   scroll->drawVScrollBar(Point2F(100, 100));
   EXPECT_EQ(texels(drawn()[0], texW, texH), cells[GuiScrollCtrl::BmpUp + 1]);
   scroll->onMouseUp(at(190, 5));
   find<GuiControl>("Content")->setExtent(Point2F(100, 100));
   drawn().clear();
   scroll->drawVScrollBar(Point2F(100, 100));
   ASSERT_EQ(drawn().size(), 3u);
   EXPECT_EQ(texels(drawn()[0], texW, texH), cells[GuiScrollCtrl::BmpUp + 2]);
   EXPECT_EQ(texels(drawn()[1], texW, texH), cells[GuiScrollCtrl::BmpVPage + 2]);
   EXPECT_EQ(bounds(drawn()[1]), RectF(283, 117, 16, 166));
   EXPECT_EQ(texels(drawn()[2], texW, texH), cells[GuiScrollCtrl::BmpDown + 2]);
}

TEST_F(ScrollTest, TheHorizontalBarIsTheVerticalOneTurned)
{
   GuiScrollCtrl* scroll = make(600, 400, "vScrollBar = alwaysOff;");
   run("Scroll.setScrollPosition(201, 0);");
   ASSERT_EQ(scroll->getHThumbPos(), 73);
   ASSERT_EQ(scroll->getHThumbSize(), 54);

   DrawCapture capture(rec);
   scroll->drawHScrollBar(Point2F(100, 100));
   const TextureObject* texture = find<GuiControlProfile>("ScrollProfile")->mTextureHandle.getObject();
   ASSERT_NE(texture, nullptr);
   const float texW = F32(texture->texWidth), texH = F32(texture->texHeight);
   const struct
   {
      RectF where;
      U32 cell;
   } expected[] = {
       {{101, 282, 16, 16}, GuiScrollCtrl::BmpLeft},
       {{117, 282, 56, 16}, GuiScrollCtrl::BmpHPage},
       {{173, 282, 4, 16}, GuiScrollCtrl::BmpHThumbLeftCap},
       {{177, 282, 46, 16}, GuiScrollCtrl::BmpHThumb},
       {{223, 282, 4, 16}, GuiScrollCtrl::BmpHThumbRightCap},
       {{227, 282, 55, 16}, GuiScrollCtrl::BmpHPage},
       {{282, 282, 16, 16}, GuiScrollCtrl::BmpRight},
   };
   ASSERT_EQ(drawn().size(), std::size(expected));
   for (size_t i = 0; i < std::size(expected); ++i)
   {
      EXPECT_EQ(bounds(drawn()[i]), expected[i].where) << i;
      EXPECT_EQ(texels(drawn()[i], texW, texH), cells[expected[i].cell]) << i;
   }
}

TEST_F(ScrollTest, AProfileWithTooFewCellsScrollsWithoutBarImages)
{
   cacheSkin("ui/short.png", scrollSkin(36));
   run("new GuiControlProfile(ShortProfile) { bitmap = \"ui/short\"; };");
   run("new GuiControlProfile(NoBitmapProfile) {};");
   for (const char* profile : {"ShortProfile", "NoBitmapProfile"})
   {
      ConsoleCapture console;
      GuiScrollCtrl* scroll = make(400, 600, std::string("Profile = ") + profile + ";");
      size_t errors = 0;
      for (const ConsoleCapture::Line& line : console.lines())
         errors += line.level == U32(Con::Error);
      EXPECT_EQ(errors, 1u) << profile;
      EXPECT_EQ(scroll->getBarThickness(), 16);
      EXPECT_EQ(scroll->getArrowLength(), 16);

      DrawCapture capture(rec);
      scroll->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
      EXPECT_TRUE(drawn().empty()) << profile;
      run("Scroll.scrollToBottom();");
      EXPECT_EQ(scroll->getChildRelPos(), Point2F(0, 418)) << profile;
      find<GuiControl>("Screen")->deleteObject();
   }
}

TEST_F(ScrollTest, SizesThatAreNotNumbersGiveDefinedLayouts)
{
   GuiScrollCtrl* scroll = make(400, 600);
   const Point2F odd[] = {{NAN, NAN}, {-50, -50}, {1e30f, 1e30f}, {0, 0}};
   for (const Point2F& extent : odd)
   {
      find<GuiControl>("Content")->setExtent(extent);
      scroll->resize(scroll->getPosition(), extent);
      run("Scroll.scrollToBottom(); Scroll.setScrollPosition(-5, 99999);");
      scroll->onMouseDown(at(190, 100));
      scroll->onMouseDragged(at(190, 150));
      scroll->onMouseUp(at(190, 150));
      const Point2F offset = scroll->getChildRelPos();
      EXPECT_FALSE(std::isnan(offset.x) || std::isnan(offset.y));
      EXPECT_GE(offset.x, 0);
      EXPECT_GE(offset.y, 0);
      DrawCapture capture(rec);
      scroll->onRender(Point2F(100, 100), RectF(0, 0, 1280, 800));
   }
   run("Scroll.childMargin = \"nan nan\"; Scroll.setExtent(200, 200);");
   run("Scroll.scrollToBottom();");
}
