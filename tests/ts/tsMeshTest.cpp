// Meshes: the record in each version, sharing a parent's arrays, the
// primitive copy, triangle walks, the normal table, the hull and bounds.
#include "collision/abstractPolyList.h"
#include "collision/convexFeatures.h"
#include "shapeTestUtil.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeBuffer.h"

#include <array>
#include <cmath>

namespace {

/// Collects the triangles a mesh hands to a poly list.
class TriangleList : public AbstractPolyList
{
public:
   std::vector<std::array<U32, 3>> triangles;
   std::vector<U32> materials;
   std::vector<U32> keys;
   // The index the next point will get. A test may start it above zero to act as a list that
   // already holds points.
   U32 points = 0;

   bool isEmpty() const override { return triangles.empty(); }
   // Only the index matters here, so the position is dropped.
   U32 addPoint(const Point3F&) override { return points++; }
   U32 addPlane(const PlaneF&) override { return 0; }
   void begin(U32 material, U32 surfaceKey) override
   {
      materials.push_back(material);
      keys.push_back(surfaceKey);
      // Corners belong to one polygon at a time. Without this, end() would go on storing the first
      // triangle's corners.
      mCorners.clear();
   }
   void plane(U32, U32, U32) override {}
   void plane(const PlaneF&) override {}
   void plane(U32) override {}
   void vertex(U32 vi) override { mCorners.push_back(vi); }
   // Takes the first three corners, so at least three vertex() calls must come between begin() and
   // end().
   void end() override { triangles.push_back({mCorners[0], mCorners[1], mCorners[2]}); }
   const PlaneF& getIndexedPlane(U32) override { return mPlane; }

private:
   std::vector<U32> mCorners;
   PlaneF mPlane;
};

/// One mesh of three vertices: a single triangle, or the primitives given.
std::string oneMesh(S32 version, const char* primitives = "tris material m 0 1 2")
{
   // Four vertices and four texture coordinates are described whatever the primitives use, so the
   // default triangle leaves vertex 3 unreferenced.
   return "version " + std::to_string(version) + R"(
material m
object o subtree 0
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
vertex 1 1 0
uv 0 0
uv 1 0
uv 0 1
uv 1 1
)" + primitives + "\ndetail d 1\n";
}

} // namespace

TEST(Mesh, ATriangleRecordTakes48Words7HalvesAnd5Bytes)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
material m
object o subtree 0
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
uv 0 0
uv 1 0
uv 0 1
tris material m 0 1 2
)");
   ASSERT_TRUE(shape);
   // The buffer is shared by everything that writes a shape. Its counts cover what was written
   // since the last beginWrite(), so each measurement has to start with that call.
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   shape->meshes[0]->disassemble(29);
   EXPECT_EQ(buffer.getWordCount(), 48u);
   EXPECT_EQ(buffer.getHalfCount(), 7u);
   EXPECT_EQ(buffer.getByteWriteCount(), 5u);

   // Older records: no encoded normals before 22, no colour count before 26.
   const struct
   {
      S32 version;
      // Version 21 writes 2 bytes. Version 22 adds one encoded normal for each of the 3 vertices,
      // making 5, and version 26 adds one word for the colour count, taking 47 to 48.
      U32 words, bytes;
   } versions[] = {{21, 47, 2}, {22, 47, 5}, {25, 47, 5}, {26, 48, 5}};
   for (const auto& v : versions)
   {
      buffer.beginWrite();
      shape->meshes[0]->disassemble(v.version);
      EXPECT_EQ(buffer.getWordCount(), v.words) << v.version;
      EXPECT_EQ(buffer.getByteWriteCount(), v.bytes) << v.version;
   }
}

TEST(Mesh, OlderRecordsReadBack)
{
   // The versions on both sides of the two format changes, 21 and 22, then 25 and 26, and also 29.
   for (S32 version : {21, 22, 25, 26, 29})
   {
      ReadResult read = readBytes(describedBytes(oneMesh(version)));
      ASSERT_TRUE(read.shape) << version;
      const TSMesh& mesh = *read.shape->meshes[0];
      EXPECT_EQ(mesh.verts.size(), 4) << version;
      EXPECT_EQ(mesh.norms.size(), 4) << version;
      // Encoded normals are passed over and never kept.
      EXPECT_TRUE(mesh.encodedNorms.empty());
      // The flag must go along with the data, or the mesh would claim encoded normals that it does
      // not hold.
      EXPECT_FALSE(mesh.meshType & TSMesh::HasEncodedNormals);
      // No colours: the vertices are drawn white (tsMeshRenderTest).
      EXPECT_TRUE(mesh.colors.empty());
   }
   // Colours from version 26 on.
   std::string colored = oneMesh(26);
   colored += "color 255 0 0 255\ncolor 0 255 0 255\ncolor 0 0 255 255\ncolor 9 9 9 9\n";
   colored.replace(colored.find("mesh raw"), 8, "mesh raw");
   ReadResult read = readBytes(describedBytes(colored));
   ASSERT_TRUE(read.shape);
   ASSERT_EQ(read.shape->meshes[0]->colors.size(), 4);
   // The second colour is 0 255 0 255. Its two full components land in bits 8 to 15 and 24 to 31,
   // and the red and blue bytes are zero.
   EXPECT_EQ(read.shape->meshes[0]->colors[1], 0xFF00FF00u);
}

