// The Flash renderer back-end on recorded OpenGL: what a display leaves
// behind, the background, line widths, the additive second pass, bitmaps
// that ignore the current matrix, masks, buffers and textures.
#include "gui/guiTestFixture.h"

#include "game/presentation/flash/flashRenderHandler.h"
#include "render/renderDevice.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <memory>

using namespace gameswf;

namespace {

/// The state of each draw, read when OpenGL is asked to draw.
struct DrawState
{
   S32 blend;
   ColorF constant;
};
// A static inside a function can be reached from the draw hook, which captures nothing and so
// cannot refer to the fixture.
std::vector<DrawState>& drawStates()
{
   static std::vector<DrawState> states;
   return states;
}
/// The draw hook in place before watchDraws (a capture's), still called.
decltype(GLDispatch::DrawArrays) sCapturedDraw = nullptr;

// Runs the render handler between `beginFrame` and `endFrame` on the recording OpenGL.
// `DrawCapture` keeps the vertices of each draw, and `watchDraws` adds the device state at that
// moment; with both in place, the same index in `drawn()` and `drawStates()` means the same draw.
class FlashRenderTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      beginFrame();
   }
   void TearDown() override
   {
      endFrame();
      GuiTest::TearDown();
   }

   /// Records the blend mode and constant colour of every draw from now on.
   void watchDraws()
   {
      drawStates().clear();
      // Saves whatever hook is there now, so a `DrawCapture` has to be made first if its vertices
      // are wanted. Call this once per hook: a second call would save the lambda below as its own
      // predecessor, and it would call itself without end.
      sCapturedDraw = rec.fake.DrawArrays;
      rec.fake.DrawArrays = [](GLenum mode, GLint first, GLsizei count) {
         drawStates().push_back({getBlendMode(), getTextureEnvColor()});
         if (sCapturedDraw)
            sCapturedDraw(mode, first, count);
      };
   }

   // Shows 4000 x 2000 movie units in a viewport of 200 x 100 pixels, 20 units to a pixel. The
   // default background has alpha 0 and draws nothing, so the draws counted in a test are its own.
   void begin(rgba background = rgba(0, 0, 0, 0))
   {
      handler.begin_display(background, 0, 0, 200, 100, 0, 4000, 0, 2000);
   }

   static std::unique_ptr<image::rgb> rgbImage(S32 w, S32 h)
   {
      auto im = std::make_unique<image::rgb>(w, h);
      // The cast wraps at 256, which gives neighbouring bytes different values; an upload that
      // shifts or swaps bytes would show in a comparison.
      for (size_t i = 0; i < im->m_data.size(); ++i)
         im->m_data[i] = U8(i * 7);
      return im;
   }

   render_handler_tw handler;
};

} // namespace

TEST_F(FlashRenderTest, ADisplayLeavesTheDeviceAsFoundAndDrawsItsBackground)
{
   // Blend mode, matrix depths and world matrix are given or read as non-default values before the
   // display, so that putting back mere defaults would not be enough to pass.
   setBlendMode(4);
   const S32 depths[3] = {getMatrixDepth(0), getMatrixDepth(1), getMatrixDepth(2)};
   MatrixF world;
   world.setColumn3(3, Point3F(5, 6, 7));
   setMatrix(MatrixWorld, &world);

   {
      // The inner block ends this capture before the next one starts.
      DrawCapture capture(rec);
      begin();
      EXPECT_EQ(getBlendMode(), 1);
      EXPECT_TRUE(drawn().empty());  // background alpha 0
      handler.end_display();
   }
   EXPECT_EQ(getBlendMode(), 4);
   for (U32 stack = 0; stack < 3; ++stack)
      EXPECT_EQ(getMatrixDepth(stack), depths[stack]);
   EXPECT_EQ(getMatrixPtr(MatrixWorld)->getPosition(), Point3F(5, 6, 7));

   DrawCapture capture(rec);
   // After the capture, so that the hook passes each draw on to it.
   watchDraws();
   begin(rgba(255, 0, 0, 255));
   handler.end_display();
   ASSERT_EQ(drawn().size(), 1u);
   EXPECT_EQ(drawn()[0].mode, GLenum(GL_QUADS));
   ASSERT_EQ(drawn()[0].vertices.size(), 4u);
   // The third corner lies opposite the first: the background covers the whole movie area, in
   // movie units and not in pixels. Its colour comes from the constant colour, red 255 / 255 = 1.
   EXPECT_EQ(drawn()[0].vertices[2].x, 4000);
   EXPECT_EQ(drawn()[0].vertices[2].y, 2000);
   EXPECT_EQ(drawStates()[0].constant, ColorF(1, 0, 0, 1));
}

