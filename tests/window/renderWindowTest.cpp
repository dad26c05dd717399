// The render device on a real OpenGL driver (Mesa on the build's Xvfb): the
// scenes renderdemo draws, read back through the device.

#include "physics/vode.h"
#include "render/graphicsShader.h"
#include "render/renderDevice.h"
#include "render/shader.h"
#include "scenes/renderScenes.h"
#include "windowFixture.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "dgl/testBitmaps.h"
#include "dgl/textureManager.h"
#include "gui/core/guiDefaultControlRender.h"
#include "gui/core/guiTypes.h"
#include "render/draw2D.h"
#include "platformSDL/platformVideo.h"

#include <GL/glew.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

/// The window with the shader system started, as the video start-up leaves it.
struct RenderWindow : WindowTest
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      FrameAllocator::init();
      WindowTest::SetUp();
      installShaderHooks();
      ASSERT_TRUE(Video::initShaders());
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      unbindShader();
      WindowTest::TearDown();  // closing the device shuts the shaders down
      FrameAllocator::destroy();
   }

   /// The window read through the device: RGBA, top row first.
   std::vector<U8> readWindow()
   {
      std::vector<U8> pixels(800 * 600 * 4);
      EXPECT_EQ(readFrameBuffer(0, 0, 800, 600, pixels.data()), pixels.size());
      return pixels;
   }
};

struct Sample
{
   S32 x, y;  ///< window pixels, y downward
   U8 r, g, b;
};

void expectSamples(const std::vector<U8>& pixels, const std::vector<Sample>& samples)
{
   for (const Sample& s : samples)
   {
      SCOPED_TRACE(testing::Message() << "(" << s.x << ", " << s.y << ")");
      const U8* p = &pixels[(size_t(s.y) * 800 + s.x) * 4];
      EXPECT_NEAR(p[0], s.r, 2);
      EXPECT_NEAR(p[1], s.g, 2);
      EXPECT_NEAR(p[2], s.b, 2);
      EXPECT_EQ(p[3], 0xff);
   }
}

TEST_F(RenderWindow, BasicSceneShowsEveryState)
{
   ASSERT_TRUE(findRenderScene("basic")->draw());
   expectSamples(readWindow(),
                 {
                    {50, 50, 255, 0, 0},       // no blending, no texture
                    {150, 50, 0, 128, 127},    // alpha
                    {250, 50, 64, 64, 255},    // additive
                    {350, 50, 128, 64, 0},     // multiply
                    {450, 50, 0, 255, 255},    // reverse-subtract
                    {16, 116, 255, 0, 0},      // texture quarters, (0, 0) at the top-left
                    {48, 116, 0, 255, 0},
                    {16, 148, 0, 0, 255},
                    {48, 148, 255, 255, 255},
                    {150, 150, 255, 255, 0},   // inside the stencil bit
                    {110, 110, 0, 0, 0},       // outside it
                    {190, 190, 0, 0, 0},
                    {225, 125, 255, 0, 255},   // inside the scissor rectangle
                    {275, 125, 0, 0, 0},       // outside it
                    {225, 175, 0, 0, 0},
                    {350, 150, 0, 128, 255},   // the constant colour alone
                    {600, 400, 0, 0, 0},       // cleared
                 });
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderWindow, PhysicsGeomsDrawFilledThenLined)
{
   ASSERT_FALSE(findRenderScene("physics")->draw()) << "no world, nothing to draw";
   vode::init();
   const S32 fillMode = getFillMode();
   const F32 lineWidth = getLineWidth();
   const S32 combineMode = getTextureCombineMode();
   const bool drawn = findRenderScene("physics")->draw();
   vode::shutdown();
   ASSERT_TRUE(drawn);
   expectSamples(readWindow(),
                 {
                    {400, 300, 0, 0, 255},    // the fill inside the box's square
                    {302, 300, 0, 0, 255},
                    {300, 300, 255, 255, 0},  // its edges, three pixels wide
                    {500, 300, 255, 255, 0},
                    {400, 200, 255, 255, 0},
                    {400, 400, 255, 255, 0},
                    {298, 300, 0, 0, 0},
                    {650, 300, 255, 0, 0},    // the box turned about z: a diamond
                    {650, 230, 255, 0, 0},
                    {608, 258, 0, 255, 0},
                    {692, 342, 0, 255, 0},
                    {600, 250, 0, 0, 0},
                 });
   // The drawing pushed the render state and popped it again.
   EXPECT_EQ(getFillMode(), fillMode);
   EXPECT_EQ(getLineWidth(), lineWidth);
   EXPECT_EQ(getTextureCombineMode(), combineMode);
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderWindow, CollisionShapesFillInTheirSurfaceColour)
{
   ASSERT_FALSE(findRenderScene("collision")->draw()) << "no world, nothing to draw";
   vode::init();
   const bool drawn = findRenderScene("collision")->draw();
   vode::shutdown();
   ASSERT_TRUE(drawn);
   expectSamples(readWindow(),
                 {
                    {350, 320, 0, 128, 0},    // grass, either side of the diagonal
                    {450, 280, 0, 128, 0},
                    {300, 300, 255, 255, 0},  // the sides and the diagonal in the line colour
                    {400, 400, 255, 255, 0},
                    {400, 300, 255, 255, 0},
                    {296, 300, 0, 0, 0},
                    {600, 300, 0, 0, 0},
                 });
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderWindow, TheDefaultTextureIsACheckerOfOpaqueBlackAndWhite)
{
   U8 texels[16] = {};
   glBindTexture(GL_TEXTURE_2D, GraphicsShader::getDefaultTexture());
   glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
   glBindTexture(GL_TEXTURE_2D, 0);
   const U8 expected[16] = {0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff,
                            0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0xff};
   EXPECT_EQ(std::vector<U8>(texels, texels + 16), std::vector<U8>(expected, expected + 16));
}

