// Cache files: what is written, what loads back, what is refused, and the
// vertex buffers of cached meshes through a texture release and rebuild.
#include "flashFixture.h"

#include "dgl/textureManager.h"
#include "flash/flash_local.h"

#include <cstring>

using namespace gameswf;
using namespace flashtest;

namespace {

/// A cache file written by a test, field by field.
struct CacheBytes
{
   // Copied from an array: GCC 12 at -O2 takes a vector built from a brace list
   // for one read before it is written.
   static constexpr U8 kHeader[] = {'g', 's', 'c', 8};
   std::vector<U8> b = std::vector<U8>(std::begin(kHeader), std::end(kHeader));
   void u16(U32 v)
   {
      b.push_back(U8(v));
      b.push_back(U8(v >> 8));
   }
   void u32(U32 v)
   {
      u16(v & 0xFFFF);
      u16(v >> 16);
   }
   void floats(U32 points, F32 offset)
   {
      u32(points * 2);
      for (U32 i = 0; i < points * 2; ++i)
      {
         const F32 v = F32(i % 97) * 20 + offset;
         U32 bits;
         std::memcpy(&bits, &v, 4);
         u32(bits);
      }
   }
};

/// One shape, one mesh of fill style 0 with a strip of that many points.
std::vector<U8> stripCache(U16 shapeId, U32 stripPoints)
{
   CacheBytes c;
   c.u32(1);
   c.u16(shapeId);
   c.u32(1);
   c.u32(0);
   c.floats(stripPoints, 1);
   c.u32(0); // no list
   c.u32(0); // no lines
   return c.b;
}

class CacheTest : public FlashTest
{
protected:
   /// Files of this test alone: the tests run in parallel processes.
   std::string dir = ::testing::TempDir() +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";

   /// The shapes movie with a cache of those bytes; null when refused.
   movie_definition* withCache(const std::vector<U8>& cache)
   {
      const std::string path = dir + "test.csh";
      writeBytes(path, cache);
      return create_movie(moviePath("shapes").c_str(), path.c_str());
   }

