// Shape parts: breaking an instance along its node tree, each part's bounds,
// its own detail sizes and polygon counts, and drawing a part at the level
// the detail-level cache chose for it.
#include "shapeRenderTest.h"
#include "shapeTestUtil.h"
#include "ts/detailLevelCache.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsShapePart.h"

namespace {

/// A body with an arm and a hand below it, five objects of which one
/// (ghost) is faded out by the test; radius 1.  Object "a" has meshes at
/// three details, the others at the first only.
const char* const kBody = R"(version 29
bounds 1 1 0 0 0 -1 -1 -1 1 1 1
node body
node arm parent body translate 2 0 0
node hand parent arm translate 0 0 3
object a node body
mesh box 1 1 1
mesh box 1 1 1
mesh sphere 0.5
object b node body
mesh box 1 1 1 at 0 0 -4
object ghost node arm
mesh box 1 1 1
object sleeve node arm
mesh box 1 2 1
object glove node hand
mesh sphere 0.5 8 4
detail d0 40
detail d1 20 objectdetail 1
detail d2 10 objectdetail 2
)";

std::vector<std::unique_ptr<TSShapePart>> breakUp(TSShapeInstance& instance, const F32* shatter,
                                                  const F32* breaks, S32 depth)
{
   std::vector<std::unique_ptr<TSShapePart>> parts;
   TSShapePart::breakShape(&instance, 0, parts, shatter, breaks, depth);
   return parts;
}

/// Every part's bounds hold each of its objects' detail-0 meshes where
/// their nodes put them.
void expectBoundsHoldMeshes(TSShapeInstance& instance, const TSShapePart& part)
{
   for (const TSShapeInstance::MeshObjectInstance* object : part.getMeshObjects())
   {
      Box3F box;
      object->getMesh(0)->computeBounds(*instance.objectNodeTransform(*object), box, 0);
      for (S32 axis = 0; axis < 3; ++axis)
      {
         EXPECT_LE(part.getBounds().min[axis], box.min[axis]);
         EXPECT_GE(part.getBounds().max[axis], box.max[axis]);
      }
   }
   EXPECT_NEAR(part.getRadius(), (part.getBounds().max - part.getCenter()).len(), 1e-5f);
}

} // namespace

TEST(ShapePart, BreakingAlongTheNodeTree)
{
   std::unique_ptr<TSShape> shape = makeShape(kBody);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   instance.meshObjects[2].visibility = 0.005f;

   // No chances: every node shatters, one part per visible object.
   auto shattered = breakUp(instance, nullptr, nullptr, 0);
   ASSERT_EQ(shattered.size(), 4u);
   for (const auto& part : shattered)
   {
      ASSERT_EQ(part->getMeshObjects().size(), 1u);
      EXPECT_NE(part->getMeshObjects()[0], &instance.meshObjects[2]);
      expectBoundsHoldMeshes(instance, *part);
   }

   // Never shatter, never break: one part of every visible object.
   const F32 never[] = {0.0f, 0.0f};
   auto whole = breakUp(instance, never, never, 2);
   ASSERT_EQ(whole.size(), 1u);
   EXPECT_EQ(whole[0]->getMeshObjects().size(), 4u);
   expectBoundsHoldMeshes(instance, *whole[0]);
   EXPECT_FLOAT_EQ(whole[0]->getBounds().min.z, -4.5f);
   EXPECT_FLOAT_EQ(whole[0]->getBounds().max.x, 2.5f);

   // The root never shatters, the arm always breaks off, the hand (its last
   // entries serving deeper levels) breaks off too: body, arm, hand.
   const F32 shatter[] = {0.0f, 0.0f};
   const F32 breaks[] = {0.0f, 1.0f};
   auto pieces = breakUp(instance, shatter, breaks, 2);
   ASSERT_EQ(pieces.size(), 3u);
   EXPECT_EQ(pieces[0]->getMeshObjects().size(), 2u);
   EXPECT_EQ(pieces[1]->getMeshObjects().size(), 1u);
   EXPECT_EQ(pieces[2]->getMeshObjects().size(), 1u);

   // A part of a faded object alone never survives.
   const F32 always[] = {1.0f};
   instance.meshObjects[3].visibility = 0.0f;
   instance.meshObjects[4].visibility = 0.0f;
   auto bodyOnly = breakUp(instance, always, nullptr, 1);
   EXPECT_EQ(bodyOnly.size(), 2u);

   // An object frame its one-frame mesh lacks bounds frame 0.
   instance.meshObjects[0].frame = 1000;
   bodyOnly[0]->computeBounds();
   EXPECT_FLOAT_EQ(bodyOnly[0]->getBounds().max.z, 0.5f);
}

