// Skinned meshes: skinning in the default pose and with a moved bone, the
// record with and without a parent, the collision answers, and bone tables
// out of range refused at load.
#include "collision/abstractPolyList.h"
#include "render/renderDevice.h"
#include "shapeTestUtil.h"
#include "ts/tsShapeBuffer.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsSkinMesh.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

/// A strip of four vertices on two bones (root at the origin, arm one unit
/// up), a vertex whose weights sum to 0.5 and one that no bone moves; the
/// second object detail shares the first mesh's arrays.
const char* const kSkinnedStrip = R"(version 29
node root
node arm parent root translate 0 0 1
object body subtree 0
mesh raw skin
vertex 0 0 0
bone root 1
vertex 1 0 0
bone root 1
vertex 0 0 1
bone arm 1
vertex 1 0 1
bone root 0.5 arm 0.5
vertex 0 1 2
bone root 0.25 arm 0.25
vertex 5 5 5
strip 0 1 2 3
mesh raw skin parent 0
strip 0 1 2 3
detail d0 2
detail d1 1 objectdetail 1
)";

struct Skinned
{
   std::vector<Point3F> positions;
   std::vector<Point3F> normals;
};

/// The mesh skinned with the instance's node transforms, read back from its buffer.
Skinned skin(TSSkinMesh& mesh, TSShapeInstance& instance)
{
   instance.setRenderContext(0, 1.0f, nullptr);
   const U32 handle = mesh.getVertexBuffer();
   TSShapeInstance::clearRenderContext();
   Skinned out;
   const U8* memory = static_cast<const U8*>(getBufferData(handle));
   EXPECT_NE(memory, nullptr);
   for (S32 v = 0; memory && v < mesh.verts.size(); ++v)
   {
      Point3F p, n;
      std::memcpy(&p, memory + v * 36, 12);
      std::memcpy(&n, memory + v * 36 + 16, 12);
      out.positions.push_back(p);
      out.normals.push_back(n);
   }
   return out;
}

void expectNear(const Point3F& a, const Point3F& b)
{
   EXPECT_NEAR(a.x, b.x, 1e-5f);
   EXPECT_NEAR(a.y, b.y, 1e-5f);
   EXPECT_NEAR(a.z, b.z, 1e-5f);
}

/// Collects the points and triangles a mesh hands to a poly list.
class PointList : public AbstractPolyList
{
public:
   std::vector<Point3F> points;
   std::vector<U32> corners;

   bool isEmpty() const override { return corners.empty(); }
   U32 addPoint(const Point3F& p) override
   {
      points.push_back(p);
      return U32(points.size() - 1);
   }
   U32 addPlane(const PlaneF&) override { return 0; }
   void begin(U32, U32) override {}
   void plane(U32, U32, U32) override {}
   void plane(const PlaneF&) override {}
   void plane(U32) override {}
   void vertex(U32 vi) override { corners.push_back(vi); }
   void end() override {}
   const PlaneF& getIndexedPlane(U32) override { return mPlane; }

private:
   PlaneF mPlane;
};

TSSkinMesh& skinMesh(TSShape& shape, S32 index)
{
   TSMesh* mesh = shape.meshes[index];
   EXPECT_EQ(mesh->meshType & TSMesh::TypeMask, U32(TSMesh::SkinMeshType));
   return *static_cast<TSSkinMesh*>(mesh);
}

} // namespace

TEST(SkinMesh, TheDefaultPoseShowsTheMeshAsDescribed)
{
   ReadResult read = readBytes(describedBytes(kSkinnedStrip));
   ASSERT_TRUE(read.shape) << (read.lines.empty() ? "" : read.lines[0]);
   TSSkinMesh& mesh = skinMesh(*read.shape, 0);
   TSShapeInstance instance(read.shape.get(), false);
   const Skinned skinned = skin(mesh, instance);
   ASSERT_EQ(skinned.positions.size(), 6u);
   // The rigid strip the skin was described from.
   for (S32 v = 0; v < 4; ++v)
   {
      SCOPED_TRACE(v);
      expectNear(skinned.positions[v], mesh.verts[v]);
      expectNear(skinned.normals[v], mesh.norms[v]);
   }
   // Weights are used as given; a vertex no bone names sits at the origin.
   expectNear(skinned.positions[4], Point3F(0.0f, 0.5f, 1.0f));
   expectNear(skinned.normals[4], mesh.norms[4] * 0.5f);
   expectNear(skinned.positions[5], Point3F(0.0f, 0.0f, 0.0f));
   expectNear(skinned.normals[5], Point3F(0.0f, 0.0f, 0.0f));
}

