// The standard controls' state that scripts cannot read: the bitmap
// control's tiling start point, spin position and texture look-up, the
// bitmap buttons' faces, the extended button's scales, hits and template,
// with the drawing recorded instead of shown.
#include "guiTestFixture.h"

#include "dgl/gBitmap.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiButtonBaseCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiButtonExCtrl.h"
#include "platformSDL/platformInput.h"

#include <string>

namespace {

// Puts a blank bitmap into the resource manager under the given path, so that later look-ups by
// name find it without a file on disk. The last call gives up the creator's reference, so the
// pointer must not be used after it.
void cacheBitmap(const std::string& path, U32 width, U32 height)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   bitmap->setPath(path.c_str());
   ResourceMgr::getShared()->add(bitmap);
   bitmap->release();
}

TEST(GuiButtonBlink, APulseOfRateTwoRepeatsEveryQuarterSecond)
{
   // 0.5 at the focus gain, full highlight a quarter cycle later.
   EXPECT_FLOAT_EQ(GuiButtonCtrl::blinkPhase(1, 0), 0.5f);
   // At rate 1 a cycle lasts 500 ms: 125 ms is a quarter, the peak, and 375 ms is three quarters,
   // the low point. At rate 2 it is 250 ms, the shift used in the loop below.
   EXPECT_NEAR(GuiButtonCtrl::blinkPhase(1, 125), 1.0f, 1e-5f);
   EXPECT_NEAR(GuiButtonCtrl::blinkPhase(1, 375), 0.0f, 1e-5f);
   for (U32 t : {0u, 40u, 90u, 170u, 230u})
      EXPECT_NEAR(GuiButtonCtrl::blinkPhase(2, t), GuiButtonCtrl::blinkPhase(2, t + 250), 1e-4f) << t;
}

TEST_F(GuiTest, TheBitmapStartPointWrapsIntoATileAndCentresOnTheTexture)
{
   run("new GuiBitmapCtrl(Plain);");
   GuiBitmapCtrl* plain = find<GuiBitmapCtrl>("Plain");
   struct Case
   {
      S32 x, y;
      Point2F expected;
   };
   // Without a texture the tile is 256 wide and high: -10+256 = 246, 300-256 = 44, and -256 wraps
   // to 0. The extremes of S32 check that wrapping does not overflow: the lowest is a multiple of
   // 256, the highest leaves 255.
   for (const Case& c : {Case{-10, 5, {246, 5}}, Case{300, -256, {44, 0}},
                         Case{S32(0x80000000u), 0x7fffffff, {0, 255}}})
   {
      plain->setValue(c.x, c.y);
      EXPECT_EQ(plain->getStartPoint(), c.expected) << c.x << " " << c.y;
   }
   cacheBitmap("ui/tile.png", 32, 16);
   // The texture has to be set before the value, because its size replaces the 256. In x, -10
   // wraps to 22 in a tile of 32, and half the width off gives 6. In y, 5-8 = -3 wraps to 13 in a
   // tile of 16.
   plain->setBitmap("ui/tile");
   plain->setValue(-10, 5);
   EXPECT_EQ(plain->getStartPoint(), Point2F(6, 13));
}

TEST_F(GuiTest, TheSpinPositionIsClampedAndAngleHelpersNormalise)
{
   run("new GuiBitmapCtrl(Spin);");
   GuiBitmapCtrl* spin = find<GuiBitmapCtrl>("Spin");
   run("Spin.setSpinPositionPCT(1.5);");
   EXPECT_EQ(spin->getSpinPosition(), 1.0f);
   run("Spin.setSpinPositionPCT(-1);");
   EXPECT_EQ(spin->getSpinPosition(), 0.0f);
   // setInitiativePCT writes the same position that the script method sets.
   spin->setInitiativePCT(0.25f);
   EXPECT_EQ(spin->getSpinPosition(), 0.25f);
   // Both 180 and -180 are kept as they are, so the range is closed at each end. 370 loses one
   // turn and -540 gains one.
   EXPECT_EQ(GuiBitmapCtrl::normalizeAngle(180), 180);
   EXPECT_EQ(GuiBitmapCtrl::normalizeAngle(-180), -180);
   EXPECT_EQ(GuiBitmapCtrl::normalizeAngle(370), 10);
   EXPECT_EQ(GuiBitmapCtrl::normalizeAngle(-540), -180);
   // Huge and infinite angles end at once instead of stepping forever.
   EXPECT_LE(std::fabs(GuiBitmapCtrl::normalizeAngle(1e30f)), 180.0f);
   EXPECT_TRUE(std::isinf(GuiBitmapCtrl::normalizeAngle(INFINITY)));
}

