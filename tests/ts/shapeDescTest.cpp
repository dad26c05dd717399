// Shape descriptions: what they make, and errors named by their line.
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"

namespace {

// Turns text descriptions into shapes and checks the exact error messages, the generated geometry
// and the layout of animation keys. errorOf parses the text, checks that it reads back and builds
// the shape, and returns the first error or an empty string. The steps run in that order since the
// later ones need a parsed description. The other two tests go through makeShape, which fails the
// test itself on an error, and look straight into the shape's arrays.
std::string errorOf(const std::string& text)
{
   ShapeDesc desc;
   std::string error;
   if (!parseShapeDesc(text.c_str(), desc, error) || !checkReadsBack(desc, error))
      return error;
   std::unique_ptr<TSShape> shape(buildShape(desc, error));
   return shape ? "" : error;
}

} // namespace

TEST(ShapeDesc, ErrorsNameTheirLine)
{
   struct Case
   {
      // The grid of 110 by 110 cells is chosen for its size: 110 * 110 * 2 triangles of three
      // indices are 72600, above the limit of 65535.
      const char* text;
      // Compared as a whole, so rewording a message means changing it here too. The last case
      // concerns the description as a whole and carries no line.
      const char* error;
   } cases[] = {
      {"node a\nfrobnicate\n", "line 2: unknown statement 'frobnicate'"},
      {"version 30\n", "line 1: version 30: only 14 to 29 are written"},
      {"version 13\n", "line 1: version 13: only 14 to 29 are written"},
      {"node a parent b\n", "line 1: no node 'b'"},
      {"node a parent b\nnode b parent a\n", "line 1: node 'a' is its own ancestor"},
      {"node a\nnode b\nnode c parent a\n", "line 3: the nodes of a tree are declared together"},
      {"mesh box 1 1 1\n", "line 1: a mesh needs an object before it"},
      {"object o subtree 0\nmesh cone 1\n", "line 2: unknown mesh kind 'cone'"},
      {"object o subtree 0\nmesh box 1 x 1\n", "line 2: the box's size: 'x' is not a number"},
      {"object o subtree 0\nmesh box 1 1 1 material stone\n", "line 2: no material 'stone'"},
      {"object o subtree 0\nmesh raw\nvertex 0 0 0\ntris 0 0\n", "line 2: a triangle list holds whole triangles"},
      {"object o subtree 0\nmesh raw\nvertex 0 0 0\ntris 0 0 1\n", "line 2: index 1 is not below the 1 vertices of a frame"},
      {"object o subtree 0\nmesh grid 2 2 1 1 height \"x +\"\n", "line 2: formula x +: missing value"},
      {"object o subtree 0\nmesh grid 110 110 1 1\n", "line 2: a primitive starts within and holds at most 65535 indices"},
      {"object o subtree 0\nmesh box 1 1 1 color 1 2 3 4\nversion 25\n", "line 2: vertex colours: only in version 26 and later"},
      {"version 27\nmaterial m shader 0\nshader toon\n", "line 2: a shader: only in version 28 and later"},
      {"node n\nsequence s keys 2\nspin m 0 0 1\n", "line 3: no node 'm'"},
      {"node n\nsequence s keys 2\ntranslate n 1 2 3\n", "line 3: 1 keys given, the sequence has 2"},
      {"node n\nsequence s keys 1\nscale n uniform 2\nversion 21\n", "line 3: scale keys: only in version 22 and later"},
      {"version 23\nsequence s\nwalk 1 0 2\n", "line 3: versions 22 and 23 hold no ground frames"},
      {"version 22\nnode n\nsequence s keys 2\nspin n 0 0 1\nground 0 0 0 0 1 1 1 90\n",
       "line 5: versions 22 and 23 hold no ground frames"},
      {"object o subtree 0\nmesh raw\nvertex 0 0 0\nvertex 1 0 0\nstrip 0 1\n",
       "line 5: a strip has at least three indices"},
      {"object o subtree 0\nmesh raw\nvertex 0 0 0\nfan material none 0\n",
       "line 4: a fan has at least three indices"},
      {"rotate n 0 0 1 90\n", "line 1: 'rotate' needs a sequence before it"},
      {"node \"a\n", "line 1: a quoted word has no end"},
      {"detail d 1 subtree 2\nsmallest 0 5\n", "the smallest visible detail 5 is not one of the 1 details"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(ShapeDesc, GeneratorsMakeClosedOutwardMeshes)
{
   std::unique_ptr<TSShape> shape = makeShape(R"desc(version 29
object o subtree 0
mesh box 2 2 2
mesh sphere 1 8 6
mesh cylinder 1 2 8
mesh capsule 0.5 1 8 4
mesh grid 4 3 1 1 height "sin(x) + y * 0.5 - 2^2 / abs(-4) + sqrt(4) - cos(0)"
mesh quad 2 2 as fan
)desc");
   ASSERT_TRUE(shape);
   // Just the first four meshes are closed bodies; the grid and the quad are open surfaces with no
   // inside to test.
   for (S32 i = 0; i < 4; ++i)
   {
      TSMesh& mesh = *shape->meshes[i];
      EXPECT_TRUE(mesh.buildConvexHull()) << i;
      // From the middle every ray out leaves through a face: no hit from inside.
      EXPECT_FALSE(mesh.castRay(0, mesh.bounds.getCenter(), Point3F(9, 9, 9), nullptr)) << i;
      // The way in from outside must hit, which together with the miss above shows that the faces
      // point outward. The start lies slightly off the x axis through the centre.
      EXPECT_TRUE(mesh.castRay(0, Point3F(9, 0.1f, 0.2f) + mesh.bounds.getCenter(),
                               mesh.bounds.getCenter(), nullptr))
         << i;
   }
   // Heights: sin(x) + y / 2 - 1 + 2 - 1.
   const TSMesh& grid = *shape->meshes[4];
   // Four by three cells have five by four corners, stored in rows of five along x. Index 5 * 2 +
   // 3 is therefore x = 3, y = 2, where the height is sin(3) + 1 - 1 + 2 - 1 = sin(3) + 1.
   EXPECT_EQ(grid.verts.size(), 5 * 4);
   EXPECT_NEAR(grid.verts[5 * 2 + 3].z, std::sin(3.0f) + 1.0f, 1e-5f);
   // Each cell is cut into two triangles, 24 in all.
   EXPECT_EQ(grid.getNumPolys(), 4 * 3 * 2);
   // The primitive's kind shares matIndex with other bits, so it is masked out before comparing.
   EXPECT_EQ(shape->meshes[5]->primitives[0].matIndex & TSMesh::Primitive::TypeMask,
             TSMesh::Primitive::Fan);
}

TEST(ShapeDesc, KeysAreLaidOutMemberByMember)
{
   std::unique_ptr<TSShape> shape = makeShape(R"(version 29
node a
node b parent a translate 1 0 0
node c parent a
object oa node a
object ob node b
sequence one keys 2
move b 0 2 0
spin c 0 0 1
rotate a 1 0 0 0 90
objectvis ob 1 0
frame oa 3 4
sequence two keys 3 cyclic blend priority 5
pulse a 0.5
scale b aligned 1 1 1 2 2 2 3 3 3
)");
   ASSERT_TRUE(shape);
   const TSShape& s = *shape;
   const TSShape::Sequence& one = s.sequences[0];
   EXPECT_EQ(one.baseRotation, 0);
   // Rotations of a (node 0), then c (node 2): two keys each.
   ASSERT_EQ(s.nodeRotations.size(), 4u);
   EXPECT_EQ(s.nodeRotations[0], Quat16());
   EXPECT_NE(s.nodeRotations[1], Quat16());
   // Move keys are added to the node's own place: b stands at (1, 0, 0), so the offset (0, 2, 0)
   // gives (1, 2, 0).
   EXPECT_EQ(s.nodeTranslations, (std::vector<Point3F>{{1, 0, 0}, {1, 2, 0}}));
   // Object states: the two defaults, then both objects' two keys.
   EXPECT_EQ(one.baseObjectState, 2);
   // Two defaults and two objects with two keys each make six: oa has 2 and 3, ob has 4 and 5.
   ASSERT_EQ(s.objectStates.size(), 6);
   EXPECT_EQ(s.objectStates[2].frameIndex, 3);
   EXPECT_EQ(s.objectStates[3].frameIndex, 4);
   EXPECT_EQ(s.objectStates[5].visibility, 0.0f);
   // ob has only visibility keys, so its frame stays at the default 0.
   EXPECT_EQ(s.objectStates[5].frameIndex, 0);
   // The bits are object numbers: ob is 1 and oa is 0.
   EXPECT_TRUE(one.visibilityMatters.test(1) && one.frameMatters.test(0));
   EXPECT_EQ(one.dirtyFlags, U32(TSShape::TransformDirty | TSShape::FrameDirty));

   // One scale kind a sequence: the richest its keys use.
   const TSShape::Sequence& two = s.sequences[1];
   // Node a has uniform scales and b aligned ones, so both are stored as aligned.
   EXPECT_EQ(two.flags & TSShape::AnyScale, U32(TSShape::AlignedScale));
   EXPECT_TRUE(two.flags & TSShape::Cyclic && two.flags & TSShape::Blend);
   EXPECT_EQ(two.priority, 5);
   // Two nodes with three keys each: a fills 0 to 2 and b fills 3 to 5, which makes index 4 the
   // second key of b.
   ASSERT_EQ(s.nodeAlignedScales.size(), 6u);
   EXPECT_EQ(s.nodeAlignedScales[0], Point3F(1, 1, 1));
   EXPECT_EQ(s.nodeAlignedScales[4], Point3F(2, 2, 2));
}
