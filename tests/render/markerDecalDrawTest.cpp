// What markers and decals draw, vertex by vertex: the marker's tetrahedron
// and the decal manager's fans with their texture coordinates, colours,
// fades and blend modes.
#include "drawCapture.h"
#include "renderTest.h"

#include "console/console.h"
#include "console/sim.h"
#include "game/npcSpawnMarker.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"
#include "sceneGraph/sceneState.h"
#include "sceneGraph/simPath.h"

#include <memory>

namespace {

Point3F positionOf(const CapturedVertex& v) { return Point3F(v.x, v.y, v.z); }

TEST_F(RenderTest, AMarkerIsFourLineStripsOfFourVerticesInItsColour)
{
   DrawCapture capture(rec);
   Marker marker;
   // The colour goes in as field text and comes out as bytes: 0.2, 0.4 and 0.6 times 255 give 51,
   // 102 and 153. The alpha of 0.1 would come out near 25 if it were used, so the 255 expected
   // below shows that it is not.
   marker.setDataField(StringTable->insert("Colour"), nullptr, "0.2 0.4 0.6 0.1");
   marker.renderShape(Point3F(1, 2, 3));

   const auto& drawn = DrawCapture::primitives();
   ASSERT_EQ(drawn.size(), 4u);
   for (const CapturedPrimitive& strip : drawn)
   {
      EXPECT_EQ(strip.mode, GLenum(GL_LINE_STRIP));
      ASSERT_EQ(strip.vertices.size(), 4u);
      // Each face closes on its first corner, alpha always 1.
      EXPECT_EQ(positionOf(strip.vertices[0]), positionOf(strip.vertices[3]));
      for (const CapturedVertex& v : strip.vertices)
         EXPECT_EQ((std::array<int, 4>{v.r, v.g, v.b, v.a}), (std::array<int, 4>{51, 102, 153, 255}));
   }
   // Face 0 starts at corner 0: (-1, -1, 0) x 0.25 about the centre.
   EXPECT_EQ(positionOf(drawn[0].vertices[0]), Point3F(0.75f, 1.75f, 3.0f));
   // Relative to the centre this is (0, -0.1875, 0.125), so corner 1 before the scale of 0.25 is
   // (0, -0.75, 0.5).
   EXPECT_EQ(positionOf(drawn[0].vertices[1]), Point3F(1.0f, 1.8125f, 3.125f));
}

TEST_F(RenderTest, ASpawnMarkerIsEightClosedTrianglesOfADoublePyramid)
{
   DrawCapture capture(rec);
   NPCSpawnMarker marker;
   marker.renderShape(Point3F(1, 2, 3));

   const auto& drawn = DrawCapture::primitives();
   ASSERT_EQ(drawn.size(), 8u);
   // Corners 0-1-4, 0-1-5, ... 3-2-5 of (+-1, +-1, 0), (0, 0, +-1), a quarter size.
   const Point3F corners[6] = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, -1}};
   // Corners 0 and 3 lie diagonally across the square, so pairing each with 1 and 2 gives its four
   // edges, and each edge is joined once to the top, 4, and once to the bottom, 5.
   const U32 faces[8][3] = {{0, 1, 4}, {0, 1, 5}, {0, 2, 4}, {0, 2, 5}, {3, 1, 4}, {3, 1, 5}, {3, 2, 4}, {3, 2, 5}};
   for (U32 f = 0; f < 8; ++f)
   {
      const CapturedPrimitive& strip = drawn[f];
      EXPECT_EQ(strip.mode, GLenum(GL_LINE_STRIP));
      ASSERT_EQ(strip.vertices.size(), 4u);
      // The index modulo 3 brings the fourth vertex back to the face's first corner, which closes
      // the triangle.
      for (U32 i = 0; i < 4; ++i)
         EXPECT_EQ(positionOf(strip.vertices[i]), corners[faces[f][i % 3]] * 0.25f + Point3F(1, 2, 3));
      // Yellow, alpha 1.
      for (const CapturedVertex& v : strip.vertices)
         EXPECT_EQ((std::array<int, 4>{v.r, v.g, v.b, v.a}), (std::array<int, 4>{255, 255, 0, 255}));
   }
}

