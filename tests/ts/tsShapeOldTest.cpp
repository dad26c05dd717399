// Shape files of version 18 and older: converted on load into the shape the
// direct layout gives, and refused whole when damaged.
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsSkinMesh.h"

namespace {

/// Two subtrees (nodes 0 to 2 and 3 to 4), a decal, object states, decal
/// states, triggers, ground frames and a frame-animated mesh: what the old
/// layouts hold.
const char* const kOldShape = R"(
material skin
material glass translucent swrap twrap neverenvmap
node root
node arm parent root translate 0 1 0 rotate 0 0 1 45
node hand parent arm
node other
node leaf parent other translate 1 0 0
object body node root
mesh box 1 2 3 material skin
mesh sphere 1 6 4 material glass
object wing node arm
mesh none
mesh quad 1 1 as strip material glass
object loose node other
mesh raw frames 2 material none
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
vertex 0 0 2
vertex 2 0 0
vertex 0 2 0
tris 0 1 2
decal spot object body meshes 2
detail high 64
detail low 16 objectdetail 1
detail far 8 subtree 1
sequence wave cyclic priority 2 duration 2 keys 3 toolbegin 0.5
spin arm 0 0 1
move root 0 0 1
objectvis body 1 0.5 0
frame loose 0 1 0
decalstate spot 0 1 2
trigger 0.25 7 invert
trigger 0.75 7 off
sequence walk blend keys 2
rotate root 1 0 0 0 90
rotate hand 0 1 0 0 45
walk 3 45 4
)";

// The reader's messages are compared whole, so an extra or missing line fails too. An accepted old
// file gives the first line alone; a refused one adds exactly one error, however deep in the file
// the damage lies.
const std::vector<std::string> kOldLine = {"... Shape with old version."};
const std::vector<std::string> kOldRefused = {"... Shape with old version.",
                                              "Error: bad shape file."};

// The same description is written out in the layout of the version asked for, so what differs
// between two results is the version word and the layout, not the content.
std::vector<U8> oldBytes(S32 version)
{
   return describedBytes("version " + std::to_string(version) + " exporter 7\n" + kOldShape);
}

// Copies any container with begin and end into a std::vector of its element type. This lets the
// shape's own array types be compared with each other and with literal lists, and a failure prints
// the elements.
template <class A>
std::vector<std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<A>().begin())>>>
listOf(const A& array)
{
   return {array.begin(), array.end()};
}

} // namespace

