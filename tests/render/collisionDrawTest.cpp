// Debug drawing of collision volumes, poly lists and GJK states: what reaches OpenGL,
// vertex by vertex for the immediate primitives and draw by draw, with the
// colour and fill state in effect, for the caller-array ones.
#include "renderTest.h"

#include "drawCapture.h"

#include "collision/bspVolume.h"
#include "collision/clippedPolyList.h"
#include "collision/collision.h"
#include "collision/extrudedPolyList.h"
#include "collision/gjk.h"
#include "collision/polyhedron.h"
#include "math/expectPoint.h"
#include "math/mBox.h"

#include <cstring>

namespace {

struct Colour
{
   unsigned char r, g, b, a;
   bool operator==(const Colour& o) const { return !std::memcmp(this, &o, sizeof(o)); }
};

Colour colourOf(const CapturedVertex& v) { return {v.r, v.g, v.b, v.a}; }

Point3F positionOf(const CapturedVertex& v) { return Point3F(v.x, v.y, v.z); }

/// One indexed draw with the state OpenGL had at that moment.
struct IndexedDraw
{
   GLenum mode;
   GLsizei count;
   std::vector<U32> indices;
   F32 envColour[4];
   GLenum polygonMode;
   bool blend;
};

struct IndexedCapture
{
   std::vector<IndexedDraw> draws;
   F32 envColour[4] = {};
   GLenum polygonMode = GL_FILL;
   bool blend = false;

   static IndexedCapture*& live()
   {
      static IndexedCapture* capture = nullptr;
      return capture;
   }

   // The fixture's tear-down still draws through the fakes after the
   // capture is gone: they do nothing then.
   explicit IndexedCapture(GLRecorder& rec)
   {
      live() = this;
      rec.fake.TexEnvfv = [](GLenum, GLenum name, const GLfloat* values) {
         if (live() && name == GL_TEXTURE_ENV_COLOR)
            std::memcpy(live()->envColour, values, sizeof(live()->envColour));
      };
      rec.fake.PolygonMode = [](GLenum, GLenum mode) {
         if (live())
            live()->polygonMode = mode;
      };
      rec.fake.Enable = [](GLenum cap) {
         if (live())
            live()->blend |= cap == GL_BLEND;
      };
      rec.fake.Disable = [](GLenum cap) {
         if (live())
            live()->blend &= cap != GL_BLEND;
      };
      rec.fake.DrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* at) {
         if (!live())
            return;
         IndexedCapture& c = *live();
         IndexedDraw draw{mode, count, {}, {}, c.polygonMode, c.blend};
         EXPECT_EQ(type, GLenum(GL_UNSIGNED_INT));
         const U32* indices = static_cast<const U32*>(at);
         draw.indices.assign(indices, indices + count);
         std::memcpy(draw.envColour, c.envColour, sizeof(draw.envColour));
         c.draws.push_back(draw);
      };
   }
   ~IndexedCapture() { live() = nullptr; }
};

void expectColour(const F32 got[4], F32 r, F32 g, F32 b, F32 a)
{
   EXPECT_FLOAT_EQ(got[0], r);
   EXPECT_FLOAT_EQ(got[1], g);
   EXPECT_FLOAT_EQ(got[2], b);
   EXPECT_FLOAT_EQ(got[3], a);
}

TEST_F(RenderTest, PolyhedronDrawsMagentaEdgesAndWhiteNormals)
{
   DrawCapture capture(rec);
   Polyhedron box;
   box.buildBox(MatrixF(), Box3F(-1, -1, -1, 1, 1, 1));
   const S32 depth = setDepthWrite(0);
   setDepthWrite(depth);

   box.render();

   const auto& drawn = DrawCapture::primitives();
   ASSERT_EQ(drawn.size(), 2u);
   EXPECT_EQ(drawn[0].mode, GLenum(GL_LINES));
   ASSERT_EQ(drawn[0].vertices.size(), 24u);
   for (U32 i = 0; i < 24; ++i)
   {
      EXPECT_EQ(colourOf(drawn[0].vertices[i]), (Colour{255, 0, 255, 255})) << i;
      const Polyhedron::Edge& edge = box.edgeList[i / 2];
      EXPECT_EQ(positionOf(drawn[0].vertices[i]), box.pointList[edge.vertex[i % 2]]) << i;
   }
   // Each face's stub starts at the middle of its edges and runs 0.2 along
   // its normal: face 0 is the -x side of the box.
   ASSERT_EQ(drawn[1].vertices.size(), 12u);
   for (U32 face = 0; face < 6; ++face)
   {
      const Point3F from = positionOf(drawn[1].vertices[face * 2]);
      const Point3F to = positionOf(drawn[1].vertices[face * 2 + 1]);
      const Point3F normal = box.planeList[face].getNormal();
      EXPECT_LT((from - normal).len(), 1e-6f) << face;
      EXPECT_LT((to - from - normal * 0.2f).len(), 1e-6f) << face;
      EXPECT_EQ(colourOf(drawn[1].vertices[face * 2]), (Colour{255, 255, 255, 255}));
   }
   EXPECT_TRUE(contains(rec.calls, gl("glDepthFunc", GL_LEQUAL)));
   EXPECT_TRUE(contains(rec.calls, gl("glDisable", GL_CULL_FACE)));
   EXPECT_EQ(setDepthWrite(depth), depth) << "the render state popped";
}

