#pragma once
// Handlers that draw and play nothing but write down every call as a line
// of text: the movie tools print them, the tests compare them, and the fuzz
// targets play movies on them.  Buffers keep their points so that a test can
// compare what a buffer holds with the mesh it was made from.

#include "flash/flash.h"

#include <map>
#include <string>
#include <vector>

namespace gameswf {

/// A bitmap of the recording handler: its number (in order of creation) and image.
class recorded_bitmap : public bitmap_info
{
public:
   S32 m_number = 0;
   S32 m_kind = 0;     ///< image::image_base::id_image, 0 for empty
   S32 m_reloads = 0;
   void reload() override { ++m_reloads; }
};

class recording_render_handler : public render_handler
{
public:
   std::vector<std::string> m_calls;
   /// Buffers alive: the x, y, s, t of each point as made.
   std::map<buffer_handle, std::vector<F32>> m_buffers;
   S32 m_bitmaps_made = 0;

   bitmap_info* create_bitmap_info_empty() override;
   bitmap_info* create_bitmap_info_alpha(S32 width, S32 height, U8* data) override;
   bitmap_info* create_bitmap_info_rgb(image::rgb* im) override;
   bitmap_info* create_bitmap_info_rgba(image::rgba* im) override;
   YUV_video* create_YUV_video() override { return nullptr; }
   void begin_display(rgba background, F32 viewportX, F32 viewportY, F32 viewportWidth,
                      F32 viewportHeight, F32 x0, F32 x1, F32 y0, F32 y1) override;
   void end_display() override;
   void set_matrix(const matrix& m) override;
   void set_cxform(const cxform& cx) override;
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
   void set_antialiased(bool enable) override;
   void begin_submit_mask() override;
   void end_submit_mask() override;
   void disable_mask() override;

private:
   void add(const char* format, ...);
   bitmap_info* made(S32 kind, S32 width, S32 height);
   buffer_handle m_next_buffer = 1;
   /// The left fill's bitmap matrix, for the texture coordinates of buffers.
   matrix m_fill_matrix;
   S32 m_fill_width = 1, m_fill_height = 1;
};

class recording_sound_handler : public sound_handler
{
public:
   std::vector<std::string> m_calls;
   S32 m_next = 0;

   S32 create_sound(void* data, S32 dataBytes, S32 sampleCount, S32 format, S32 sampleRate,
                    bool stereo) override;
   void append_sound(S32 soundHandle, void* data, S32 dataBytes) override;
   void play_sound(S32 soundHandle, S32 loopCount) override;
   void set_volume(S32 soundHandle, S32 volume) override;
   void stop_sound(S32 soundHandle) override;
   void delete_sound(S32 soundHandle) override;
   U32 get_synch_time() override { return 0; }
   void stop_all_sounds() override;
   void StopAndFreeAllSounds() override;
};

} // namespace gameswf
