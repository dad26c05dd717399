// The 2-D drawing layer, vertex by vertex: rectangles, textured quads with
// their texture coordinates, flips and turns, the blend choice, circular
// wipes, text passes, the viewport scale and projected radii.
#include "renderTest.h"

#include "drawCapture.h"

#include "console/consoleCapture.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"

#include <cmath>

namespace {

// Starts each test with the string table present and the drawing colour and depth at known values.
// Tests that look at vertices make their own DrawCapture, which has to exist before the first
// draw.
class Draw2DTest : public RenderTest
{
protected:
   void SetUp() override
   {
      RenderTest::SetUp();
      // The table is shared by the whole process and may be left from an earlier test, so it is
      // created only when absent.
      if (!StringTable)
         StringTable::create();
      // Colour and depth are global and outlast a test; without the reset, one test's colour would
      // reach the vertices of the next.
      resetDrawColor();
      setDrawDepth(0.0f);
   }

   /// A texture object of a bitmap size held in a texture size.
   static TextureObject texture(S32 bitmapWidth, S32 bitmapHeight, S32 texWidth, S32 texHeight)
   {
      // Only the name and the sizes are filled in: the sizes decide the texture coordinates, and
      // the name appears in the console message about an empty source.
      TextureObject t;
      t.name = "art/picture";
      t.bitmapWidth = bitmapWidth;
      t.bitmapHeight = bitmapHeight;
      t.texWidth = texWidth;
      t.texHeight = texHeight;
      return t;
   }

   // Returned by reference so that a test can clear the list between two draws under one capture.
   static std::vector<CapturedPrimitive>& drawn() { return DrawCapture::primitives(); }
};

// Compares x and y only; a test that cares about the depth checks z itself.
void expectAt(const CapturedVertex& v, float x, float y, const char* what)
{
   EXPECT_NEAR(v.x, x, 1e-4) << what;
   EXPECT_NEAR(v.y, y, 1e-4) << what;
}

} // namespace

TEST_F(Draw2DTest, RectanglesOutlineInsideAndFillToTheFarEdge)
{
   DrawCapture capture(rec);
   // A depth other than 0 is needed to tell the fill, which takes it, from the outline, which
   // stays at 0.
   setDrawDepth(0.5f);
   drawRect(RectF(10, 10, 5, 5), ColorI(1, 2, 3, 4));
   drawRectFill(RectF(10, 10, 5, 5), ColorI(1, 2, 3, 4));
   ASSERT_EQ(drawn().size(), 2u);

   // Cells (10, 10) to (14, 14): the top and bottom rows whole, the sides
   // between them; along its length each line runs from its first cell's
   // outer edge to its last cell's (the pixels: tests/window).
   const CapturedPrimitive& outline = drawn()[0];
   EXPECT_EQ(outline.mode, GLenum(GL_LINES));
   // Two vertices a line: top row, bottom row, left side, right side. The sides run from 11 to 14
   // because the rows already cover the corners; a corner covered twice would blend twice with a
   // translucent colour.
   const float lines[8][2] = {{10, 10}, {15, 10}, {10, 14}, {15, 14},
                              {10, 11}, {10, 14}, {14, 11}, {14, 14}};
   ASSERT_EQ(outline.vertices.size(), 8u);
   for (int i = 0; i < 8; ++i)
   {
      expectAt(outline.vertices[i], lines[i][0], lines[i][1], "outline");
      EXPECT_EQ(outline.vertices[i].z, 0.0f);  // outlines lie at z 0
      EXPECT_EQ(outline.vertices[i].a, 4);
   }

   const CapturedPrimitive& fill = drawn()[1];
   EXPECT_EQ(fill.mode, GLenum(GL_QUADS));
   // The far edge is 10 + 5 = 15, one more than the last cell's index of 14.
   const float quad[4][2] = {{10, 10}, {10, 15}, {15, 15}, {15, 10}};
   ASSERT_EQ(fill.vertices.size(), 4u);
   for (int i = 0; i < 4; ++i)
   {
      expectAt(fill.vertices[i], quad[i][0], quad[i][1], "fill");
      EXPECT_EQ(fill.vertices[i].z, 0.5f);  // fills lie at the drawing depth
   }
   // Lines and fills leave alpha blending and texturing off set.
   EXPECT_EQ(getBlendMode(), 1);
   EXPECT_EQ(getTextureCombineMode(), 2);
}

