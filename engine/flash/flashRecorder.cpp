// The recording handlers: every call becomes one line of text.
#include "flash/flashRecorder.h"

#include <cstdarg>
#include <cstdio>

namespace gameswf {

// Formats its arguments like printf and appends the result to m_calls as one entry. The arguments
// pass through C varargs, so nothing checks them against the format: each specifier must match its
// promoted type, which is why buffer handles are cast to unsigned long for %lu.
void recording_render_handler::add(const char* format, ...)
{
   char text[512];
   va_list args;
   va_start(args, format);
   // At most 511 characters and the terminator fit, and vsnprintf cuts off the rest. %g keeps six
   // significant digits, so 0.12345678 is recorded as 0.123457 and values that differ only further
   // on give equal lines.
   std::vsnprintf(text, sizeof(text), format, args);
   va_end(args);
   m_calls.push_back(text);
}

// All four create_bitmap_info calls end here. The handler keeps no pointer to the new object, only
// the count of bitmaps made.
bitmap_info* recording_render_handler::made(S32 kind, S32 width, S32 height)
{
   recorded_bitmap* bi = new recorded_bitmap;
   // Incremented before use, so the first bitmap is number 1. fill_style_bitmap prints the same
   // number, which ties a fill to the line that created its bitmap.
   bi->m_number = ++m_bitmaps_made;
   bi->m_kind = kind;
   bi->m_original_width = width;
   bi->m_original_height = height;
   add("create_bitmap_info %d kind %d %dx%d", bi->m_number, kind, width, height);
   return bi;
}

bitmap_info* recording_render_handler::create_bitmap_info_empty()
{
   return made(0, 0, 0);
}
// The pixel pointer is ignored; only the size is recorded.
bitmap_info* recording_render_handler::create_bitmap_info_alpha(S32 width, S32 height, U8*)
{
   return made(image::image_base::ALPHA, width, height);
}
bitmap_info* recording_render_handler::create_bitmap_info_rgb(image::rgb* im)
{
   return made(image::image_base::RGB, im->m_width, im->m_height);
}
bitmap_info* recording_render_handler::create_bitmap_info_rgba(image::rgba* im)
{
   return made(image::image_base::RGBA, im->m_width, im->m_height);
}

void recording_render_handler::begin_display(rgba bg, F32 vx, F32 vy, F32 vw, F32 vh, F32 x0,
                                             F32 x1, F32 y0, F32 y1)
{
   // The frame is printed in parameter order, both x values before both y values, and not as two
   // corners.
   add("begin_display background %d %d %d %d viewport %g %g %g %g frame %g %g %g %g", bg.m_r,
       bg.m_g, bg.m_b, bg.m_a, vx, vy, vw, vh, x0, x1, y0, y1);
}
void recording_render_handler::end_display()
{
   add("end_display");
}
void recording_render_handler::set_matrix(const matrix& m)
{
   add("set_matrix %g %g %g %g %g %g", m.m_[0][0], m.m_[0][1], m.m_[0][2], m.m_[1][0], m.m_[1][1],
       m.m_[1][2]);
}
void recording_render_handler::set_cxform(const cxform& cx)
{
   add("set_cxform %g %g %g %g %g %g %g %g", cx.m_[0][0], cx.m_[0][1], cx.m_[1][0], cx.m_[1][1],
       cx.m_[2][0], cx.m_[2][1], cx.m_[3][0], cx.m_[3][1]);
}

// Copies the points and fixes their texture coordinates from the fill style set last, so the fill
// has to be set before this call. mesh::display_array and mesh::recreate both do so.
buffer_handle recording_render_handler::alloc_buffer(const F32* coords, S32 pointCount)
{
   // Handles count up from 1 and are not reused after free_buffer. Zero is left over for "no
   // buffer", which is how mesh reads it.
   const buffer_handle handle = m_next_buffer++;
   std::vector<F32>& vertices = m_buffers[handle];
   for (S32 i = 0; i < pointCount; ++i)
   {
      const point p(coords[i * 2], coords[i * 2 + 1]);
      // The fill matrix takes the point to bitmap pixels, and dividing by the image size gives s
      // and t. If the matrix leaves points unchanged and the image is 64x32, the point (16, 16) is
      // stored as 16, 16, 0.25, 0.5.
      const point st = m_fill_matrix.transform(p);
      vertices.insert(vertices.end(),
                      {p.m_x, p.m_y, st.m_x / m_fill_width, st.m_y / m_fill_height});
   }
   add("alloc_buffer %d -> %lu", pointCount, (unsigned long)handle);
   return handle;
}
void recording_render_handler::free_buffer(buffer_handle handle)
{
   // Erasing a handle that is not in the map does nothing, but the call is still recorded.
   m_buffers.erase(handle);
   add("free_buffer %lu", (unsigned long)handle);
}

void recording_render_handler::draw_mesh_strip(const S16*, S32 n)
{
   // Only the point count is written, here and in the other draw calls that take coordinates. The
   // buffer variants add the handle, which leads to the stored points in m_buffers.
   add("draw_mesh_strip %d", n);
}
void recording_render_handler::draw_mesh_strip_floats(const F32*, S32 n)
{
   add("draw_mesh_strip_floats %d", n);
}
void recording_render_handler::draw_mesh_strip_buffer(buffer_handle h, S32 n)
{
   add("draw_mesh_strip_buffer %lu %d", (unsigned long)h, n);
}
void recording_render_handler::draw_triangle_list(const S16*, S32 n)
{
   add("draw_triangle_list %d", n);
}
void recording_render_handler::draw_triangle_list_floats(const F32*, S32 n)
{
   add("draw_triangle_list_floats %d", n);
}
void recording_render_handler::draw_triangle_list_buffer(buffer_handle h, S32 n)
{
   add("draw_triangle_list_buffer %lu %d", (unsigned long)h, n);
}
void recording_render_handler::draw_line_strip(const S16*, S32 n)
{
   add("draw_line_strip %d", n);
}

void recording_render_handler::fill_style_disable(S32 side)
{
   add("fill_style_disable %d", side);
}
void recording_render_handler::fill_style_color(S32 side, rgba c)
{
   // Drops the mapping of an earlier bitmap fill; otherwise buffers made under this colour would
   // still get that bitmap's texture coordinates.
   m_fill_matrix = matrix();
   m_fill_width = m_fill_height = 1;
   add("fill_style_color %d %d %d %d %d", side, c.m_r, c.m_g, c.m_b, c.m_a);
}
void recording_render_handler::fill_style_bitmap(S32 side, bitmap_info* bi, const matrix& m,
                                                 bitmap_wrap_mode wrap)
{
   // The cast is unchecked, so the bitmap must be one that this handler created, and not null.
   const recorded_bitmap* rb = static_cast<recorded_bitmap*>(bi);
   m_fill_matrix = m;
   // An empty bitmap has size 0, and alloc_buffer divides by these values, so 1 takes its place.
   m_fill_width = rb->m_original_width > 0 ? rb->m_original_width : 1;
   m_fill_height = rb->m_original_height > 0 ? rb->m_original_height : 1;
   add("fill_style_bitmap %d bitmap %d matrix %g %g %g %g %g %g %s", side, rb->m_number,
       m.m_[0][0], m.m_[0][1], m.m_[0][2], m.m_[1][0], m.m_[1][1], m.m_[1][2],
       wrap == WRAP_CLAMP ? "clamp" : "repeat");
}
void recording_render_handler::line_style_disable()
{
   add("line_style_disable");
}
void recording_render_handler::line_style_color(rgba c)
{
   add("line_style_color %d %d %d %d", c.m_r, c.m_g, c.m_b, c.m_a);
}
void recording_render_handler::line_style_width(F32 width)
{
   add("line_style_width %g", width);
}
void recording_render_handler::draw_bitmap(const matrix&, bitmap_info*, const rect&, const rect&,
                                           rgba)
{
   add("draw_bitmap");
}
void recording_render_handler::set_antialiased(bool enable)
{
   add("set_antialiased %d", enable ? 1 : 0);
}
void recording_render_handler::begin_submit_mask()
{
   add("begin_submit_mask");
}
void recording_render_handler::end_submit_mask()
{
   add("end_submit_mask");
}
void recording_render_handler::disable_mask()
{
   add("disable_mask");
}

// ---------------------------------------------------------------- sound

S32 recording_sound_handler::create_sound(void*, S32 dataBytes, S32 sampleCount, S32 format,
                                          S32 sampleRate, bool stereo)
{
   // Sound handles start at 0, unlike buffer handles, and deleting or stopping sounds does not
   // bring numbers back into use.
   const S32 handle = m_next++;
   char text[160];
   // The fixed words take at most 50 characters and five 32-bit numbers at most 55, so the line
   // fits in the 160 bytes.
   std::snprintf(text, sizeof(text), "create_sound %d bytes %d samples %d format %d rate %d %s",
                 handle, dataBytes, sampleCount, format, sampleRate, stereo ? "stereo" : "mono");
   m_calls.push_back(text);
   return handle;
}
void recording_sound_handler::append_sound(S32 h, void*, S32 bytes)
{
   // The handle is written as given, without a check that create_sound returned it. These lines go
   // to the sound handler's own m_calls, so their order relative to the drawing calls is not
   // recorded.
   m_calls.push_back("append_sound " + std::to_string(h) + " " + std::to_string(bytes));
}
void recording_sound_handler::play_sound(S32 h, S32 loops)
{
   m_calls.push_back("play_sound " + std::to_string(h) + " loops " + std::to_string(loops));
}
void recording_sound_handler::set_volume(S32 h, S32 volume)
{
   m_calls.push_back("set_volume " + std::to_string(h) + " " + std::to_string(volume));
}
void recording_sound_handler::stop_sound(S32 h)
{
   m_calls.push_back("stop_sound " + std::to_string(h));
}
void recording_sound_handler::delete_sound(S32 h)
{
   m_calls.push_back("delete_sound " + std::to_string(h));
}
void recording_sound_handler::stop_all_sounds()
{
   m_calls.push_back("stop_all_sounds");
}
void recording_sound_handler::StopAndFreeAllSounds()
{
   m_calls.push_back("StopAndFreeAllSounds");
}

} // namespace gameswf