TEST(OldShape, EveryOldVersionGivesTheShapeOfTheDirectLayout)
{
   // Version 19 is read directly; the old versions must come out the same.
   ReadResult direct = readBytes(oldBytes(19));
   // The reference must exist before the loop, as every check below reads it through `b`.
   ASSERT_TRUE(direct.shape);
   const TSShape& b = *direct.shape;
   // Runs from the oldest version the writer can produce up to 18, the last one that is converted
   // on load.
   for (S32 version = TSShape::oldestWrittenVersion; version < 19; ++version)
   {
      SCOPED_TRACE(version);
      ReadResult read = readBytes(oldBytes(version));
      ASSERT_TRUE(read.shape);
      EXPECT_EQ(read.lines, kOldLine);
      // readVersion is static and holds the version of the latest read. It is checked right after
      // this read because the next one overwrites it.
      EXPECT_EQ(TSShape::readVersion, version);
      const TSShape& a = *read.shape;

      // Given as numbers and not taken from `b`, so a mistake common to both readers would show:
      // nodes 0 to 2 form the first subtree, 3 and 4 the second.
      EXPECT_EQ(listOf(a.subTreeFirstNode), (std::vector<S32>{0, 3}));
      EXPECT_EQ(listOf(a.subTreeNumNodes), (std::vector<S32>{3, 2}));
      EXPECT_EQ(listOf(a.subTreeNumObjects), listOf(b.subTreeNumObjects));
      EXPECT_EQ(listOf(a.subTreeNumDecals), listOf(b.subTreeNumDecals));
      // The sizes here and below are ASSERTs because the loops after them index both shapes.
      ASSERT_EQ(a.nodes.size(), 5);
      for (S32 i = 0; i < 5; ++i)
         EXPECT_EQ(a.nodes[i].parentIndex, b.nodes[i].parentIndex);
      ASSERT_EQ(a.objects.size(), b.objects.size());
      for (S32 i = 0; i < a.objects.size(); ++i)
         EXPECT_EQ(a.objects[i].startMeshIndex, b.objects[i].startMeshIndex);
      ASSERT_EQ(a.details.size(), 3);
      for (S32 i = 0; i < 3; ++i)
      {
         EXPECT_EQ(a.details[i].size, b.details[i].size);
         EXPECT_EQ(a.details[i].subTreeNum, b.details[i].subTreeNum);
         // The description gives the details no error, and the converted shape must say so with -1
         // instead of a made-up 0, which would read as a perfect detail.
         EXPECT_EQ(a.details[i].averageError, -1.0f);
      }
      // Worked out from the details: the smallest size is 8, that of `far`, which is detail 2.
      EXPECT_EQ(a.smallestVisibleSize, 8.0f);
      EXPECT_EQ(a.smallestVisibleDL, 2);
      EXPECT_EQ(a.names, b.names);

      // The keys, whatever order the file kept them in.
      EXPECT_EQ(a.nodeRotations, b.nodeRotations);
      EXPECT_EQ(a.nodeTranslations, b.nodeTranslations);
      EXPECT_EQ(a.groundTranslations, b.groundTranslations);
      EXPECT_EQ(a.groundRotations, b.groundRotations);
      ASSERT_EQ(a.objectStates.size(), b.objectStates.size());
      for (S32 i = 0; i < a.objectStates.size(); ++i)
      {
         // Compared field by field, so a mismatch names the state's index and the field that is
         // wrong.
         EXPECT_EQ(a.objectStates[i].visibility, b.objectStates[i].visibility) << i;
         EXPECT_EQ(a.objectStates[i].frameIndex, b.objectStates[i].frameIndex) << i;
      }
      ASSERT_EQ(a.decalStates.size(), b.decalStates.size());
      for (S32 i = 0; i < a.decalStates.size(); ++i)
         EXPECT_EQ(a.decalStates[i].frameIndex, b.decalStates[i].frameIndex) << i;
      ASSERT_EQ(a.sequences.size(), 2u);
      for (size_t s = 0; s < 2; ++s)
      {
         const TSShape::Sequence& x = a.sequences[s];
         const TSShape::Sequence& y = b.sequences[s];
         EXPECT_EQ(x.numKeyframes, y.numKeyframes);
         EXPECT_EQ(x.flags, y.flags);
         EXPECT_EQ(x.baseRotation, y.baseRotation) << s;
         // (Bases of kinds a sequence does not animate are not kept.)
         if (s == 0)
         {
            // Only `wave`, sequence 0, animates objects and decals; `walk` turns nodes and has
            // ground frames.
            EXPECT_EQ(x.baseObjectState, y.baseObjectState);
            EXPECT_EQ(x.baseDecalState, y.baseDecalState);
         }
         EXPECT_EQ(x.firstGroundFrame, y.firstGroundFrame);
         EXPECT_EQ(x.numGroundFrames, y.numGroundFrames);
         EXPECT_EQ(x.rotationMatters, y.rotationMatters);
         EXPECT_EQ(x.frameMatters, y.frameMatters);
         EXPECT_EQ(x.decalMatters, y.decalMatters);
         EXPECT_EQ(x.firstTrigger, y.firstTrigger);
         EXPECT_EQ(x.numTriggers, y.numTriggers);
         EXPECT_EQ(x.toolBegin, y.toolBegin);
      }
      // Both triggers belong to `wave`. The first is on at 0.25 and inverts when played backwards;
      // the second sits at 0.75.
      ASSERT_EQ(a.fileTriggerCount, 2);
      EXPECT_TRUE(a.triggers[0].on && a.triggers[0].invertOnReverse);
      EXPECT_EQ(a.triggers[1].pos, 0.75f);

      // Meshes: the same vertices and indices, bounds computed from them.
      ASSERT_EQ(a.meshes.size(), b.meshes.size());
      for (S32 i = 0; i < a.meshes.size(); ++i)
      {
         // A `mesh none` has to stay a null entry at the same index, because objects find their
         // meshes by position in this list.
         ASSERT_EQ(a.meshes[i] != nullptr, b.meshes[i] != nullptr) << i;
         if (!a.meshes[i])
            continue;
         const TSMesh& x = *a.meshes[i];
         const TSMesh& y = *b.meshes[i];
         EXPECT_EQ(listOf(x.verts), listOf(y.verts)) << i;
         EXPECT_EQ(listOf(x.indices), listOf(y.indices)) << i;
         EXPECT_EQ(x.primitives.size(), y.primitives.size()) << i;
         EXPECT_EQ(x.numFrames, y.numFrames);
         EXPECT_EQ(x.vertsPerFrame, y.vertsPerFrame);
         EXPECT_EQ(x.bounds, y.bounds) << i;
         // Held against the reference's bounds, not its cullBox: for a converted mesh the two
         // boxes are the same.
         EXPECT_EQ(x.cullBox, y.bounds) << i;
      }
      ASSERT_TRUE(a.materialList);
      EXPECT_EQ(a.materialList->flags, b.materialList->flags);

      // Written again in its version, the same file.
      EXPECT_EQ(writeShapeBytes(a, version), oldBytes(version));
   }
}