TEST_F(Draw2DTest, ABitmapSamplesItsImageInsideAPaddedTexture)
{
   DrawCapture capture(rec);
   const TextureObject t = texture(100, 60, 128, 64);
   const S32 combineBefore = getTextureCombineMode();
   drawBitmap(&t, Point2F(5, 7));
   ASSERT_EQ(drawn().size(), 1u);
   const std::vector<CapturedVertex>& v = drawn()[0].vertices;
   ASSERT_EQ(v.size(), 4u);
   // Bottom-left, bottom-right, top-right, top-left.
   expectAt(v[0], 5, 67, "bottom-left");
   // The bitmap's size, not the texture's, sets the quad: 5 + 100 = 105 across, and 7 + 60 = 67
   // down to the bottom edge.
   expectAt(v[2], 105, 7, "top-right");
   // The coordinates stop where the image ends, at 100/128 and 60/64; going on to 1 would show the
   // padding.
   EXPECT_FLOAT_EQ(v[1].u, 100.0f / 128.0f);
   EXPECT_FLOAT_EQ(v[1].v, 60.0f / 64.0f);
   EXPECT_FLOAT_EQ(v[3].u, 0.0f);
   EXPECT_FLOAT_EQ(v[3].v, 0.0f);
   EXPECT_EQ(v[0].r, 255);  // the drawing colour
   // The quad pushed and popped its state.
   EXPECT_EQ(getTextureCombineMode(), combineBefore);
}

TEST_F(Draw2DTest, FlipsExchangeTheTextureCoordinates)
{
   // The image fills the texture's width but only half of its height, so the bottom is at v = 0.5.
   // A vertical flip must exchange 0 and 0.5; computing 1 - v would sample the padding.
   const TextureObject t = texture(64, 32, 64, 64);
   const float uL = 0, uR = 1, vT = 0, vB = 0.5f;
   const struct
   {
      U32 flip;
      // In vertex order: bottom-left, bottom-right, top-right, top-left.
      float u[4], v[4];
   } cases[] = {
      {FlipNone, {uL, uR, uR, uL}, {vB, vB, vT, vT}},
      {FlipX, {uR, uL, uL, uR}, {vB, vB, vT, vT}},
      {FlipY, {uL, uR, uR, uL}, {vT, vT, vB, vB}},
      {FlipXY, {uR, uL, uL, uR}, {vT, vT, vB, vB}},
   };
   for (const auto& c : cases)
   {
      DrawCapture capture(rec);
      drawBitmapStretch(&t, RectF(0, 0, 10, 10), c.flip);
      ASSERT_EQ(drawn().size(), 1u);
      for (int i = 0; i < 4; ++i)
      {
         EXPECT_FLOAT_EQ(drawn()[0].vertices[i].u, c.u[i]) << c.flip << " " << i;
         EXPECT_FLOAT_EQ(drawn()[0].vertices[i].v, c.v[i]) << c.flip << " " << i;
      }
   }
}

