// The standard controls drawn in the game's window on the build's Xvfb and
// read back by region: bitmap flips, turns, tiling, tint, additive blending
// and the screen capture; button frames from a theme, check box images,
// bitmap button faces, the extended button's zoom, bitmap borders and the
// background that draws nothing, and the circle bitmap's half-filled sector.
//
// The window is 800 x 600 and the canvas's 1280 x 800 units fill
// (0, 50, 800, 500): one unit is 0.625 pixels, so controls placed on
// multiples of 16 units lie on whole pixels.

#include "canvasWindowFixture.h"

#include "core/resourceManager.h"
#include "dgl/gBitmap.h"

#include <string>
#include <vector>

namespace {

const Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};

/// An RGBA bitmap in the resource cache under the path.
GBitmap* cacheBitmap(const std::string& path, U32 width, U32 height)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   bitmap->setPath(path.c_str());
   ResourceMgr::getShared()->add(bitmap);
   bitmap->release();
   return bitmap;
}

void fill(GBitmap* bitmap, S32 x, S32 y, S32 w, S32 h, Rgb c, U8 alpha = 255)
{
   U8* bits = bitmap->getWritableBits();
   for (S32 j = y; j < y + h; ++j)
      for (S32 i = x; i < x + w; ++i)
      {
         U8* p = bits + (size_t(j) * bitmap->getWidth() + i) * 4;
         p[0] = U8(c.r), p[1] = U8(c.g), p[2] = U8(c.b), p[3] = alpha;
      }
}

void solid(const std::string& path, Rgb c) { fill(cacheBitmap(path, 16, 16), 0, 0, 16, 16, c); }

/// A bitmap array of rows of square cells, each row in one colour: pixel
/// (0, 0) and the lines between cells hold the magenta separator.
void cellArray(const std::string& path, const std::vector<std::pair<int, Rgb>>& rows, S32 size)
{
   S32 widest = 0;
   for (const auto& row : rows)
      widest = std::max(widest, row.first);
   const S32 width = widest * (size + 1), height = S32(rows.size()) * (size + 1) + 1;
   GBitmap* bitmap = cacheBitmap(path, U32(width), U32(height));
   fill(bitmap, 0, 0, width, height, Rgb{255, 0, 255});
   for (size_t r = 0; r < rows.size(); ++r)
      for (S32 i = 0; i < rows[r].first; ++i)
         fill(bitmap, i * (size + 1), 1 + S32(r) * (size + 1), size, size, rows[r].second);
}

struct ControlsWindow : CanvasWindowFixture
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      CanvasWindowFixture::SetUp();
      // Red, green, blue and white quarters: every flip and turn shows.
      GBitmap* quad = cacheBitmap("ui/quad.png", 32, 32);
      fill(quad, 0, 0, 16, 16, Red);
      fill(quad, 16, 0, 16, 16, Green);
      fill(quad, 0, 16, 16, 16, Blue);
      fill(quad, 16, 16, 16, 16, White);
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Blambot Casual\"; fontSize = 24; };"
          "new GuiControlProfile(Black) { opaque = true; fillColor = \"0 0 0 255\"; };"
          "new GuiControlProfile(Grey) { opaque = true; fillColor = \"100 100 100 255\"; };"
          "Canvas.cursorOff();");
   }

   /// Shows the controls (script text) on a black screen and draws a frame.
   void show(const std::string& controls)
   {
      run("Canvas.setContent(new GuiControl(Screen) { Profile = Black; " + controls + " });");
      draw();
   }
   void draw()
   {
      canvas->renderFrame(false, true);
      pixels = readWindow();
   }
   /// The window pixel under a canvas point.
   Rgb at(F32 x, F32 y) const { return canvasPixel(pixels, x, y); }
   /// The four quarters of a control at (x, y) of size s, read near their centres.
   std::vector<Rgb> quarters(F32 x, F32 y, F32 s) const
   {
      return {at(x + s / 4, y + s / 4), at(x + 3 * s / 4, y + s / 4), at(x + s / 4, y + 3 * s / 4),
              at(x + 3 * s / 4, y + 3 * s / 4)};
   }

   std::vector<U8> pixels;
};

