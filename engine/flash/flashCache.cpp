// The cache file of a movie's tessellated shapes, and the precomputation
// that plays a movie through to tessellate what it shows.
//
// The file: "gsc", the version byte 8, then, little-endian:
//   u32 shape count, and per shape:
//     u16 id
//     u32 mesh count; per mesh: u32 fill style, u32 strip value count and
//       that many f32 (x, y alternating), u32 list value count and floats
//     u32 line strip count; per strip: u32 line style, u32 point count and
//       that many s16 pairs
// Reading checks every count against the bytes left and every id and style
// against the movie before anything is kept; any mismatch fails the whole
// cache.  Meshes read from a cache may be drawn from vertex buffers.
#include "flash/flash_local.h"

#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gameswf {

namespace {

// input_cached_data accepts no other value, so raise this whenever the layout changes, or old
// caches would be read with the wrong layout.
constexpr U8 CacheVersion = 8;

// Builds the whole file in memory so that output_cached_data can hand it over in a single write.
// Every value passes through u8 low byte first, which keeps the file independent of the host's
// byte order: u32(0x00010203) gives 03 02 01 00.
class CacheWriter
{
public:
   void u8(U8 v) { m_bytes.push_back(v); }
   void u16(U16 v)
   {
      u8(U8(v));
      u8(U8(v >> 8));
   }
   void u32(U32 v)
   {
      u16(U16(v));
      u16(U16(v >> 16));
   }
   void f32(F32 v)
   {
      U32 bits;
      std::memcpy(&bits, &v, 4);
      u32(bits);
   }
   void floats(const std::vector<F32>& values)
   {
      // The prefix counts floats, not points, so three points write 6. readFloats relies on this
      // when it refuses odd counts.
      u32(U32(values.size()));
      for (F32 v : values)
         f32(v);
   }
   std::vector<U8> m_bytes;
};

// One shape's data, held here until the whole file has passed its checks. The shape pointer refers
// to the movie's own definition and is not owned.
struct CachedShape
{
   shape_def* shape;
   std::vector<std::unique_ptr<mesh>> meshes;
   std::vector<line_strip> lines;
};

bool readFloats(swf_stream& in, std::vector<F32>& out)
{
   const U32 count = in.read_u32();
   // The count is checked before the resize, so a damaged one can't ask for a huge allocation.
   // Dividing the bytes left avoids overflow: 0x40000002 * 4 would wrap to 8 in 32 bits and pass.
   if (in.has_error() || count % 2 != 0 || count > in.remaining() / 4)
      return false;
   out.resize(count);
   if (!in.read_floats(out.data(), count))
      return false;
   // The bytes are raw bit patterns and can spell NaN or infinity, which must not reach the mesh
   // coordinates.
   for (F32 v : out)
      if (!std::isfinite(v))
         return false;
   return true;
}

} // namespace

void movie_def_impl::output_cached_data(tu_file* out, const cache_options& options)
{
   if (!out)
      return;
   std::vector<std::pair<U16, shape_def*>> shapes;
   for (auto& [id, ch] : m_characters)
      if (ch->get_kind() == character_def::SHAPE)
      {
         shape_def* shape = static_cast<shape_def*>(ch.get_ptr());
         // Without m_include_unused_shapes only shapes that are already tessellated get written,
         // so precompute_cached_data should have run first. The flag is tested again below because
         // it, not the call, decides what is written.
         if (!shape->m_tessellated && options.m_include_unused_shapes)
            shape->tessellate();
         if (shape->m_tessellated)
            shapes.emplace_back(id, shape);
      }
   // Sorting by id makes the output independent of the order in which m_characters is walked.
   std::sort(shapes.begin(), shapes.end(),
             [](const auto& a, const auto& b) { return a.first < b.first; });

   CacheWriter w;
   w.u8('g');
   w.u8('s');
   w.u8('c');
   w.u8(CacheVersion);
   w.u32(U32(shapes.size()));
   for (auto& [id, shape] : shapes)
   {
      w.u16(id);
      w.u32(U32(shape->m_meshes.size()));
      for (const auto& m : shape->m_meshes)
      {
         w.u32(U32(m->m_fill_style));
         w.floats(m->m_strip);
         w.floats(m->m_list);
      }
      w.u32(U32(shape->m_line_strips.size()));
      for (const line_strip& strip : shape->m_line_strips)
      {
         w.u32(U32(strip.m_style));
         // m_coords holds x and y in turn, so the point count is half its size; the reader doubles
         // it again.
         w.u32(U32(strip.m_coords.size() / 2));
         for (S16 v : strip.m_coords)
            w.u16(U16(v));
      }
   }
   if (out->write_bytes(w.m_bytes.data(), S32(w.m_bytes.size())) != S32(w.m_bytes.size()))
      log_error("error: can't write the movie cache\n");
}