TEST_F(Draw2DTest, ATurnedQuadKeepsItsCentre)
{
   DrawCapture capture(rec);
   const TextureObject t = texture(16, 16, 16, 16);
   // The angle is in degrees. An offset (x, y) from the centre becomes (y, -x), which is
   // counter-clockwise on a screen whose y runs down.
   drawBitmapStretch(&t, RectF(0, 0, 20, 10), FlipNone, 90.0f);
   const std::vector<CapturedVertex>& v = drawn().at(0).vertices;
   // The top-right offset (10, -5) turns into (-5, -10) about the centre (10, 5).
   expectAt(v[2], 5, -5, "top-right");
   // The mean of the four corners is the quad's centre, which the turn must leave at (10, 5).
   float cx = 0, cy = 0;
   for (const CapturedVertex& p : v)
   {
      cx += p.x / 4;
      cy += p.y / 4;
   }
   EXPECT_NEAR(cx, 10, 1e-4);
   EXPECT_NEAR(cy, 5, 1e-4);
}

TEST_F(Draw2DTest, DegenerateRectanglesOfQuads)
{
   DrawCapture capture(rec);
   const TextureObject t = texture(16, 16, 16, 16);
   ConsoleCapture console;
   GSurface::drawBitmapBlend(&t, RectF(0, 0, 0, 10), RectF(0, 0, 16, 16), 0, 0, 0, 1, nullptr);
   EXPECT_TRUE(drawn().empty());  // an empty destination draws nothing
   GSurface::drawBitmapBlend(&t, RectF(0, 0, 10, 10), RectF(0, 0, 0, 16), 0, 0, 0, 1, nullptr);
   EXPECT_EQ(drawn().size(), 1u);  // an empty source is reported and drawn
   // The capture spans both calls, so this single line also shows that the empty destination was
   // skipped without a message.
   EXPECT_EQ(console.texts(), std::vector<std::string>{
                                 " GSurface::drawBitmapBlend: routines assume normal rects for "
                                 "Texture: art/picture"});
}

TEST_F(Draw2DTest, TheBlendModeFollowsOperationAndFactors)
{
   // The operation counts as well as the factors: BlendOne with BlendOne gives 2 when adding but 1
   // when subtracting. Mode 1 is also what ordinary alpha blending gives, and the added pair of
   // BlendDstColor and BlendOne ends there too.
   const struct
   {
      U32 operation, source, destination;
      S32 mode;
   } cases[] = {
      {BlendOpAdd, BlendOne, BlendOne, 2},
      {BlendOpAdd, BlendSrcAlpha, BlendOne, 2},
      {BlendOpAdd, BlendSrcAlpha, BlendZero, 4},
      {BlendOpAdd, BlendDstColor, BlendOne, 1},
      {BlendOpAdd, BlendSrcAlpha, BlendOneMinusSrcAlpha, 1},
      {BlendOpSubtract, BlendOne, BlendOne, 1},
      {BlendOpMax, BlendOne, BlendZero, 1},
      {BlendOpReverseSubtract, BlendOne, BlendZero, 3},
   };
   for (const auto& c : cases)
      EXPECT_EQ(chooseBlendMode(c.operation, c.source, c.destination), c.mode)
         << c.operation << " " << c.source << " " << c.destination;
}

TEST_F(Draw2DTest, SetStencilWritesTheShapeOnlyAndTheStateIsRestored)
{
   DrawCapture capture(rec);
   const TextureObject t = texture(16, 16, 16, 16);
   std::vector<std::string> state;
   GSurface::drawBitmapBlend(&t, RectF(0, 0, 8, 8), RectF(0, 0, 16, 16), 0, 0, MaskSetStencil, 1,
                             nullptr);
   // Looked up in the recorded calls because the colour mask is off only during the draw; the
   // getters below already see the restored state.
   EXPECT_TRUE(contains(rec.calls, gl("glColorMask", 0, 0, 0, 0)));
   EXPECT_EQ(getStencilMode(), 0);
   EXPECT_EQ(getColorWrite(), 1);
}