std::string bitmapAt(int x, int y, const std::string& fields, int size = 64)
{
   return "new GuiBitmapCtrl() { bitmap = \"ui/quad\"; Position = \"" + std::to_string(x) + " " +
          std::to_string(y) + "\"; Extent = \"" + std::to_string(size) + " " +
          std::to_string(size) + "\"; " + fields + " };";
}

TEST_F(ControlsWindow, BitmapsFlipAndTurnAboutTheirCentre)
{
   show(bitmapAt(64, 64, "") + bitmapAt(192, 64, "flip = flipX;") +
        bitmapAt(320, 64, "flip = flipY;") + bitmapAt(448, 64, "flip = flipXY;") +
        bitmapAt(576, 64, "currentSpin = 90;"));
   EXPECT_EQ(quarters(64, 64, 64), (std::vector<Rgb>{Red, Green, Blue, White}));
   EXPECT_EQ(quarters(192, 64, 64), (std::vector<Rgb>{Green, Red, White, Blue}));
   EXPECT_EQ(quarters(320, 64, 64), (std::vector<Rgb>{Blue, White, Red, Green}));
   EXPECT_EQ(quarters(448, 64, 64), (std::vector<Rgb>{White, Blue, Green, Red}));
   // 90 degrees counter-clockwise: the right side comes to the top.
   EXPECT_EQ(quarters(576, 64, 64), (std::vector<Rgb>{Green, White, Red, Blue}));
}

TEST_F(ControlsWindow, TilesStartAtTheStartPointAndTintAndBlendApply)
{
   // The texture is 32 units; setValue(0, 0) centres the start point on it,
   // so the control's corner shows the middle of a tile.
   show(bitmapAt(64, 64, "wrap = true;", 96) +
        bitmapAt(192, 64, "colorOverride = \"255 0 0 255\";") +
        "new GuiControl() { Profile = Grey; Position = \"320 64\"; Extent = \"64 64\"; " +
        bitmapAt(0, 0, "blend = add; srcFactor = srcAlpha; dstFactor = one;") + " };");
   run("Screen.getObject(0).setValue(0, 0);");
   draw();
   EXPECT_EQ(at(64 + 8, 64 + 8), White);
   EXPECT_EQ(at(64 + 24, 64 + 8), Blue);
   EXPECT_EQ(at(64 + 8, 64 + 24), Green);
   EXPECT_EQ(at(64 + 24, 64 + 24), Red);
   EXPECT_EQ(at(64 + 88, 64 + 88), Red);
   // Tinted red: white turns red, green turns black.
   EXPECT_EQ(quarters(192, 64, 64), (std::vector<Rgb>{Red, (Rgb{0, 0, 0}), (Rgb{0, 0, 0}), Red}));
   // Added to grey.
   EXPECT_EQ(quarters(320, 64, 64), (std::vector<Rgb>{(Rgb{255, 100, 100}), (Rgb{100, 255, 100}),
                                                      (Rgb{100, 100, 255}), White}));
}

TEST_F(ControlsWindow, TheCaptureShowsWhatWasUnderTheControlTopRowFirst)
{
   run("new GuiControlProfile(RedFill) { opaque = true; fillColor = \"255 0 0 255\"; };"
       "new GuiControlProfile(BlueFill) { opaque = true; fillColor = \"0 0 255 255\"; };");
   show("new GuiControl(Top) { Profile = RedFill; Position = \"64 64\"; Extent = \"128 64\"; };"
        "new GuiControl(Bottom) { Profile = BlueFill; Position = \"64 128\"; Extent = \"128 64\"; };"
        "new GuiBitmapCtrl(Shot) { Position = \"96 96\"; Extent = \"64 64\"; Visible = false; };");
   run("Shot.takeScreenShotAndSetAsTexture(); Shot.setVisible(true);"
       "Top.setProfile(BlueFill); Bottom.setProfile(RedFill);");
   draw();
   // Around the capture the colours swapped; inside it they did not.
   EXPECT_EQ(at(72, 72), Blue);
   EXPECT_EQ(at(72, 184), Red);
   EXPECT_EQ(at(128, 104), Red);
   EXPECT_EQ(at(128, 152), Blue);
}

