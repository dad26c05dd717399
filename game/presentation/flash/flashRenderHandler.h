#pragma once
// The Flash player's drawing, through the render device.
//
// render_handler_tw draws in the player's model: begin_display pushes the
// render state and the projection, view and world stacks (end_display pops
// them, leaving the device as found) and maps the movie frame onto the
// viewport with y growing downward.  A style is applied before every draw:
// a colour style sets the constant colour; a bitmap style binds the bitmap's
// texture (made on first use) and loads the texture-coordinate planes of
// its matrix divided by the image's size, and with an addend above 1 in its
// colour transform its shapes are drawn a second time, adding the addends.
// Meshes and lines go through the current matrix (pushed onto the world
// stack); draw_bitmap does not.  Buffers hold x, y, s, t per point, the
// texture coordinates fixed by the fill style applied when they are made.
// A mask takes one stencil bit per mask for the frame.
//
// bitmap_info_tw keeps a private copy of its image, so its texture can be
// dropped (reload) and made again at any time.  Textures are made at
// power-of-two sizes (RGB and RGBA images resampled bilinearly when needed;
// alpha images must already have such a size), clamped to the edge and
// filtered linearly; texture coordinates are computed against the image's
// own size.
//
// The player keeps the preconditions: a side of 0 or 1, a bitmap for bitmap
// styles.  Main thread only, inside the canvas frame.

#include "flash/flash.h"

#include <memory>

namespace gameswf {

class bitmap_info_tw : public bitmap_info
{
public:
   bitmap_info_tw() = default;
   /// Keeps a copy of the image (none for null).
   explicit bitmap_info_tw(const image::image_base* im);
   ~bitmap_info_tw() override;

   /// Makes the texture from the image (which is not kept).
   void layout_image(image::image_base* im) override;
   /// Releases the texture; the next use makes it again from the kept image.
   void reload() override;

   /// Makes the texture from the kept image when there is none yet.
   void ensure_texture();
   bool has_kept_image() const { return m_image != nullptr; }

private:
   std::unique_ptr<image::image_base> m_image;
};

class render_handler_tw : public render_handler
{
public:
   bitmap_info* create_bitmap_info_empty() override;
   bitmap_info* create_bitmap_info_alpha(S32 width, S32 height, U8* data) override;
   bitmap_info* create_bitmap_info_rgb(image::rgb* im) override;
   bitmap_info* create_bitmap_info_rgba(image::rgba* im) override;
   YUV_video* create_YUV_video() override { return nullptr; }
   void begin_display(rgba background, F32 viewportX, F32 viewportY, F32 viewportWidth,
                      F32 viewportHeight, F32 x0, F32 x1, F32 y0, F32 y1) override;
   void end_display() override;
   void set_matrix(const matrix& m) override { m_matrix = m; }
   void set_cxform(const cxform& cx) override { m_cxform = cx; }
   buffer_handle alloc_buffer(const F32* coords, S32 pointCount) override;
   void free_buffer(buffer_handle handle) override;
   void draw_mesh_strip(const S16* coords, S32 pointCount) override;
   void draw_mesh_strip_floats(const F32* coords, S32 pointCount) override;
   void draw_mesh_strip_buffer(buffer_handle handle, S32 pointCount) override;
   void draw_triangle_list(const S16* coords, S32 pointCount) override;
   void draw_triangle_list_floats(const F32* coords, S32 pointCount) override;
   void draw_triangle_list_buffer(buffer_handle handle, S32 pointCount) override;
   void draw_line_strip(const S16* coords, S32 pointCount) override;
   void fill_style_disable(S32 side) override;
   void fill_style_color(S32 side, rgba color) override;
   void fill_style_bitmap(S32 side, bitmap_info* bi, const matrix& m,
                          bitmap_wrap_mode wrap) override;
   void line_style_disable() override;
   void line_style_color(rgba color) override;
   void line_style_width(F32 width) override;
   void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
                    rgba color) override;
   void set_antialiased(bool enable) override { m_antialiased = enable; }
   void begin_submit_mask() override;
   void end_submit_mask() override;
   void disable_mask() override;

private:
   enum StyleIndex
   {
      LeftStyle = 0,
      RightStyle = 1,
      LineStyle = 2,
   };
   enum StyleMode
   {
      ModeDisabled = 0,
      ModeColor = 1,
      ModeBitmapRepeat = 2,
      ModeBitmapClamp = 3,
   };
   struct style
   {
      S32 m_mode = ModeDisabled;
      rgba m_color;
      bitmap_info_tw* m_bitmap = nullptr;  ///< not owned
      matrix m_bitmap_matrix;
      cxform m_bitmap_cxform;
      bool m_additive = false;

      bool needs_second_pass() const
      {
         return (m_mode == ModeBitmapRepeat || m_mode == ModeBitmapClamp) && m_additive;
      }
   };

   void apply(const style& s);
   /// Pushes the world stack and multiplies it by the current matrix.
   void push_current_matrix();
   /// Sets the constant colour to the style's addends and adds (blend mode 2).
   static void begin_additive_pass(const style& s);
   static void end_additive_pass();
   /// The immediate drawing of the mesh and line operations.
   template <class Coord>
   void draw_points(const Coord* coords, S32 pointCount, U32 primitive, StyleIndex which);
   void draw_buffer(buffer_handle handle, S32 pointCount, U32 primitive);

   bool m_antialiased = false;
   matrix m_matrix;
   cxform m_cxform;
   style m_styles[3];
   S32 m_mask_bit = 0;
};

/// Bilinear resampling of a w x h image (rows of `pitch` bytes, 3 or 4
/// bytes a pixel) to W x H, into out (W x H x bytes): the sample of
/// destination column i lies at i (w - 2) / W, reads clamped to the image.
void resample_image(const U8* pixels, S32 w, S32 h, S32 pitch, S32 bytesPerPixel, S32 W, S32 H,
                    U8* out);

} // namespace gameswf