TEST_F(Draw2DTest, ACircularWipeBeyondOneTurnDrawsOneTurn)
{
   const TextureObject t = texture(16, 16, 16, 16);
   // Start and end are fractions of a turn, cut into 8 steps of 0.125. A full turn takes the
   // centre, 8 steps and the closing point, 10 vertices, and an end of 3 is held to that. An end
   // below the start still gives half a turn: 4 steps, so 4 + 2 = 6. The span of 0.05 is under one
   // step and draws nothing.
   const struct
   {
      float start, end;
      size_t vertices;
   } cases[] = {
      {0.0f, 0.25f, 1 + 2 + 1},  // centre, two whole steps, the last point
      {0.0f, 1.0f, 8 + 2},
      {0.0f, 3.0f, 8 + 2},
      {0.5f, 0.0f, 4 + 2},
      {0.0f, 0.05f, 0},  // less than one step
   };
   for (const auto& c : cases)
   {
      DrawCapture capture(rec);
      drawCircularWipe(&t, RectF(0, 0, 10, 10), c.start, c.end, 8, 0.0f, 1, nullptr);
      if (!c.vertices)
      {
         EXPECT_TRUE(drawn().empty());
         continue;
      }
      ASSERT_EQ(drawn().size(), 1u) << c.end;
      EXPECT_EQ(drawn()[0].vertices.size(), c.vertices) << c.end;
      expectAt(drawn()[0].vertices[0], 5, 5, "centre");
      if (c.start == 0.0f)
         expectAt(drawn()[0].vertices[1], 5, 10, "angle 0 is the bottom centre");
   }
}

TEST_F(Draw2DTest, TheViewportScaleAndProjectedRadius)
{
   setViewport(RectF(0, 0, 1280, 800));
   EXPECT_FLOAT_EQ(getViewportScale(), 2.0f);
   setOrthoFrustum(0, 2.56f, 0, 1.6f, 0.1f, 100.0f);
   EXPECT_TRUE(isOrthoProjection());
   // 1280 pixels over a width of 2.56 units give 500, and so do 800 over 1.6.
   EXPECT_FLOAT_EQ(getPixelsPerUnit(), 500.0f);
   // The distance comes first, then the radius: 500 * 1 / 10 = 50. The division by distance
   // applies under an orthographic projection too.
   EXPECT_FLOAT_EQ(projectRadius(10, 1), 50.0f);
   // A perspective frustum counts the near distance in.
   setPerspectiveFrustum(-1, 1, -1, 1, 0.5f, 100.0f);
   EXPECT_FALSE(isOrthoProjection());
   // The width decides: 1280 pixels over 2 units make 640, times the near distance of 0.5 is 320.
   // The height would give 200.
   EXPECT_FLOAT_EQ(getPixelsPerUnit(), 320.0f);
   F32 left, right, bottom, top, nearDist, farDist;
   getFrustum(&left, &right, &bottom, &top, &nearDist, &farDist);
   EXPECT_EQ(nearDist, 0.5f);
   EXPECT_EQ(right, 1.0f);
}

TEST_F(Draw2DTest, TheDrawingColourClampsAndTruncates)
{
   setDrawColorF(ColorF(2.0f, -1.0f, 0.5f, 1.0f));
   // 2 is held to 255 and -1 to 0, while 0.5 * 255 = 127.5 loses its fraction and becomes 127.
   EXPECT_EQ(getDrawColor(), ColorI(255, 0, 127, 255));
   // The colour is kept in bytes, so reading it back as floats gives 127/255 and not the 0.5 that
   // was set.
   EXPECT_FLOAT_EQ(getDrawColorF().blue, 127.0f / 255.0f);
   resetDrawColor();
   EXPECT_EQ(getDrawColor(), ColorI(255, 255, 255, 255));
}

// --- text ---------------------------------------------------------------------------------