TEST(Mesh, TheRadiusTravelsAsAnInteger)
{
   std::unique_ptr<TSShape> shape = makeShape(oneMesh(29));
   ASSERT_TRUE(shape);
   // The fraction is cut off towards zero and not rounded: 2.75 becomes 2, -1.5 becomes -1 rather
   // than -2, and 0.5 becomes 0.
   for (auto [radius, written] : {std::pair{2.75f, 2.0f}, {-1.5f, -1.0f}, {0.5f, 0.0f}})
   {
      shape->meshes[0]->radius = radius;
      ReadResult read = readBytes(writeShapeBytes(*shape, 29));
      ASSERT_TRUE(read.shape);
      EXPECT_EQ(read.shape->meshes[0]->radius, written) << radius;
   }
}

TEST(Mesh, AChildSharesItsParentsArrays)
{
   const char* text = R"(version 29
object a subtree 0
mesh box 1 1 1
mesh quad 1 1 parent 0
)";
   std::unique_ptr<TSShape> shape = makeShape(text);
   ASSERT_TRUE(shape);
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   shape->meshes[0]->disassemble(29);
   const U32 parentWords = buffer.getWordCount();
   buffer.beginWrite();
   shape->meshes[1]->disassemble(29);
   // Counts but no vertex, texture-coordinate, normal or encoded-normal data.
   EXPECT_EQ(buffer.getByteWriteCount(), 2u);
   // The parent has 24 vertices, and each takes 3 words of position, 3 of normal and 2 of texture
   // coordinate. The child's record is therefore 192 words shorter.
   EXPECT_EQ(buffer.getWordCount(), parentWords - 24 * 8);

   ReadResult read = readBytes(writeShapeBytes(*shape, 29));
   ASSERT_TRUE(read.shape);
   const TSMesh& parent = *read.shape->meshes[0];
   const TSMesh& child = *read.shape->meshes[1];
   EXPECT_EQ(child.parentMesh, 0);
   // Addresses are compared, not contents: after reading, the child must point into its parent's
   // arrays. A copy would hold equal values and still fail here.
   EXPECT_EQ(child.verts.address, parent.verts.address);
   EXPECT_EQ(child.norms.address, parent.norms.address);
   EXPECT_EQ(child.tverts.address, parent.tverts.address);
   EXPECT_EQ(child.verts.size(), 24);
   // Indices are not shared, because the child draws its own triangles from the common vertices.
   EXPECT_NE(child.indices.address, parent.indices.address);
}

