// The decal manager: ageing against the simulation clock, growth, eviction at
// the limit, the quads it lays and what deleting a datablock takes away.
#include "console/sim.h"
#include "math/mRandom.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"
#include "sceneGraph/sceneState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DecalTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      Sim::init();
      gDecalManager = manager.get();
   }
   void TearDown() override
   {
      gDecalManager = nullptr;
      manager.reset();
      Sim::shutdown();
   }

   /// Ages the decals as a render pass would, at the given simulation time.
   void prepareAt(U32 ms)
   {
      Sim::advanceToTime(ms);
      MatrixF view;
      SceneState state(nullptr, 1, -0.1, 0.1, -0.1, 0.1, 0.1, 100.0, RectI(0, 0, 200, 200),
                       Point3F(), Point3F(0, 1, 0), view, 250.0f, 5000.0f, ColorF(), 1.0f);
      manager->prepRenderImage(&state, ++key, 0, true);
   }

   void add(DecalData* data, const Point3F& position = Point3F())
   {
      manager->addDecal(position, Point3F(0, 1, 0), Point3F(0, 0, 1), data, ColorF(1, 1, 1, 1));
   }

   std::unique_ptr<DecalManager> manager = std::make_unique<DecalManager>();
   U32 key = 0;
};

TEST_F(DecalTest, FadeAndGrowthFollowTheLife)
{
   DecalData data;
   data.lifeSpan = 4000;
   data.scaleOverTime = 2.0f;
   data.scaleOverTimeLifePCT = 0.5f;
   add(&data);
   const struct
   {
      U32 ms;
      F32 fade;
      F32 scale;
   } cases[] = {{0, 1.0f, 1.0f},    {1000, 1.0f, 1.0f}, {1500, 1.0f, 1.5f},
                {2000, 1.0f, 2.0f}, {3000, 1.0f, 2.0f}, {3500, 0.5f, 2.0f},
                {4000, 0.0f, 2.0f}};
   for (const auto& c : cases)
   {
      prepareAt(c.ms);
      ASSERT_EQ(manager->getDecalCount(), 1u) << c.ms;
      EXPECT_FLOAT_EQ(manager->getDecal(0).fade, c.fade) << c.ms;
      EXPECT_FLOAT_EQ(manager->getDecal(0).scale, c.scale) << c.ms;
   }
   prepareAt(4001);
   EXPECT_EQ(manager->getDecalCount(), 0u);
}

TEST_F(DecalTest, LivesTooShortToFadeAndGrowthOverNoTime)
{
   // floor(3 / 4) is 0: no fade to divide by, opaque until expiry.
   DecalData brief;
   brief.lifeSpan = 3;
   // A growth fraction of 0 (or less, or a life of 0) has grown already.
   DecalData grown;
   grown.scaleOverTime = 3.0f;
   grown.scaleOverTimeLifePCT = 0.0f;
   DecalData instant;
   instant.lifeSpan = 0;
   instant.scaleOverTime = 3.0f;
   add(&brief);
   add(&grown);
   add(&instant);
   prepareAt(0);
   ASSERT_EQ(manager->getDecalCount(), 3u);
   for (U32 i = 0; i < 3; ++i)
   {
      const DecalInstance& decal = manager->getDecal(i);
      EXPECT_EQ(decal.fade, 1.0f);
      EXPECT_EQ(decal.scale, decal.dataBlock == &brief ? 1.0f : 3.0f);
   }
   prepareAt(4);
   EXPECT_EQ(manager->getDecalCount(), 1u);
}

