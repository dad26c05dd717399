// The shape resource: the links and counts init rebuilds, lookups, the
// trigger table, image-file lists, bounds and hull data.
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

// Nodes are numbered as stored, so root is node 1 and its children are nodes 0 and 2. In each
// chain the first link holds the lowest index and -1 ends it.
TEST(Shape, InitLinksNodesObjectsAndDecalsInOrder)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
node child1 parent root
node root
node child2 parent @1
node grandchild parent child1
object a node root
object b node child1
object c node root
object floating subtree 0
decal d1 object a
decal d2 object c
decal d3 object a
)");
   ASSERT_TRUE(shape);
   const auto& nodes = shape->nodes;
   // A parent stored after its child still links; children in node order.
   EXPECT_EQ(nodes[1].firstChild, 0);
   EXPECT_EQ(nodes[0].nextSibling, 2);
   EXPECT_EQ(nodes[2].nextSibling, -1);
   EXPECT_EQ(nodes[0].firstChild, 3);
   EXPECT_EQ(nodes[3].firstChild, -1);
   EXPECT_EQ(nodes[1].firstObject, 0);
   // Objects 0 and 2 both hang on root, so the chain steps over object 1, which belongs to child1.
   EXPECT_EQ(shape->objects[0].nextSibling, 2);
   EXPECT_EQ(shape->objects[2].nextSibling, -1);
   EXPECT_EQ(nodes[0].firstObject, 1);
   // An object without a node is in no node's chain and keeps -1.
   EXPECT_EQ(shape->objects[3].nodeIndex, -1);
   EXPECT_EQ(shape->objects[0].firstDecal, 0);
   // Object a owns decals 0 and 2, and the chain again passes over the one between them, which is
   // owned by c.
   EXPECT_EQ(shape->decals[0].nextSibling, 2);
   EXPECT_EQ(shape->objects[2].firstDecal, 1);
   EXPECT_EQ(shape->objects[1].firstDecal, -1);
}

// A lookup takes two steps: findName turns text into a name index regardless of case, and the
// other finders search for that index.
TEST(Shape, Lookups)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
node Hip
node KNEE parent Hip
object Leg node KNEE
detail Detail64 64
detail COLLISION-1 -1
sequence Walk
sequence run
)");
   ASSERT_TRUE(shape);
   const TSShape& s = *shape;
   EXPECT_EQ(s.findNode(s.findName("knee")), 1);
   EXPECT_EQ(s.findNode(s.findName("HIP")), 0);
   EXPECT_EQ(s.findObject(s.findName("leg")), 0);
   EXPECT_EQ(s.findDetail(s.findName("collision-1")), 1);
   EXPECT_EQ(s.findSequence(s.findName("WALK")), 0);
   EXPECT_EQ(s.findSequence(s.findName("Run")), 1);
   EXPECT_EQ(s.findName("nothing"), -1);
   // An unknown name gives -1, and the finders must pass it on as -1, so the two steps can be
   // chained without a check between them.
   EXPECT_EQ(s.findNode(-1), -1);
   EXPECT_EQ(s.findSequence(-1), -1);
   // Case is ignored only in the search; the name comes back as it was spelled in the shape.
   EXPECT_STREQ(s.getName(s.findName("knee")), "KNEE");
   EXPECT_TRUE(s.hasCollisionDetail());

   std::unique_ptr<TSShape> col = makeShape("version 29\ndetail Col 1\ndetail Collision2 -1\n");
   ASSERT_TRUE(col);
   // Neither "Col", nor "Collision" without the dash, nor a size of -1 makes a collision detail.
   EXPECT_FALSE(col->hasCollisionDetail());
}

TEST(Shape, TriggerSlotsAreFoundOneAfterAnother)
{
   EXPECT_EQ(TSShape::animTriggerNameHash("FootStep"), TSShape::animTriggerNameHash("footstep"));
   EXPECT_EQ(TSShape::animTriggerNameHash(""), 0);
   // Each step multiplies by 31 and adds the lower-case letter: 97 * 31 + 98 = 3105.
   EXPECT_EQ(TSShape::animTriggerNameHash("ab"), S32('a' * 31 + 'b'));

   std::unique_ptr<TSShape> shape = makeShape("version 29\n");
   ASSERT_TRUE(shape);
   ASSERT_EQ(shape->triggers.size(), size_t(TSShape::TriggerSlots));
   const S32 hash = TSShape::animTriggerNameHash("step");
   shape->triggerNameHashes[3] = hash;
   shape->triggerNameHashes[9] = hash;
   shape->triggers[9].stringB = "second";
   // The second argument is the slot to start from, itself included. To visit all slots of one
   // name, pass the last result plus 1 until -1 comes back: 3, then 9, then none.
   EXPECT_EQ(shape->findTriggerSlot(hash, 0), 3);
   EXPECT_EQ(shape->findTriggerSlot(hash, 4), 9);
   EXPECT_EQ(shape->findTriggerSlot(hash, 10), -1);
   EXPECT_EQ(shape->findTriggerSlot(hash, 254), -1);
   // The empty name's hash is every unnamed slot's.
   EXPECT_EQ(shape->findTriggerSlot(0, 3), 4);
   // True picks stringB and false the other string, which was never set here and so is null.
   EXPECT_STREQ(shape->getTriggerString(9, true), "second");
   EXPECT_EQ(shape->getTriggerString(9, false), nullptr);
   EXPECT_EQ(shape->getTriggerString(300, false), nullptr);
}