namespace {

/// A font of 'A' (6 wide, advance 7), 'B' (10 wide, advance 8), 'W' (9 wide)
/// and a space (advance 5) on one 64 x 64 page, and 'C' on a second page.
class Draw2DTextTest : public Draw2DTest
{
protected:
   void SetUp() override
   {
      Draw2DTest::SetUp();
      TextureManager::create();
      // This path and the file names in the font text together make "fonts/p0.png" and
      // "fonts/p1.png", the names the page bitmaps are registered under below.
      Con::setVariable("$fontPath", "fonts");
      for (const char* name : {"fonts/p0.png", "fonts/p1.png"})
      {
         GBitmap* page = new GBitmap(64, 64, false, GBitmap::RGBA);
         page->setPath(name);
         ResourceMgr::getShared()->add(page);
         page->release();
      }
      // Widths and advances differ on purpose of the checks: 'B' is 10 wide but advances 8, so a
      // mix-up of the two changes the expected positions. 'Z' has no entry and serves as the
      // missing character.
      const std::string text =
         "info face=\"T\" size=14 bold=0 italic=0\n"
         "common lineHeight=16 base=12 pages=2\n"
         "page id=0 file=\"p0.png\"\npage id=1 file=\"p1.png\"\n"
         "chars count=5\n"
         "char id=65 x=0 y=0 width=6 height=10 xoffset=1 yoffset=2 xadvance=7 page=0 chnl=15\n"
         "char id=66 x=8 y=0 width=10 height=10 xoffset=0 yoffset=2 xadvance=8 page=0 chnl=15\n"
         "char id=87 x=20 y=0 width=9 height=10 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
         "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
         "char id=67 x=0 y=0 width=6 height=10 xoffset=0 yoffset=2 xadvance=7 page=1 chnl=15\n";
      std::vector<U8> bytes(text.begin(), text.end());
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      // Stored in the member before the assertion, because TearDown runs even when SetUp fails and
      // releases the font.
      font = new GFont;
      ASSERT_TRUE(font->readFNT(stream));
   }

   void TearDown() override
   {
      // Undoes SetUp from the end backwards: the font goes while both managers still exist, and
      // the base fixture comes last.
      font->release();
      ResourceMgr::getShared()->clear();
      TextureManager::destroy();
      ResourceMgr::destroyShared();
      Draw2DTest::TearDown();
   }

   /// The top-left corner of the first quad of each primitive.
   std::vector<std::pair<float, float>> firstCorners()
   {
      std::vector<std::pair<float, float>> out;
      // Vertex 3 is a quad's top-left corner. With one font page each pass is one primitive, so
      // the list gives the passes in drawing order. A primitive of fewer than four vertices, such
      // as a line, makes at() throw.
      for (const CapturedPrimitive& p : drawn())
         out.push_back({p.vertices.at(3).x, p.vertices.at(3).y});
      return out;
   }

   GFont* font = nullptr;
};

} // namespace

TEST_F(Draw2DTextTest, GlyphsSitOnTheBaselineAndMissingUnitsCloseUp)
{
   DrawCapture capture(rec);
   const ColorI white(255, 255, 255, 255);
   // The result is the sum of the advances, 7 + 8 = 15; the part of 'B' that reaches past its
   // advance does not count.
   EXPECT_EQ(drawText(font, Point2F(100, 50), "AB", &white), 15u);
   // 'Z' adds no quad, no advance and no gap, so this run must match the one before vertex for
   // vertex.
   EXPECT_EQ(drawText(font, Point2F(100, 50), "AZB", &white), 15u);
   ASSERT_EQ(drawn().size(), 2u);
   for (const CapturedPrimitive& p : drawn())
   {
      ASSERT_EQ(p.vertices.size(), 8u);
      expectAt(p.vertices[3], 101, 52, "A's top-left: xoffset 1, yoffset 2");
      expectAt(p.vertices[7], 107, 52, "B's top-left after A's advance");
      // Vertex 5 is the bottom-right corner of the second quad. 'B' starts at texel 8 and is 10
      // wide, hence 18 of 64.
      EXPECT_FLOAT_EQ(p.vertices[5].u, 18.0f / 64.0f);
   }
   // A tab advances three spaces.
   drawn().clear();
   drawText(font, Point2F(0, 0), "\tA", &white);
   // Three spaces of 5 make 15, and the xoffset of 'A' adds 1.
   expectAt(drawn().at(0).vertices[3], 16, 2, "after a tab");
}

