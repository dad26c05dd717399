// The detail-level cache: records written during a traversal, applied when
// drawn, recycled a frame after they were last written, and reused.
#include "render/draw2D.h"
#include "shapeTestUtil.h"
#include "ts/detailLevelCache.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsShapePart.h"

#include <memory>

namespace {

/// Radius 1, details of 64 and 32 pixels: with 320 pixels per unit (below)
/// a scaled distance d projects to 320 / d pixels.
const char* const kTwoDetails = R"(version 29
bounds 1 1 0 0 0 -1 -1 -1 1 1 1
object o subtree 0
mesh box 1 1 1
mesh box 1 1 1
detail near 64 objectdetail 0
detail far 32 objectdetail 1
)";

class DetailLevelCacheTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      setViewport(RectF(0, 0, 640, 480));
      setFrustum(-1.0f, 1.0f, -0.75f, 0.75f, 1.0f, 100.0f);
      shape = makeShape(kTwoDetails);
      ASSERT_TRUE(shape);
   }

   std::vector<std::unique_ptr<TSShapeInstance>> makeInstances(size_t count)
   {
      std::vector<std::unique_ptr<TSShapeInstance>> out;
      for (size_t i = 0; i < count; ++i)
         out.push_back(std::make_unique<TSShapeInstance>(shape.get(), false));
      return out;
   }

   std::unique_ptr<TSShape> shape;
};

} // namespace

TEST_F(DetailLevelCacheTest, ARecordLivesUntilTheEndOfTheFrameAfterItWasWritten)
{
   DetailLevelCache cache;
   TSShapeInstance instance(shape.get(), false);

   cache.beginFrame();
   // Distance 16 at inverse scale 0.5 is 8 units, 40 pixels: level 1, a
   // quarter of the way to level 0.
   EXPECT_EQ(cache.selectDetail(&instance, 16.0f, 0.5f), 1);
   cache.endFrame();
   instance.setCurrentDetail(0, 1.0f);
   ASSERT_TRUE(cache.applyDetail(&instance));
   EXPECT_EQ(instance.getCurrentDetail(), 1);
   EXPECT_FLOAT_EQ(instance.getCurrentIntraDetail(), 0.25f);

   // Not traversed in the next frame: the record goes at that frame's end.
   cache.beginFrame();
   EXPECT_TRUE(cache.applyDetail(&instance));
   cache.endFrame();
   EXPECT_FALSE(cache.applyDetail(&instance));
   EXPECT_EQ(cache.getActiveCount(), 0u);
   EXPECT_EQ(cache.getFreeCount(), 1u);
}

TEST_F(DetailLevelCacheTest, NegativeLevelsRecordNothing)
{
   DetailLevelCache cache;
   // A shape without details shows nothing at any distance.
   std::unique_ptr<TSShape> empty = makeShape("version 29\n");
   TSShapeInstance instance(empty.get(), false);
   // A part of the radius-1 shape seen from 1 pixel of its own above 30.
   TSShapeInstance whole(shape.get(), false);
   TSShapePart part(&whole, 0);
   const F32 sizes[] = {30.0f};
   part.setDetailSizes(sizes, 1);
   cache.beginFrame();
   EXPECT_EQ(cache.selectDetail(&instance, 11.0f, 1.0f), -1);
   cache.selectDetail(&part, 40.0f, 0.25f);  // 10 units, 32 pixels: visible
   cache.selectDetail(&part, 50.0f, 0.25f);  // 12.5 units: not, and the record stays as it was
   cache.endFrame();
   EXPECT_EQ(cache.getActiveCount(), 1u);
   EXPECT_FALSE(cache.applyDetail(&instance));
   part.setCurrentDetail(-1, 0.0f);
   ASSERT_TRUE(cache.applyDetail(&part));
   EXPECT_EQ(part.getCurrentDetail(), 0);
   EXPECT_FLOAT_EQ(part.getCurrentIntraDetail(), 1.0f);
}

TEST_F(DetailLevelCacheTest, RecordsAreReusedThroughTheFreeList)
{
   DetailLevelCache cache;
   auto debris = makeInstances(10);
   cache.beginFrame();
   for (auto& piece : debris)
      cache.selectDetail(piece.get(), 5.0f, 1.0f);
   cache.endFrame();
   EXPECT_EQ(cache.getActiveCount(), 10u);

   cache.beginFrame();
   for (size_t i = 0; i < 4; ++i)
      cache.selectDetail(debris[i].get(), 5.0f, 1.0f);
   cache.endFrame();
   EXPECT_EQ(cache.getActiveCount(), 4u);
   EXPECT_EQ(cache.getFreeCount(), 6u);
   for (size_t i = 0; i < 10; ++i)
      EXPECT_EQ(cache.applyDetail(debris[i].get()), i < 4) << i;

   // A new piece takes a free record; an old piece whose record went to it
   // finds it is no longer its own.
   auto newcomer = makeInstances(1);
   cache.beginFrame();
   cache.selectDetail(newcomer[0].get(), 15.0f, 1.0f);
   EXPECT_EQ(cache.getFreeCount(), 5u);
   EXPECT_TRUE(cache.applyDetail(newcomer[0].get()));
   EXPECT_EQ(newcomer[0]->getCurrentDetail(), 1);
   for (size_t i = 4; i < 10; ++i)
      EXPECT_FALSE(cache.applyDetail(debris[i].get())) << i;

   // Instances and parts keep separate owners even when a record moves between them.
   TSShapePart part(debris[9].get(), 0);
   const F32 sizes[] = {30.0f};
   part.setDetailSizes(sizes, 1);
   cache.selectDetail(&part, 1.0f, 1.0f);
   cache.selectDetail(debris[0].get(), 1.0f, 1.0f);  // its own record, written again
   cache.endFrame();
   EXPECT_EQ(cache.getActiveCount(), 3u);
   EXPECT_TRUE(cache.applyDetail(&part));
   cache.destroy();
   EXPECT_EQ(cache.getActiveCount() + cache.getFreeCount(), 0u);
}