TEST(Mesh, StripsAndTheirTriangles)
{
   struct Case
   {
      const char* primitives;
      // A strip or fan of two indices makes no triangle and leaves no primitive behind, so "strip
      // material m 0 1" expects 0.
      S32 primitiveCount;
      // Counted from the number of indices, so triangles without area are included. The strip 0 0
      // 1 2 counts 2 here, though only one triangle is handed over.
      S32 polys;
      // Every second triangle of a strip has its first two corners swapped to keep the facing: 0 1
      // 2 3 gives 0 1 2 and then 2 1 3. A fan is walked in the same way. Strips leave out
      // triangles with a repeated corner, while a plain list keeps them, as 3 3 3 shows.
      std::vector<std::array<U32, 3>> triangles;
   } cases[] = {
      {"strip material m 0 1 2 3", 1, 2, {{0, 1, 2}, {2, 1, 3}}},
      {"strip material m 0 0 1 2", 1, 2, {{1, 0, 2}}},
      {"strip material m 0 1", 0, 0, {}},
      {"strip material m 0 1 2", 1, 1, {{0, 1, 2}}},
      {"fan material m 0 1 2 3", 1, 2, {{0, 1, 2}, {2, 1, 3}}},
      {"tris material m 0 1 2 1 2 3\ntris 3 3 3", 2, 3, {{0, 1, 2}, {1, 2, 3}, {3, 3, 3}}},
      {"fan 2 3\nstrip material m 3 2 1", 1, 1, {{3, 2, 1}}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.primitives);
      ReadResult read = readBytes(describedBytes(oneMesh(29, c.primitives)));
      ASSERT_TRUE(read.shape);
      TSMesh& mesh = *read.shape->meshes[0];
      EXPECT_EQ(mesh.primitives.size(), c.primitiveCount);
      EXPECT_EQ(mesh.getNumPolys(), c.polys);
      TriangleList list;
      // The list pretends to hold ten points already. The mesh must offset its corners by the
      // index that addPoint() returned, and the loop below takes the 10 off again before
      // comparing.
      list.points = 10;
      U32 key = 5;
      // True even when the mesh has no triangles to give.
      EXPECT_TRUE(mesh.buildPolyList(0, &list, key));
      for (auto& triangle : list.triangles)
         for (U32& corner : triangle)
            corner -= 10;
      EXPECT_EQ(list.triangles, c.triangles);
      // The key moves on by one for each triangle handed over, not for each primitive, so two
      // triangles take it from 5 to 7.
      EXPECT_EQ(key, 5 + c.triangles.size());
      // The case without triangles never calls begin(), so there is no first key to look at.
      if (!list.keys.empty())
      {
         EXPECT_EQ(list.keys[0], 5u);
      }
   }
}

TEST(Mesh, FeaturesAreTheFrameTrianglesWithSharedEdges)
{
   ReadResult read = readBytes(describedBytes(oneMesh(29, "strip material m 0 1 2 3")));
   ASSERT_TRUE(read.shape);
   TSMesh& mesh = *read.shape->meshes[0];
   FeatureSet features;
   // A vertex from elsewhere takes index 0, so the mesh's four land at 1 to 4 and its faces and
   // edges have to be offset by one.
   features.vertexList.push_back(Point3F(9, 9, 9));
   MatrixF move;
   move.setPosition(Point3F(0, 0, 5));
   U32 key = 0;
   EXPECT_FALSE(mesh.getFeatures(0, move, Point3F(0, 0, 1), &features, key));
   ASSERT_EQ(features.vertexList.size(), 5u);
   // Index 2 is the mesh's vertex 1, at (1, 0, 0), moved up by 5.
   EXPECT_EQ(features.vertexList[2], Point3F(1, 0, 5));
   ASSERT_EQ(features.faceList.size(), 2u);
   // The strip's second triangle is 2 1 3, and its first corner, 2, becomes 3 after the offset.
   EXPECT_EQ(features.faceList[1].vertex[0], 3u);
   // Both triangles face the same way; five distinct edges, lower index first.
   EXPECT_EQ(features.faceList[0].normal, features.faceList[1].normal);
   // Only the axis is checked, so the test does not depend on which side counts as the front.
   EXPECT_EQ(std::fabs(features.faceList[0].normal.z), 1.0f);
   // Two triangles have six sides, and the one between the mesh's vertices 1 and 2 belongs to
   // both. It must be listed once, which leaves five.
   ASSERT_EQ(features.edgeList.size(), 5u);
   for (const FeatureEdge& edge : features.edgeList)
      EXPECT_LT(edge.vertex[0], edge.vertex[1]);
}

TEST(Mesh, SupportIsTheFarthestVertexBeyondTheGivenDot)
{
   ReadResult read = readBytes(describedBytes(oneMesh(29)));
   ASSERT_TRUE(read.shape);
   TSMesh& mesh = *read.shape->meshes[0];
   // The dot goes in as the value to beat and comes out as the best found, so it starts far below
   // anything the vertices can give.
   F32 dot = -1e9f;
   Point3F point(7, 7, 7);
   // The dots of the four vertices are 0, 1, 1 and 2, so vertex 3 wins although no triangle uses
   // it.
   mesh.support(0, Point3F(1, 1, 0), &dot, &point);
   EXPECT_EQ(point, Point3F(1, 1, 0));
   EXPECT_EQ(dot, 2.0f);
   // No vertex reaches 5, so the point must be left as it was. This lets a caller carry the best
   // result from one mesh to the next.
   dot = 5.0f;
   point.set(7, 7, 7);
   mesh.support(0, Point3F(1, 1, 0), &dot, &point);
   EXPECT_EQ(point, Point3F(7, 7, 7));
   // Ties go to the first vertex.
   dot = -1e9f;
   mesh.support(0, Point3F(0, 0, 1), &dot, &point);
   EXPECT_EQ(point, Point3F(0, 0, 0));
}