TEST(Shape, InitTakesTheLargestScaleKind)
{
   // Without any scale keys the kind is still 2, the same as for uniform ones. The last case puts
   // the larger kind first, so letting the last sequence decide would fail.
   struct Case
   {
      const char* sequences;
      U32 kind;
   } cases[] = {
      {"", 2},
      {"sequence a keys 1\nscale n uniform 2\n", 2},
      {"sequence a keys 1\nscale n arbitrary 1 2 3 0 0 1 45\nsequence b keys 1\nscale n aligned 1 1 2\n", 4},
   };
   for (const Case& c : cases)
   {
      std::unique_ptr<TSShape> shape = makeShape(std::string("version 29\nnode n\n") + c.sequences);
      ASSERT_TRUE(shape);
      EXPECT_EQ(shape->flags & TSShape::ScaleKindMask, c.kind) << c.sequences;
   }
}

TEST(Shape, InitCountsPolygonsAndMergeSlots)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
object a subtree 0
mesh box 1 1 1
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
tris 0 1 2
merge 0 1
object b subtree 0
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
strip 0 1 2
merge 2
detail high 10
detail low 5 objectdetail 1
)");
   ASSERT_TRUE(shape);
   // Detail 0 uses the first mesh of both objects, 12 triangles of the box and 1 from the strip.
   // Detail 1 uses the second, which only object a has.
   EXPECT_EQ(shape->details[0].polyCount, 12 + 1);
   EXPECT_EQ(shape->details[1].polyCount, 1);
   EXPECT_EQ(shape->meshes[0]->mergeBufferStart, 0);
   EXPECT_EQ(shape->meshes[1]->mergeBufferStart, 0);
   // The two merge indices of mesh 1 come before it, so its own slots start at 2.
   EXPECT_EQ(shape->meshes[2]->mergeBufferStart, 2);
   // One entry for each detail, whether or not its hull is ever asked for.
   EXPECT_EQ(shape->convexHullData.size(), 2u);
}

// Nodes a and b have no parent, so each starts a subtree: objects 0 and 1 belong to the first,
// objects 2 to 4 to the second.
TEST(Shape, TranslucentObjectsOfEverySubtree)
{
   const char* text = R"(version 29
material solid
material clear translucent
material clearMap translucent detailmaponly
node a
node b
object a1 node a
mesh box 1 1 1 material solid
object a2 node a
mesh box 1 1 1 material clearMap
object b1 node b
mesh box 1 1 1 material solid
object b2 node b
mesh box 1 1 1 material clear
object b3 node b
mesh box 1 1 1 material solid
)";
   std::unique_ptr<TSShape> shape = makeShape(text);
   ASSERT_TRUE(shape);
   ASSERT_EQ(shape->subTreeFirstTranslucentObject.size(), 2);
   // Subtree 0 has none (a material used only as a map does not count).
   EXPECT_EQ(shape->subTreeFirstTranslucentObject[0], 2);
   EXPECT_EQ(shape->subTreeFirstTranslucentObject[1], 3);
}