TEST_F(GuiTest, BitmapNamesFallBackToTheNormalImageAndLongNamesLoadNothing)
{
   cacheBitmap("ui/only_n.png", 8, 8);
   run("new GuiBitmapCtrl(Bitmap);");
   GuiBitmapCtrl* bitmap = find<GuiBitmapCtrl>("Bitmap");
   // The cache holds only ui/only_n.png, so the plain name can succeed only through the "_n"
   // suffix.
   bitmap->setBitmap("ui/only");
   ASSERT_TRUE(bitmap->getTexture());
   EXPECT_EQ(bitmap->getTexture().getWidth(), 8u);

   // A name that leaves no room for the suffix: no overflow, nothing of it loaded.
   const std::string longName(1100, 'a');
   bitmap->setBitmap(longName.c_str());
   // The texture loaded before is dropped too, not kept when the new name fails.
   EXPECT_FALSE(bitmap->getTexture());
   run("new GuiBitmapButtonCtrl(Button);");
   GuiBitmapButtonCtrl* button = find<GuiBitmapButtonCtrl>("Button");
   // 1022 characters and the two of "_n" make 1024 before the terminator, a length right at the
   // edge. The next call shows that the button still loads a normal name afterwards.
   button->setBitmap(std::string(1022, 'b').c_str());
   EXPECT_FALSE(button->getNormalTexture());
   button->setBitmap("ui/only");
   EXPECT_TRUE(button->getNormalTexture());
}

TEST_F(GuiTest, TheLabelledBitmapButtonPressesItsLabelOneUnitInTheSelectedColour)
{
   cacheBitmap("ui/plate_n.png", 16, 16);
   run("new GuiControlProfile(Plate) { fontType = \"Blambot Casual\"; fontSize = 24;"
       "  textOffset = \"5 3\"; fontColor = \"10 20 30 255\"; fontColorSEL = \"200 100 50 255\"; };"
       "new GuiBitmapButtonTextCtrl(Labelled) { Profile = Plate; text = \"A\"; Extent = \"100 40\"; };");
   GuiBitmapButtonTextCtrl* button = find<GuiBitmapButtonTextCtrl>("Labelled");
   button->setBitmap("ui/plate");
   // The use an awake button holds keeps the font loaded.
   GuiControlProfile* plate = find<GuiControlProfile>("Plate");
   // The button is rendered here without being woken, so the test holds this use itself and gives
   // it back at the end.
   plate->incRefCount();
   // The face is drawn first, then the label's glyphs.
   auto label = [&] {
      // A new capture for each call, so index 1 counts from this render alone. The EXPECT does not
      // stop the test, hence the check before indexing and the zero vertex as a fallback.
      DrawCapture capture(rec);
      button->onRender(Point2F(0, 0), RectF(0, 0, 1280, 800));
      EXPECT_GE(drawn().size(), 2u);
      return drawn().size() >= 2 ? drawn()[1].vertices.at(0) : CapturedVertex{};
   };
   const CapturedVertex normal = label();
   EXPECT_EQ(std::vector<int>({normal.r, normal.g, normal.b}), std::vector<int>({10, 20, 30}));
   GuiEvent enter;
   // Return pressed on the button puts it in the depressed state, with no canvas or mouse needed.
   enter.keyCode = KEY_RETURN;
   button->onKeyDown(enter);
   ASSERT_TRUE(button->isDepressed());
   const CapturedVertex pressed = label();
   // Compared with the unpressed label, so the result does not depend on textOffset or the font's
   // metrics.
   EXPECT_EQ(pressed.x, normal.x + 1);
   EXPECT_EQ(pressed.y, normal.y + 1);
   EXPECT_EQ(std::vector<int>({pressed.r, pressed.g, pressed.b}), std::vector<int>({200, 100, 50}));
   plate->decRefCount();
}