class DecalDrawTest : public RenderTest
{
protected:
   void SetUp() override
   {
      RenderTest::SetUp();
      Sim::init();
      gDecalManager = &manager;
   }
   // Undoes SetUp in reverse. The global pointer is cleared first, because the manager it points
   // to is a member and dies with the fixture.
   void TearDown() override
   {
      gDecalManager = nullptr;
      Sim::shutdown();
      RenderTest::TearDown();
   }

   /// One render pass over the manager: ageing, then drawing what it queued.
   std::vector<CapturedPrimitive> pass()
   {
      MatrixF view;
      SceneState state(nullptr, 1, -0.1, 0.1, -0.1, 0.1, 0.1, 100.0, RectI(0, 0, 200, 200),
                       Point3F(0, -10, 0), Point3F(0, 1, 0), view, 250.0f, 5000.0f, ColorF(),
                       1.0f);
      // The capture has to be in place before the manager draws. The list is returned by value, so
      // a caller can keep it after the capture and the scene state are gone.
      DrawCapture capture(rec);
      manager.prepRenderImage(&state, ++key, 0, true);
      manager.renderObject(&state, nullptr);
      return DrawCapture::primitives();
   }

   DecalManager manager;
   U32 key = 0;
};

TEST_F(DecalDrawTest, EachDecalIsAFanFadedAndBlendedByItsDatablock)
{
   auto plain = std::make_unique<DecalData>();
   plain->lifeSpan = 4000;
   auto glowing = std::make_unique<DecalData>();
   glowing->selfIlluminated = true;
   glowing->sizeX = 2.0f;

   const Point3F up(0, 1, 0), normal(0, 0, 1);
   manager.addDecal(Point3F(0, 0, 0), up, normal, plain.get(), ColorF(1, 0, 0, 1));
   // Alpha 0 keeps this decal out of the drawing, which is why three are added and two fans are
   // expected.
   manager.addDecal(Point3F(5, 0, 0), up, normal, plain.get(), ColorF(1, 1, 1, 0));
   manager.addDecal(Point3F(0, 5, 0), up, normal, glowing.get(), ColorF(0, 1, 0, 1));

   rec.clear();
   std::vector<CapturedPrimitive> drawn = pass();
   ASSERT_EQ(drawn.size(), 2u);
   const CapturedPrimitive& red = drawn[0];
   EXPECT_EQ(red.mode, GLenum(GL_TRIANGLE_FAN));
   ASSERT_EQ(red.vertices.size(), 4u);
   // Corner 3, 2, 1, 0 with (0, 0), (0, 1), (1, 1), (1, 0), 0.008 above.
   const Point3F corners[4] = {Point3F(-1, 1, 0.008f), Point3F(-1, -1, 0.008f),
                               Point3F(1, -1, 0.008f), Point3F(1, 1, 0.008f)};
   const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
   for (U32 i = 0; i < 4; ++i)
   {
      EXPECT_EQ(positionOf(red.vertices[i]), corners[i]) << i;
      EXPECT_EQ(red.vertices[i].u, uv[i][0]);
      EXPECT_EQ(red.vertices[i].v, uv[i][1]);
      EXPECT_EQ(red.vertices[i].r, 255);
      EXPECT_EQ(red.vertices[i].g, 0);
      EXPECT_EQ(red.vertices[i].a, 255);
   }
   // Centre x 0 plus sizeX 2 gives 2. The transparent decal at x 5 would not give this, so the
   // second fan is the glowing one.
   EXPECT_FLOAT_EQ(drawn[1].vertices[3].x, 2.0f);
   // The self-illuminated datablock adds: source alpha, one.
   EXPECT_TRUE(contains(rec.calls, gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE)));

   // Half faded at 3500 ms of 4000, gone after 4000.
   Sim::advanceToTime(3500);
   drawn = pass();
   ASSERT_EQ(drawn.size(), 2u);
   // Half of 255 is 127.5, and the fraction is cut off.
   EXPECT_EQ(drawn[0].vertices[0].a, 127);
   Sim::advanceToTime(4001);
   drawn = pass();
   // Ageing happens in the pass, so the count is read after it. Both decals of the 4000 ms
   // datablock are gone, the transparent one included, and the glowing one remains.
   EXPECT_EQ(manager.getDecalCount(), 1u);
}

} // namespace