TEST_F(Draw2DTextTest, ARunIsOneDrawPerPageChange)
{
   DrawCapture capture(rec);
   drawText(font, Point2F(0, 0), "AB AB");
   EXPECT_EQ(drawn().size(), 1u);  // the space changes no page
   drawn().clear();
   drawText(font, Point2F(0, 0), "ACAB");
   // The pages run 0, 1, 0, 0. Glyphs are drawn in text order, so page 0 is taken up again after
   // 'C' and the last draw holds both 'A' and 'B'.
   ASSERT_EQ(drawn().size(), 3u);
   EXPECT_EQ(drawn()[0].vertices.size(), 4u);
   EXPECT_EQ(drawn()[1].vertices.size(), 4u);
   EXPECT_EQ(drawn()[2].vertices.size(), 8u);
}

TEST_F(Draw2DTextTest, ShadowsAndOutlinesArePassesBeforeTheText)
{
   DrawCapture capture(rec);
   TextStyle shadow;
   shadow.shadowOffset = Point2F(-2, 3);
   drawText(font, Point2F(100, 50), "A", nullptr, &shadow);
   // Each shadow offset is raised to at least one pixel.
   EXPECT_EQ(firstCorners(), (std::vector<std::pair<float, float>>{{102, 55}, {101, 52}}));

   drawn().clear();
   TextStyle outline;
   outline.outlineWidth = 2;
   outline.outlineColor = ColorI(0, 0, 255, 128);
   const ColorI halfWhite(255, 255, 255, 128);
   drawText(font, Point2F(100, 50), "A", &halfWhite, &outline);
   // Six outline copies and then the text. The first copy lies 2 pixels away at 30 degrees, with
   // 0.866 and 0.5 as the cosine and sine.
   ASSERT_EQ(drawn().size(), 7u);
   EXPECT_NEAR(drawn()[0].vertices[3].x, 101 + 2 * 0.866f, 1e-4);
   EXPECT_NEAR(drawn()[0].vertices[3].y, 52 + 2 * 0.5f, 1e-4);
   // 128 * 128 / 255 is about 64.25, cut to 64. The text in the last primitive keeps its own 128.
   EXPECT_EQ(drawn()[0].vertices[0].a, 64);  // outline alpha times the text alpha
   EXPECT_EQ(drawn()[6].vertices[0].b, 255);
   EXPECT_EQ(drawn()[6].vertices[0].a, 128);
}

TEST_F(Draw2DTextTest, TheStrikeThroughReachesHalfAWBeyondBothEnds)
{
   // An opaque strike colour is used as given; the one with alpha 200 is replaced by red.
   const struct
   {
      ColorI given;
      ColorI drawn;
   } cases[] = {
      {ColorI(0, 255, 0, 255), ColorI(0, 255, 0, 255)},
      {ColorI(0, 255, 0, 200), ColorI(255, 0, 0, 255)},
   };
   for (const auto& c : cases)
   {
      DrawCapture capture(rec);
      TextStyle style;
      style.strikeWidth = 2;
      style.strikeColor = c.given;
      drawText(font, Point2F(100, 50), "AB", nullptr, &style);
      ASSERT_EQ(drawn().size(), 2u);
      // The line comes after the glyphs, so it lies over them.
      const CapturedPrimitive& line = drawn()[1];
      EXPECT_EQ(line.mode, GLenum(GL_LINES));
      // Half of the 9 is taken in whole pixels, 4, so the line starts at 100 - 4 = 96 and ends at
      // 100 + 15 + 4 = 119.
      expectAt(line.vertices[0], 96, 57, "start: 'W' is 9 wide, half of 8");
      expectAt(line.vertices[1], 119, 57, "end: advance 15 + 4");
      EXPECT_EQ(line.vertices[0].r, c.drawn.red);
      EXPECT_EQ(line.vertices[0].g, c.drawn.green);
      EXPECT_EQ(getLineWidth(), 2.0f);
   }
}