// Works in two phases: parse and check everything into `cached`, then move it into the shapes. A
// false return therefore leaves every shape's meshes, line strips and m_tessellated flag as the
// cache found them. A null file reads as empty and fails at the header.
bool movie_def_impl::input_cached_data(tu_file* file)
{
   std::vector<U8> bytes;
   for (;;)
   {
      const size_t have = bytes.size();
      // The request starts at 64 KB and then matches what is already held, doubling the buffer,
      // until half of limits::BodyBytes is reached; from there it grows by 1 MB at a time.
      const S32 want = S32(have < 65536 ? 65536 : (have < limits::BodyBytes / 2 ? have : 1 << 20));
      bytes.resize(have + size_t(want));
      const S32 got = file ? file->read_bytes(bytes.data() + have, want) : 0;
      // Cuts the buffer back to what really arrived, since a read may be short, zero or negative.
      bytes.resize(have + size_t(got > 0 ? got : 0));
      if (got <= 0)
         break;
      if (bytes.size() > limits::BodyBytes)
      {
         log_error("error: movie cache is too large\n");
         return false;
      }
   }
   swf_stream in(bytes.data(), U32(bytes.size()));
   U8 header[4] = {};
   in.read_bytes(header, 4);
   if (in.has_error() || std::memcmp(header, "gsc", 3) != 0 || header[3] != CacheVersion)
   {
      log_error("error: not a movie cache of version %d\n", CacheVersion);
      return false;
   }
   const U32 shapeCount = in.read_u32();
   // A shape takes at least 10 bytes: 2 for the id and 4 for each of its two counts. The limits of
   // 12 per mesh (style and two counts) and 8 per line strip (style and point count) below follow
   // the same reasoning.
   if (in.has_error() || shapeCount > in.remaining() / 10)
   {
      log_error("error: movie cache: shape count %u past its end\n", shapeCount);
      return false;
   }
   std::vector<CachedShape> cached;
   for (U32 s = 0; s < shapeCount; ++s)
   {
      const U16 id = in.read_u16();
      character_def* ch = get_character(id);
      if (in.has_error() || !ch || ch->get_kind() != character_def::SHAPE)
      {
         log_error("error: movie cache names shape %u, which the movie lacks\n", id);
         return false;
      }
      shape_def* shape = static_cast<shape_def*>(ch);
      // The styles the cache names are checked against the shape's records.
      if (!shape->parse())
         return false;
      // A second entry would silently replace the first in the final loop, so it is refused here.
      for (const CachedShape& c : cached)
         if (c.shape == shape)
         {
            log_error("error: movie cache holds shape %u twice\n", id);
            return false;
         }
      CachedShape entry{shape, {}, {}};
      const U32 meshCount = in.read_u32();
      if (in.has_error() || meshCount > in.remaining() / 12)
      {
         log_error("error: movie cache: mesh count of shape %u past its end\n", id);
         return false;
      }
      for (U32 m = 0; m < meshCount; ++m)
      {
         const U32 style = in.read_u32();
         if (in.has_error() || style >= shape->m_fills.size())
         {
            log_error("error: movie cache: shape %u has no fill style %u\n", id, style);
            return false;
         }
         auto cachedMesh = std::make_unique<mesh>(shape, S32(style));
         // A strip only needs whole points, but the list holds separate triangles of three x, y
         // pairs: 18 floats are 3 triangles, while 20 are refused.
         if (!readFloats(in, cachedMesh->m_strip) || !readFloats(in, cachedMesh->m_list) ||
             cachedMesh->m_list.size() % 6 != 0)
         {
            log_error("error: movie cache: damaged mesh in shape %u\n", id);
            return false;
         }
         // A mesh with neither strip nor list has nothing to put in a vertex buffer.
         cachedMesh->m_buffer_eligible = !cachedMesh->m_strip.empty() || !cachedMesh->m_list.empty();
         entry.meshes.push_back(std::move(cachedMesh));
      }
      const U32 lineCount = in.read_u32();
      if (in.has_error() || lineCount > in.remaining() / 8)
      {
         log_error("error: movie cache: line count of shape %u past its end\n", id);
         return false;
      }
      for (U32 l = 0; l < lineCount; ++l)
      {
         line_strip strip;
         const U32 style = in.read_u32();
         const U32 points = in.read_u32();
         if (in.has_error() || style >= shape->m_lines.size() || points > in.remaining() / 4)
         {
            log_error("error: movie cache: damaged line strip in shape %u\n", id);
            return false;
         }
         strip.m_style = S32(style);
         strip.m_coords.resize(size_t(points) * 2);
         for (S16& v : strip.m_coords)
            v = in.read_s16();
         entry.lines.push_back(std::move(strip));
      }
      cached.push_back(std::move(entry));
   }
   if (in.has_error() || in.remaining() != 0)
   {
      log_error("error: movie cache is longer or shorter than its contents\n");
      return false;
   }
   // Nothing below can fail the cache any more, so all shapes change together. Setting
   // m_tessellated also keeps output_cached_data from tessellating them again.
   for (CachedShape& c : cached)
   {
      c.shape->m_meshes = std::move(c.meshes);
      c.shape->m_line_strips = std::move(c.lines);
      c.shape->m_tessellated = true;
   }
   return true;
}

