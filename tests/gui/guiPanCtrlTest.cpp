// The pan control's held-button repeat on the virtual clock, and which of
// its buttons are drawn in which state.
#include "guiCanvasFixture.h"

#include "dgl/gBitmap.h"
#include "gui/containers/guiPanCtrl.h"

namespace {

/// A 400 x 200 pan control at the canvas's top-left over an 800 x 600 child,
/// holding the canvas's navigation focus; a cursor, so the mouse reaches it.
const char* const PanScreen =
   "new GuiControlProfile(GuiDefaultProfile) { modal = true; };"
   "new GuiCursor(Arrow) { bitmapName = \"ui/arrow\"; hotSpot = \"1 1\"; };"
   "Canvas.setCursor(Arrow);"
   "Canvas.setContent(new GuiControl(Screen) { Extent = \"1280 800\";"
   "  new GuiPanCtrl(Pan) { Extent = \"400 200\"; CanHaveFocus = true; Active = true;"
   "    new GuiControl(Big) { Extent = \"800 600\"; }; }; });"
   "Canvas.setFocus(Pan);";

} // namespace

class PanTest : public CanvasTest
{
protected:
   void SetUp() override
   {
      CanvasTest::SetUp();
      run(PanScreen);
      pan = find<GuiPanCtrl>("Pan");
      ASSERT_NE(pan, nullptr);
      canvas->enableLogicalInterface(true);
      frame(0);
   }

   /// One frame's pre-render pass after ms of the virtual clock.
   void frame(U32 ms)
   {
      advanceVirtualTime(ms);
      pan->onPreRender();
   }
   F32 offsetY() const { return pan->getPanOffset().y; }

   GuiPanCtrl* pan = nullptr;
};

TEST_F(PanTest, AHeldPadButtonStepsAtThePressAfterTheDelayThenAtTheRate)
{
   struct Case
   {
      const char* fields;
      std::vector<U32> frames;     // ms before each pre-render
      std::vector<F32> offsets;    // the y offset after the press, then after each frame
   };
   const Case cases[] = {
      // Stepped: once at the press, again once the 500 ms delay has run out,
      // then every 100 ms.
      {"", {300, 200, 50, 50, 100}, {10, 10, 20, 20, 30, 40}},
      // No delay: nothing at the press, the first step on the next frame.
      {"Pan.scrollRepeatDelay = 0;", {16, 16, 84}, {0, 10, 10, 20}},
      // Smooth: 10 units per 100 ms in proportion to each frame; a frame
      // longer than a second counts a second.
      {"Pan.scrollRepeatDelay = 0; Pan.smoothScrolling = true;", {50, 25, 1500},
       {0, 5, 7.5f, 107.5f}},
      // A rate of 0 steps once a frame instead of dividing by it.
      {"Pan.scrollRepeatRate = 0;", {500, 16, 16}, {10, 20, 30, 40}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.fields);
      run(std::string("Pan.scrollRepeatDelay = 500; Pan.scrollRepeatRate = 100;"
                      "Pan.smoothScrolling = false;") + c.fields);
      pan->panBy(0, -1000);
      EXPECT_TRUE(pad(LOGICAL_DOWN, InputModPadPressed));
      std::vector<F32> offsets{offsetY()};
      for (U32 ms : c.frames)
      {
         frame(ms);
         offsets.push_back(offsetY());
      }
      EXPECT_EQ(offsets, c.offsets);
      pad(LOGICAL_DOWN, InputModPadReleased);
      frame(1000);
      EXPECT_EQ(offsetY(), c.offsets.back()) << "the release stops the repeat";
   }
}

TEST_F(PanTest, DraggingFromTheUpButtonOntoTheDownButtonReversesAndLeavingPausesIt)
{
   // Up spans x 180-220, y 0-20; down y 180-200.
   pan->panBy(0, 100);
   moveTo(200, 10);
   button(0, InputActionMake);
   EXPECT_EQ(offsetY(), 90);
   frame(500);
   EXPECT_EQ(offsetY(), 80);
   moveTo(200, 190);
   frame(100);
   EXPECT_EQ(offsetY(), 90);

   // Off the control the repeat waits; back on it, it goes on.
   moveTo(600, 190);
   frame(100);
   EXPECT_EQ(offsetY(), 90);
   moveTo(200, 190);
   frame(100);
   EXPECT_EQ(offsetY(), 100);
   button(0, InputActionBreak);
   frame(100);
   EXPECT_EQ(offsetY(), 100);
}

// --- drawing ----------------------------------------------------------------------------------

namespace {

void cacheBitmap(const char* path)
{
   GBitmap* bitmap = new GBitmap(8, 8, false, GBitmap::RGBA);
   bitmap->setPath(path);
   ResourceMgr::getShared()->add(bitmap);
   bitmap->release();
}

} // namespace

TEST_F(PanTest, ButtonsAtTheEndOfTheirRangeDrawDisabledAndAlphaZeroDrawsNone)
{
   for (const char* name : {"ui/up.png", "ui/upDisabled.png"})
      cacheBitmap(name);
   run("Pan.backgroundColor = \"0 0 0 0\";"
       "Pan.buttonImage = \"ui/up\"; Pan.buttonColor = \"1 1 1 255\";"
       "Pan.buttonDisabledImage = \"ui/upDisabled\"; Pan.buttonDisabledColor = \"2 2 2 255\";"
       "Pan.dynamicButtonState = true; Big.setExtent(100, 600);");
   pan->onGotFocus(true);

   // The red of each button drawn: 1 normal, 2 disabled.
   auto reds = [&] {
      DrawCapture capture(rec);
      canvas->renderFrame(false);
      std::vector<int> out;
      for (const CapturedPrimitive& p : shapes())
         out.push_back(p.vertices.at(0).r);
      return out;
   };
   // Narrower than the view: at the left border, both side buttons disabled;
   // at the top: the up button too (up, down, left, right).
   EXPECT_EQ(reds(), (std::vector<int>{2, 1, 2, 2}));
   run("Pan.dynamicButtonState = false;");
   EXPECT_EQ(reds(), (std::vector<int>{1, 1, 1, 1}));
   run("Pan.setActive(false);");
   EXPECT_EQ(reds(), (std::vector<int>{2, 2, 2, 2}));

   run("Pan.buttonColor = \"255 255 255 0\";");
   DrawCapture capture(rec);
   canvas->renderFrame(false);
   EXPECT_TRUE(shapes().empty());
}