TEST(SkinMesh, AMovedBoneMovesOnlyItsVerticesInProportion)
{
   ReadResult read = readBytes(describedBytes(kSkinnedStrip));
   ASSERT_TRUE(read.shape);
   TSSkinMesh& mesh = skinMesh(*read.shape, 0);
   TSShapeInstance instance(read.shape.get(), false);
   const S32 arm = read.shape->findNode(read.shape->findName("arm"));
   instance.nodeTransforms[size_t(arm)].setPosition(Point3F(2.0f, 0.0f, 1.0f));
   const Skinned skinned = skin(mesh, instance);
   ASSERT_EQ(skinned.positions.size(), 6u);
   expectNear(skinned.positions[0], Point3F(0, 0, 0));
   expectNear(skinned.positions[1], Point3F(1, 0, 0));
   expectNear(skinned.positions[2], Point3F(2, 0, 1));
   expectNear(skinned.positions[3], Point3F(2, 0, 1));
   expectNear(skinned.positions[4], Point3F(0.5f, 0.5f, 1.0f));
   // A translation leaves the normals as they were.
   expectNear(skinned.normals[2], mesh.norms[2]);

   // Collision sees the bind pose whatever the bones do, and no ray hits.
   PointList list;
   U32 key = 0;
   EXPECT_TRUE(mesh.buildPolyList(0, &list, key));
   ASSERT_EQ(list.corners.size(), 6u);
   for (size_t k = 0; k < list.corners.size(); ++k)
      EXPECT_EQ(list.points[list.corners[k]], mesh.verts[S32(std::vector<U32>{0, 1, 2, 2, 1, 3}[k])]);
   EXPECT_FALSE(mesh.castRay(0, Point3F(0.5f, -1.0f, 0.5f), Point3F(0.5f, 1.0f, 0.5f), nullptr));
   EXPECT_FALSE(mesh.buildConvexHull());
}

TEST(SkinMesh, AChildRecordCarriesOnlyTheCountsAndSharesTheTables)
{
   ReadResult read = readBytes(describedBytes(kSkinnedStrip));
   ASSERT_TRUE(read.shape);
   TSSkinMesh& parent = skinMesh(*read.shape, 0);
   TSSkinMesh& child = skinMesh(*read.shape, 1);
   EXPECT_EQ(child.parentMesh, 0);
   EXPECT_EQ(child.weights.address, parent.weights.address);
   EXPECT_EQ(child.nodeIndices.size(), 2);
   EXPECT_EQ(child.vertexIndices.size(), parent.vertexIndices.size());
   EXPECT_TRUE(child.initialVerts.empty());

   // After the plain record: four counts and a guard.
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   child.TSMesh::disassemble(29);
   const U32 plainWords = buffer.getWordCount();
   buffer.beginWrite();
   child.disassemble(29);
   EXPECT_EQ(buffer.getWordCount(), plainWords + 5);
   buffer.beginWrite();
   parent.TSMesh::disassemble(29);
   const U32 parentPlain = buffer.getWordCount();
   buffer.beginWrite();
   parent.disassemble(29);
   // Two bind transforms, seven pairs of three words, two node indices.
   EXPECT_EQ(buffer.getWordCount(), parentPlain + 5 + 2 * 16 + 7 * 3 + 2);
   buffer.beginWrite();
}