// The parent is stored after its child, so the pose cannot be built by simply walking the nodes in
// stored order.
TEST(Shape, BoundsOfADetailInTheDefaultPose)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
node arm parent root translate 0 0 2 rotate 0 0 1 90
node root translate 10 0 0 scale 2 2 2
object a node arm
mesh box 2 4 2
object none subtree 0
mesh box 1 1 1
detail d 1
)");
   ASSERT_TRUE(shape);
   Box3F box;
   // Step by step for x: the box spans -1..1, the quarter turn brings in its y extent -2..2, the
   // scale makes that -4..4 and the root's place 6..14. Moving before scaling would give 16..24
   // instead.
   shape->computeBounds(0, box);
   // The arm's box turns a quarter about z, then takes the root's scale and
   // place: x 6..14, y -2..2, z 2..6; the object without a node adds its
   // own box untransformed.  (Rotations are stored in 16 bits.)
   EXPECT_NEAR(box.min.x, -0.5f, 1e-3f);
   EXPECT_NEAR(box.max.x, 14, 1e-3f);
   EXPECT_NEAR(box.min.y, -2, 1e-3f);
   EXPECT_NEAR(box.max.y, 2, 1e-3f);
   EXPECT_NEAR(box.max.z, 6, 1e-3f);
   EXPECT_NEAR(box.min.z, -0.5f, 1e-3f);
   Box3F untouched(1, 2, 3, 4, 5, 6);
   shape->computeBounds(-1, untouched);
   // A detail of -1 must leave the caller's box as it was.
   EXPECT_EQ(untouched, Box3F(1, 2, 3, 4, 5, 6));
}

TEST(Shape, HullDataWeldsVerticesAndDescribesNeighbourhoods)
{
   // Two triangles with the same normal that share no vertex, and an
   // unused vertex; the box's corners are welded from its 24 vertices.
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
object flat subtree 0
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
vertex 5 5 5
vertex 3 0 0
vertex 4 0 0
vertex 3 1 0
tris 0 2 1 4 6 5
object cube subtree 1
mesh box 2 2 2
detail d 1
detail e 1 subtree 1
)");
   ASSERT_TRUE(shape);
   TSShape::ConvexHullData* hull = shape->getConvexHullData(0);
   ASSERT_TRUE(hull);
   // The data is built once and kept: a second request returns the same pointer.
   EXPECT_EQ(shape->getConvexHullData(0), hull);
   EXPECT_EQ(shape->getConvexHullData(-1), nullptr);
   // The unused vertex 3 is left out and later ones move down, so triangle 4 6 5 becomes 3 5 4.
   ASSERT_EQ(hull->vertices.size(), 6u);
   for (const Point3F& v : hull->vertices)
      EXPECT_NE(v, Point3F(5, 5, 5));
   // Normals are stored per triangle, even when two are equal; the cube below likewise has 12, not
   // 6.
   ASSERT_EQ(hull->faceNormals.size(), 2u);
   // Vertex 0: L = 0 2 1, then the parallel face's 3 5 4 (kept indices).
   const std::vector<U8>& emit = hull->emitStrings[0];
   ASSERT_FALSE(emit.empty());
   // The string is a count and its vertex indices, a count and its edges of 2 bytes, then a count
   // and its faces of 4 bytes. All 6 vertices are listed since the second triangle faces the same
   // way.
   EXPECT_EQ(emit[0], 6);
   // Skips the vertex count, 6 indices, the edge count and the edges, which leaves the position of
   // the face count.
   const size_t faces = 1 + 6 + 1 + emit[7] * 2;
   EXPECT_EQ(emit[faces], 2);
   EXPECT_EQ(emit.size(), size_t(6 + 2 * emit[7] + 4 * 2 + 3));

   TSShape::ConvexHullData* cube = shape->getConvexHullData(1);
   ASSERT_TRUE(cube);
   EXPECT_EQ(cube->vertices.size(), 8u);
   EXPECT_EQ(cube->faceNormals.size(), 12u);
   EXPECT_TRUE(shape->buildConvexHull(1));
}

// Emit strings keep vertex indices in single bytes, and even 20 by 20 points make 400 vertices.
// The result is an empty hull with one console line, not null, so callers have to look at the
// vertices.
TEST(Shape, TooLargeAHullGetsNoData)
{
   std::unique_ptr<TSShape> shape =
      makeShape("version 29\nobject g subtree 0\nmesh grid 20 20 1 1\ndetail d 1\n");
   ASSERT_TRUE(shape);
   ConsoleCapture capture;
   TSShape::ConvexHullData* hull = shape->getConvexHullData(0);
   ASSERT_TRUE(hull);
   EXPECT_TRUE(hull->vertices.empty());
   EXPECT_EQ(capture.texts().size(), 1u);
}