TEST_F(Draw2DTextTest, AScaledCopyDrawsLargerQuadsFromTheSameTexels)
{
   // From size 14 to 28 is a factor of 2, the ratio the quads below must show.
   GFont* copy = GFont::createScaledCopy(*font, 28);
   DrawCapture capture(rec);
   drawText(font, Point2F(0, 0), "B");
   drawText(copy, Point2F(0, 0), "B");
   ASSERT_EQ(drawn().size(), 2u);
   const std::vector<CapturedVertex>& small = drawn()[0].vertices;
   const std::vector<CapturedVertex>& large = drawn()[1].vertices;
   EXPECT_FLOAT_EQ(large[1].x - large[0].x, 2 * (small[1].x - small[0].x));
   EXPECT_FLOAT_EQ(large[0].y - large[3].y, 2 * (small[0].y - small[3].y));
   // Equal coordinates mean the copy samples the original's glyphs and enlarges only the quads.
   for (int i = 0; i < 4; ++i)
   {
      EXPECT_FLOAT_EQ(large[i].u, small[i].u);
      EXPECT_FLOAT_EQ(large[i].v, small[i].v);
   }
   copy->release();
}

TEST_F(Draw2DTest, TheClipRectangleIsMappedThroughTheGuiViewport)
{
   // The video settings are global, so they are put back at the end. The checks in between are all
   // EXPECT, which lets a failing test still reach that restoration.
   const Resolution saved = gVideoState.current;
   const F32 savedAspect = Video::getAspectRatio(), savedFrame = Video::getSafeFrame();
   // A 1600 x 1200 window shows the 1.6 : 1 space in its middle 1600 x 1000.
   gVideoState.current = Resolution{1600, 1200, 32};
   Video::setAspectRatio(1.6f);
   Video::setSafeFrame(1.0f);
   // 1600 / 1.6 = 1000 rows, and the 200 left over are split into 100 above and 100 below.
   EXPECT_EQ(Video::getGuiViewport(), RectF(0, 100, 1600, 1000));
   const Point2F back = Video::screenToGlobalCoord(Video::globalToScreenCoord(Point2F(320, 200)));
   EXPECT_FLOAT_EQ(back.x, 320.0f);
   EXPECT_FLOAT_EQ(back.y, 200.0f);

   loadIdentityMatrix(MatrixWorld);
   // Moves the world matrix first, so that the zero checked below can only come from setClipRect
   // resetting it.
   translateMatrix(MatrixWorld, 5, 5, 0);
   setClipRect(RectF(640, 400, 320, 200));
   EXPECT_EQ(getScissorEnable(), 1);
   // 1600 pixels for 1280 GUI units scale by 1.25: x is 640 * 1.25 = 800, y is 400 * 1.25 + 100 =
   // 600, and the size is 400 x 250. The clip rectangle itself stays in GUI units.
   EXPECT_EQ(getScissorRect(), RectF(800, 600, 400, 250));
   EXPECT_EQ(getClipRect(), RectF(640, 400, 320, 200));
   EXPECT_EQ(getMatrixPtr(MatrixWorld)->m[3], 0.0f);  // resetWorld loaded the identity

   // A safe frame of one half and a narrower aspect ratio.
   Video::setSafeFrame(0.5f);
   Video::setAspectRatio(1.0f);
   // Half of the window is 800 x 600; the largest square in it is 600 x 600, centred at (1600 -
   // 600) / 2 = 500 and (1200 - 600) / 2 = 300.
   EXPECT_EQ(Video::getGuiViewport(), RectF(500, 300, 600, 600));

   gVideoState.current = saved;
   Video::setAspectRatio(savedAspect);
   Video::setSafeFrame(savedFrame);
}
