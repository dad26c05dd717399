#pragma once
// The player draws only through this interface, which the program installs
// (set_render_handler).  The slots keep the kit's order; the program's
// back-end overrides them in the same order.
//
// A display is bracketed by begin_display and end_display.  Between them the
// player sets the current matrix and colour transform, the left fill style
// (side 0) or the line style, and then draws meshes (triangle strips or
// lists of points in movie units), buffers made by alloc_buffer from such
// points, or line strips.  A fill style applied before alloc_buffer fixes
// the texture coordinates stored in the buffer.  Masks: begin_submit_mask,
// the mask's shapes, end_submit_mask, the masked shapes, disable_mask.

#include "flash/flashTypes.h"

#include <cstdint>

namespace gameswf {

class YUV_video;

/// A render-device vertex buffer; 0 for none.
typedef uintptr_t buffer_handle;

class render_handler
{
public:
   enum bitmap_wrap_mode
   {
      WRAP_REPEAT = 0,
      WRAP_CLAMP = 1,
   };
   enum cursor_type
   {
      SYSTEM_CURSOR,
      ACTIVE_CURSOR,
   };

   virtual ~render_handler() = default;

   virtual bitmap_info* create_bitmap_info_empty() = 0;
   virtual bitmap_info* create_bitmap_info_alpha(S32 width, S32 height, U8* data) = 0;
   virtual bitmap_info* create_bitmap_info_rgb(image::rgb* im) = 0;
   virtual bitmap_info* create_bitmap_info_rgba(image::rgba* im) = 0;
   virtual YUV_video* create_YUV_video() = 0;

   /// Viewport in screen pixels; the frame x0..x1, y0..y1 in movie units.
   virtual void begin_display(rgba background, F32 viewportX, F32 viewportY, F32 viewportWidth,
                              F32 viewportHeight, F32 x0, F32 x1, F32 y0, F32 y1) = 0;
   virtual void end_display() = 0;

   virtual void set_matrix(const matrix& m) = 0;
   virtual void set_cxform(const cxform& cx) = 0;

   virtual buffer_handle alloc_buffer(const F32* coords, S32 pointCount) = 0;
   virtual void free_buffer(buffer_handle handle) = 0;

   virtual void draw_mesh_strip(const S16* coords, S32 pointCount) = 0;
   virtual void draw_mesh_strip_floats(const F32* coords, S32 pointCount) = 0;
   virtual void draw_mesh_strip_buffer(buffer_handle handle, S32 pointCount) = 0;
   virtual void draw_triangle_list(const S16* coords, S32 pointCount) = 0;
   virtual void draw_triangle_list_floats(const F32* coords, S32 pointCount) = 0;
   virtual void draw_triangle_list_buffer(buffer_handle handle, S32 pointCount) = 0;
   virtual void draw_line_strip(const S16* coords, S32 pointCount) = 0;

   virtual void fill_style_disable(S32 side) = 0;
   virtual void fill_style_color(S32 side, rgba color) = 0;
   /// m maps movie units to bitmap pixels.
   virtual void fill_style_bitmap(S32 side, bitmap_info* bi, const matrix& m,
                                  bitmap_wrap_mode wrap) = 0;
   virtual void line_style_disable() = 0;
   virtual void line_style_color(rgba color) = 0;
   /// Movie units.
   virtual void line_style_width(F32 width) = 0;

   virtual void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
                            rgba color) = 0;
   virtual void set_antialiased(bool enable) = 0;

   virtual void begin_submit_mask() = 0;
   virtual void end_submit_mask() = 0;
   virtual void disable_mask() = 0;

   virtual void set_cursor(cursor_type cursor) {}
};

} // namespace gameswf