TEST(ShapePart, SizesSelectionsAndPolygonCounts)
{
   std::unique_ptr<TSShape> shape = makeShape(kBody);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   TSShapePart part(&instance);
   for (S32 i = 0; i < 5; ++i)
      part.addObject(i);

   // Without sizes of its own the instance decides.
   EXPECT_EQ(part.selectDetailByPixelSize(30.0f), 1);
   EXPECT_EQ(instance.getCurrentDetail(), 1);
   EXPECT_FLOAT_EQ(part.getCurrentIntraDetail(), instance.getCurrentIntraDetail());
   EXPECT_EQ(part.getDetailSize(1), 20.0f);
   EXPECT_EQ(part.getDetailSize(-1), 0.0f);

   const F32 sizes[] = {40.0f, 20.0f, 10.0f};
   part.setDetailSizes(sizes, 3);
   const struct
   {
      F32 pixels;
      S32 detail;
   } cases[] = {{50.0f, 0}, {15.0f, 2}, {5.0f, -1}, {40.0f, 1}};
   for (const auto& c : cases)
      EXPECT_EQ(part.selectDetailByPixelSize(c.pixels), c.detail) << c.pixels;
   EXPECT_EQ(part.getDetailSize(2), 10.0f);
   EXPECT_EQ(part.getDetailSize(3), 0.0f);

   // Per detail, the polygons of the objects' meshes of that detail.
   const S32 boxes = 12;
   EXPECT_EQ(part.getPolyCount(0),
             4 * boxes + instance.meshObjects[4].getMesh(0)->getNumPolys());
   EXPECT_EQ(part.getPolyCount(1), boxes);
   EXPECT_EQ(part.getPolyCount(2), instance.meshObjects[0].getMesh(2)->getNumPolys());
   EXPECT_EQ(part.getPolyCount(-1), 0);
   EXPECT_EQ(part.getPolyCount(3), 0);
}

TEST_F(ShapeRenderTest, ADebrisPartIsDrawnAtTheLevelChosenThatFrame)
{
   setViewport(RectF(0, 0, 640, 480));
   setFrustum(-1.0f, 1.0f, -0.75f, 0.75f, 1.0f, 100.0f);
   std::unique_ptr<TSShape> shape = makeShape(kBody);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   TSShapePart part(&instance, 0);
   part.addObject(1);
   const F32 sizes[] = {40.0f, 20.0f, 10.0f};
   part.setDetailSizes(sizes, 3);

   // 320 pixels a unit: radius 1 at distance 20 is 16 pixels, detail 2,
   // where only object "a" has a mesh.
   DetailLevelCache cache;
   cache.beginFrame();
   cache.selectDetail(&part, 40.0f, 0.5f);
   cache.endFrame();
   part.setCurrentDetail(0, 1.0f);
   ASSERT_TRUE(cache.applyDetail(&part));
   ASSERT_EQ(part.getCurrentDetail(), 2);
   const S32 depth = getMatrixDepth(MatrixWorld);
   rec.clear();
   part.render(part.getCurrentDetail());
   EXPECT_EQ(rec.count("glDrawElements"), 1u);
   rec.clear();
   part.render(0);
   EXPECT_EQ(rec.count("glDrawElements"), 2u);
   EXPECT_EQ(getMatrixDepth(MatrixWorld), depth);
   EXPECT_EQ(TSShapeInstance::getRenderContext().nodeTransforms, nullptr);
}