   std::vector<U8> writeCache(movie_definition* d, bool all)
   {
      const std::string path = dir + "out.csh";
      {
         tu_file out(path.c_str(), "wb");
         cache_options options;
         options.m_include_unused_shapes = all;
         d->output_cached_data(&out, options);
      }
      return readBytes(path);
   }
};

TEST_F(CacheTest, CachedMeshesEqualTessellationFloatForFloat)
{
   load("shapes");
   const std::vector<U8> bytes = writeCache(def, true);
   ASSERT_GE(bytes.size(), 8u);
   EXPECT_EQ(std::vector<U8>(bytes.begin(), bytes.begin() + 4), (std::vector<U8>{'g', 's', 'c', 8}));

   movie_definition* cached = withCache(bytes);
   ASSERT_TRUE(cached);
   const movie_def_impl* a = static_cast<movie_def_impl*>(def);
   const movie_def_impl* b = static_cast<movie_def_impl*>(cached);
   S32 shapes = 0;
   for (U16 id : {1, 2, 3, 4})
   {
      const shape_def* sa = static_cast<shape_def*>(a->get_character(id));
      const shape_def* sb = static_cast<shape_def*>(b->get_character(id));
      ASSERT_TRUE(sb->m_tessellated) << id;
      ASSERT_EQ(sa->m_meshes.size(), sb->m_meshes.size()) << id;
      for (size_t m = 0; m < sa->m_meshes.size(); ++m)
      {
         EXPECT_EQ(sa->m_meshes[m]->m_list, sb->m_meshes[m]->m_list) << id;
         EXPECT_EQ(sa->m_meshes[m]->m_fill_style, sb->m_meshes[m]->m_fill_style) << id;
         EXPECT_FALSE(sa->m_meshes[m]->m_buffer_eligible);
         EXPECT_TRUE(sb->m_meshes[m]->m_buffer_eligible);
      }
      ASSERT_EQ(sa->m_line_strips.size(), sb->m_line_strips.size()) << id;
      for (size_t l = 0; l < sa->m_line_strips.size(); ++l)
         EXPECT_EQ(sa->m_line_strips[l].m_coords, sb->m_line_strips[l].m_coords) << id;
      ++shapes;
   }
   EXPECT_EQ(shapes, 4);
   cached->drop_ref();

   // Without the option only the shapes shown so far are written.
   movie_definition* fresh = create_movie(moviePath("shapes").c_str());
   const std::vector<U8> shown = writeCache(fresh, false);
   ASSERT_GE(shown.size(), 8u);
   EXPECT_EQ(shown[4], 0) << "nothing displayed yet: no shapes";
   fresh->drop_ref();
}

TEST_F(CacheTest, DamagedCachesFailTheCreation)
{
   load("shapes");
   const std::vector<U8> good = writeCache(def, true);
   for (size_t size = 0; size < good.size(); size += (size < 64 ? 1 : 97))
   {
      capture().errors.clear();
      movie_definition* d = withCache(std::vector<U8>(good.begin(), good.begin() + long(size)));
      EXPECT_FALSE(d) << "cut to " << size;
      if (d)
         d->drop_ref();
      EXPECT_EQ(capture().errors.size(), 1u) << "cut to " << size;
   }
   struct Case
   {
      const char* what;
      std::vector<U8> bytes;
   };
   std::vector<U8> longer = good;
   longer.push_back(0);
   std::vector<U8> version = good;
   version[3] = 7;
   CacheBytes noShape;
   noShape.u32(1);
   noShape.u16(99);
   noShape.u32(0);
   noShape.u32(0);
   CacheBytes bitmapId; // id 7 is a bitmap
   bitmapId.u32(1);
   bitmapId.u16(7);
   bitmapId.u32(0);
   bitmapId.u32(0);
   CacheBytes badStyle;
   badStyle.u32(1);
   badStyle.u16(1);
   badStyle.u32(1);
   badStyle.u32(5);
   badStyle.floats(3, 0);
   badStyle.u32(0);
   badStyle.u32(0);
   CacheBytes hugeCount;
   hugeCount.u32(0xFFFFFFF0u);
   const std::vector<Case> cases = {
      {"trailing byte", longer},          {"version 7", version},
      {"unknown shape id", noShape.b},    {"id of a bitmap", bitmapId.b},
      {"fill style out of range", badStyle.b}, {"lying shape count", hugeCount.b},
   };
   for (const Case& c : cases)
   {
      capture().errors.clear();
      movie_definition* d = withCache(c.bytes);
      EXPECT_FALSE(d) << c.what;
      if (d)
         d->drop_ref();
      EXPECT_EQ(capture().errors.size(), 1u) << c.what;
   }
}

TEST_F(CacheTest, LargeCachedStripsDrawFromOneBuffer)
{
   struct Case
   {
      U32 points;
      const char* draw;
   };
   for (const Case& c : {Case{128, "draw_mesh_strip_buffer 1 128"},
                         Case{127, "draw_mesh_strip_floats 127"}})
   {
      def = withCache(stripCache(1, c.points));
      ASSERT_TRUE(def);
      movie = def->create_instance();
      render.m_calls.clear();
      displayCalls();
      const std::vector<std::string> calls = displayCalls();
      EXPECT_EQ(matching(calls, "draw_"), (std::vector<std::string>{c.draw})) << c.points;
      EXPECT_LE(render.m_buffers.size(), 1u);
      movie->drop_ref();
      def->drop_ref();
      movie = nullptr;
      def = nullptr;
      EXPECT_TRUE(render.m_buffers.empty()) << "freed with the mesh";
   }

   // A tessellated mesh is drawn from memory whatever its size.
   load("shapes");
   movie->goto_frame(3, false, movie_interface::STOP);
   const std::vector<std::string> calls = displayCalls();
   EXPECT_EQ(matching(calls, "draw_triangle_list_floats").size(), 1u);
   EXPECT_TRUE(render.m_buffers.empty());
}

TEST_F(CacheTest, BuffersComeBackAfterReleaseWithTheSameTextureCoordinates)
{
   // Shape 2 is bitmap-filled: its buffer holds texture coordinates.
   def = withCache(stripCache(2, 200));
   ASSERT_TRUE(def);
   movie = def->create_instance();
   movie->goto_frame(1, false, movie_interface::STOP);
   const U32 entriesBefore = TextureManager::getEventCallbackCount();
   displayCalls();
   EXPECT_EQ(TextureManager::getEventCallbackCount(), entriesBefore + 1);
   ASSERT_EQ(render.m_buffers.size(), 1u);
   const std::vector<F32> vertices = render.m_buffers.begin()->second;

   TextureManager::killDeviceResources();
   EXPECT_TRUE(render.m_buffers.empty());
   // Another style is current when the device comes back.
   render.fill_style_color(0, rgba(1, 2, 3, 4));
   TextureManager::resurrectDeviceResources();
   ASSERT_EQ(render.m_buffers.size(), 1u);
   EXPECT_EQ(render.m_buffers.begin()->second, vertices);
   displayCalls();
   EXPECT_EQ(render.m_buffers.size(), 1u) << "drawn from the remade buffer";
   EXPECT_EQ(TextureManager::getEventCallbackCount(), entriesBefore + 1);

   // A mesh destroyed between release and rebuild leaves no entry behind.
   TextureManager::killDeviceResources();
   movie->drop_ref();
   def->drop_ref();
   movie = nullptr;
   def = nullptr;
   EXPECT_EQ(TextureManager::getEventCallbackCount(), entriesBefore);
   TextureManager::resurrectDeviceResources();
   EXPECT_TRUE(render.m_buffers.empty());
}

} // namespace
