// The tree view drawn in the game's window on the build's Xvfb and read
// back: each row's glyph and tree lines at their depths' indentation, and
// the highlight band of the selected row, which no other row carries.
//
// The glyphs are 16 x 16 cells of one colour each, so a pixel tells which
// glyph lies under it.  The font's glyphs are solid blocks 10 units wide
// and 16 high in 20-high rows, so text shows its colour exactly where its
// glyphs lie.  One canvas unit is 0.625 window pixels; the points read lie
// well inside or well outside what is drawn.

#include "canvasWindowFixture.h"

#include "core/resourceManager.h"
#include "dgl/gBitmap.h"

#include <string>

namespace {

const Rgb Black{0, 0, 0}, White{255, 255, 255}, Highlight{200, 0, 0}, SelectedText{0, 0, 255};

constexpr S32 kGlyphs = 13, kGlyphSize = 16;
constexpr F32 kLeft = 160, kTop = 160, kTab = 32, kTextOffset = 8, kRow = 20;

/// Glyph i's colour: distinct for every glyph and never black.
Rgb glyphColour(int i) { return Rgb{16 * i, 255 - 16 * i, 100}; }

/// The tree's bitmap array: one row of 13 glyphs, magenta at (0, 0), above
/// the row and between the cells.
void cacheGlyphs(const char* path)
{
   const U32 width = kGlyphs * (kGlyphSize + 1), height = kGlyphSize + 2;
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
   bitmap->setPath(path);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         const S32 cell = S32(x) / (kGlyphSize + 1);
         const bool inCell = y >= 1 && y <= U32(kGlyphSize) && S32(x) % (kGlyphSize + 1) < kGlyphSize;
         const Rgb c = inCell ? glyphColour(cell) : Rgb{255, 0, 255};
         bitmap->setPixelColor(x, y, ColorI(U8(c.r), U8(c.g), U8(c.b), 255));
      }
   ResourceMgr::getShared()->add(bitmap);
   bitmap->release();
}

struct TreeViewWindow : CanvasWindowFixture
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      CanvasWindowFixture::SetUp();
      cacheGlyphs("ui/treeglyphs.png");
      cachePage("solid.png", 64, 64, 255);
      mountFonts({{"Solid 20.fnt", fontDescriptor("Solid", 20, 0, 20, 16, {"solid.png"},
                                                  {{'W', 0, 0, 10, 16, 0, 0, 10, 0}})}});
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Solid\"; fontSize = 20; };"
          "new GuiControlProfile(Black) { opaque = true; fillColor = \"0 0 0 255\"; };"
          "new GuiControlProfile(TreeProfile) { bitmap = \"ui/treeglyphs\";"
          " fontType = \"Solid\"; fontSize = 20; fontColor = \"255 255 255 255\";"
          " fontColorSEL = \"0 0 255 255\"; fillColorHL = \"200 0 0 255\"; };"
          "Canvas.cursorOff();"
          "Canvas.setContent(new GuiControl(Screen) { Profile = Black;"
          " new GuiTreeViewCtrl(Tree) { Profile = TreeProfile; Position = \"160 160\";"
          " tabSize = 32; textOffset = 8; itemHeight = 20; }; });");
      // Rows: an open root with two leaves, then a closed root with one.
      run("$open = Tree.insertItem(0, \"WW\");"
          "Tree.insertItem($open, \"WWW\"); $picked = Tree.insertItem($open, \"W\");"
          "$closed = Tree.insertItem(0, \"WW\"); Tree.insertItem($closed, \"WWWW\");"
          "Tree.expandItem($open); Tree.buildVisibleTree(false); Tree.selectItem($picked);");
      canvas->renderFrame(false, true);
      pixels = readWindow();
   }

   Rgb at(F32 x, F32 y) const { return canvasPixel(pixels, x, y); }
   static F32 rowTop(int row) { return kTop + F32(row) * kRow; }
   /// Where a row's highlight starts: past the indentation, the glyph and
   /// the text offset; its text starts 2 further.
   static F32 textLeft(int depth) { return kLeft + F32(depth) * kTab + kGlyphSize + kTextOffset; }

   std::vector<U8> pixels;
};

} // namespace

TEST_F(TreeViewWindow, GlyphsAndTreeLinesLieAtTheirDepthsIndentation)
{
   struct Row
   {
      int row, depth, glyph;
   };
   // The open first root with a sibling, a leaf with a sibling, the last
   // leaf, and a closed root that is not the first and has no sibling.
   for (const Row& r : {Row{0, 0, 4}, Row{1, 1, 2}, Row{2, 1, 1}, Row{3, 0, 9}})
   {
      const F32 x = kLeft + F32(r.depth) * kTab, y = rowTop(r.row) + 8;
      EXPECT_EQ(at(x + 8, y), glyphColour(r.glyph)) << "row " << r.row;
      // A child's indentation shows its parent's tree line (the parent has
      // a sibling below) one tab to the left, and nothing between.
      if (r.depth > 0)
      {
         EXPECT_EQ(at(x - kTab + 8, y), glyphColour(11)) << "row " << r.row;
         EXPECT_EQ(at(x - 8, y), Black) << "row " << r.row;
      }
   }
}

TEST_F(TreeViewWindow, OnlyTheSelectedRowCarriesTheHighlightOverItsText)
{
   // Row 2 ("W" at depth 1) is selected: its band runs from textLeft over
   // the text and the offset on each side (10 + 2 * 8 units), its whole
   // height, and the text takes the selected colour.
   const F32 left = textLeft(1), top = rowTop(2);
   for (F32 dy : {2.f, 10.f, 18.f})
      for (F32 dx : {1.f, 14.f, 24.f})
         EXPECT_EQ(at(left + dx, top + dy), Highlight) << dx << ", " << dy;
   EXPECT_EQ(at(left + 6, top + 8), SelectedText);
   EXPECT_EQ(at(left - 3, top + 10), Black);
   EXPECT_EQ(at(left + 30, top + 10), Black);

   // Row 1 ("WWW" at the same depth) is not: its text is plain and nothing
   // fills around it.
   const F32 plain = rowTop(1);
   EXPECT_EQ(at(left + 6, plain + 8), White);
   for (F32 dx : {1.f, 36.f, 44.f})
      EXPECT_EQ(at(left + dx, plain + 10), Black) << dx;
   EXPECT_EQ(at(left + 6, plain + 18), Black);
}
