// Drawing shape instances with every OpenGL call recorded: skinned buffers
// per instance and frame, which objects a detail draws in each pass, motion
// trails, the skeleton, and the detail-map bit.
#include "shapeRenderTest.h"
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsSkinMesh.h"

namespace {

/// Three objects on two nodes; the last is translucent, so detail 0 draws
/// two opaque objects, then one translucent.
const char* const kThreeObjects = R"(version 29
material glass translucent
node root
node tip parent root translate 0 0 2
object a node root
mesh box 1 1 1
object b node tip
mesh box 1 1 1
object c node tip
mesh box 1 1 1 material glass
detail d0 2
)";

// Fixture for the drawing tests. `rec`, inherited from the base, records the GL calls, so a test
// proves what was drawn by counting or capturing calls, not by reading pixels.
class ShapeInstanceRenderTest : public ShapeRenderTest
{
protected:
   // The two pass switches are static, so a value left behind would change what later tests draw.
   // Resetting them here also covers a test that an ASSERT ends halfway.
   void TearDown() override
   {
      TSShapeInstance::smRenderOpaqueOnly = false;
      TSShapeInstance::smRenderTranslucentOnly = false;
      ShapeRenderTest::TearDown();
   }

   // Takes the description through its byte form and the reader, not straight to a shape. The
   // check is an EXPECT because ASSERT cannot return from a function with a value; a failed read
   // comes back as null, so callers must ASSERT the result before using it.
   std::unique_ptr<TSShape> read(const char* text)
   {
      ReadResult result = readBytes(describedBytes(text));
      EXPECT_TRUE(result.shape);
      return std::move(result.shape);
   }

   /// glDrawElements calls of one render of the instance.
   size_t draws(TSShapeInstance& instance, S32 detail = 0)
   {
      // Cleared first, so the count covers this render alone and not the draws of earlier calls.
      rec.clear();
      instance.render(detail, 1.0f);
      return rec.count("glDrawElements");
   }
};

} // namespace

TEST_F(ShapeInstanceRenderTest, PassesAndObjectsDecideWhatIsDrawn)
{
   std::unique_ptr<TSShape> shape = read(kThreeObjects);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   // A box is 12 triangles in one primitive: one draw per object.
   EXPECT_EQ(draws(instance), 3u);
   // The shape has detail 0 only: -1 means no detail and 1 is past the end, and both must draw
   // nothing.
   EXPECT_EQ(draws(instance, -1), 0u);
   EXPECT_EQ(draws(instance, 1), 0u);
   // The render without arguments takes the instance's current detail, so -1 has to silence that
   // path too.
   instance.setCurrentDetail(-1);
   rec.clear();
   instance.render();
   EXPECT_EQ(rec.count("glDrawElements"), 0u);

   // The two passes must split the three draws without overlap: a and b are opaque (2), c is glass
   // (1).
   TSShapeInstance::smRenderOpaqueOnly = true;
   EXPECT_EQ(draws(instance), 2u);
   TSShapeInstance::smRenderOpaqueOnly = false;
   TSShapeInstance::smRenderTranslucentOnly = true;
   EXPECT_EQ(draws(instance), 1u);
   TSShapeInstance::smRenderTranslucentOnly = false;

   // Objects b and c share a node: one push of its matrix for both.
   const S32 depth = getMatrixDepth(MatrixWorld);
   // The depth was taken before this render, so an unbalanced push or pop of a node matrix shows
   // up as a different depth afterwards.
   rec.clear();
   instance.render(0, 1.0f);
   EXPECT_EQ(getMatrixDepth(MatrixWorld), depth);
   // The render context is shared by all instances. It must be withdrawn after drawing, or it
   // would go on pointing at this instance's node transforms.
   EXPECT_EQ(TSShapeInstance::getRenderContext().nodeTransforms, nullptr);

   // Object a is switched off and b is faded to 0.01, which is too faint to draw, so c alone
   // remains of the three.
   instance.meshObjects[0].enabled = false;
   instance.meshObjects[1].visibility = 0.01f;
   EXPECT_EQ(draws(instance), 1u);

   // An object out of view is dropped.
   instance.meshObjects[0].enabled = true;
   // Both objects are made drawable again first, so the zero below can come only from the changed
   // world matrix.
   instance.meshObjects[1].visibility = 1.0f;
   MatrixF away(Point3F(0, 0, 0), Point3F(0, -50, 0));
   setMatrix(MatrixWorld, &away);
   EXPECT_EQ(draws(instance), 0u);
}

TEST_F(ShapeInstanceRenderTest, ATranslucentFirstObjectLeavesTheOpaquePassEmpty)
{
   std::unique_ptr<TSShape> shape = read(R"(version 29
material glass translucent
object c subtree 0
mesh box 1 1 1 material glass
detail d0 2
)");
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   // The subtree's single object is translucent, so its opaque range is empty. The opaque pass
   // must draw nothing instead of starting at the first object.
   EXPECT_FALSE(instance.hasSolid());
   EXPECT_TRUE(instance.hasTranslucency());
   TSShapeInstance::smRenderOpaqueOnly = true;
   EXPECT_EQ(draws(instance), 0u);
   TSShapeInstance::smRenderOpaqueOnly = false;
   EXPECT_EQ(draws(instance), 1u);
}