/// The lit pixels of a frame read back, as "x,y" within a region.
std::set<std::pair<S32, S32>> litPixels(const std::vector<U8>& pixels, S32 width, S32 height)
{
   std::set<std::pair<S32, S32>> lit;
   for (S32 y = 0; y < height; ++y)
      for (S32 x = 0; x < width; ++x)
      {
         const U8* p = &pixels[(size_t(y) * 800 + x) * 4];
         if (p[0] || p[1] || p[2])
            lit.insert({x, y});
      }
   return lit;
}

/// The cells of a rectangle's outline: its outer ring.
std::set<std::pair<S32, S32>> ring(S32 x, S32 y, S32 w, S32 h)
{
   std::set<std::pair<S32, S32>> cells;
   for (S32 i = x; i < x + w; ++i)
      cells.insert({i, y}), cells.insert({i, y + h - 1});
   for (S32 j = y; j < y + h; ++j)
      cells.insert({x, j}), cells.insert({x + w - 1, j});
   return cells;
}

/// Lines and outlines draw both their end cells, here one pixel each: a
/// line of GL_LINES alone would leave the last pixel out.
TEST_F(RenderWindow, LinesAndOutlinesIncludeTheirEndPixels)
{
   const ColorI white(255, 255, 255, 255);
   using Cells = std::set<std::pair<S32, S32>>;
   const struct
   {
      const char* what;
      std::function<void()> draw;
      Cells expected;
   } cases[] = {
      {"outline", [&] { drawRect(RectF(10, 10, 20, 10), white); }, ring(10, 10, 20, 10)},
      {"horizontal line", [&] { drawLine(10, 10, 19, 10, white); }, ring(10, 10, 10, 1)},
      {"line drawn backwards", [&] { drawLine(19, 10, 10, 10, white); }, ring(10, 10, 10, 1)},
      {"vertical line", [&] { drawLine(10, 10, 10, 19, white); }, ring(10, 10, 1, 10)},
      {"single cell", [&] { drawLine(12, 14, 12, 14, white); }, Cells{{12, 14}}},
      {"diagonal", [&] { drawLine(10, 10, 13, 13, white); },
       Cells{{10, 10}, {11, 11}, {12, 12}, {13, 13}}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      beginWindowPixelFrame();
      setScissorEnable(0);
      c.draw();
      EXPECT_EQ(litPixels(readWindow(), 60, 40), c.expected);
   }

   // Every standard border fills its rectangle's outer ring and stays inside it.
   for (int border = 1; border <= 5; ++border)
   {
      SCOPED_TRACE(testing::Message() << "border " << border);
      Con::evaluate(("if (isObject(LineProfile)) LineProfile.delete();"
                     "new GuiControlProfile(LineProfile) { border = " + std::to_string(border) +
                     "; borderColor = \"255 0 0 255\"; fillColor = \"0 255 0 255\";"
                     " bevelColorHL = \"0 0 255 255\"; bevelColorLL = \"255 255 0 255\";"
                     " borderColorNA = \"0 255 255 255\"; };").c_str());
      GuiControlProfile* profile = nullptr;
      ASSERT_TRUE(Sim::findObject("LineProfile", profile));
      beginWindowPixelFrame();
      setScissorEnable(0);
      renderBorder(RectF(10, 10, 20, 10), profile);
      const Cells lit = litPixels(readWindow(), 60, 40);
      Cells missing, outside;
      for (const auto& cell : ring(10, 10, 20, 10))
         if (!lit.count(cell))
            missing.insert(cell);
      for (const auto& cell : lit)
         if (cell.first < 10 || cell.first > 29 || cell.second < 10 || cell.second > 19)
            outside.insert(cell);
      EXPECT_EQ(missing, Cells());
      EXPECT_EQ(outside, Cells());
   }
   Con::evaluate("LineProfile.delete();");
}

/// The render window with textures: the mouse cursor drawn one unit a pixel.
struct CursorWindow : RenderWindow
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      RenderWindow::SetUp();
      TextureManager::create();
      TextureManager::setDevice(getRenderTextureDevice());
      registerBitmapResourceTypes(*ResourceMgr::getShared());
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      Con::evaluate("if (isObject(Wide)) Wide.delete(); if (isObject(Square)) Square.delete();");
      TextureManager::destroy();
      TextureManager::setDevice(nullptr);
      ResourceMgr::destroyShared();
      RenderWindow::TearDown();
   }
};