TEST(OldShape, OldExportersMarkTranslucentMaterialsWithoutWrap)
{
   // Exporters up to 115 wrote translucent materials without wrap flags.
   for (S32 exporter : {115, 116})
   {
      // Three materials tell the rule apart: `a` is translucent without wrap, `b` is translucent
      // with wrap, and `c` is not translucent. Only `a` may get bit 0x100, and only from exporter
      // 115; 116 is the first that is taken at its word.
      std::string text = "version 18 exporter " + std::to_string(exporter) +
                         "\nmaterial a translucent\nmaterial b translucent swrap\nmaterial c\n"
                         "node root\n";
      ReadResult read = readBytes(describedBytes(text));
      ASSERT_TRUE(read.shape);
      const std::vector<U32>& flags = read.shape->materialList->flags;
      EXPECT_EQ((flags[0] & 0x100) != 0, exporter == 115);
      EXPECT_EQ(flags[1] & 0x100, 0u);
      EXPECT_EQ(flags[2] & 0x100, 0u);
   }
}

TEST(OldShape, DamagedOldFilesAreRefusedWithOneError)
{
   for (S32 version : {15, 16, 18})
   {
      SCOPED_TRACE(version);
      const std::vector<U8> whole = oldBytes(version);
      // Cut anywhere after the version word: refused.
      for (size_t cut = 4; cut < whole.size(); ++cut)
      {
         ReadResult read = readBytes(std::vector<U8>(whole.begin(), whole.begin() + cut));
         EXPECT_FALSE(read.shape) << cut;
         EXPECT_EQ(read.lines, kOldRefused) << cut;
      }
      // Any four bytes a lying count or index (huge, negative or merely
      // too large, in turn): a shape, or refused with one error.
      const U32 lies[] = {0x7FFFFFF0u, 0xFFFFFFFFu, 0x00010000u};
      // Steps by single bytes, so the false value also straddles two fields, as when a 16-bit
      // value sits beside a count. `at % 3` gives neighbouring offsets different values.
      for (size_t at = 4; at + 4 <= whole.size(); ++at)
      {
         // A fresh copy for each offset keeps the damage to one place at a time.
         std::vector<U8> bytes = whole;
         setWord(bytes, at, lies[at % 3]);
         ReadResult read = readBytes(bytes);
         // Damage to plain data such as a coordinate may still give a shape, so either outcome is
         // accepted. The messages must match the outcome: no error with a shape, and exactly one
         // without.
         EXPECT_EQ(read.lines, read.shape ? kOldLine : kOldRefused) << at;
      }
   }
}