// Advances an instance in steps of 0.01 until it shows its last frame, sets _root.done, keeps
// stopping or runs out of steps.
void precompute_cached_data(movie_definition* def)
{
   // Nothing drawn or heard while the movie plays through; the handlers go
   // back on every way out.
   struct HandlerHold
   {
      // Member initialisers run before the constructor body, so the old handlers are saved before
      // they are cleared.
      render_handler* renderer = get_render_handler();
      sound_handler* sound = get_sound_handler();
      HandlerHold()
      {
         set_render_handler(nullptr);
         set_sound_handler(nullptr);
      }
      ~HandlerHold()
      {
         set_render_handler(renderer);
         set_sound_handler(sound);
      }
   } hold;

   movie_interface* movie = def ? def->create_instance() : nullptr;
   if (!movie)
   {
      log_error("error: precompute_cached_data can't create instance of movie\n");
      return;
   }
   const S32 lastFrame = movie->get_frame_count() - 1;
   // The step limit ends movies that loop without ever reaching the last frame. The product is
   // taken in 64 bits so that a large frame count can't overflow it.
   const S64 maxSteps = S64(movie->get_frame_count()) * limits::PrecomputeStepsPerFrame;
   S32 kicks = 0;
   for (S64 step = 0; step < maxSteps; ++step)
   {
      const S32 last = movie->get_current_frame();
      movie->advance(0.01f);
      movie->display();
      const bool done = strToBool(movie->get_variable("_root.done"));
      // Tested after display(), so the last frame is shown as well before the loop ends.
      if (movie->get_current_frame() == lastFrame || done)
         break;
      // A stopped movie is pushed on to the next frame. Ten such pushes are tolerated and the
      // eleventh ends the run; a step that neither stops nor goes back resets the count.
      if (movie->get_play_state() == movie_interface::STOP)
      {
         movie->goto_frame(last + 1, false, movie_interface::PLAY);
         if (++kicks > 10)
            break;
      }
      else if (movie->get_current_frame() < last)
      {
         log_msg("loop back; jumping to frame %d\n", last);
         movie->goto_frame(last + 1, false, movie->get_play_state());
      }
      else
         kicks = 0;
   }
   // Runs before `hold` is destroyed, so the movie is released while the handlers are still unset.
   movie->drop_ref();
}

} // namespace gameswf