TEST(Shape, ImageFileListsAreReadOnce)
{
   TempFolder folder;
   const char* text = R"(version 29
material plain
ifl water water.ifl
ifl lava LAVA.IFL
ifl missing none.ifl
)";
   std::unique_ptr<TSShape> shape = makeShape(text);
   ASSERT_TRUE(shape);
   // The first frame named with an extension and a count, the second
   // without either, on a last line without a line end; tabs and blanks.
   folder.write("water.ifl", "water1.png 2\n\t water2");
   folder.write("LAVA.IFL", "lava1.png -5\n\nlava2.dds 0\nlava3 3\r\n");
   // Only this call reads the lists, so the files may be written after the shape is made.
   shape->readIflMaterials(folder.path.c_str());
   const TSMaterialList& list = *shape->materialList;
   // Four slots for the named materials, then the frames: 2 for water and 3 for lava. The missing
   // list adds none.
   ASSERT_EQ(list.size(), 4u + 2 + 3);
   EXPECT_STREQ(list.getMaterialName(4), "water1");
   EXPECT_STREQ(list.getMaterialName(5), "water2");
   EXPECT_EQ(list.getFlags(4), TSMaterialList::IflFrame);
   // A frame's reflectance map is its own slot.
   EXPECT_EQ(list.reflectanceMaps[5], 5);
   const TSShape::IflMaterial& water = shape->iflMaterials[0];
   EXPECT_EQ(water.firstFrame, 4);
   EXPECT_EQ(water.numFrames, 2);
   EXPECT_EQ(water.firstFrameOffTimeIndex, 0);
   // Off times add up within a list, in thirtieths of a second: 2, then 2 + 1 for the line without
   // a count.
   EXPECT_FLOAT_EQ(shape->iflFrameOffTimes[0], 2.0f / 30.0f);
   EXPECT_FLOAT_EQ(shape->iflFrameOffTimes[1], 3.0f / 30.0f);
   // Counts below 1 mean 1.
   EXPECT_EQ(shape->iflMaterials[1].numFrames, 3);
   // Lava starts again from zero at entry 2: its counts -5, 0 and 3 give 1 + 1 + 3 = 5 at entry 4.
   EXPECT_FLOAT_EQ(shape->iflFrameOffTimes[4], 5.0f / 30.0f);
   const TSShape::IflMaterial& missing = shape->iflMaterials[2];
   EXPECT_EQ(missing.numFrames, 0);
   // A list that cannot be read leaves the material showing its own slot.
   EXPECT_EQ(missing.firstFrame, missing.materialSlot);

   shape->readIflMaterials(folder.path.c_str());
   // A second call must add nothing; IflInit marks the shape as done.
   EXPECT_EQ(shape->materialList->size(), 9u);
   EXPECT_TRUE(shape->flags & TSShape::IflInit);
}

TEST(Shape, LongImageFileListsStayInBounds)
{
   TempFolder folder;
   std::string lines;
   // Even lines count as 1 and odd ones as 2147483647, so a 32-bit total would overflow at the
   // second frame.
   for (S32 i = 0; i < 10000; ++i)
      lines += "frame" + std::to_string(i) + ".png " + (i % 2 ? "2147483647" : "-2147483648") + "\n";
   folder.write("many.ifl", lines);
   std::unique_ptr<TSShape> shape = makeShape("version 29\nifl many many.ifl\n");
   ASSERT_TRUE(shape);
   shape->readIflMaterials(folder.path.c_str());
   EXPECT_EQ(shape->iflMaterials[0].numFrames, 10000);
   EXPECT_EQ(shape->iflFrameOffTimes.size(), 10000u);
   // One tick added to so large a float can vanish, so equal neighbours are allowed by the factor;
   // a total that wrapped round would fall below it.
   for (size_t i = 1; i < shape->iflFrameOffTimes.size(); ++i)
      EXPECT_GT(shape->iflFrameOffTimes[i], shape->iflFrameOffTimes[i - 1] * 0.999f) << i;
}

TEST(Shape, TheResourceManagerLoadsShapeFiles)
{
   TempFolder folder;
   const std::vector<U8> bytes = describedBytes("version 29\nnode n\n");
   folder.write("good.dts", std::string(bytes.begin(), bytes.end()));
   // The length 5 is given because the text holds zero bytes, at which a plain literal would end.
   folder.write("bad.dts", std::string("\x1d\0\0\0\x05", 5)); // version 29, cut short
   ResourceMgr manager;
   TSShape::registerResourceType(manager);
   TSShape* shape = dynamic_cast<TSShape*>(manager.load((folder.path + "/good.dts").c_str()));
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->nodes.size(), 1);
   EXPECT_STREQ(shape->getFolder(), StringTable->insert(folder.path.c_str()));
   // Capturing starts after the good file, so the lines compared come from the bad one alone.
   ConsoleCapture capture;
   EXPECT_EQ(manager.load((folder.path + "/bad.dts").c_str()), nullptr);
   EXPECT_EQ(capture.texts(), kBadShapeFile);
}
