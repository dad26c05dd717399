// What a shape instance answers to collision at one detail: ray hits (ties,
// misses, the null-hit question), poly lists that leave the list as it was,
// support points and bounds in object space, and the text dump.
#include "collision/clippedPolyList.h"
#include "core/memStream.h"
#include "shapeTestUtil.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShapeInstance.h"

#include <string>

namespace {

/// Two boxes that a ray from (-1, 0, 2) to (1, 0, 0) meets at the same t
/// (0.5, at (0, 0, 1)): the top of "low" and the left side of "tall" (whose
/// top the ray does not touch).
std::string twoBoxes(bool tallFirst)
{
   const std::string low = "object ColLow subtree 0\nmesh box 1 1 1 at 0 0 0.5\n";
   const std::string tall = "object ColTall subtree 0\nmesh box 1 1 3 at 0.5 0 1.5\n";
   return "version 29\n" + (tallFirst ? tall + low : low + tall) + "detail Collision-1 -1\n";
}

/// A box on a node lifted by (0, 0, 0.5) and turned a quarter about z, and
/// one without a node at (3, 0, 0).
const char* const kNodeBoxes = R"(version 29
node root
node lift parent root translate 0 0 0.5 rotate 0 0 1 90
object ColLifted node lift
mesh box 1 2 1
object ColLoose subtree 0
mesh box 1 1 1 at 3 0 0
detail Collision-1 -1
)";

} // namespace

TEST(ShapeInstanceCollision, RayHits)
{
   struct Case
   {
      const char* what;
      bool tallFirst;
      Point3F start, end;
      bool hits;
      Point3F normal;
   };
   const Case cases[] = {
      {"the later object wins a tie (tall)", false, {-1, 0, 2}, {1, 0, 0}, true, {-1, 0, 0}},
      {"the later object wins a tie (low)", true, {-1, 0, 2}, {1, 0, 0}, true, {0, 0, 1}},
      {"a miss", false, {-5, 5, 2}, {5, 5, 0}, false, {}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      std::unique_ptr<TSShape> shape = makeShape(twoBoxes(c.tallFirst));
      ASSERT_TRUE(shape);
      TSShapeInstance instance(shape.get(), false);
      RayHit hit;
      hit.t = 7.0f;
      ASSERT_EQ(instance.castRay(c.start, c.end, &hit, 0), c.hits);
      EXPECT_EQ(instance.castRay(c.start, c.end, nullptr, 0), c.hits);
      if (!c.hits)
      {
         EXPECT_EQ(hit.t, 7.0f);
         continue;
      }
      EXPECT_FLOAT_EQ(hit.t, 0.5f);
      EXPECT_NEAR((hit.normal - c.normal).len(), 0.0f, 1e-5f);
      EXPECT_NEAR((hit.point - Point3F(0, 0, 1)).len(), 0.0f, 1e-5f);
      // No query leaves the instance published.
      EXPECT_EQ(TSShapeInstance::getRenderContext().nodeTransforms, nullptr);
   }
}

TEST(ShapeInstanceCollision, NodeSpacesAndNoDetail)
{
   std::unique_ptr<TSShape> shape = makeShape(kNodeBoxes);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);

   // The lifted box is 2 wide along its node's y, which the node turns onto x.
   RayHit hit;
   ASSERT_TRUE(instance.castRay(Point3F(-5, 0, 0.5f), Point3F(5, 0, 0.5f), &hit, 0));
   EXPECT_NEAR(hit.t, 0.4f, 1e-4f);
   EXPECT_NEAR((hit.normal - Point3F(-1, 0, 0)).len(), 0.0f, 1e-4f);

   Box3F bounds;
   instance.computeBounds(0, bounds);
   EXPECT_NEAR((bounds.min - Point3F(-1, -0.5f, -0.5f)).len(), 0.0f, 1e-4f);
   EXPECT_NEAR((bounds.max - Point3F(3.5f, 0.5f, 1)).len(), 0.0f, 1e-4f);
   EXPECT_NEAR((instance.support(Point3F(1, 0, 1), 0) - Point3F(3.5f, 0.5f, 0.5f)).len() *
                  (instance.support(Point3F(1, 0, 1), 0) - Point3F(3.5f, -0.5f, 0.5f)).len(),
               0.0f, 1e-5f);

   // Detail -1 touches nothing.
   hit.t = 7.0f;
   EXPECT_FALSE(instance.castRay(Point3F(-5, 0, 0.5f), Point3F(5, 0, 0.5f), &hit, -1));
   EXPECT_EQ(hit.t, 7.0f);
   ClippedPolyList list;
   EXPECT_FALSE(instance.buildPolyList(&list, -1));
   EXPECT_EQ(list.mPolyList.size(), 0u);
   Box3F untouched(1, 2, 3, 4, 5, 6);
   instance.computeBounds(-1, untouched);
   EXPECT_EQ(untouched.max.z, 6.0f);
   EXPECT_EQ(instance.support(Point3F(0, 0, 1), -1), Point3F(0, 0, 0));
}

TEST(ShapeInstanceCollision, PolyListsKeepTheListsTransform)
{
   std::unique_ptr<TSShape> shape = makeShape(kNodeBoxes);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   ClippedPolyList list;
   MatrixF world;
   world.setPosition(Point3F(10, 0, 0));
   list.setTransform(world, Point3F(2, 2, 2));
   ASSERT_TRUE(instance.buildPolyList(&list, 0));
   EXPECT_EQ(list.getTransform().getPosition(), Point3F(10, 0, 0));
   EXPECT_EQ(list.getScale(), Point3F(2, 2, 2));
   // Twelve triangles a box, carried by world x scale x node.
   ASSERT_EQ(list.mPolyList.size(), 24u);
   F32 top = -1e9f;
   for (const auto& vertex : list.mVertexList)
      top = std::max(top, vertex.point.z);
   EXPECT_FLOAT_EQ(top, 2.0f);
}

TEST(ShapeInstanceCollision, FadedObjectsTakeNoPart)
{
   std::unique_ptr<TSShape> shape = makeShape(kNodeBoxes);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   for (auto& object : instance.meshObjects)
      object.visibility = 0.01f;
   EXPECT_EQ(instance.support(Point3F(1, 1, 1), 0), Point3F(0, 0, 0));
   EXPECT_FALSE(instance.castRay(Point3F(-5, 0, 0.5f), Point3F(5, 0, 0.5f), nullptr, 0));
   ClippedPolyList list;
   EXPECT_FALSE(instance.buildPolyList(&list, 0));
}