TEST_F(ShapeInstanceRenderTest, EachInstanceDrawnInAFrameGetsItsOwnSkinBuffer)
{
   std::unique_ptr<TSShape> shape = read(R"(version 29
node root
object skin subtree 0
mesh box 1 1 1 skin root
detail d0 2
)");
   ASSERT_TRUE(shape);
   // The cast is unchecked; it holds because `skin root` in the description makes this mesh a
   // skin.
   TSSkinMesh& mesh = *static_cast<TSSkinMesh*>(shape->meshes[0]);
   TSShapeInstance first(shape.get(), false), second(shape.get(), false);
   // The second frame is the one that shows reuse: buffers are handed out from the start again, so
   // `first` gets buffer 0 in both frames and the mesh still owns two, not four.
   for (S32 frame = 0; frame < 2; ++frame)
   {
      SCOPED_TRACE(frame);
      beginFrame();
      first.render(0, 1.0f);
      second.render(0, 1.0f);
      endFrame();
      EXPECT_NE(first.meshObjects[0].vertexBuffer, second.meshObjects[0].vertexBuffer);
      EXPECT_EQ(first.meshObjects[0].vertexBuffer, mesh.vertexBuffers[0]);
      EXPECT_EQ(mesh.vertexBuffers.size(), 2u);
   }
}

TEST_F(ShapeInstanceRenderTest, MotionTrailsDrawRibbonsThatFade)
{
   std::unique_ptr<TSShape> shape = read(kThreeObjects);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   // Joins nodes 0 and 1, which lie 2 apart along z, with a lifetime of 1 second.
   const S32 slot = instance.addMotionTrail(0, 1, ColorF(1.0f, 0.5f, 0.0f, 1.0f), "", 1.0f);
   ASSERT_EQ(slot, 0);
   DrawCapture capture(rec);
   const MatrixF identity;
   const Point3F one(1, 1, 1);
   // One update leaves one point, and a ribbon needs two to span, so nothing is drawn yet.
   instance.updateMotionTrails(0.25f, identity, one);
   instance.renderMotionTrails();
   EXPECT_TRUE(DrawCapture::primitives().empty());

   // The second update ages the first point by 0.25 / 1.0 to a life of 0.75 and adds a fresh one.
   // Alpha is then 0.75 x 255 = 191.25, cut to 191, against 255 for the new point.
   instance.updateMotionTrails(0.25f, identity, one);
   instance.renderMotionTrails();
   ASSERT_EQ(DrawCapture::primitives().size(), 1u);
   const CapturedPrimitive& strip = DrawCapture::primitives()[0];
   EXPECT_EQ(strip.mode, GLenum(GL_TRIANGLE_STRIP));
   ASSERT_EQ(strip.vertices.size(), 4u);
   // Oldest first: node A then node B of each point, alpha by its life.
   const U8 alphas[] = {191, 191, 255, 255};
   // Node A is at z 0 and node B at z 2. The instance does not move between updates, so both
   // points repeat the pair.
   const F32 z[] = {0, 2, 0, 2};
   // u runs along the ribbon from the oldest point (0) to the newest (1); v, checked below, runs
   // across it from node A to node B.
   const F32 u[] = {0, 0, 1, 1};
   for (size_t i = 0; i < 4; ++i)
   {
      SCOPED_TRACE(i);
      EXPECT_EQ(strip.vertices[i].a, alphas[i]);
      EXPECT_EQ(strip.vertices[i].r, 255);
      // 0.5 x 255 = 127.5 is cut, not rounded up, to 127.
      EXPECT_EQ(strip.vertices[i].g, 127);
      EXPECT_EQ(strip.vertices[i].z, z[i]);
      EXPECT_EQ(strip.vertices[i].u, u[i]);
      EXPECT_EQ(strip.vertices[i].v, F32(i % 2));
   }
}

TEST_F(ShapeInstanceRenderTest, TheSkeletonHasThreeAxesPerNodeAndALinePerLink)
{
   std::unique_ptr<TSShape> shape = read(kThreeObjects);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   DrawCapture capture(rec);
   instance.renderSkeleton(MatrixF(), Point3F(1, 1, 1));
   ASSERT_EQ(DrawCapture::primitives().size(), 1u);
   const CapturedPrimitive& lines = DrawCapture::primitives()[0];
   EXPECT_EQ(lines.mode, GLenum(GL_LINES));
   // Two nodes with three axes each make 6 lines, the link from tip to root makes 7, and two
   // vertices a line give 14.
   EXPECT_EQ(lines.vertices.size(), size_t(2 * (3 * 2 + 1)));
}

TEST_F(ShapeInstanceRenderTest, NoWindowNoSnapshot)
{
   std::unique_ptr<TSShape> shape = read(kThreeObjects);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   MatrixF camera;
   EXPECT_EQ(instance.renderSnapshot(16, 16, false, camera, 0, 1.0f, true), nullptr);
}

TEST_F(ShapeInstanceRenderTest, DetailMapMaterialsMarkTheirMeshes)
{
   TextureFolder textures({"wood.png", "grain.png", "plain.png"});
   TSShape::setTexturePath(textures.path.c_str());
   std::unique_ptr<TSShape> shape = read(R"(version 29
material grain
material wood detailmap grain
material plain
object a subtree 0
mesh box 1 1 1 material wood
object b subtree 0
mesh box 1 1 1 material plain
detail d0 2
)");
   ASSERT_TRUE(shape);
   // The bit is kept on the shape's meshes, which instances share. The instance built with false
   // must therefore come first: once the second one has marked the mesh, this check could no
   // longer hold.
   TSShapeInstance bare(shape.get(), false);
   EXPECT_FALSE(shape->meshes[0]->meshType & TSMesh::HasDetailTexture);
   TSShapeInstance instance(shape.get(), true);
   // The texture path is static and matters only while the instance is built, so it is taken back
   // at once to keep it from other tests.
   TSShape::setTexturePath(nullptr);
   EXPECT_TRUE(shape->meshes[0]->meshType & TSMesh::HasDetailTexture);
   EXPECT_FALSE(shape->meshes[1]->meshType & TSMesh::HasDetailTexture);
}
