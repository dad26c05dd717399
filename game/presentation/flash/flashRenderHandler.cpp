// render_handler_tw and bitmap_info_tw: the Flash player's drawing and
// textures on the render device.
#include "game/presentation/flash/flashRenderHandler.h"

#include "math/mMatrix.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <vector>

namespace gameswf {

namespace {

/// Buffers are filled this many points at a time.
constexpr S32 BufferBlock = 64;

// Smallest power of two not below size: 300 gives 512, 256 stays 256, and 0 or 1 gives 1. The
// upper bound stops the shift before it wraps to 0, which would keep the loop running forever for
// a negative size seen as unsigned.
U32 nextPowerOfTwo(S32 size)
{
   U32 p = 1;
   while (p < U32(size) && p < 0x80000000u)
      p <<= 1;
   return p;
}

// A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass the
// bit test, hence the check on size.
bool isPowerOfTwo(S32 size) { return size > 0 && (size & (size - 1)) == 0; }

ColorF byteColor(const rgba& c)
{
   return ColorF(c.m_r / 255.0f, c.m_g / 255.0f, c.m_b / 255.0f, c.m_a / 255.0f);
}

/// The 2 x 3 matrix as a 4 x 4 row-major one: rows (a, b, 0, tx), (c, d, 0, ty).
MatrixF toMatrixF(const matrix& m)
{
   MatrixF out;
   // The identity supplies the z and w rows that the 2 x 3 matrix lacks, so z passes through
   // unchanged.
   out.identity();
   out[0] = m.m_[0][0];
   out[1] = m.m_[0][1];
   out[3] = m.m_[0][2];
   out[4] = m.m_[1][0];
   out[5] = m.m_[1][1];
   out[7] = m.m_[1][2];
   return out;
}

// Deep copy of the pixels into a new image of the same kind; a type other than RGB or RGBA is
// copied as alpha.
std::unique_ptr<image::image_base> copyImage(const image::image_base& im)
{
   std::unique_ptr<image::image_base> copy;
   switch (im.m_type)
   {
   case image::image_base::RGB: copy = std::make_unique<image::rgb>(im.m_width, im.m_height); break;
   case image::image_base::RGBA: copy = std::make_unique<image::rgba>(im.m_width, im.m_height); break;
   default: copy = std::make_unique<image::alpha>(im.m_width, im.m_height); break;
   }
   const size_t row = size_t(copy->m_pitch);
   // Rows are stepped by the source's pitch but copied at the length of the copy's pitch, so a
   // source row must hold at least that many bytes.
   for (S32 y = 0; y < im.m_height; ++y)
      std::copy_n(im.m_data.data() + size_t(y) * size_t(im.m_pitch), row, copy->scanline(y));
   return copy;
}

} // namespace

// --- textures --------------------------------------------------------------------------------

void resample_image(const U8* pixels, S32 w, S32 h, S32 pitch, S32 bytesPerPixel, S32 W, S32 H,
                    U8* out)
{
   // The step is chosen so that X + 1 stays inside the source. With w = 6 and W = 8 it is 0.5, and
   // the last output column, at x = 3.5, blends source columns 3 and 4.
   const F32 stepX = F32(w - 2) / F32(W);
   const F32 stepY = F32(h - 2) / F32(H);
   // A source of width or height 1 steps backwards: its reads are clamped
   // to the image (the weights still sum to 1).
   auto clampX = [w](S32 x) { return std::clamp(x, 0, w - 1); };
   auto clampY = [h](S32 y) { return std::clamp(y, 0, h - 1); };
   const size_t columns = size_t(std::max(W, 0));
   std::vector<S32> x0(columns), x1(columns);
   std::vector<F32> fxs(columns);
   F32 x = 0.0f;
   // Byte offsets and fractions of the columns are the same in each row, so they are worked out
   // once here and reused below.
   for (S32 i = 0; i < W; ++i, x += stepX)
   {
      const S32 X = S32(x);
      fxs[size_t(i)] = x - F32(X);
      x0[size_t(i)] = clampX(X) * bytesPerPixel;
      x1[size_t(i)] = clampX(X + 1) * bytesPerPixel;
   }
   F32 y = 0.0f;
   for (S32 j = 0; j < H; ++j, y += stepY)
   {
      const S32 Y = S32(y);
      const F32 fy = y - F32(Y);
      const U8* row0 = pixels + size_t(clampY(Y)) * size_t(pitch);
      const U8* row1 = pixels + size_t(clampY(Y + 1)) * size_t(pitch);
      // Output rows are packed without padding, which is the layout layout_image uploads.
      U8* dst = out + size_t(j) * size_t(W) * size_t(bytesPerPixel);
      for (S32 i = 0; i < W; ++i)
      {
         const F32 fx = fxs[size_t(i)];
         // Bilinear weights of the four neighbours. With fx = 0.5 and fy = 0.25 they are 0.375,
         // 0.375, 0.125 and 0.125; the blended value is cut, not rounded, to a byte.
         const F32 w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy,
                   w11 = fx * fy;
         const U8* p00 = row0 + x0[size_t(i)];
         const U8* p10 = row0 + x1[size_t(i)];
         const U8* p01 = row1 + x0[size_t(i)];
         const U8* p11 = row1 + x1[size_t(i)];
         for (S32 c = 0; c < bytesPerPixel; ++c)
            *dst++ = U8(F32(p00[c]) * w00 + F32(p10[c]) * w10 + F32(p01[c]) * w01 +
                        F32(p11[c]) * w11);
      }
   }
}

// Keeps its own copy of the image, so the caller's may go away at once, as the local one in
// create_bitmap_info_alpha does. The texture is not made here but by ensure_texture at first use.
bitmap_info_tw::bitmap_info_tw(const image::image_base* im)
{
   if (!im)
      return;
   m_image = copyImage(*im);
   m_original_width = im->m_width;
   m_original_height = im->m_height;
}

bitmap_info_tw::~bitmap_info_tw()
{
   if (m_texture_id)
      releaseResource(m_texture_id);
}

// Drops the texture but keeps m_image, so the next ensure_texture builds it again.
void bitmap_info_tw::reload()
{
   if (m_texture_id)
      releaseResource(m_texture_id);
   m_texture_id = 0;
}

// Called before a draw reads m_texture_id. It does nothing once a texture exists; when
// layout_image refused the image, the id is still 0 and the next call tries again.
void bitmap_info_tw::ensure_texture()
{
   if (!m_texture_id && m_image)
      layout_image(m_image.get());
}

void bitmap_info_tw::layout_image(image::image_base* im)
{
   if (!im || im->m_width < 1 || im->m_height < 1)
      return;
   // The old texture goes before the type is checked, so an image refused below leaves the bitmap
   // without one. An empty image returned earlier and left it alone.
   reload();
   U32 format, width, height;
   S32 bytes;
   switch (im->m_type)
   {
   case image::image_base::RGB: format = TexFormatRGB; bytes = 3; break;
   case image::image_base::RGBA: format = TexFormatRGBA; bytes = 4; break;
   case image::image_base::ALPHA:
      // Alpha images come at power-of-two sizes only.
      if (!isPowerOfTwo(im->m_width) || !isPowerOfTwo(im->m_height))
         return;
      format = TexFormatAlpha;
      bytes = 1;
      break;
   default: return;
   }
   // The texture's sides are powers of two: a 300 x 200 image gets a 512 x 256 texture and is
   // stretched over the whole of it.
   width = nextPowerOfTwo(im->m_width);
   height = nextPowerOfTwo(im->m_height);
   const U32 handle = createTexture(format, width, height, 1, 1);
   lockResource(handle);
   const size_t size = size_t(width) * size_t(height) * size_t(bytes);
   std::vector<U8> pixels(size);
   // An image that already fits is copied row by row, which drops any padding its pitch adds;
   // other sizes are resampled in both directions.
   if (width == U32(im->m_width) && height == U32(im->m_height))
      for (S32 y = 0; y < im->m_height; ++y)
         std::copy_n(im->scanline(y), size_t(im->m_width) * size_t(bytes),
                     pixels.data() + size_t(y) * size_t(width) * size_t(bytes));
   else
      resample_image(im->m_data.data(), im->m_width, im->m_height, im->m_pitch, bytes, S32(width),
                     S32(height), pixels.data());
   uploadTexture(pixels.data(), U32(size), 0, 0, handle);
   setTextureParam(handle, TexParamWrap, 2);
   setTextureParam(handle, TexParamFilter, 4);
   unlockResource(handle);
   m_texture_id = handle;
   // The image's own size is kept, not the texture's. apply divides by it, and since the picture
   // fills the texture, pixel 150 of 300 still lands at 0.5.
   m_original_width = im->m_width;
   m_original_height = im->m_height;
}

// --- bitmaps ---------------------------------------------------------------------------------

bitmap_info* render_handler_tw::create_bitmap_info_empty() { return new bitmap_info_tw; }

bitmap_info* render_handler_tw::create_bitmap_info_alpha(S32 width, S32 height, U8* data)
{
   image::alpha im(width, height);
   // data must hold as many bytes as the new image's buffer, any row padding included. With null
   // the image stays as its constructor made it.
   if (data)
      std::copy_n(data, im.m_data.size(), im.m_data.data());
   return new bitmap_info_tw(&im);
}

bitmap_info* render_handler_tw::create_bitmap_info_rgb(image::rgb* im)
{
   return new bitmap_info_tw(im);
}

bitmap_info* render_handler_tw::create_bitmap_info_rgba(image::rgba* im)
{
   return new bitmap_info_tw(im);
}

// --- the display -----------------------------------------------------------------------------

void render_handler_tw::begin_display(rgba background, F32 viewportX, F32 viewportY,
                                      F32 viewportWidth, F32 viewportHeight, F32 x0, F32 x1, F32 y0,
                                      F32 y1)
{
   // The render state and three matrices pushed here are popped by end_display, so the two calls
   // must come in pairs.
   pushRenderState();
   pushMatrix(MatrixProjection);
   loadOrthoProjection(x0, x1, y1, y0, -1.0f, 1.0f);
   setViewportRect(RectF(viewportX, viewportY, viewportWidth, viewportHeight));
   pushMatrix(MatrixView);
   loadIdentityMatrix(MatrixView);
   pushMatrix(MatrixWorld);
   loadIdentityMatrix(MatrixWorld);
   setCullMode(0);
   setFillMode(2);
   setDepthFunc(0);
   setBlendMode(1);
   setTextureCombineMode(0);
   // A background with zero alpha paints nothing, so what was drawn before stays visible behind
   // the movie. Otherwise one quad fills the movie's rectangle.
   if (background.m_a == 0)
      return;
   setTextureEnvColor(byteColor(background));
   beginPrimitive(PrimQuads, VertexP, 4);
   vertex3f(x0, y0, 0);
   vertex3f(x1, y0, 0);
   vertex3f(x1, y1, 0);
   vertex3f(x0, y1, 0);
   endPrimitive();
}

void render_handler_tw::end_display()
{
   // Popped in the reverse of the order in which begin_display pushed them.
   popMatrix(MatrixWorld);
   popMatrix(MatrixView);
   popMatrix(MatrixProjection);
   popRenderState();
}

// --- styles ----------------------------------------------------------------------------------

void render_handler_tw::apply(const style& s)
{
   if (s.m_mode == ModeColor)
   {
      // A plain colour needs no texture, so the bitmap set-up below is skipped.
      setTextureEnvColor(byteColor(s.m_color));
      setTextureCombineMode(0);
      return;
   }
   if ((s.m_mode != ModeBitmapRepeat && s.m_mode != ModeBitmapClamp) || !s.m_bitmap)
      return;
   const cxform& cx = s.m_bitmap_cxform;
   // The first column of the colour transform holds the multipliers, which tint the texture. The
   // second holds the added amounts, which begin_additive_pass handles.
   setTextureEnvColor(ColorF(cx.m_[0][0], cx.m_[1][0], cx.m_[2][0], cx.m_[3][0]));
   s.m_bitmap->ensure_texture();
   setTextureCombineMode(1);
   const U32 texture = s.m_bitmap->m_texture_id;
   // Wrap belongs to the texture, and one bitmap can serve both repeating and clamped fills, so it
   // is set again at each use.
   setTextureParam(texture, TexParamWrap, s.m_mode == ModeBitmapClamp ? 2 : 1);
   setTexture(texture, 0);
   // A bitmap with no image yet has no size: its coordinates stay finite.
   const F32 w = F32(std::max(s.m_bitmap->m_original_width, 1));
   const F32 h = F32(std::max(s.m_bitmap->m_original_height, 1));
   const matrix& m = s.m_bitmap_matrix;
   // The planes turn a shape's point into texture coordinates, s = (a x + b y + tx) / w. With an
   // identity matrix and a 200-wide image, x = 50 gives s = 0.25. draw_points and alloc_buffer
   // evaluate these planes, so apply has to run before them.
   setTexGenPlaneS(m.m_[0][0] / w, m.m_[0][1] / w, 0, m.m_[0][2] / w);
   setTexGenPlaneT(m.m_[1][0] / h, m.m_[1][1] / h, 0, m.m_[1][2] / h);
}

void render_handler_tw::fill_style_disable(S32 side) { m_styles[side].m_mode = ModeDisabled; }

void render_handler_tw::fill_style_color(S32 side, rgba color)
{
   m_styles[side].m_mode = ModeColor;
   // The colour transform is applied when the style is set, so a later change to m_cxform does not
   // alter this style.
   m_styles[side].m_color = m_cxform.transform(color);
}

void render_handler_tw::fill_style_bitmap(S32 side, bitmap_info* bi, const matrix& m,
                                          bitmap_wrap_mode wrap)
{
   style& s = m_styles[side];
   // Wrap modes other than WRAP_CLAMP repeat the bitmap.
   s.m_mode = wrap == WRAP_CLAMP ? ModeBitmapClamp : ModeBitmapRepeat;
   s.m_bitmap = static_cast<bitmap_info_tw*>(bi);
   s.m_bitmap_matrix = m;
   s.m_bitmap_cxform = m_cxform;
   // The copy is clamped, not m_cxform itself, and before its multipliers are scaled to bytes
   // below.
   s.m_bitmap_cxform.clamp();
   const cxform& cx = s.m_bitmap_cxform;
   s.m_color = rgba(U8(cx.m_[0][0] * 255), U8(cx.m_[1][0] * 255), U8(cx.m_[2][0] * 255),
                    U8(cx.m_[3][0] * 255));
   // The added amounts are on a 0 to 255 scale, as begin_additive_pass shows by dividing them, so
   // one above 1 on a single channel is enough to set the flag.
   s.m_additive = cx.m_[0][1] > 1 || cx.m_[1][1] > 1 || cx.m_[2][1] > 1 || cx.m_[3][1] > 1;
}

void render_handler_tw::line_style_disable() { m_styles[LineStyle].m_mode = ModeDisabled; }

void render_handler_tw::line_style_color(rgba color)
{
   m_styles[LineStyle].m_mode = ModeColor;
   m_styles[LineStyle].m_color = m_cxform.transform(color);
}

void render_handler_tw::line_style_width(F32 width)
{
   setLineWidth(std::max(width * 0.05f, 1.0f));
}

// --- drawing ---------------------------------------------------------------------------------

void render_handler_tw::push_current_matrix()
{
   // The caller has to pop the world matrix after drawing, as draw_points and draw_buffer do.
   pushMatrix(MatrixWorld);
   const MatrixF m = toMatrixF(m_matrix);
   multMatrix(MatrixWorld, &m);
}

void render_handler_tw::begin_additive_pass(const style& s)
{
   const cxform& cx = s.m_bitmap_cxform;
   // The added amounts become the colour of the second pass: 51 turns into 0.2. It is blended over
   // the first pass, which has already drawn the multiplied colours.
   setTextureEnvColor(ColorF(cx.m_[0][1] / 255.0f, cx.m_[1][1] / 255.0f, cx.m_[2][1] / 255.0f,
                             cx.m_[3][1] / 255.0f));
   setBlendMode(2);
}

// Goes back to the blend mode begin_display set, which the other draws rely on.
void render_handler_tw::end_additive_pass() { setBlendMode(1); }

// Shared path of the unbuffered draws, for 16-bit and float points alike. coords holds x, y pairs,
// so it must have twice pointCount values.
template <class Coord>
void render_handler_tw::draw_points(const Coord* coords, S32 pointCount, U32 primitive,
                                    StyleIndex which)
{
   if (pointCount < 1)
      return;
   const style& s = m_styles[which];
   apply(s);
   push_current_matrix();
   beginPrimitive(primitive, VertexPT, U32(pointCount));
   auto writeAll = [&] {
      for (S32 i = 0; i < pointCount; ++i)
      {
         const F32 x = F32(coords[2 * i]), y = F32(coords[2 * i + 1]);
         // Texture coordinates come from the point before m_matrix is applied, so the bitmap moves
         // and turns with the shape.
         const Point2F st = evalTexGenPlanes(x, y, 0);
         vertex3f(x, y, 0);
         texCoord2f(st.x, st.y);
      }
   };
   writeAll();
   // Lines never take the second pass; it serves fills alone.
   if (which == LeftStyle && s.needs_second_pass())
   {
      // The first pass has to reach the device before the colour and blend mode change, or its
      // points would be drawn with the settings of the second. The same points are then written
      // again.
      flushPrimitive();
      begin_additive_pass(s);
      writeAll();
      endPrimitive();
      end_additive_pass();
   }
   else
      endPrimitive();
   popMatrix(MatrixWorld);
}

void render_handler_tw::draw_mesh_strip(const S16* coords, S32 pointCount)
{
   draw_points(coords, pointCount, PrimTriangleStrip, LeftStyle);
}

void render_handler_tw::draw_mesh_strip_floats(const F32* coords, S32 pointCount)
{
   draw_points(coords, pointCount, PrimTriangleStrip, LeftStyle);
}

void render_handler_tw::draw_triangle_list(const S16* coords, S32 pointCount)
{
   draw_points(coords, pointCount, PrimTriangles, LeftStyle);
}

void render_handler_tw::draw_triangle_list_floats(const F32* coords, S32 pointCount)
{
   draw_points(coords, pointCount, PrimTriangles, LeftStyle);
}

void render_handler_tw::draw_line_strip(const S16* coords, S32 pointCount)
{
   draw_points(coords, pointCount, PrimLineStrip, LineStyle);
}

// Builds a vertex buffer with the texture coordinates already worked out, so the left fill style
// must be set before this call; a bitmap matrix set later does not change them. No points give
// handle 0, which draw_buffer never binds as long as it gets the same count.
buffer_handle render_handler_tw::alloc_buffer(const F32* coords, S32 pointCount)
{
   if (pointCount < 1)
      return 0;
   apply(m_styles[LeftStyle]);
   const U32 handle = createVertexBuffer(VertexP2T, U32(pointCount), false);
   lockResource(handle);
   F32 block[BufferBlock * 4];
   // Points go over in blocks of at most 64, four floats to a point: 150 points make blocks of 64,
   // 64 and 22.
   for (S32 start = 0; start < pointCount; start += BufferBlock)
   {
      const S32 n = std::min(BufferBlock, pointCount - start);
      for (S32 i = 0; i < n; ++i)
      {
         const F32 x = coords[2 * (start + i)], y = coords[2 * (start + i) + 1];
         const Point2F st = evalTexGenPlanes(x, y, 0);
         F32* v = block + 4 * i;
         v[0] = x;
         v[1] = y;
         v[2] = st.x;
         v[3] = st.y;
      }
      writeBufferData(block, U32(n), handle);
   }
   unlockResource(handle);
   return handle;
}

void render_handler_tw::free_buffer(buffer_handle handle) { releaseResource(U32(handle)); }

void render_handler_tw::draw_buffer(buffer_handle handle, S32 pointCount, U32 primitive)
{
   if (pointCount < 1)
      return;
   const style& s = m_styles[LeftStyle];
   apply(s);
   push_current_matrix();
   setVertexSourceBuffer();
   bindVertexBuffer(U32(handle));
   drawVertexBuffer(primitive, 0, U32(pointCount));
   // The second pass draws the buffer that is still bound, so nothing is written again, unlike in
   // draw_points.
   if (s.needs_second_pass())
   {
      begin_additive_pass(s);
      drawVertexBuffer(primitive, 0, U32(pointCount));
      end_additive_pass();
   }
   unbindVertexBuffer();
   popMatrix(MatrixWorld);
}

void render_handler_tw::draw_mesh_strip_buffer(buffer_handle handle, S32 pointCount)
{
   draw_buffer(handle, pointCount, PrimTriangleStrip);
}

void render_handler_tw::draw_triangle_list_buffer(buffer_handle handle, S32 pointCount)
{
   draw_buffer(handle, pointCount, PrimTriangles);
}

void render_handler_tw::draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords,
                                    const rect& uv, rgba color)
{
   if (!bi)
      return;
   // The colour is used as given, without m_cxform, and the corners go through the matrix passed
   // in, not m_matrix.
   setTextureEnvColor(byteColor(color));
   const point p0 = m.transform(point(coords.m_x_min, coords.m_y_min));
   const point p1 = m.transform(point(coords.m_x_max, coords.m_y_min));
   const point p2 = m.transform(point(coords.m_x_min, coords.m_y_max));
   // The fourth corner completes the parallelogram of the other three: (0, 0), (10, 2) and (3, 8)
   // give (13, 10).
   const point p3(p1.m_x + p2.m_x - p0.m_x, p1.m_y + p2.m_y - p0.m_y);
   auto* bitmap = static_cast<bitmap_info_tw*>(bi);
   // Has to come before m_texture_id is read, since this may be the bitmap's first use.
   bitmap->ensure_texture();
   setTexture(bitmap->m_texture_id, 0);
   setTextureCombineMode(1);
   beginPrimitive(PrimTriangleStrip, VertexPT, 4);
   vertex3f(p0.m_x, p0.m_y, 0);
   texCoord2f(uv.m_x_min, uv.m_y_min);
   vertex3f(p1.m_x, p1.m_y, 0);
   texCoord2f(uv.m_x_max, uv.m_y_min);
   vertex3f(p2.m_x, p2.m_y, 0);
   texCoord2f(uv.m_x_min, uv.m_y_max);
   vertex3f(p3.m_x, p3.m_y, 0);
   texCoord2f(uv.m_x_max, uv.m_y_max);
   endPrimitive();
}

// --- masks -----------------------------------------------------------------------------------

void render_handler_tw::begin_submit_mask()
{
   // With colour and alpha writes off, the shapes drawn until end_submit_mask leave their mark in
   // the stencil and not on the screen.
   setColorWrite(0);
   setAlphaWrite(0);
   m_mask_bit = S32(allocStencilBits(1));
   setStencilMode(1);
   setStencilBit(m_mask_bit);
}

void render_handler_tw::end_submit_mask()
{
   // Writes come back on and the stencil mode changes from marking to testing, so what follows is
   // limited by the mask until disable_mask.
   setColorWrite(1);
   setAlphaWrite(1);
   setStencilMode(2);
}

void render_handler_tw::disable_mask() { setStencilMode(0); }

} // namespace gameswf