TEST(Mesh, PackNormalFindsEachEntryButTheRepeats)
{
   // Pairs of a later table entry and the earlier one it repeats. Packing finds the lower index,
   // so entry 97 comes back as 22.
   const std::pair<U8, U8> repeats[] = {{97, 22}, {111, 17}, {142, 36},
                                        {153, 132}, {205, 64}, {219, 51}};
   for (S32 i = 0; i < 256; ++i)
   {
      U8 expected = U8(i);
      for (const auto& repeat : repeats)
         if (i == repeat.first)
            expected = repeat.second;
      EXPECT_EQ(TSMesh::packNormal(TSMesh::getNormalTableEntry(U8(i))), expected) << i;
   }
   // The first and last entries are pinned by value, since packed normals are indices into this
   // table and a change of its order would give them other directions.
   EXPECT_EQ(TSMesh::getNormalTableEntry(0), Point3F(0.565061f, -0.270644f, -0.779396f));
   EXPECT_EQ(TSMesh::getNormalTableEntry(255), Point3F(0.194979f, -0.059120f, 0.979024f));
   for (S32 i = 0; i < 256; ++i)
      EXPECT_NEAR(TSMesh::getNormalTableEntry(U8(i)).len(), 1.0f, 1e-5f) << i;
}

TEST(Mesh, PackNormalGivesTheNearestEntry)
{
   // The nearest entry by the full comparison, the lowest index on ties.
   auto nearest = [](const Point3F& normal) {
      F32 best = -1.0e31f;
      U8 bestIndex = 0;
      // Only a strictly greater dot replaces the best, so ties stay with the lowest index. A zero
      // vector gives 0 for every entry and ends at index 0. A NaN dot is never greater, so it
      // leaves the index alone.
      for (S32 i = 0; i < 256; ++i)
         if (mDot(normal, TSMesh::getNormalTableEntry(U8(i))) > best)
         {
            best = mDot(normal, TSMesh::getNormalTableEntry(U8(i)));
            bestIndex = U8(i);
         }
      return bestIndex;
   };
   std::vector<Point3F> normals = {{0, 0, 0},    {1, 0, 0},       {0, -1, 0},     {0, 0, 1},
                                   {1, 1, 0},    {-1, 1, -1},     {1e-7f, 0, 0},  {250, -3, 9},
                                   {1, 1, 1e-7f}, {NAN, 0, 0},    {INFINITY, 1, 0},
                                   {0, NAN, 1},  {2, 1, -NAN}};
   // Directions spread over the sphere and ones on and near the cube's
   // edges, where the search changes cells.
   U32 seed = 12345;
   auto next = [&seed] {
      // Unsigned arithmetic wraps, which the generator relies on, and the fixed seed gives the
      // same normals on each run.
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits fit an F32 exactly. Divided by 2^24 they lie in [0, 1), and the last
      // step stretches that to [-1, 1).
      return F32(seed >> 8) / F32(1 << 24) * 2.0f - 1.0f;
   };
   for (S32 i = 0; i < 50000; ++i)
      normals.push_back({next(), next(), next()});
   for (S32 i = 0; i < 5000; ++i)
   {
      const F32 t = next(), e = next() * 1e-4f;
      // x and y differ by at most 0.0001, so the largest component changes between them from one
      // normal to the next. The next line does the same for y and z.
      normals.push_back({1.0f, 1.0f + e, t});
      normals.push_back({-t, 1.0f, -1.0f - e});
      // i % 17 - 8 runs from -8 to 8, so x falls close to a multiple of one eighth between -1 and
      // 1.
      normals.push_back({0.125f * F32(i % 17 - 8) + e, 1.0f, t});
   }
   // Stops at the first mismatch, because a fault in the search could otherwise print thousands of
   // the 65013 normals.
   for (const Point3F& normal : normals)
      ASSERT_EQ(TSMesh::packNormal(normal), nearest(normal))
         << normal.x << " " << normal.y << " " << normal.z;
}

