// The in-game tools drawn in the game's window on the build's Xvfb: the
// palette tree's name colours, the shape viewer's background and overlay,
// and the source view's hovered variable (the canvas's cursor).
//
// The "Solid" font draws every printable character as a block 10 units
// wide and 16 high in the text colour, so a pixel inside a name shows the
// colour it was drawn in.  One canvas unit is 0.625 window pixels.

#include "canvasWindowFixture.h"

#include "editor/creatorTree.h"
#include "editor/dbgFileView.h"
#include "editor/showTSCtrl.h"
#include "editor/showTSShape.h"
#include "editor/showViewer_local.h"

#include <string>

namespace {

const Rgb Black{0, 0, 0}, White{255, 255, 255};

struct EditorToolsWindow : CanvasWindowFixture
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      CanvasWindowFixture::SetUp();
      cachePage("solid.png", 64, 64, 255);
      mountFonts({{"Solid 10.fnt",
                   fontDescriptor("Solid", 10, 0, 16, 12, {"solid.png"}, fixedAdvanceGlyphs(16))}});
      run("new GuiControlProfile(Black) { opaque = true; fillColor = \"0 0 0 255\"; };"
          "new GuiControlProfile(ToolProfile) { fontType = \"Solid\"; fontSize = 10;"
          " fontColor = \"255 255 255 255\"; fontColorHL = \"0 200 0 255\";"
          " fillColor = \"0 0 0 255\"; fillColorHL = \"60 60 60 255\"; };"
          "Canvas.cursorOff();");
   }

   Rgb renderAndRead(F32 x, F32 y)
   {
      canvas->renderFrame(false, true);
      return canvasPixel(readWindow(), x, y);
   }

   /// Puts the canvas's cursor over a canvas point.
   void pointAt(F32 x, F32 y) { canvas->setCursorPos(Point2F(x * 0.625f, 50 + y * 0.625f)); }
};

} // namespace

TEST_F(EditorToolsWindow, PaletteNamesAreColouredByKind)
{
   run("Canvas.setContent(new GuiControl(Screen) { Profile = Black;"
       " new CreatorTree(Palette) { Profile = ToolProfile; Position = \"160 160\"; }; });"
       "Palette.addGroup(0, \"WW\"); Palette.addItem(1, \"WW\", \"make();\");"
       "Palette.addGroup(0, \"WWW\"); Palette.addGroup(0, \"W\");");
   CreatorTree* tree = nullptr;
   ASSERT_TRUE(Sim::findObject("Palette", tree));
   tree->findNode(1)->setExpanded(true);
   tree->buildVisibleList();
   tree->findNode(4)->flags |= CreatorTree::Node::Selected;
   canvas->renderFrame(false, true);
   const std::vector<U8> pixels = readWindow();
   // Rows 11 high; a name starts 5 + (depth + 1) x 11 right of the row.
   auto name = [&](int row, int depth) {
      return canvasPixel(pixels, 160 + 5 + F32(depth + 1) * 11 + 5, 160 + F32(row) * 11 + 5);
   };
   EXPECT_EQ(name(0, 0), (Rgb{128, 0, 0}));   // a group holding an item
   EXPECT_EQ(name(1, 1), (Rgb{0, 0, 128}));   // the item
   EXPECT_EQ(name(2, 0), White);              // an empty group: the font colour
   EXPECT_EQ(name(3, 0), (Rgb{0, 200, 0}));   // selected: the highlight font colour
}