// With 20 units to a pixel, a width of 10 would be half a pixel and is raised to 1, while 60 gives
// 3.
TEST_F(FlashRenderTest, LineWidthsAreMovieUnitsAtLeastOnePixel)
{
   begin();
   handler.line_style_width(10);
   EXPECT_EQ(getLineWidth(), 1.0f);
   handler.line_style_width(60);
   EXPECT_EQ(getLineWidth(), 3.0f);
   handler.end_display();
}

TEST_F(FlashRenderTest, AnAdditiveBitmapFillIsDrawnTwiceAddingTheAddends)
{
   smart_ptr<bitmap_info> bitmap = handler.create_bitmap_info_rgb(rgbImage(4, 4).get());
   begin();
   cxform cx;
   // A row for each colour channel, with the factor in column 0 and the addend in column 1.
   cx.m_[0][1] = 255;  // add 255 red
   handler.set_cxform(cx);
   handler.fill_style_bitmap(0, bitmap.get_ptr(), matrix(), render_handler::WRAP_REPEAT);
   DrawCapture capture(rec);
   watchDraws();
   // x and y in turn; the count passed with them is in points, 3, and not in numbers, 6.
   const S16 points[] = {0, 0, 100, 0, 0, 100};
   handler.draw_triangle_list(points, 3);
   // The first pass draws the bitmap with the factors as constant colour, the second adds the
   // addends in blend mode 2: 255 / 255 = 1 for red and 0 for the rest. Afterwards the blend mode
   // must be 1 again, or the next fill would be added too.
   ASSERT_EQ(drawStates().size(), 2u);
   EXPECT_EQ(drawStates()[0].blend, 1);
   EXPECT_EQ(drawStates()[0].constant, ColorF(1, 1, 1, 1));
   EXPECT_EQ(drawStates()[1].blend, 2);
   EXPECT_EQ(drawStates()[1].constant, ColorF(1, 0, 0, 0));
   EXPECT_EQ(drawn()[1].vertices.size(), 3u);
   EXPECT_EQ(getBlendMode(), 1);

   // A colour fill goes through the colour transform once; a line strip never
   // takes the second pass.
   drawStates().clear();
   handler.fill_style_color(0, rgba(0, 0, 0, 255));
   handler.draw_triangle_list(points, 3);
   ASSERT_EQ(drawStates().size(), 1u);
   // Black plus the addend of 255 is already red, so the transform can be applied to the colour
   // itself and a single draw is enough.
   EXPECT_EQ(drawStates()[0].constant, ColorF(1, 0, 0, 1));
   handler.end_display();
}

TEST_F(FlashRenderTest, DrawBitmapCoversItsCornersWhateverTheCurrentMatrix)
{
   smart_ptr<bitmap_info> bitmap = handler.create_bitmap_info_rgb(rgbImage(8, 8).get());
   begin();
   // A scale of 3 across and a shift of 40 down. If this matrix were applied, the corner (100, 50)
   // would land at (300, 90).
   matrix scaled;
   scaled.m_[0][0] = 3;
   scaled.m_[1][2] = 40;
   handler.set_matrix(scaled);
   DrawCapture capture(rec);
   rect corners;
   corners.m_x_max = 100;
   corners.m_y_max = 50;
   rect uv;
   uv.m_x_max = 1;
   uv.m_y_max = 1;
   handler.draw_bitmap(matrix(), bitmap.get_ptr(), corners, uv, rgba());
   ASSERT_EQ(drawn().size(), 1u);
   const auto& v = drawn()[0].vertices;
   ASSERT_EQ(v.size(), 4u);
   // x, y, u and v of each corner, row by row as a triangle strip needs them: both upper corners,
   // then both lower ones.
   const float want[4][4] = {{0, 0, 0, 0}, {100, 0, 1, 0}, {0, 50, 0, 1}, {100, 50, 1, 1}};
   for (int i = 0; i < 4; ++i)
   {
      EXPECT_EQ(v[i].x, want[i][0]) << i;
      EXPECT_EQ(v[i].y, want[i][1]) << i;
      EXPECT_EQ(v[i].u, want[i][2]) << i;
      EXPECT_EQ(v[i].v, want[i][3]) << i;
   }
   EXPECT_EQ(getMatrixPtr(MatrixWorld)->getPosition(), Point3F(0, 0, 0));
   handler.end_display();
   // There is no video support in this back-end; callers have to expect null.
   EXPECT_EQ(handler.create_YUV_video(), nullptr);
}

