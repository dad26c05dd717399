// The detail-level cache: records written during a traversal, applied when
// drawn, recycled a frame after they were last written, and reused.
#include "ts/detailLevelCache.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsShapePart.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Instances whose levels reach 10 and 20 units.
std::vector<std::unique_ptr<TSShapeInstance>> makeInstances(size_t count)
{
   std::vector<std::unique_ptr<TSShapeInstance>> out;
   for (size_t i = 0; i < count; ++i)
   {
      out.push_back(std::make_unique<TSShapeInstance>());
      out.back()->setDetailDistances({10.0f, 20.0f});
   }
   return out;
}

} // namespace

TEST(DetailLevelCache, ARecordLivesUntilTheEndOfTheFrameAfterItWasWritten)
{
   DetailLevelCache cache;
   TSShapeInstance instance;
   instance.setDetailDistances({10.0f, 20.0f});

   cache.beginFrame();
   // Distance 30 at inverse scale 0.5 is 15 units: level 1, halfway through it.
   EXPECT_EQ(cache.selectDetail(&instance, 30.0f, 0.5f), 1);
   cache.endFrame();
   instance.setCurrentDetail(0, 1.0f);
   ASSERT_TRUE(cache.applyDetail(&instance));
   EXPECT_EQ(instance.getCurrentDetail(), 1);
   EXPECT_FLOAT_EQ(instance.getCurrentIntraDetail(), 0.5f);

   // Not traversed in the next frame: the record goes at that frame's end.
   cache.beginFrame();
   EXPECT_TRUE(cache.applyDetail(&instance));
   cache.endFrame();
   EXPECT_FALSE(cache.applyDetail(&instance));
   EXPECT_EQ(cache.getActiveCount(), 0u);
   EXPECT_EQ(cache.getFreeCount(), 1u);
}

TEST(DetailLevelCache, NegativeLevelsRecordNothing)
{
   DetailLevelCache cache;
   TSShapeInstance instance;
   instance.setDetailDistances({10.0f});
   TSShapePart part;
   part.setDetailDistances({10.0f});
   cache.beginFrame();
   EXPECT_EQ(cache.selectDetail(&instance, 11.0f, 1.0f), -1);
   cache.selectDetail(&part, 40.0f, 0.25f);  // 10 units: visible
   cache.selectDetail(&part, 50.0f, 0.25f);  // 12.5 units: not, and the record stays as it was
   cache.endFrame();
   EXPECT_EQ(cache.getActiveCount(), 1u);
   EXPECT_FALSE(cache.applyDetail(&instance));
   part.setCurrentDetail(-1, 0.0f);
   ASSERT_TRUE(cache.applyDetail(&part));
   EXPECT_EQ(part.getCurrentDetail(), 0);
   EXPECT_FLOAT_EQ(part.getCurrentIntraDetail(), 0.0f);
}

TEST(DetailLevelCache, RecordsAreReusedThroughTheFreeList)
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
   TSShapePart part;
   part.setDetailDistances({10.0f});
   cache.selectDetail(&part, 1.0f, 1.0f);
   cache.selectDetail(debris[0].get(), 1.0f, 1.0f);  // its own record, written again
   cache.endFrame();
   EXPECT_EQ(cache.getActiveCount(), 3u);
   EXPECT_TRUE(cache.applyDetail(&part));
   cache.destroy();
   EXPECT_EQ(cache.getActiveCount() + cache.getFreeCount(), 0u);
}