TEST_F(ControlsWindow, ButtonFramesComeFromAThemeOfThirtySixCells)
{
   const Rgb normal{60, 60, 160}, pressed{160, 60, 60}, highlighted{60, 160, 60};
   cellArray("ui/theme36.png", {{9, normal}, {9, pressed}, {9, highlighted}, {9, {100, 100, 100}}}, 4);
   cellArray("ui/theme35.png", {{9, normal}, {9, pressed}, {9, highlighted}, {8, {100, 100, 100}}}, 4);
   run("new GuiControlProfile(Theme) { bitmap = \"ui/theme36\"; border = 1; };"
       "new GuiControlProfile(Short) { bitmap = \"ui/theme35\"; border = 1;"
       "  fillColor = \"0 200 200 255\"; borderColor = \"0 200 200 255\"; };");
   show("new GuiButtonCtrl(A) { Profile = Theme; Position = \"64 64\"; Extent = \"128 64\"; };"
        "new GuiButtonCtrl(B) { Profile = Theme; Position = \"256 64\"; Extent = \"128 64\";"
        "  buttonType = ToggleButton; stateOn = true; };"
        "new GuiButtonCtrl(C) { Profile = Short; Position = \"448 64\"; Extent = \"128 64\"; };");
   EXPECT_EQ(at(128, 96), normal);
   EXPECT_EQ(at(320, 96), pressed);
   EXPECT_EQ(at(512, 96), (Rgb{0, 200, 200}));
   run("A.setHighlight(true); B.setHighlight(true);");
   draw();
   // The highlight wins over the on state.
   EXPECT_EQ(at(128, 96), highlighted);
   EXPECT_EQ(at(320, 96), highlighted);
}

TEST_F(ControlsWindow, AnInactiveCheckBoxShowsImageTwo)
{
   cellArray("ui/box.png", {{1, {30, 30, 30}}, {1, {30, 200, 30}}, {1, {150, 150, 150}},
                            {1, {30, 120, 30}}}, 16);
   // The cells lie in one column here: each row holds one.
   run("new GuiControlProfile(Box) { bitmap = \"ui/box\"; };");
   show("new GuiCheckBoxCtrl(Off) { Profile = Box; Position = \"64 64\"; Extent = \"128 32\"; };"
        "new GuiCheckBoxCtrl(On) { Profile = Box; Position = \"64 128\"; Extent = \"128 32\";"
        "  stateOn = true; };"
        "new GuiCheckBoxCtrl(Three) { Profile = Box; Position = \"64 192\"; Extent = \"128 32\";"
        "  useInactiveState = true; stateOn = true; };");
   run("Three.setStateOn(-1);");
   draw();
   EXPECT_EQ(at(64 + 12, 64 + 16), (Rgb{30, 30, 30}));
   EXPECT_EQ(at(64 + 12, 128 + 16), (Rgb{30, 200, 30}));
   EXPECT_EQ(at(64 + 12, 192 + 16), (Rgb{150, 150, 150}));
}

