// What cursors and the standard borders draw, read back vertex by vertex (the
// pixels cursors, lines and borders light are read back in
// tests/window/renderWindowTest.cpp).
#include "guiSkins.h"
#include "guiTestFixture.h"

#include "dgl/gBitmap.h"
#include "gui/core/guiDefaultControlRender.h"
#include "render/draw2D.h"

// --- cursors ---------------------------------------------------------------------------------

TEST_F(GuiTest, ACursorIsOffsetByFractionsOfItsSizeAndScaled)
{
   cacheBitmap("ui/wide.png", 32, 16);
   cacheBitmap("ui/square.png", 32, 32);
   run("new GuiCursor(Wide) { bitmapName = \"ui/wide\"; renderOffset = \"0.5 0.5\"; };");
   run("new GuiCursor(Square) { bitmapName = \"ui/square\"; renderOffset = \"0.25 0.25\"; };");
   DrawCapture capture(rec);
   find<GuiCursor>("Wide")->render(Point2F(100, 100), Point2F(1, 1));
   find<GuiCursor>("Square")->render(Point2F(100, 100), Point2F(2, 2));
   ASSERT_EQ(drawn().size(), 2u);
   EXPECT_EQ(bounds(drawn()[0]), RectF(84, 92, 32, 16));
   // At scale 2 the bitmap covers 64 x 64; the offset stays 8 x 8.
   EXPECT_EQ(bounds(drawn()[1]), RectF(92, 92, 64, 64));
   EXPECT_EQ(find<GuiCursor>("Wide")->getExtent(), Point2F(32, 16));
   EXPECT_EQ(find<GuiCursor>("Wide")->getGroup(), Sim::getGuiDataGroup());
}

TEST_F(GuiTest, CursorBlendFieldsTakeEitherNameOfAFactor)
{
   run("new GuiCursor(A) { srcFactor = \"one\"; dstFactor = \"0\"; blend = reverseSubtract;"
       " flip = flipY; };");
   run("new GuiCursor(B) { srcFactor = \"1\"; dstFactor = \"zero\"; };");
   GuiCursor* a = find<GuiCursor>("A");
   GuiCursor* b = find<GuiCursor>("B");
   EXPECT_EQ(a->mSrcFactor, b->mSrcFactor);
   EXPECT_EQ(a->mDstFactor, b->mDstFactor);
   EXPECT_EQ(a->mSrcFactor, S32(BlendOne));
   EXPECT_EQ(a->mBlend, S32(BlendOpReverseSubtract));
   EXPECT_EQ(a->mFlip, S32(FlipY));
   GuiCursor fresh;
   EXPECT_EQ(fresh.mBlend, S32(BlendOpAdd));
   EXPECT_EQ(fresh.mSrcFactor, S32(BlendSrcAlpha));
   EXPECT_EQ(fresh.mDstFactor, S32(BlendOneMinusSrcAlpha));
   EXPECT_EQ(fresh.mColor, ColorI(255, 255, 255, 255));
}

TEST_F(GuiTest, ACursorWithoutItsBitmapDrawsNothingAndTriesAgain)
{
   run("new GuiCursor(Late) { bitmapName = \"ui/late\"; };");
   GuiCursor* cursor = find<GuiCursor>("Late");
   DrawCapture capture(rec);
   cursor->render(Point2F(0, 0), Point2F(1, 1));
   EXPECT_TRUE(drawn().empty());
   EXPECT_EQ(cursor->getExtent(), Point2F(1, 1));

   // The missing path is remembered by the resource cache, so the bitmap
   // arrives as a texture of that name.
   GBitmap* bitmap = new GBitmap(8, 8, false, GBitmap::RGBA);
   TextureRef late;
   late.set("ui/late", bitmap, BitmapTexture, 0);
   cursor->render(Point2F(0, 0), Point2F(1, 1));
   EXPECT_EQ(drawn().size(), 1u);
   EXPECT_EQ(cursor->getExtent(), Point2F(8, 8));
}

// --- borders ---------------------------------------------------------------------------------

namespace {

class BorderTest : public GuiTest
{
protected:
   GuiControlProfile* profile(const std::string& fields)
   {
      run("new GuiControlProfile(P) { borderColor = \"1 1 1 255\"; fillColor = \"2 2 2 255\";"
          " bevelColorHL = \"3 3 3 255\"; bevelColorLL = \"4 4 4 255\";"
          " borderColorNA = \"5 5 5 255\"; " + fields + " };");
      return find<GuiControlProfile>("P");
   }

   /// A profile whose bitmap array is the given cells of a 64 x 64 texture.
   GuiControlProfile* skinned(const std::vector<RectF>& cells, S32 border)
   {
      cacheBitmap("ui/frame.png", 64, 64);
      GuiControlProfile* p = profile("bitmap = \"ui/frame\"; border = " + std::to_string(border) + ";");
      p->incRefCount();
      p->mBitmapArrayRects.clear();
      for (const RectF& cell : cells)
         p->mBitmapArrayRects.push_back(cell);
      return p;
   }
};

/// Nine cells: left corners 6 wide, right corners 4 wide, rows 5, 7 and 3 high.
std::vector<RectF> ninePieces()
{
   const float widths[3] = {6, 8, 4}, heights[3] = {5, 7, 3};
   std::vector<RectF> cells;
   float y = 1;
   for (float h : heights)
   {
      float x = 0;
      for (float w : widths)
      {
         cells.push_back(RectF(x, y, w, h));
         x += w + 1;
      }
      y += h + 1;
   }
   return cells;
}

} // namespace

