// Weather on a real OpenGL driver, read back: the bolts of a ground-lightning
// strike in the strike's column while it lives and nothing once it ended,
// and a rain drop showing the colour of its cell of the drop texture.
#include "window/windowFixture.h"

#include "app/glueConnection.h"
#include "core/stringTable.h"
#include "game/fx/lightning.h"
#include "game/fx/precipitation.h"
#include "math/mRandom.h"
#include "render/draw2D.h"
#include "sceneGraph/sceneState.h"

#include <algorithm>
#include <vector>

namespace {

constexpr S32 Width = 800;
constexpr S32 Height = 600;

/// A client copy, as ghosting makes one.
template <class T>
struct ClientCopy : T
{
   ClientCopy() { this->mNetFlags |= NetObject::IsGhost; }
};

/// Looking along +y from the eye, z up, 90 degrees across; the window
/// cleared to black.  The state the objects draw with.
struct WeatherView
{
   MatrixF view;
   SceneState state;

   explicit WeatherView(const Point3F& eye)
       : view(viewFrom(eye)),
         state(nullptr, 1, -0.1, 0.1, -0.075, 0.075, 0.1, 1000.0, RectI(0, 0, Width, Height), eye,
               Point3F(0, 1, 0), view, 900.0f, 1000.0f, ColorF(0, 0, 0, 1), 1.0f)
   {
   }
   static MatrixF viewFrom(const Point3F& eye)
   {
      MatrixF view;
      view.setPosition(eye);
      view.affineInverse();
      return view;
   }
   void begin()
   {
      setViewportRect(RectF(0, 0, F32(Width), F32(Height)));
      setFrustum(-0.1f, 0.1f, -0.075f, 0.075f, 0.1f, 1000.0f);
      setMatrix(MatrixView, &view);
      loadIdentityMatrix(MatrixWorld);
      setScissorEnable(0);
      clearBuffers(ClearColorBuffer | ClearDepthBuffer, 0, 0, 0, 1);
   }
   /// RGBA rows, the top one first.
   static std::vector<U8> read()
   {
      std::vector<U8> pixels(Width * Height * 4);
      EXPECT_NE(readFrameBuffer(0, 0, Width, Height, pixels.data()), 0u);
      return pixels;
   }
};

using WeatherPixels = TextureWindowTest;

/// The lit pixels of a frame: where they lie and which channels they use.
struct LitPixels
{
   U32 inColumn = 0;   ///< within 160 pixels of the middle column
   U32 elsewhere = 0;
   U32 redOnly = 0;
   U32 greenOnly = 0;