TEST(Mesh, RaysHitTheHull)
{
   std::unique_ptr<TSShape> shape = makeShape("version 29\nmaterial m\nobject o subtree 0\n"
                                              "mesh box 2 2 2 material m\n");
   ASSERT_TRUE(shape);
   TSMesh& mesh = *shape->meshes[0];
   // The hull has to be built before any ray is cast, since castRay() works on its planes.
   EXPECT_TRUE(mesh.buildConvexHull());
   // The box's triangles lie in pairs in six planes, and each plane is kept once.
   EXPECT_EQ(mesh.planesPerFrame, 6);
   EXPECT_EQ(mesh.planeMaterials, std::vector<U32>(6, 0));

   struct Case
   {
      Point3F start, end;
      bool hit;
      // The fraction of the way from start to end. From x = 3 to 0 the face at x = 1 is met after
      // 2 of 3 units, and from z = -5 to 5 the face at z = -1 after 4 of 10.
      F32 t;
      Point3F normal;
   } cases[] = {
      {{3, 0, 0}, {0, 0, 0}, true, 2.0f / 3.0f, {1, 0, 0}},
      {{0, 0, -5}, {0, 0, 5}, true, 0.4f, {0, 0, -1}},
      {{3, 0, 0}, {2, 5, 0}, false, 0, {}},  // wholly outside one plane
      {{0, 0, 0}, {3, 0, 0}, false, 0, {}},  // starts inside
      {{3, 3, 0}, {3, -3, 0}, false, 0, {}}, // passes by
      {{1.005f, 0, 0}, {-5, 0, 0}, true, 0, {1, 0, 0}},
   };
   for (const Case& c : cases)
   {
      RayHit hit;
      // A value that the box does not use, so the 0 expected below must have been written by
      // castRay().
      hit.material = 77;
      // Serves only as a marker to compare and is never used as an object. castRay() must leave
      // the field alone, as a mesh does not know which object it belongs to.
      hit.object = reinterpret_cast<SceneObject*>(&mesh);
      EXPECT_EQ(mesh.castRay(0, c.start, c.end, &hit), c.hit) << c.start.x << " " << c.end.x;
      if (!c.hit)
         continue;
      // The last ray starts 0.005 outside the face, so its true fraction is about 0.0008 and not
      // exactly the 0 in the table.
      EXPECT_NEAR(hit.t, c.t, 0.002f);
      EXPECT_GE(hit.t, -0.01f);
      EXPECT_LE(hit.t, 1.01f);
      EXPECT_EQ(hit.normal, c.normal);
      EXPECT_EQ(hit.material, 0u);
      EXPECT_EQ(hit.object, reinterpret_cast<SceneObject*>(&mesh));
   }
   // The hit record is optional, for callers that only need a yes or no.
   EXPECT_TRUE(mesh.castRay(0, Point3F(0, 5, 0), Point3F(0, 0, 0), nullptr));
}

TEST(Mesh, AConcaveMeshIsNotConvex)
{
   // Two quads at right angles, like an open book seen from above.
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
object o subtree 0
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 1 1 0
vertex 0 1 0
vertex 0 0 1
vertex 0 1 1
tris 0 2 1 0 3 2 0 4 5 0 5 3
)");
   ASSERT_TRUE(shape);
   // The quads meet along the edge from vertex 0 to vertex 3. Vertices 4 and 5 stand one unit off
   // the first quad's plane, and 1 and 2 one unit off the second's.
   EXPECT_FALSE(shape->meshes[0]->buildConvexHull());
}

TEST(Mesh, BoundsOfEveryVertexOrOneFrame)
{
   std::unique_ptr<TSShape> shape = makeShape("version 29\nobject o subtree 0\n"
                                              "mesh box 2 2 2 frames 3\n"
                                              "object e subtree 0\nmesh raw\n");
   ASSERT_TRUE(shape);
   TSMesh& mesh = *shape->meshes[0];
   Box3F box;
   Point3F centre;
   F32 radius = 0;
   MatrixF move;
   move.setPosition(Point3F(10, 0, 0));
   // Frame 0 is the box of half size 1. Its bounds move with the matrix, and the radius is the
   // distance from the centre to a corner, the square root of 3.
   mesh.computeBounds(move, box, 0, &centre, &radius);
   EXPECT_EQ(box, Box3F(9, -1, -1, 11, 1, 1));
   EXPECT_EQ(centre, Point3F(10, 0, 0));
   EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-5f);
   // Frame -1 takes in the vertices of all three frames, so the result is the largest one, half
   // size 1.5. The centre and radius may be left out.
   mesh.computeBounds(MatrixF(), box, -1);
   EXPECT_EQ(box, Box3F(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f));
   mesh.computeBounds(MatrixF(), box, 2);
   EXPECT_EQ(box, Box3F(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f));

   TSMesh& empty = *shape->meshes[1];
   // The outputs start with other values to show that a mesh without vertices overwrites them and
   // does not just return early.
   box = Box3F(1, 1, 1, 2, 2, 2);
   centre.set(5, 5, 5);
   radius = 9;
   empty.computeBounds(MatrixF(), box, -1, &centre, &radius);
   EXPECT_EQ(box, Box3F());
   EXPECT_EQ(centre, Point3F());
   EXPECT_EQ(radius, 0.0f);
}