TEST_F(FlashRenderTest, AMaskWritesOneStencilBitAndThenDrawsOnlyWhereItIsSet)
{
   begin();
   handler.begin_submit_mask();
   // While the mask is submitted its shapes must leave no colour, just their mark in the stencil.
   EXPECT_EQ(getColorWrite(), 0);
   EXPECT_EQ(getAlphaWrite(), 0);
   EXPECT_EQ(getStencilMode(), 1);
   // Read before the allocation in the next line, which takes a further bit for itself. The mask
   // has to keep this one through the later steps.
   const S32 bit = getStencilBit();
   EXPECT_EQ(allocStencilBits(1), U32(bit + 1));  // one bit was taken
   handler.end_submit_mask();
   EXPECT_EQ(getColorWrite(), 1);
   EXPECT_EQ(getAlphaWrite(), 1);
   EXPECT_EQ(getStencilMode(), 2);
   EXPECT_EQ(getStencilBit(), bit);
   handler.disable_mask();
   // Taking the mask away turns the stencil test off, so later shapes are drawn everywhere again.
   EXPECT_EQ(getStencilMode(), 0);
   handler.end_display();
}

TEST_F(FlashRenderTest, ABufferHoldsThePointsWithTheFillsTextureCoordinates)
{
   smart_ptr<bitmap_info> bitmap = handler.create_bitmap_info_rgb(rgbImage(20, 10).get());
   begin();
   matrix m;
   m.m_[0][0] = 0.5f;  // 40 units to the bitmap's width
   // The texture coordinates are worked out when the buffer is allocated, so the fill has to be
   // set before that.
   handler.fill_style_bitmap(0, bitmap.get_ptr(), m, render_handler::WRAP_CLAMP);
   std::vector<F32> points;
   for (int i = 0; i < 130; ++i)
   {
      points.push_back(F32(i));
      points.push_back(F32(2 * i));
   }
   // The count is in points: 130 points are 260 numbers.
   const buffer_handle buffer = handler.alloc_buffer(points.data(), 130);
   ASSERT_NE(buffer, 0u);
   // The buffer was mapped onto the recorder's memory: x, y, s, t a point.
   const F32* data = reinterpret_cast<const F32*>(rec.mapped.data());
   // The indices lie at the start, on both sides of 64 and 128, and at the last point, where
   // copying in blocks would go wrong first. For point 64, x is 64 and s is 0.5 * 64 / 20 = 1.6; y
   // is 128 and t is 128 / 10 = 12.8.
   for (int i : {0, 63, 64, 127, 128, 129})
   {
      EXPECT_EQ(data[4 * i], F32(i)) << i;
      EXPECT_EQ(data[4 * i + 1], F32(2 * i)) << i;
      EXPECT_FLOAT_EQ(data[4 * i + 2], 0.5f * i / 20) << i;
      EXPECT_FLOAT_EQ(data[4 * i + 3], 2.0f * i / 10) << i;
   }
   watchDraws();
   // 129 points make 43 whole triangles. The colour transform adds nothing here, so there is no
   // second pass.
   handler.draw_triangle_list_buffer(buffer, 129);
   EXPECT_EQ(drawStates().size(), 1u);
   handler.free_buffer(buffer);
   handler.end_display();
}