   explicit LitPixels(const std::vector<U8>& pixels)
   {
      for (S32 y = 0; y < Height; ++y)
         for (S32 x = 0; x < Width; ++x)
         {
            const U8* p = &pixels[(y * Width + x) * 4];
            if (p[0] + p[1] + p[2] == 0)
               continue;
            (x >= Width / 2 - 160 && x < Width / 2 + 160 ? inColumn : elsewhere)++;
            redOnly += p[1] == 0 && p[2] == 0;
            greenOnly += p[0] == 0 && p[2] == 0;
         }
   }
   U32 total() const { return inColumn + elsewhere; }
};

TEST_F(WeatherPixels, BoltsShineInTheStrikesColumnOnlyWhileItLives)
{
   cacheBitmap("weathertest/strike.png", solidBitmap(8, 8, ColorI(255, 255, 255, 255)));
   LightningData data;
   data.strikeTextureNames[0] = StringTable->insert("weathertest/strike");
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(data.preload(false, error)) << error;
   {
      // A column 4 units wide from height 100 down to the empty ground,
      // 50 ahead of the eye: x = 0 is the window's middle column, 8 pixels
      // a unit.  Bright bolts red, fading ones green.
      ClientCopy<Lightning> lightning;
      lightning.setPosition(Point3F(0, 50, 50));
      lightning.setScale(Point3F(4, 4, 100));
      lightning.setDataField(StringTable->insert("boltStartRadius"), nullptr, "1");
      lightning.setDataField(StringTable->insert("color"), nullptr, "1 0 0 1");
      lightning.setDataField(StringTable->insert("fadeColor"), nullptr, "0 1 0 1");
      ASSERT_TRUE(lightning.setDataBlock(&data));
      globalRandom.setSeed(7);
      lightning.processStrikeEvent(0.5f, 0.5f, nullptr);
      // Each bolt shows after its render delay and fades 0.2 s later: a
      // moment when all three are bright.
      F32 firstShown = 1.0f, lastShown = 0.0f;
      for (const LightningBolt& bolt : lightning.getStrikes()->bolts)
      {
         firstShown = std::min(firstShown, bolt.renderTime);
         lastShown = std::max(lastShown, bolt.renderTime);
      }
      ASSERT_LT(lastShown + 0.01f, firstShown + 0.2f) << "pick another seed";
      lightning.advanceTime(lastShown + 0.01f);

      WeatherView frame(Point3F(0, 0, 50));
      frame.begin();
      lightning.renderObject(&frame.state, nullptr);
      const LitPixels bright(WeatherView::read());
      // Lit pixels from the top row to the bottom row of the column, in the
      // bolts' colour.
      EXPECT_GT(bright.inColumn, U32(Height));
      EXPECT_LT(bright.elsewhere, bright.inColumn / 20) << bright.inColumn;
      EXPECT_EQ(bright.redOnly, bright.total());

      // All fading, 0.3 s later: the fade colour.
      lightning.advanceTime(0.3f);
      frame.begin();
      lightning.renderObject(&frame.state, nullptr);
      const LitPixels fading(WeatherView::read());
      EXPECT_GT(fading.inColumn, U32(Height));
      EXPECT_EQ(fading.greenOnly, fading.total());

      // After 1.6 s the strike is gone and draws nothing.
      lightning.advanceTime(1.6f - lastShown - 0.3f);
      EXPECT_EQ(lightning.getStrikeCount(), 0u);
      frame.begin();
      lightning.renderObject(&frame.state, nullptr);
      EXPECT_EQ(LitPixels(WeatherView::read()).total(), 0u);
   }
   for (TextureRef& texture : data.strikeTextures)
      texture.release();
}

TEST_F(WeatherPixels, ADropShowsTheColourOfItsCell)
{
   // 16 distinct colours, 4 x 4 texels a cell, row by row from the top.
   ColorI colours[16];
   GBitmap* grid = new GBitmap(16, 16, false, GBitmap::RGBA);
   for (U32 cell = 0; cell < 16; ++cell)
      colours[cell] = ColorI(U8(40 + (cell % 4) * 60), U8(40 + (cell / 4) * 60), U8(250 - cell * 12), 255);
   for (U32 y = 0; y < 16; ++y)
      for (U32 x = 0; x < 16; ++x)
      {
         const ColorI& c = colours[(y / 4) * 4 + x / 4];
         U8* texel = grid->getWritableBits(0) + (y * 16 + x) * 4;
         texel[0] = c.red;
         texel[1] = c.green;
         texel[2] = c.blue;
         texel[3] = c.alpha;
      }
   cacheBitmap("weathertest/rain.png", grid);
   PrecipitationData data;
   data.dropTexture = StringTable->insert("weathertest/rain");
   data.dropSize = 1.0f;

   GlueConnection glue;
   glue.open(Point3F(0, 0, 50), 0.0f);
   {
      ClientCopy<Precipitation> rain;
      ASSERT_TRUE(rain.setDataBlock(&data));
      rain.setDataField(StringTable->insert("numDrops"), nullptr, "1");
      rain.fillDropList();
      Raindrop* drop = rain.getDrops();
      ASSERT_NE(drop, nullptr);
      // 10 ahead of the eye the drop's 2 x 2 quad covers 80 x 80 pixels
      // round the window's centre.
      drop->renderPosition.set(0, 10, 50);
      drop->toRender = true;
      for (U32 cell : {0u, 6u, 9u, 15u})
      {
         drop->texCoordIndex = cell;
         WeatherView frame(Point3F(0, 0, 50));
         frame.begin();
         rain.renderObject(&frame.state, nullptr);
         const std::vector<U8> pixels = WeatherView::read();
         const U8* centre = &pixels[((Height / 2) * Width + Width / 2) * 4];
         EXPECT_EQ(ColorI(centre[0], centre[1], centre[2], 255), colours[cell]) << "cell " << cell;
         const U8* outside = &pixels[((Height / 2) * Width + Width / 2 + 60) * 4];
         EXPECT_EQ(outside[0] + outside[1] + outside[2], 0) << "cell " << cell;
      }
   }
   glue.close();
}

} // namespace