TEST_F(GuiTest, ExtendedButtonsScaleWithResizesAndTakeEveryHit)
{
   run("new GuiButtonExCtrl(Ex) { Extent = \"100 50\"; new GuiControl(Child) { Extent = \"20 20\"; }; };");
   GuiButtonExCtrl* ex = find<GuiButtonExCtrl>("Ex");
   ex->resize(Point2F(0, 0), Point2F(200, 50));
   // The width goes from 100 to 200 and the height stays 50, giving 2 and 1. The single scale is
   // their mean, (2+1)/2 = 1.5.
   EXPECT_EQ(ex->getScaleXY(), Point2F(2, 1));
   EXPECT_EQ(ex->getScale(), 1.5f);
   // The button has a child, yet the hit test returns the button itself.
   EXPECT_EQ(ex->findHitControl(Point2F(5, 5)), ex);

}

TEST_F(GuiTest, AnExtendedButtonOfZeroWidthDrawsWithoutDividingByIt)
{
   cacheBitmap("ui/atlas.png", 128, 384);
   run("new GuiButtonExCtrl(Thin) { bitmap = \"ui/atlas\"; Extent = \"0 50\"; hoverOffset = \"0 0 4\"; };");
   GuiButtonExCtrl* thin = find<GuiButtonExCtrl>("Thin");
   // The zero width must have survived creation; had a minimum extent been applied, the rest of
   // the test would not reach the case it is about.
   ASSERT_EQ(thin->getExtent().x, 0.0f);
   thin->setHighlighted(true);
   // Nothing shows (an empty destination draws nothing), and no zoom is
   // computed from the width.
   DrawCapture capture(rec);
   thin->onRender(Point2F(10, 10), RectF(0, 0, 1280, 800));
   EXPECT_TRUE(drawn().empty());
   // Resizing from a zero width scales by nothing.
   thin->resize(Point2F(0, 0), Point2F(100, 50));
   // The old width of 0 allows no ratio, so x takes 1; y is 50/50.
   EXPECT_EQ(thin->getScaleXY(), Point2F(1, 1));
}

TEST_F(GuiTest, ATemplateProfileGivesTheExtendedButtonItsParametersAtEveryWake)
{
   run("new GuiButtonExTemplate(Look) { hoverOffset = \"1 2 3\"; highlightDrawOrder = Off;"
       "  background = \"0 0 10 10\"; };");
   run("new GuiButtonExCtrl(Ex) { Profile = Look; hoverOffset = \"9 9 9\"; };");
   GuiButtonExCtrl* ex = find<GuiButtonExCtrl>("Ex");
   EXPECT_EQ(ex->getParams().hoverOffset, Point3F(9, 9, 9));
   // Until now the control's own "9 9 9" was in force. The wake copies the template's values over
   // it, so a value set on the button lasts only until the next wake.
   ex->onWake();
   EXPECT_EQ(ex->getParams().hoverOffset, Point3F(1, 2, 3));
   EXPECT_EQ(ex->getParams().highlightDrawOrder, S32(GuiButtonExParams::DrawOff));
   EXPECT_EQ(ex->getParams().background, RectF(0, 0, 10, 10));
   // The template did not set this field, so it reads back its default.
   EXPECT_EQ(run("return Look.foregroundDrawOrder;"), "AfterChildren");
   // Balances the direct onWake call above, since no canvas will put this button to sleep.
   ex->onSleep();
}

} // namespace