TEST(SkinMesh, BoneTablesOutOfRangeAreRefused)
{
   struct Case
   {
      const char* what;
      void (*damage)(TSSkinMesh&);
   };
   const Case cases[] = {
      {"vertex past the end", [](TSSkinMesh& m) { m.vertexIndices[0] = 6; }},
      {"negative vertex", [](TSSkinMesh& m) { m.vertexIndices[0] = -1; }},
      {"bone past the end", [](TSSkinMesh& m) { m.boneIndices[1] = 2; }},
      {"node past the end", [](TSSkinMesh& m) { m.nodeIndices[1] = 2; }},
      {"weight not a number", [](TSSkinMesh& m) { m.weights[0] = std::nanf(""); }},
      {"infinite weight",
       [](TSSkinMesh& m) { m.weights[2] = std::numeric_limits<F32>::infinity(); }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      std::unique_ptr<TSShape> shape = makeShape(kSkinnedStrip);
      ASSERT_TRUE(shape);
      c.damage(skinMesh(*shape, 0));
      ReadResult read = readBytes(writeShapeBytes(*shape, 29));
      EXPECT_FALSE(read.shape);
      EXPECT_EQ(read.lines, kBadShapeFile);
   }
}

namespace {

/// A plain crate with a sequence of its own, a skinned body in two details
/// and a skinned hand in the first only: older files list the skins as
/// body-high, hand-high, then body-low.
const char* const kSkinsApart = R"(version 29
node root
node arm parent root translate 0 0 1
object crate node root
mesh box 1 1 1
mesh box 1 1 1
object body subtree 0
mesh raw skin
vertex 0 0 0
bone root 1
vertex 1 0 0
bone arm 1
vertex 0 0 1
bone arm 1
tris 0 1 2
mesh raw skin
vertex 0 0 0
bone root 1
vertex 0 0 2
bone arm 1
vertex 2 0 0
bone root 1
vertex 2 0 2
bone arm 1
strip 0 1 2 3
object hand subtree 0
mesh raw skin
vertex 0 0 1
bone arm 1
vertex 1 0 1
bone arm 1
vertex 0 1 1
bone arm 1
tris 0 1 2
detail high 32
detail low 8 objectdetail 1
sequence fade keys 2
objectvis crate 1 0
)";

/// Where the per-detail skin ranges lie among the 32-bit words of a file
/// from writeShapeBytes: after them come a guard, the skin records and a
/// last guard.
size_t skinRangeWord(const TSShape& shape, S32 version)
{
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   shape.disassembleShape(version);
   const size_t all = buffer.getWordCount();
   buffer.beginWrite();
   for (const S32 m : {2, 4, 3})
      shape.meshes[m]->disassemble(version);
   const size_t skinWords = buffer.getWordCount();
   return all - 1 - skinWords - 1 - size_t(shape.details.size()) * 2;
}

} // namespace

TEST(SkinMesh, OlderFilesKeepSkinsApartAndReadThemAsObjectsOfTheirOwn)
{
   std::unique_ptr<TSShape> shape = makeShape(kSkinsApart);
   ASSERT_TRUE(shape);
   // From version 23 on skins are meshes like any other.
   ReadResult current = readBytes(writeShapeBytes(*shape, 23));
   ASSERT_TRUE(current.shape);
   EXPECT_EQ(current.shape->objects.size(), 3);
   EXPECT_EQ(skinMesh(*current.shape, 4).verts.size(), 3);

   for (const S32 version : {19, 21, 22})
   {
      SCOPED_TRACE(version);
      ReadResult read = readBytes(writeShapeBytes(*shape, version));
      ASSERT_TRUE(read.shape);
      TSShape& s = *read.shape;

      // The file's objects keep their places, without their skins.
      ASSERT_EQ(s.objects.size(), 5);
      EXPECT_NE(s.meshes[0], nullptr);
      for (S32 m = 2; m < 5; ++m)
         EXPECT_EQ(s.meshes[m], nullptr) << m;
      // New objects: body-high with body-low, then hand-high alone (no
      // empty slot after its last skin).
      const S32 first = 5;
      const TSShape::Object& body = s.objects[3];
      const TSShape::Object& hand = s.objects[4];
      EXPECT_EQ(body.nameIndex, 0);
      EXPECT_EQ(body.nodeIndex, -1);
      EXPECT_EQ(body.startMeshIndex, first);
      EXPECT_EQ(body.numMeshes, 2);
      EXPECT_EQ(hand.startMeshIndex, first + 2);
      EXPECT_EQ(hand.numMeshes, 1);
      ASSERT_EQ(s.meshes.size(), first + 3);
      const S32 expectVerts[] = {3, 4, 3};
      const Point3F expectFirst[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}};
      for (S32 i = 0; i < 3; ++i)
      {
         TSSkinMesh& mesh = skinMesh(s, first + i);
         ASSERT_EQ(mesh.verts.size(), expectVerts[i]);
         expectNear(mesh.verts[0], expectFirst[i]);
         EXPECT_EQ(mesh.nodeIndices.size(), i == 2 ? 1 : 2);
      }
      EXPECT_EQ(s.subTreeNumObjects[0], 5);

      // Their default states follow the file objects' ones; the crate's
      // keys move up past them.
      ASSERT_EQ(s.objectStates.size(), 7);
      for (S32 i = 3; i < 5; ++i)
      {
         EXPECT_EQ(s.objectStates[i].visibility, 1.0f);
         EXPECT_EQ(s.objectStates[i].frameIndex, 0);
         EXPECT_EQ(s.objectStates[i].matFrameIndex, 0);
      }
      EXPECT_EQ(s.sequences[0].baseObjectState, 5);
      EXPECT_EQ(s.objectStates[5].visibility, 1.0f);
      EXPECT_EQ(s.objectStates[6].visibility, 0.0f);
   }
}