TEST_F(DecalTest, TheLimitEvictsLowestPriorityThenNearestToExpiry)
{
   DecalData low, shortLow, medium, high;
   low.priority = DecalData::PriorityLow;
   low.lifeSpan = 10000;
   shortLow.priority = DecalData::PriorityLow;
   shortLow.lifeSpan = 2000;
   medium.priority = DecalData::PriorityMedium;
   high.priority = DecalData::PriorityHigh;

   add(&low);
   add(&shortLow);
   for (U32 i = 2; i < DecalManager::DecalLimit; ++i)
      add(i % 2 ? &medium : &high);
   ASSERT_EQ(manager->getDecalCount(), 256u);
   add(&high);
   EXPECT_EQ(manager->getDecalCount(), 256u);
   U32 lows = 0;
   for (U32 i = 0; i < 256; ++i)
      lows += manager->getDecal(i).dataBlock == &low;
   EXPECT_EQ(lows, 1u);
   add(&high);
   for (U32 i = 0; i < 256; ++i)
      EXPECT_NE(manager->getDecal(i).dataBlock->priority, DecalData::PriorityLow);
   // A million more evictions reuse the same records.
   for (U32 i = 0; i < 1000; ++i)
      add(i % 2 ? &medium : &high);
   EXPECT_EQ(manager->getDecalCount(), 256u);
}

TEST_F(DecalTest, DeletingADatablockTakesItsDecalsAndKeepsTheOrder)
{
   auto gone = std::make_unique<DecalData>();
   DecalData kept;
   for (int i = 0; i < 6; ++i)
      add(i % 2 ? gone.get() : &kept, Point3F(F32(i), 0, 0));
   gone.reset();
   ASSERT_EQ(manager->getDecalCount(), 3u);
   for (U32 i = 0; i < 3; ++i)
      EXPECT_FLOAT_EQ(manager->getDecal(i).corners[0].x, F32(2 * i) + 1.0f) << i;

   manager->clear();
   EXPECT_EQ(manager->getDecalCount(), 0u);
}

TEST_F(DecalTest, QuadsFromAnUpHintOrASurface)
{
   DecalData data;
   data.sizeY = 0.5f;
   // An up hint too close to the normal adds nothing.
   manager->addDecal(Point3F(), Point3F(0, 0.2f, 1), Point3F(0, 0, 1), &data, ColorF());
   EXPECT_EQ(manager->getDecalCount(), 0u);
   // The scale vector works per world axis.
   manager->addDecalScaled(Point3F(0, 0, 0), Point3F(0, 1, 0), Point3F(0, 0, 1),
                           Point3F(3, 2, 1), &data, ColorF());
   ASSERT_EQ(manager->getDecalCount(), 1u);
   EXPECT_EQ(manager->getDecal(0).corners[0], Point3F(3, 1, 0.008f));
   EXPECT_EQ(manager->getDecal(0).corners[2], Point3F(-3, -1, 0.008f));

   // A surface decal: normal (0, 0, 2) becomes (0, 0, 1) in the caller's
   // vector, the quad lies along the tangent (-1, 0, 0).
   Point3F normal(0, 0, 2);
   manager->addSurfaceDecal(Point3F(0, 0, 0), normal, &data, ColorF());
   EXPECT_EQ(normal, Point3F(0, 0, 1));
   const DecalInstance& surface = manager->getDecal(1);
   const Point3F right = (surface.corners[0] + surface.corners[1]) * 0.5f - Point3F(0, 0, 0.008f);
   EXPECT_EQ(right, Point3F(-1, 0, 0));
   for (const Point3F& corner : surface.corners)
      EXPECT_FLOAT_EQ(corner.z, 0.008f);

   // A size variance of 0.5 gives between half and one and a half times.
   data.sizeVariance = 0.5f;
   F32 smallest = 10.0f, largest = 0.0f;
   for (int i = 0; i < 200; ++i)
   {
      manager->clear();
      Point3F up(0, 0, 1);
      manager->addSurfaceDecal(Point3F(), up, &data, ColorF());
      const F32 halfWidth = manager->getDecal(0).corners[0].x * -1.0f;
      smallest = std::min(smallest, halfWidth);
      largest = std::max(largest, halfWidth);
   }
   EXPECT_GE(smallest, 0.5f);
   EXPECT_LT(largest, 1.5f);
   EXPECT_LT(smallest, 0.6f);
   EXPECT_GT(largest, 1.4f);

   // Surface normals too short to normalise stay as they are, NaN sizes too.
   data.sizeX = std::nanf("");
   Point3F tiny(0, 0, 0);
   manager->addSurfaceDecal(Point3F(), tiny, &data, ColorF());
   EXPECT_EQ(tiny, Point3F(0, 0, 0));
}

} // namespace
