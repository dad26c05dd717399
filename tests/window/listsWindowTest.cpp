// The list controls drawn in the game's window on the build's Xvfb and read
// back: a text list's column text cut at the next column, and the list box's
// colour swatch.
//
// The font's glyphs are solid white blocks 10 units wide and 16 high, so
// drawn text is white exactly where its glyphs lie.  One canvas unit is
// 0.625 window pixels (see guiControlsWindowTest.cpp); the points read lie
// well inside or well outside what is drawn.

#include "canvasWindowFixture.h"

#include <string>

namespace {

const Rgb Black{0, 0, 0}, White{255, 255, 255};

struct ListsWindow : CanvasWindowFixture
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      CanvasWindowFixture::SetUp();
      // One opaque white page; 'W' and '_' cover 10 x 16 of it.
      cachePage("solid.png", 64, 64, 255);
      mountFonts({{"Solid 20.fnt",
                   fontDescriptor("Solid", 20, 0, 20, 16, {"solid.png"},
                                  {{'W', 0, 0, 10, 16, 0, 0, 10, 0},
                                   {'_', 0, 0, 10, 16, 0, 0, 10, 0}})}});
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Solid\"; fontSize = 20; };"
          "new GuiControlProfile(Black) { opaque = true; fillColor = \"0 0 0 255\"; };"
          "new GuiControlProfile(ListProfile) { fontType = \"Solid\"; fontSize = 20;"
          " fontColor = \"255 255 255 255\"; };"
          "Canvas.cursorOff();");
   }

   void show(const std::string& controls)
   {
      run("Canvas.setContent(new GuiControl(Screen) { Profile = Black; " + controls + " });");
      canvas->renderFrame(false, true);
      pixels = readWindow();
   }
   Rgb at(F32 x, F32 y) const { return canvasPixel(pixels, x, y); }

   std::vector<U8> pixels;
};

} // namespace

TEST_F(ListsWindow, ClippedColumnTextStopsFourUnitsBeforeTheNextColumn)
{
   // Two rows: a long first field, then a long last field; columns at 0 and
   // 100, so field 0 starts at 4 and may run to 100, field 1 starts at 104.
   const std::string list = "Profile = ListProfile; fitParentWidth = false; columns = \"0 100\";";
   show("new GuiTextListCtrl(Clipped) { Position = \"160 160\"; clipColumnText = true; " + list +
        " }; new GuiTextListCtrl(Whole) { Position = \"160 480\"; " + list + " };");
   for (const char* name : {"Clipped", "Whole"})
      run(std::string(name) + ".addRow(1, \"WWWWWWWWWWWWWWWWWWWW\t\");" + name +
          ".addRow(2, \"\tWWWWWWWWWWWWWWWWWWWW\");");
   canvas->renderFrame(false, true);
   pixels = readWindow();

   // Rows are 22 high; the glyphs cover the top 16 of each.
   for (F32 top : {160.f, 480.f})
   {
      const bool clipped = top == 160.f;
      EXPECT_EQ(at(160 + 8, top + 8), White);
      EXPECT_EQ(at(160 + 92, top + 8), White);
      for (F32 x : {160.f + 104, 160.f + 150, 160.f + 200})
         EXPECT_EQ(at(x, top + 8), clipped ? Black : White) << "first field at " << x;
      // The last field is never cut.
      for (F32 x : {160.f + 108, 160.f + 200, 160.f + 300})
         EXPECT_EQ(at(x, top + 22 + 8), White) << "last field at " << x;
   }
}

TEST_F(ListsWindow, AColouredItemShowsItsSwatchAndItsTextMovesRight)
{
   show("new GuiListBoxCtrl(Items) { Profile = ListProfile; Position = \"160 400\";"
        " FitParentWidth = false; };");
   // Channels are scaled by 255 and kept to 0..255.
   run("Items.addItem(\"W\", \"2 -1 0.5\"); Items.addItem(\"W\");");
   canvas->renderFrame(false, true);
   pixels = readWindow();
   const F32 second = 400 + 22;  // items are a font height and 2 high

   // The swatch: a 5 x 5 square centred 3 units in and 8 down.
   EXPECT_EQ(at(163, 408), (Rgb{255, 0, 127}));
   // The text starts 2 units into its rectangle, which the swatch moves 6
   // to the right: 'W' covers 168-178 on the coloured row, 162-172 on the
   // plain one.
   EXPECT_EQ(at(170, 408), White);
   EXPECT_EQ(at(176, 408), White);
   EXPECT_EQ(at(165, second + 8), White);
   EXPECT_EQ(at(176, second + 8), Black);

   run("Items.clearItemColor(0);");
   canvas->renderFrame(false, true);
   pixels = readWindow();
   EXPECT_EQ(at(176, 408), Black);
   EXPECT_EQ(at(165, 408), White);
}

TEST_F(ListsWindow, OpenPopUpRowsTakeTheirSchemesColoursWhichClearingKeeps)
{
   run("new GuiControlProfile(PopProfile) { fontType = \"Solid\"; fontSize = 20;"
       " fontColor = \"255 255 255 255\"; fontColorHL = \"255 255 0 255\";"
       " fontColorSEL = \"0 255 255 255\"; canKeyFocus = true; };");
   show("new GuiPopUpMenuCtrl(Pop) { Profile = PopProfile; Position = \"160 160\";"
        " Extent = \"200 24\"; };");
   const std::string fill = "Pop.add(\"WWW\", 1, 5); Pop.add(\"WWW\", 2);";
   run("Pop.addScheme(5, \"255 0 0\", \"0 255 0\", \"0 0 255\");" + fill);
   // Opened below the control; rows are 22 high once the list wakes.
   const F32 row0 = 184 + 8, row1 = 184 + 22 + 8;
   auto open = [&] {
      run("Pop.forceOnAction();");
      canvas->renderFrame(false, true);
      pixels = readWindow();
   };
   open();
   EXPECT_EQ(at(175, row0), (Rgb{255, 0, 0}));  // the scheme's colour
   EXPECT_EQ(at(175, row1), White);             // the profile's
   EXPECT_EQ(at(175, 170), Black);              // nothing picked yet

   run("Canvas.getObject(1).getObject(0).getObject(0).setSelectedRow(0);");
   canvas->renderFrame(false, true);
   pixels = readWindow();
   EXPECT_EQ(at(175, row0), (Rgb{0, 0, 255}));  // the scheme's selected colour

   // A pick shows the entry's text on the closed control in the font colour.
   run("Pop.forceClose();");
   canvas->renderFrame(false, true);
   pixels = readWindow();
   EXPECT_EQ(at(175, 170), White);
   EXPECT_EQ(at(175, row0), Black);

   run("Pop.clear();" + fill);
   open();
   EXPECT_EQ(at(175, row0), (Rgb{255, 0, 0}));
}