TEST_F(RenderTest, ClippedPolyListDrawsRedFacesThenGreyOutlines)
{
   IndexedCapture capture(rec);
   ClippedPolyList list;
   list.setTransform(MatrixF(), Point3F(1, 1, 1));
   list.addPoint(Point3F(5, 5, 5));  // a point no polygon uses
   for (const Point3F& p : {Point3F(0, 0, 0), Point3F(1, 0, 0), Point3F(1, 1, 0), Point3F(0, 1, 0),
                            Point3F(0, 0, 1), Point3F(1, 0, 1), Point3F(0, 1, 1)})
      list.addPoint(p);
   list.begin(0, 0);
   for (U32 v : {1, 2, 3, 4})
      list.vertex(v);
   list.plane(1, 2, 3);
   list.end();
   list.begin(0, 1);
   for (U32 v : {5, 6, 7})
      list.vertex(v);
   list.plane(5, 6, 7);
   list.end();
   ASSERT_EQ(list.mPolyList.size(), 2u);

   list.render();

   ASSERT_EQ(capture.draws.size(), 4u);
   for (U32 pass = 0; pass < 2; ++pass)
      for (U32 poly = 0; poly < 2; ++poly)
      {
         const IndexedDraw& draw = capture.draws[pass * 2 + poly];
         EXPECT_EQ(draw.mode, GLenum(GL_TRIANGLE_FAN));
         const std::vector<U32> fan =
             poly == 0 ? std::vector<U32>{1, 2, 3, 4} : std::vector<U32>{5, 6, 7};
         EXPECT_EQ(draw.indices, fan);
         if (pass == 0)
         {
            expectColour(draw.envColour, 1.0f, 0.0f, 0.0f, 0.25f);
            EXPECT_EQ(draw.polygonMode, GLenum(GL_FILL));
            EXPECT_TRUE(draw.blend);
         }
         else
         {
            expectColour(draw.envColour, 0.6f, 0.6f, 0.6f, 1.0f);
            EXPECT_EQ(draw.polygonMode, GLenum(GL_LINE));
            EXPECT_FALSE(draw.blend);
         }
      }
   // The device reads the list's own records: positions 16 bytes apart.
   EXPECT_TRUE(contains(rec.calls, gl("glVertexPointer", 3, GL_FLOAT, 16,
                                      static_cast<const void*>(list.mVertexList.address()))));
   EXPECT_EQ(getFillMode(), 2) << "the render state popped";
}