TEST_F(ControlsWindow, BitmapButtonFacesFallBackByState)
{
   const Rgb normal{200, 200, 40}, hover{40, 200, 200};
   solid("ui/half_n.png", normal);
   solid("ui/half_h.png", hover);
   show("new GuiBitmapButtonCtrl(Plain) { bitmap = \"ui/half\"; Position = \"64 64\"; Extent = \"64 64\"; };"
        "new GuiBitmapButtonCtrl(OnHover) { bitmap = \"ui/half\"; Position = \"192 64\";"
        "  Extent = \"64 64\"; buttonType = ToggleButton; stateOn = true; };"
        "new GuiBitmapButtonCtrl(Off) { bitmap = \"ui/half\"; Position = \"320 64\"; Extent = \"64 64\"; };"
        "new GuiBitmapButtonCtrl(Locked) { Profile = Grey; bitmap = \"ui/half\"; lockTextures = true;"
        "  Position = \"448 64\"; Extent = \"64 64\"; };"
        "new GuiBitmapButtonCtrl(Holder) { bitmap = \"ui/half\"; Position = \"576 64\"; Extent = \"64 64\";"
        "  new GuiBitmapCtrl() { bitmap = \"ui/quad\"; Position = \"16 16\"; Extent = \"32 32\"; }; };");
   run("OnHover.setHighlight(true); Off.setActive(false);");
   draw();
   EXPECT_EQ(at(96, 96), normal);
   // The depressed face falls back to the highlighted one, and it shows on hover too.
   EXPECT_EQ(at(224, 96), hover);
   // No "_i": the inactive face is the normal one.
   EXPECT_EQ(at(352, 96), normal);
   // Locked textures and no setBitmap: the plain button, which without a
   // border or a theme draws no frame (and not the profile's fill).
   EXPECT_EQ(at(480, 96), (Rgb{0, 0, 0}));
   // The child is drawn over the face.
   EXPECT_EQ(at(576 + 20, 64 + 20), Red);
   EXPECT_EQ(at(576 + 4, 64 + 4), normal);
}

TEST_F(ControlsWindow, TheExtendedButtonZoomsWhileHovered)
{
   GBitmap* atlas = cacheBitmap("ui/atlas.png", 128, 384);
   fill(atlas, 0, 0, 128, 64, Rgb{40, 40, 40});
   fill(atlas, 0, 64, 128, 64, Rgb{0, 0, 0}, 0);
   fill(atlas, 32, 80, 64, 32, Blue);
   fill(atlas, 0, 128, 128, 64, Green, 0);
   fill(atlas, 0, 192, 128, 256 - 192, Red);
   fill(atlas, 0, 256, 128, 64, Rgb{200, 200, 0});
   fill(atlas, 0, 320, 128, 64, Rgb{120, 120, 120});
   show("new GuiButtonExCtrl(Ex) { bitmap = \"ui/atlas\"; Position = \"320 320\";"
        "  Extent = \"160 80\"; hoverOffset = \"0 0 16\"; };");
   // Unhovered: the background inside, black just outside.
   EXPECT_EQ(at(320 + 4, 320 + 4), (Rgb{40, 40, 40}));
   EXPECT_EQ(at(320 - 8, 320 + 40), (Rgb{0, 0, 0}));
   EXPECT_EQ(at(400, 360), Blue);
   run("Ex.setHighlight(true);");
   draw();
   // 16 units wider on each side, 8 taller: 192 x 96 about the same centre.
   EXPECT_EQ(at(320 - 12, 320 + 40), (Rgb{40, 40, 40}));
   EXPECT_EQ(at(320 + 40, 320 - 6), (Rgb{40, 40, 40}));
   EXPECT_EQ(at(320 - 20, 320 + 40), (Rgb{0, 0, 0}));
   EXPECT_EQ(at(400, 360), Blue);
   run("Ex.setActive(false);");
   draw();
   // Inactive: the disabled foreground over everything.
   EXPECT_EQ(at(400, 360), (Rgb{120, 120, 120}));
}

TEST_F(ControlsWindow, TheExtendedButtonsHighlightFollowsItsDrawOrder)
{
   GBitmap* atlas = cacheBitmap("ui/atlas.png", 128, 384);
   fill(atlas, 0, 0, 128, 384, Rgb{40, 40, 40});
   fill(atlas, 0, 64, 128, 64, Rgb{0, 0, 0}, 0);
   fill(atlas, 0, 256, 128, 64, Rgb{200, 200, 0});
   show("new GuiButtonExCtrl(Ex) { bitmap = \"ui/atlas\"; Position = \"320 320\"; Extent = \"160 80\";"
        "  buttonType = ToggleButton; stateOn = true;"
        "  new GuiControl() { Profile = Grey; Position = \"16 16\"; Extent = \"32 32\"; }; };");
   // Before the children (the default): the selected highlight, the child over it.
   EXPECT_EQ(at(320 + 100, 320 + 40), (Rgb{200, 200, 0}));
   EXPECT_EQ(at(320 + 32, 320 + 32), (Rgb{100, 100, 100}));
   run("Ex.highlightDrawOrder = AfterChildren;");
   draw();
   EXPECT_EQ(at(320 + 32, 320 + 32), (Rgb{200, 200, 0}));
   run("Ex.highlightDrawOrder = Off;");
   draw();
   EXPECT_EQ(at(320 + 100, 320 + 40), (Rgb{40, 40, 40}));
   EXPECT_EQ(at(320 + 32, 320 + 32), (Rgb{100, 100, 100}));
}