TEST_F(BorderTest, OutlinesAndFilledOutlines)
{
   DrawCapture capture(rec);
   renderBorder(RectF(10, 10, 20, 10), profile("border = 1;"));
   ASSERT_EQ(drawn().size(), 1u);
   // Cells (10, 10)-(29, 19): the rows run to the last cell's outer edge.
   EXPECT_EQ(bounds(drawn()[0]), RectF(10, 10, 20, 9));
   EXPECT_EQ(drawn()[0].vertices[0].r, 1);

   drawn().clear();
   find<GuiControlProfile>("P")->deleteObject();
   renderBorder(RectF(10, 10, 20, 10), profile("border = 5;"));
   ASSERT_EQ(drawn().size(), 2u);
   EXPECT_EQ(bounds(drawn()[0]), RectF(10, 10, 20, 9));
   EXPECT_EQ(bounds(drawn()[1]), RectF(11, 11, 18, 8));
   EXPECT_EQ(drawn()[1].vertices[0].r, 2);

   for (int border : {0, 6, -4})
   {
      drawn().clear();
      find<GuiControlProfile>("P")->deleteObject();
      renderBorder(RectF(10, 10, 20, 10), profile("border = " + std::to_string(border) + ";"));
      EXPECT_TRUE(drawn().empty()) << border;
   }
}

TEST_F(BorderTest, BevelStylesDrawTheirLines)
{
   const struct
   {
      int border;
      size_t lines;
   } cases[] = {{2, 8}, {3, 8}, {4, 6}};
   for (const auto& c : cases)
   {
      DrawCapture capture(rec);
      renderBorder(RectF(0, 0, 10, 10), profile("border = " + std::to_string(c.border) + ";"));
      EXPECT_EQ(drawn().size(), c.lines) << c.border;
      for (const CapturedPrimitive& p : drawn())
         EXPECT_EQ(p.mode, GLenum(GL_LINES));
      find<GuiControlProfile>("P")->deleteObject();
   }
   DrawCapture capture(rec);
   GuiControlProfile* p = profile("");
   drawRaisedBevelBox(RectF(0, 0, 10, 10), p);
   drawSunkenEdgeBox(RectF(0, 0, 10, 10), p);
   ASSERT_EQ(drawn().size(), 12u);  // fill and six lines, fill and four lines
   EXPECT_EQ(drawn()[0].mode, GLenum(GL_QUADS));
   // The raised bevel's highlight runs down the left edge through Y1 - 1.
   EXPECT_EQ(bounds(drawn()[1]), RectF(0, 0, 0, 9));
}

TEST_F(BorderTest, NinePieceFramesNeedTheirNineCells)
{
   std::vector<RectF> eight = ninePieces();
   eight.pop_back();
   DrawCapture capture(rec);
   renderBorder(RectF(0, 0, 40, 30), skinned(eight, -2));
   EXPECT_TRUE(drawn().empty());
   find<GuiControlProfile>("P")->deleteObject();

   renderBorder(RectF(0, 0, 40, 30), skinned(ninePieces(), -2));
   EXPECT_EQ(drawn().size(), 9u);
   find<GuiControlProfile>("P")->deleteObject();

   // Border -1 with eight cells is the frame without its centre.
   drawn().clear();
   renderBorder(RectF(0, 0, 40, 30), skinned(eight, -1));
   EXPECT_EQ(drawn().size(), 8u);
}

TEST_F(BorderTest, StretchedPiecesStretchBetweenCornersAndSkipTheirOuterTexels)
{
   DrawCapture capture(rec);
   drawNinePieceBorder(RectF(100, 50, 40, 30), 1, skinned(ninePieces(), -2));
   ASSERT_EQ(drawn().size(), 9u);
   // Corners first (top-left, top-right, bottom-left, bottom-right), then
   // the top, bottom, left and right edges and the centre.
   EXPECT_EQ(bounds(drawn()[0]), RectF(100, 50, 6, 5));
   EXPECT_EQ(bounds(drawn()[1]), RectF(136, 50, 4, 5));
   const RectF top = bounds(drawn()[4]);
   EXPECT_EQ(top, RectF(106, 50, 30, 5));  // 6 in, w - 10 wide
   EXPECT_EQ(bounds(drawn()[6]), RectF(100, 55, 6, 22));
   EXPECT_EQ(bounds(drawn()[8]), RectF(106, 55, 30, 22));

   // The whole top-left corner; the top edge without its outer columns; the
   // left edge without its outer rows; the centre without either.
   EXPECT_EQ(texels(drawn()[0], 64, 64), RectF(0, 1, 6, 5));
   EXPECT_EQ(texels(drawn()[4], 64, 64), RectF(8, 1, 6, 5));
   EXPECT_EQ(texels(drawn()[6], 64, 64), RectF(0, 8, 6, 5));
   EXPECT_EQ(texels(drawn()[8], 64, 64), RectF(8, 8, 6, 5));
   for (const CapturedPrimitive& p : drawn())
      EXPECT_EQ(p.vertices[0].r, 255);  // opaque white
}

TEST_F(BorderTest, ThreePieceBars)
{
   DrawCapture capture(rec);
   const std::vector<RectF> cells = {RectF(0, 1, 5, 9), RectF(6, 1, 4, 9), RectF(11, 1, 3, 9)};
   renderBorder(RectF(20, 20, 50, 9), skinned(cells, -3));
   ASSERT_EQ(drawn().size(), 3u);
   EXPECT_EQ(bounds(drawn()[0]), RectF(20, 20, 5, 9));
   EXPECT_EQ(bounds(drawn()[1]), RectF(67, 20, 3, 9));
   EXPECT_EQ(bounds(drawn()[2]), RectF(25, 20, 42, 9));
   EXPECT_EQ(texels(drawn()[2], 64, 64), RectF(7, 1, 2, 9));
}