TEST_F(EditorToolsWindow, ViewerBackgroundFollowsTheEnvironmentMapValue)
{
   ShowTSCtrl::initViewer();
   run("Canvas.setContent(new GuiControl(Screen) { Profile = Black;"
       " new ShowTSCtrl(View) { Profile = ToolProfile; Extent = \"1280 800\"; }; });"
       "new GuiSliderCtrl(emapAlpha) { range = \"0 1\"; };"
       "$fps::real = \"60\";");
   // The first frame pushes the panel values (0) into the sliders.
   ShowTSShape::updatePanel();
   const struct
   {
      F32 value;
      Rgb background;
   } cases[] = {{1.0f, White}, {0.0f, Black}, {0.999f, White}};
   for (const auto& c : cases)
   {
      run("emapAlpha.setValue(" + std::to_string(c.value) + ");");
      ShowTSShape::updatePanel();
      EXPECT_EQ(renderAndRead(640, 600), c.background) << c.value;
   }
   // A value between picks a seeded colour of its own.
   run("emapAlpha.setValue(0.5);");
   ShowTSShape::updatePanel();
   const ColorF& middle = showViewer().backgroundColors[128];
   const Rgb seen = renderAndRead(640, 600);
   EXPECT_NEAR(seen.r, middle.red * 255, 1.5);
   EXPECT_NEAR(seen.g, middle.green * 255, 1.5);
   EXPECT_NEAR(seen.b, middle.blue * 255, 1.5);

   // The frame rate in green at (10, 30); no polygon count without a shape.
   run("emapAlpha.setValue(0);");
   ShowTSShape::updatePanel();
   canvas->renderFrame(false, true);
   const std::vector<U8> pixels = readWindow();
   const Rgb green = canvasPixel(pixels, 15, 38);
   EXPECT_NEAR(green.r, 25, 1);
   EXPECT_NEAR(green.g, 204, 1);
   EXPECT_NEAR(green.b, 25, 1);
   EXPECT_EQ(canvasPixel(pixels, 15, 24), Black);
   EXPECT_EQ(canvasPixel(pixels, 15, 58), Black);
}

TEST_F(EditorToolsWindow, SourceViewReportsTheVariableUnderTheCursor)
{
   // Row 0: "x = %foo.bar + $g::v_1;"; the text column starts 44 units in,
   // each character 10 wide; rows 18 high.
   writeText(mainDir + "/watched.cs", "x = %foo.bar + $g::v_1;\n$last\n");
   run("Canvas.setContent(new GuiControl(Screen) { Profile = Black;"
       " new DbgFileView(Source) { Profile = ToolProfile; active = true; }; });"
       "Source.open(\"watched.cs\");"
       "function DbgSetCursorWatch(%v) { echo(\"watch [\" @ %v @ \"]\"); }"
       "function Source::onSetWatch(%this, %v) { echo(\"onSetWatch \" @ %v); }");
   DbgFileView* view = nullptr;
   ASSERT_TRUE(Sim::findObject("Source", view));
   auto over = [&](int column, int row) {
      pointAt(44 + F32(column) * 10 + 5, F32(row) * 18 + 9);
   };
   const struct
   {
      int column, row;
      const char* variable;
   } hovers[] = {
      {6, 0, "%foo"},   {4, 0, "%foo"},   {9, 0, ""},         {17, 0, "$g::v_1"},
      {15, 0, "$g::v_1"}, {22, 0, ""},   {3, 1, "$last"},    {4, 1, ""},
   };
   for (const auto& h : hovers)
   {
      over(h.column, h.row);
      view->onPreRender();
      EXPECT_STREQ(view->getHoverVariable(), h.variable) << h.column << ", " << h.row;
   }

   // Without a current line every frame reports ""; with one, a variable
   // once when it changes and "" on every frame without one.
   ConsoleCapture console;
   over(6, 0);
   view->onPreRender();
   run("Source.setCurrentLine(1, true);");
   view->onPreRender();
   over(17, 0);
   view->onPreRender();
   view->onPreRender();
   over(9, 0);
   view->onPreRender();
   view->onPreRender();
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"watch []", "watch [$g::v_1]", "watch []",
                                                        "watch []"}));

   // A double click on the selected row watches the hovered variable and
   // highlights it.
   console.clear();
   over(6, 0);
   view->onPreRender();
   GuiEvent press;
   press.mousePoint.set(44 + 65, 9);
   press.mouseClickCount = 1;
   view->onMouseDown(press);
   view->onMouseUp(press);
   press.mouseClickCount = 2;
   view->onMouseDown(press);
   view->onMouseUp(press);
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"watch [%foo]", "onSetWatch %foo"}));
   EXPECT_EQ(view->getBlockStart(), 4);
   EXPECT_EQ(view->getBlockEnd(), 8);
}