TEST_F(ControlsWindow, BordersFrameTheirChildrenAndBackgroundsDrawNothing)
{
   // Corners 0, 1, 5, 7 and edges 2, 3, 4, 6 in colours of their own.
   const std::vector<Rgb> pieces = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},   {200, 200, 0},
                                    {0, 200, 200}, {200, 0, 200}, {200, 100, 0}, {100, 0, 200}};
   std::vector<std::pair<int, Rgb>> rows;
   for (const Rgb& c : pieces)
      rows.push_back({1, c});
   cellArray("ui/border8.png", rows, 16);
   cellArray("ui/border7.png", std::vector<std::pair<int, Rgb>>(rows.begin(), rows.begin() + 7), 16);
   run("new GuiControlProfile(Border8) { bitmap = \"ui/border8\"; };"
       "new GuiControlProfile(Border7) { bitmap = \"ui/border7\"; };"
       "new GuiControlProfile(Loud) { opaque = true; fillColor = \"255 255 255 255\"; border = 1;"
       "  borderColor = \"255 0 0 255\"; };");
   show("new GuiBitmapBorderCtrl(Frame) { Profile = Border8; Position = \"64 64\"; Extent = \"160 160\"; };"
        "new GuiBackgroundCtrl(Back) { Profile = Loud; Position = \"320 64\"; Extent = \"160 160\";"
        "  new GuiControl() { Profile = Grey; Position = \"32 32\"; Extent = \"32 32\"; }; };");
   EXPECT_EQ(at(64 + 8, 64 + 8), pieces[0]);
   EXPECT_EQ(at(64 + 152, 64 + 8), pieces[1]);
   EXPECT_EQ(at(64 + 80, 64 + 8), pieces[2]);
   EXPECT_EQ(at(64 + 8, 64 + 80), pieces[3]);
   EXPECT_EQ(at(64 + 152, 64 + 80), pieces[4]);
   EXPECT_EQ(at(64 + 8, 64 + 152), pieces[5]);
   EXPECT_EQ(at(64 + 80, 64 + 152), pieces[6]);
   EXPECT_EQ(at(64 + 152, 64 + 152), pieces[7]);
   EXPECT_EQ(at(64 + 80, 64 + 80), (Rgb{0, 0, 0}));
   EXPECT_EQ(at(320 + 8, 64 + 8), (Rgb{0, 0, 0}));
   EXPECT_EQ(at(320 + 48, 64 + 48), (Rgb{100, 100, 100}));
   // Seven cells are too few: the border does not wake and is deleted.
   ConsoleCapture quiet;
   run("Screen.add(new GuiBitmapBorderCtrl(Short) { Profile = Border7; Extent = \"64 64\"; });");
   EXPECT_EQ(run("return isObject(Short);"), "0");
}

} // namespace

TEST_F(ControlsWindow, AHalfFilledCircleShowsTheQuartersOfItsHalf)
{
   const Rgb Black{0, 0, 0};
   auto circleAt = [](int x, const std::string& fields) {
      return "new GuiCircleBitmapCtrl() { bitmap = \"ui/quad\"; Position = \"" +
             std::to_string(x) + " 64\"; Extent = \"64 64\"; arcPCT = 0.5; " + fields + " };";
   };
   // From the bottom counter-clockwise: the right half; reflected, the top
   // half, centred on the top.
   show(circleAt(64, "") + circleAt(192, "reflect = true;"));
   EXPECT_EQ(quarters(64, 64, 64), (std::vector<Rgb>{Black, Green, Black, White}));
   EXPECT_EQ(quarters(192, 64, 64), (std::vector<Rgb>{Red, Green, Black, Black}));
}