namespace {

/// A version-18 file built value by value: one node, one object whose three
/// meshes are given as their records (type word included).
struct OldFile
{
   std::vector<U8> bytes;

   // Appends the value's bytes as they lie in memory. The argument's type alone decides how many
   // bytes are written, so narrower fields need a cast: `put(0)` would write four bytes where the
   // file has an S16. Returns the builder so that calls can be chained.
   template <class T>
   OldFile& put(T value)
   {
      const U8* at = reinterpret_cast<const U8*>(&value);
      bytes.insert(bytes.end(), at, at + sizeof(T));
      return *this;
   }
   // Each number becomes one four-byte S32, whatever its size, so a list of n numbers adds 4n
   // bytes.
   OldFile& words(std::initializer_list<S32> values)
   {
      for (S32 value : values)
         put(value);
      return *this;
   }
   // A name is its length in a word and then its characters, with no terminating zero.
   OldFile& name(const char* text)
   {
      put(U32(std::strlen(text)));
      bytes.insert(bytes.end(), text, text + std::strlen(text));
      return *this;
   }
};

/// The body of a version-18 mesh record: one triangle, normalCount normals.
void triangleBody(OldFile& f, S32 normalCount = 3)
{
   f.words({1, 1, 3}); // frames, material frames, vertices
   for (F32 v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
      f.put(v);
   // The count is written as given and followed by that many normals, so the record can be read to
   // its end even when the count does not fit the three vertices.
   f.words({0, normalCount}); // no texture coordinates
   // Every third number is 1, so each normal is (0, 0, 1).
   for (S32 i = 0; i < normalCount * 3; ++i)
      f.put(i % 3 == 2 ? 1.0f : 0.0f);
   // One primitive: it starts at index 0, spans 3 indices and has no material. Start and count are
   // 16 bits wide, the material word 32.
   f.words({1});
   f.put(S16(0)).put(S16(3)).put(U32(TSMesh::Primitive::NoMaterial));
   // Three indices, each 16 bits wide.
   f.words({3});
   f.put(S16(0)).put(S16(1)).put(S16(2));
   f.words({3, 0}); // vertices per frame, flags
}

// The reader has no tags to find its place by; it takes the fields in this order and relies on the
// counts. A value added or dropped here shifts everything behind it.
std::vector<U8> oldFile(const std::vector<std::vector<U8>>& meshRecords)
{
   OldFile f;
   f.put(U32(18));
   for (S32 i = 0; i < 11; ++i)
      f.put(1.0f);
   f.words({1, 0, -1});                                   // node "root"
   f.words({1, 1, S32(meshRecords.size()), 0, 0});        // object "thing"
   f.words({0, 0});                                       // decals, IFL materials
   f.words({1, 0, 1, 0, 1, 0});                           // one subtree
   f.words({1});                                          // one default key
   // The default key of the single node: a rotation of four S16 and then a translation of three
   // F32, here zero.
   f.put(S16(0)).put(S16(0)).put(S16(0)).put(S16(0x7FFF));
   f.put(0.0f).put(0.0f).put(0.0f);
   f.words({1}).put(1.0f).words({0, 0});                  // object state
   f.words({0, 0});                                       // decal states, triggers
   f.words({1, 2, 0, 0}).put(10.0f);                      // detail "detail10"
   f.words({0});                                          // sequences
   // The same count as in the object's record above, so that the object owns every mesh in the
   // list.
   f.words({S32(meshRecords.size())});
   for (const std::vector<U8>& record : meshRecords)
      f.bytes.insert(f.bytes.end(), record.begin(), record.end());
   // The order matters: node, object and detail refer to their names by index, 0, 1 and 2.
   f.words({3}).name("root").name("thing").name("detail10");
   f.words({0, 0}); // no material list, no skins
   return f.bytes;
}

// Builds one mesh record: the type word, the triangle body unless the mesh is null, and then what
// `extra` appends. `extra` is a plain function pointer, so the lambdas passed in cannot capture
// anything.
std::vector<U8> meshRecord(S32 type, void (*extra)(OldFile&), S32 normalCount = 3)
{
   OldFile f;
   f.words({type});
   if (type != TSMesh::NullMeshType)
      triangleBody(f, normalCount);
   if (extra)
      extra(f);
   return f.bytes;
}

} // namespace

TEST(OldShape, MeshRecordsOfTypesTwoAndThreeAreReadAndDropped)
{
   // With nothing after its body, a record of type 0 is the base that the other types extend.
   const std::vector<U8> plain = meshRecord(0, nullptr);
   // Type 3: eight-word records, four counted lists and a flag byte.
   const std::vector<U8> type3 = meshRecord(3, [](OldFile& f) {
      // A count of 1 and then the eight words of that one record.
      f.words({1, 1, 2, 3, 4, 5, 6, 7, 8});
      // Four lists, each a count and its words: two words, none, one, none. The empty ones check
      // that a zero count is read as a list and not skipped.
      f.words({2, 9, 9}).words({0}).words({1, 5}).words({0});
      f.put(U8(1));
   });
   // Type 2: a counted list, from version 17 two more, and one word.
   const std::vector<U8> type2 = meshRecord(2, [](OldFile& f) {
      // One list of one word, the two further lists (empty, and two words long), and the closing
      // single word.
      f.words({1, 4}).words({0}).words({2, 1, 2}).words({42});
   });
   // The plain mesh comes last on purpose. If any record before it were read a byte too long or
   // too short, its vertices would no longer come out right.
   ReadResult read = readBytes(oldFile({type3, type2, meshRecord(4, nullptr), plain}));
   ASSERT_TRUE(read.shape);
   EXPECT_EQ(read.lines, kOldLine);
   const TSShape& shape = *read.shape;
   ASSERT_EQ(shape.meshes.size(), 4);
   // Dropped records leave null entries and the list keeps its length of 4, so the mesh indices of
   // the object stay right.
   EXPECT_FALSE(shape.meshes[0] || shape.meshes[1] || shape.meshes[2]);
   ASSERT_TRUE(shape.meshes[3]);
   EXPECT_EQ(shape.meshes[3]->verts.size(), 3);
   // The triangle (0,0,0), (1,0,0), (0,1,0) lies flat in z, so its largest corner is (1, 1, 0).
   // The record itself carries no bounds; they are computed on load.
   EXPECT_EQ(shape.meshes[3]->bounds.max, Point3F(1, 1, 0));
   EXPECT_GT(shape.meshes[3]->radius, 0.0f);
   EXPECT_EQ(shape.names.size(), 3u);
   EXPECT_FALSE(shape.materialList);

   // What the old layout cannot say the direct one could: refused.
   struct Case
   {
      const char* what;
      std::vector<U8> record;
   } bad[] = {
      {"an unknown mesh type", meshRecord(5, nullptr)},
      {"fewer normals than vertices", meshRecord(0, nullptr, 2)},
      {"a type-2 list longer than the file", meshRecord(2, [](OldFile& f) { f.words({1000}); })},
   };
   for (const Case& c : bad)
   {
      // A good mesh stands in front of the bad one, which shows that what was already read is
      // given up too: the result is no shape, not one with a mesh missing.
      ReadResult refused = readBytes(oldFile({plain, c.record}));
      EXPECT_FALSE(refused.shape) << c.what;
      EXPECT_EQ(refused.lines, kOldRefused) << c.what;
   }
}

TEST(OldShape, OldSkinsBecomeObjectsAsInTheDirectLayout)
{
   const std::string body = R"(
node root
node arm parent root translate 0 0 1
object crate node root
mesh box 1 1 1
object body subtree 0
mesh raw skin
vertex 0 0 0
bone root 1
vertex 1 0 0
bone root 0.5 arm 0.5
vertex 0 0 1
bone arm 1
tris 0 1 2
mesh raw skin arm
vertex 0 0 1
vertex 1 0 1
vertex 0 1 1
tris 0 1 2
detail high 32
detail low 8 objectdetail 1
)";
   // Version 22 is read directly and serves as the reference; the same body is then written in the
   // old layouts.
   ReadResult direct = readBytes(describedBytes("version 22\n" + body));
   ASSERT_TRUE(direct.shape);
   for (S32 version : {15, 18})
   {
      ReadResult read = readBytes(describedBytes("version " + std::to_string(version) + "\n" + body));
      ASSERT_TRUE(read.shape) << version;
      const TSShape& a = *read.shape;
      const TSShape& b = *direct.shape;
      // Equal counts show that each skin ends up in an object and a mesh slot as in the direct
      // layout, neither lost nor added twice. They also guard the indexing below.
      ASSERT_EQ(a.objects.size(), b.objects.size());
      ASSERT_EQ(a.meshes.size(), b.meshes.size());
      for (S32 i = 0; i < a.meshes.size(); ++i)
      {
         ASSERT_EQ(a.meshes[i] != nullptr, b.meshes[i] != nullptr) << i;
         if (!a.meshes[i])
            continue;
         EXPECT_EQ(a.meshes[i]->meshType, b.meshes[i]->meshType) << i;
         EXPECT_EQ(listOf(a.meshes[i]->verts), listOf(b.meshes[i]->verts)) << i;
      }
      // The skin tables of every skinned mesh.
      S32 skins = 0;
      // Counted along the way, so that the comparisons cannot pass by finding no skins, or by
      // matching one empty table with another.
      size_t weights = 0;
      for (S32 i = 0; i < a.meshes.size(); ++i)
         if (a.meshes[i] && (a.meshes[i]->meshType & TSMesh::TypeMask) == TSMesh::SkinMeshType)
         {
            ++skins;
            // The mesh type tested just above is what makes this unchecked cast valid for `a`.
            const auto& x = static_cast<const TSSkinMesh&>(*a.meshes[i]);
            weights += size_t(x.weights.size());
            const auto& y = static_cast<const TSSkinMesh&>(*b.meshes[i]);
            EXPECT_EQ(listOf(x.weights), listOf(y.weights)) << i;
            EXPECT_EQ(listOf(x.vertexIndices), listOf(y.vertexIndices)) << i;
            EXPECT_EQ(listOf(x.boneIndices), listOf(y.boneIndices)) << i;
            EXPECT_EQ(listOf(x.nodeIndices), listOf(y.nodeIndices)) << i;
            // Only the number of initial transforms is compared, not their values.
            EXPECT_EQ(x.initialTransforms.size(), y.initialTransforms.size()) << i;
         }
      // `body` has two skinned meshes, one for each detail; the box of `crate` is not a skin.
      EXPECT_EQ(skins, 2);
      EXPECT_GT(weights, 0u);
   }
}

TEST(OldShape, AParentOfAParentIsCheckedBeforeTheWalkUp)
{
   // Node 0 hangs on node 1, whose own parent lies far outside the nodes.
   std::vector<U8> bytes = describedBytes("version 18\nnode leaf parent root\nnode root\n");
   // The offset of the second node's parent: the version word (4), eleven words (44), the node
   // count (4), the whole first node of name and parent (8), and the second node's name (4), 64 in
   // all.
   const size_t secondParent = 4 + 11 * 4 + 4 + 2 * 4 + 4;
   // Guards the sum above: the second node is the root, whose parent is -1. If the layout ever
   // changes, this stops the test before it damages some other field.
   ASSERT_EQ(wordAt(bytes, secondParent), U32(-1));
   // The first node's parent, 1, is still in range, so checking only a node's own parent on the
   // way up would miss this. Following 100000 would read far past the two nodes.
   setWord(bytes, secondParent, 100000);
   ReadResult read = readBytes(bytes);
   EXPECT_FALSE(read.shape);
   EXPECT_EQ(read.lines, kOldRefused);
}