TEST(SkinMesh, OlderFilesSkipTheSkinsOfSkippedDetails)
{
   std::unique_ptr<TSShape> shape = makeShape(kSkinsApart);
   ASSERT_TRUE(shape);
   const S32 saved = TSShape::numSkipLoadDetails;
   TSShape::numSkipLoadDetails = 1;
   ReadResult read = readBytes(writeShapeBytes(*shape, 22));
   TSShape::numSkipLoadDetails = saved;
   ASSERT_TRUE(read.shape);
   // The high detail's skins are passed over; the objects keep their slots.
   ASSERT_EQ(read.shape->meshes.size(), 8);
   EXPECT_EQ(read.shape->meshes[5], nullptr);
   EXPECT_NE(read.shape->meshes[6], nullptr);
   EXPECT_EQ(read.shape->meshes[7], nullptr);
   EXPECT_EQ(read.shape->objects[4].numMeshes, 1);
}

TEST(SkinMesh, OlderFilesWithBadSkinRangesAreRefused)
{
   std::unique_ptr<TSShape> shape = makeShape(kSkinsApart);
   ASSERT_TRUE(shape);
   const std::vector<U8> good = writeShapeBytes(*shape, 22);
   const size_t ranges = skinRangeWord(*shape, 22);
   // The file's own ranges: high skins 0-1, low skin 2.
   ASSERT_EQ(wordAt(good, wordOffset(ranges)), 0u);
   ASSERT_EQ(wordAt(good, wordOffset(ranges + 1)), 2u);
   ASSERT_EQ(wordAt(good, wordOffset(ranges + 2)), 2u);
   ASSERT_EQ(wordAt(good, wordOffset(ranges + 3)), 1u);
   struct Case
   {
      const char* what;
      size_t word;
      U32 value;
   } cases[] = {
      {"a range past the skins", ranges + 1, 3},
      {"a negative first skin", ranges, 0xFFFFFFFF},
      {"a negative count", ranges + 3, 0xFFFFFFFF},
      {"ranges giving skins twice", ranges + 2, 3},
      {"a huge count", ranges + 2, 0x7FFFFFFF},
   };
   for (const Case& c : cases)
   {
      std::vector<U8> bytes = good;
      setWord(bytes, wordOffset(c.word), c.value);
      ReadResult read = readBytes(bytes);
      EXPECT_FALSE(read.shape) << c.what;
      EXPECT_EQ(read.lines, kBadShapeFile) << c.what;
   }

   // A skin count beyond what the file holds (word 15 of a version-22
   // header, after the mesh count).
   std::vector<U8> bytes = good;
   ASSERT_EQ(wordAt(bytes, wordOffset(15)), 3u);
   setWord(bytes, wordOffset(15), 1000000);
   ReadResult read = readBytes(bytes);
   EXPECT_FALSE(read.shape);
   EXPECT_EQ(read.lines, kBadShapeFile);
}

TEST(SkinMesh, AGeneratedMeshFollowsItsOneBoneFromWhereItWasPlaced)
{
   ReadResult read = readBytes(describedBytes(R"(version 29
node root
node arm parent root translate 0 0 1 rotate 0 0 1 90
object limb subtree 0
mesh box 1 1 1 skin arm at 0 0 2
detail d0 2
)"));
   ASSERT_TRUE(read.shape);
   TSSkinMesh& mesh = skinMesh(*read.shape, 0);
   EXPECT_EQ(mesh.nodeIndices.size(), 1);
   EXPECT_EQ(mesh.vertexIndices.size(), mesh.verts.size());
   TSShapeInstance instance(read.shape.get(), false);
   Skinned skinned = skin(mesh, instance);
   ASSERT_EQ(skinned.positions.size(), size_t(mesh.verts.size()));
   for (size_t v = 0; v < skinned.positions.size(); ++v)
   {
      expectNear(skinned.positions[v], mesh.verts[S32(v)]);
      EXPECT_NEAR(skinned.positions[v].z, 2.0f, 0.5f + 1e-5f);
   }
   // Lifting the bone lifts the whole box.
   instance.nodeTransforms[1].setPosition(Point3F(0, 0, 3));
   skinned = skin(mesh, instance);
   for (size_t v = 0; v < skinned.positions.size(); ++v)
      expectNear(skinned.positions[v], mesh.verts[S32(v)] + Point3F(0, 0, 2));
}