TEST_F(RenderTest, SweepsAndHullVolumesDrawTheirLines)
{
   // The extruded outline: only edges of faces facing the sweep, each as a
   // grey strip and, within the sweep, an olive edge at the fraction.
   DrawCapture capture(rec);
   Polyhedron box;
   box.buildBox(MatrixF(), Box3F(0, 0, 0, 1, 1, 1));
   box.renderExtruded(Point3F(0, 0, 2), 0.5f);
   auto& drawn = DrawCapture::primitives();
   // Only the top face (5) faces up: its four edges, each a strip and a line.
   ASSERT_EQ(drawn.size(), 8u);
   EXPECT_EQ(drawn[0].mode, GLenum(GL_LINE_STRIP));
   EXPECT_EQ(drawn[0].vertices.size(), 5u);
   EXPECT_EQ(colourOf(drawn[0].vertices[0]), (Colour{127, 127, 127, 255}));
   EXPECT_EQ(drawn[1].mode, GLenum(GL_LINES));
   EXPECT_EQ(colourOf(drawn[1].vertices[0]), (Colour{127, 127, 0, 255}));
   EXPECT_FLOAT_EQ(drawn[1].vertices[0].z - drawn[0].vertices[0].z, 1.0f);
   drawn.clear();
   box.renderExtruded(Point3F(0, 0, 2), 1.5f);
   EXPECT_EQ(drawn.size(), 4u) << "past the sweep: the strips alone";

   // A collision list: one yellow line per contact along its normal.
   drawn.clear();
   CollisionList collisions;
   ExtrudedPolyList extruded;
   extruded.render();
   EXPECT_TRUE(drawn.empty()) << "no list bound";
   extruded.setCollisionList(&collisions);
   collisions.count = 2;
   collisions.collision[0].point = Point3F(1, 2, 3);
   collisions.collision[0].normal = Point3F(0, 0, 1);
   collisions.collision[1].point = Point3F(4, 5, 6);
   collisions.collision[1].normal = Point3F(1, 0, 0);
   extruded.render();
   ASSERT_EQ(drawn.size(), 1u);
   ASSERT_EQ(drawn[0].vertices.size(), 4u);
   EXPECT_EQ(positionOf(drawn[0].vertices[1]), Point3F(1, 2, 4));
   EXPECT_EQ(positionOf(drawn[0].vertices[3]), Point3F(5, 5, 6));
   EXPECT_EQ(colourOf(drawn[0].vertices[3]), (Colour{255, 255, 0, 255}));

   // A hull volume: one grey indexed line per edge of every volume.
   IndexedCapture lines(rec);
   BspVolume volume;
   volume.buildBox(MatrixF(), Box3F(0, 0, 0, 1, 1, 1));
   volume.render();
   ASSERT_EQ(lines.draws.size(), 12u);
   EXPECT_EQ(lines.draws[0].mode, GLenum(GL_LINES));
   EXPECT_EQ(lines.draws[0].indices, (std::vector<U32>{0, 1}));
   expectColour(lines.draws[11].envColour, 0.5f, 0.5f, 0.5f, 1.0f);
}

/// A box convex placed by a matrix of its own.
class PlacedBox : public BoxConvex
{
public:
   PlacedBox(F32 half, const Point3F& position)
   {
      setBox(Box3F(-half, -half, -half, half, half, half));
      mPlace.setPosition(position);
   }
   const MatrixF& getTransform() const override { return mPlace; }

private:
   MatrixF mPlace;
};

/// The middle of a cross of three yellow segments 0.2 long along the axes.
Point3F expectCross(const CapturedPrimitive& cross)
{
   EXPECT_EQ(cross.mode, GLenum(GL_LINES));
   EXPECT_EQ(cross.vertices.size(), 6u);
   if (cross.vertices.size() != 6)
      return Point3F();
   const Point3F centre = (positionOf(cross.vertices[0]) + positionOf(cross.vertices[1])) * 0.5f;
   for (U32 axis = 0; axis < 3; ++axis)
   {
      Point3F along(0, 0, 0);
      along[axis] = 0.2f;
      const Point3F from = positionOf(cross.vertices[axis * 2]);
      const Point3F to = positionOf(cross.vertices[axis * 2 + 1]);
      EXPECT_LT((to - from - along).len(), 1e-5f) << axis;
      EXPECT_LT(((from + to) * 0.5f - centre).len(), 1e-5f) << axis;
   }
   for (const CapturedVertex& v : cross.vertices)
      EXPECT_EQ(colourOf(v), (Colour{255, 255, 0, 255}));
   return centre;
}

TEST_F(RenderTest, GjkStateDrawsYellowCrossesAndTheJoiningSegment)
{
   DrawCapture capture(rec);
   PlacedBox a(0.5f, Point3F(0, 0, 0)), b(0.5f, Point3F(2, 0, 0));
   GjkCollisionState state;
   state.bindPair(&a, &b, a.getTransform(), b.getTransform());
   ASSERT_FLOAT_EQ(state.distance(a.getTransform(), b.getTransform(), 100, nullptr, nullptr), 1);
   ASSERT_EQ(state.getSimplexBits(), 1);

   state.renderDebug();

   // The one simplex slot's support points, then the nearest points and
   // the segment joining them.
   const auto& drawn = DrawCapture::primitives();
   ASSERT_EQ(drawn.size(), 5u);
   expectPoint(expectCross(drawn[0]), Point3F(0.5f, 0.5f, 0.5f));
   expectPoint(expectCross(drawn[1]), Point3F(1.5f, 0.5f, 0.5f));
   const Point3F onA = expectCross(drawn[2]);
   const Point3F onB = expectCross(drawn[3]);
   expectPoint(onB - onA, Point3F(1, 0, 0));
   ASSERT_EQ(drawn[4].vertices.size(), 2u);
   expectPoint(positionOf(drawn[4].vertices[0]), onA);
   expectPoint(positionOf(drawn[4].vertices[1]), onB);
   EXPECT_EQ(colourOf(drawn[4].vertices[1]), (Colour{255, 255, 0, 255}));
}

}  // namespace