/// The bounds of the lit pixels in the top-left 400 x 300 of a frame.
RectI litBounds(const std::vector<U8>& pixels)
{
   S32 left = 400, top = 300, right = -1, bottom = -1;
   for (S32 y = 0; y < 300; ++y)
      for (S32 x = 0; x < 400; ++x)
      {
         const U8* p = &pixels[(size_t(y) * 800 + x) * 4];
         if (p[0] || p[1] || p[2])
         {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
         }
      }
   return right < 0 ? RectI() : RectI(left, top, right - left + 1, bottom - top + 1);
}

TEST_F(CursorWindow, ACursorCoversItsBitmapOffsetByFractionsOfItsSizeAndScaled)
{
   cacheBitmap("ui/wide.png", solidBitmap(32, 16, ColorI(255, 255, 255, 255)));
   cacheBitmap("ui/square.png", solidBitmap(32, 32, ColorI(255, 255, 255, 255)));
   Con::evaluate("new GuiCursor(Wide) { bitmapName = \"ui/wide\"; renderOffset = \"0.5 0.5\"; };"
                 "new GuiCursor(Square) { bitmapName = \"ui/square\"; renderOffset = \"0.25 0.25\"; };");
   GuiCursor* wide = nullptr;
   GuiCursor* square = nullptr;
   ASSERT_TRUE(Sim::findObject("Wide", wide));
   ASSERT_TRUE(Sim::findObject("Square", square));
   const struct
   {
      GuiCursor* cursor;
      F32 scale;
      RectI covered;
   } cases[] = {
      {wide, 1, RectI(84, 92, 32, 16)},
      // At scale 2 the bitmap covers 64 x 64; the offset stays 8 x 8.
      {square, 2, RectI(92, 92, 64, 64)},
   };
   for (const auto& c : cases)
   {
      beginWindowPixelFrame();
      setScissorEnable(0);
      c.cursor->render(Point2F(100, 100), Point2F(c.scale, c.scale));
      EXPECT_EQ(litBounds(readWindow()), c.covered) << c.cursor->getName();
   }
}

TEST_F(RenderWindow, CapturesHoldTheWindowTopRowFirst)
{
   ASSERT_TRUE(findRenderScene("basic")->draw());
   const U32 texture = createTexture(TexFormatRGB, 4, 4, 1, 1);
   ASSERT_EQ(captureFrameBuffer(texture), 0);
   U32 glWidth = 0, glHeight = 0;
   ASSERT_TRUE(getTextureSizes(texture, &glWidth, &glHeight, nullptr, nullptr));
   ASSERT_EQ(glWidth, 1024u);
   ASSERT_EQ(glHeight, 1024u);
   std::vector<U8> texels(1024 * 1024 * 4);
   glBindTexture(GL_TEXTURE_2D, getTextureGLName(texture));
   glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
   glBindTexture(GL_TEXTURE_2D, 0);
   // Texture row n holds window row n from the top.
   const U8* red = &texels[(50 * 1024 + 50) * 4];
   const U8* stencilled = &texels[(150 * 1024 + 150) * 4];
   EXPECT_EQ(std::vector<int>(red, red + 4), (std::vector<int>{255, 0, 0, 255}));
   EXPECT_EQ(std::vector<int>(stencilled, stencilled + 4), (std::vector<int>{255, 255, 0, 255}));
   releaseResource(texture);
}

} // namespace