TEST_F(FlashRenderTest, TexturesArePowersOfTwoClampedLinearAndMadeAgainAfterReload)
{
   U32 width = 0, height = 0;
   // Looks the id up on each call, since it changes when a texture is dropped and made again. The
   // null arguments skip the two sizes not needed.
   auto sizeOf = [&](bitmap_info* bi) {
      getTextureSizes(bi->m_texture_id, nullptr, nullptr, &width, &height);
      return std::make_pair(width, height);
   };
   smart_ptr<bitmap_info> wide = handler.create_bitmap_info_rgb(rgbImage(100, 50).get());
   auto* tw = static_cast<bitmap_info_tw*>(wide.get_ptr());
   EXPECT_EQ(wide->m_texture_id, 0u);  // made on first use
   tw->ensure_texture();
   // Each side goes up to the next power of two, 100 to 128 and 50 to 64, while the bitmap still
   // reports the size of its image.
   EXPECT_EQ(sizeOf(tw), std::make_pair(128u, 64u));
   EXPECT_EQ(tw->m_original_width, 100);
   EXPECT_EQ(tw->m_original_height, 50);

   // An image of a power-of-two size is uploaded as it is.
   static std::vector<unsigned char> uploaded;
   rec.fake.TexImage2D = [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum,
                            const void* pixels) {
      // A call without pixels has nothing to copy and leaves the last upload in place. Three bytes
      // a pixel are assumed.
      if (pixels)
         uploaded.assign(static_cast<const unsigned char*>(pixels),
                         static_cast<const unsigned char*>(pixels) + size_t(w) * size_t(h) * 3);
   };
   const std::unique_ptr<image::rgb> square = rgbImage(64, 64);
   smart_ptr<bitmap_info> exact = handler.create_bitmap_info_rgb(square.get());
   static_cast<bitmap_info_tw*>(exact.get_ptr())->ensure_texture();
   EXPECT_EQ(sizeOf(exact.get_ptr()), std::make_pair(64u, 64u));
   // Empties the list of calls, so the parameters looked for below must come from this bind. The
   // copy of the uploaded pixels is kept apart and is not affected.
   rec.clear();
   bindTexture(exact->m_texture_id);
   EXPECT_EQ(uploaded, square->m_data);
   const auto& calls = rec.calls;
   auto called = [&](const std::string& call) {
      return std::find(calls.begin(), calls.end(), call) != calls.end();
   };
   EXPECT_TRUE(called(gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)));
   EXPECT_TRUE(called(gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)));

   // Reload drops the texture; the next draw makes it again from the kept image.
   tw->reload();
   // Zero marks a texture as not made, which is what has the next use build it.
   EXPECT_EQ(tw->m_texture_id, 0u);
   begin();
   handler.fill_style_bitmap(0, tw, matrix(), render_handler::WRAP_REPEAT);
   const S16 points[] = {0, 0, 100, 0, 0, 100};
   handler.draw_mesh_strip(points, 3);
   handler.end_display();
   EXPECT_EQ(sizeOf(tw), std::make_pair(128u, 64u));

   // A bitmap given its pixels only through layout_image keeps none.
   smart_ptr<bitmap_info> empty = handler.create_bitmap_info_empty();
   empty->layout_image(rgbImage(16, 16).get());
   // `layout_image` makes the texture at once, unlike the bitmaps made from an image above, which
   // wait for their first use.
   EXPECT_NE(empty->m_texture_id, 0u);
   empty->reload();
   static_cast<bitmap_info_tw*>(empty.get_ptr())->ensure_texture();
   // With no image kept there is nothing to build from, so after a reload the id stays 0 and no
   // error is raised.
   EXPECT_EQ(empty->m_texture_id, 0u);
}

TEST_F(FlashRenderTest, ResamplingReadsOnlyInsideTheImage)
{
   // Width 1 steps backwards: every read is clamped to the one column.
   const U8 column[3][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
   U8 out[2 * 4 * 3];
   // The step is (1 - 2) / 2 = -0.5, so the second output column would be read at -0.5, before the
   // row starts.
   resample_image(&column[0][0], 1, 3, 3, 3, 2, 4, out);
   for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 2; ++i)
         EXPECT_GE(out[(j * 2 + i) * 3], 9) << i << " " << j;
   // A 1 x 3 image laid out as a texture (1 x 4) goes the same way.
   image::rgb thin(1, 3);
   std::copy_n(&column[0][0], 9, thin.m_data.data());
   smart_ptr<bitmap_info> bitmap = handler.create_bitmap_info_rgb(&thin);
   static_cast<bitmap_info_tw*>(bitmap.get_ptr())->ensure_texture();
   EXPECT_NE(bitmap->m_texture_id, 0u);

   // Larger images keep the step (w - 2) / W: 4 -> 2 samples columns 0 and 1.
   U8 wide[2][4][3];
   for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
         std::fill_n(wide[y][x], 3, U8(50 * x + y));
   U8 two[2 * 3];
   // The step is (4 - 2) / 2 = 1, which reads columns 0 and 1, worth 0 and 50 in the first row. A
   // step over the full width would be 2 and give 100 for the second pixel.
   resample_image(&wide[0][0][0], 4, 2, 12, 3, 2, 1, two);
   EXPECT_EQ(two[0], 0);
   EXPECT_EQ(two[3], 50);
}
