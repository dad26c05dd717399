// Lightning bolts: node walks, split widths and odds, the timers, and which
// bolts take a new shape when drawn.
#include "game/fx/lightningBolt.h"
#include "math/mRandom.h"
#include "render/glRecorder.h"
#include "render/shader.h"

#include <gtest/gtest.h>

namespace {

BoltNodeSet makeSet(const Point3F& start, const Point3F& end, U32 count, F32 angle)
{
   BoltNodeSet set;
   set.startPoint = start;
   set.endPoint = end;
   set.numNodes = count;
   set.maxAngle = angle;
   set.generateNodes();
   return set;
}

/// A strike's main bolt from (0, 0, 100) to the ground.
void makeMainBolt(LightningBolt& bolt)
{
   bolt.startPoint.set(0.0f, 0.0f, 100.0f);
   bolt.endPoint.set(10.0f, 0.0f, 0.0f);
   bolt.numMajorNodes = 10;
   bolt.maxMajorAngle = 30.0f;
   bolt.numMinorNodes = 4;
   bolt.maxMinorAngle = 15.0f;
   bolt.width = 2.5f;
   bolt.generate();
}

bool sameShape(const std::vector<BoltNodeSet>& a, const std::vector<BoltNodeSet>& b)
{
   if (a.size() != b.size())
      return false;
   for (size_t i = 0; i < a.size(); ++i)
      for (U32 n = 0; n < a[i].numNodes; ++n)
         if (a[i].nodes[n].point != b[i].nodes[n].point)
            return false;
   return true;
}

TEST(BoltNodeSet, TwoNodesAreTheEnds)
{
   globalRandom.setSeed(7);
   BoltNodeSet set = makeSet(Point3F(1, 2, 3), Point3F(4, 6, 3), 2, 30.0f);
   ASSERT_EQ(set.numNodes, 2u);
   EXPECT_EQ(set.nodes[0].point, Point3F(1, 2, 3));
   EXPECT_EQ(set.nodes[1].point, Point3F(4, 6, 3));
   // Both point along the span.
   EXPECT_NEAR(set.nodes[0].direction.x, 0.6f, 1e-6f);
   EXPECT_NEAR(set.nodes[0].direction.y, 0.8f, 1e-6f);
   EXPECT_EQ(set.nodes[1].direction, set.nodes[0].direction);
}

TEST(BoltNodeSet, EqualEndsPutEveryNodeOnTheStart)
{
   globalRandom.setSeed(11);
   BoltNodeSet set = makeSet(Point3F(5, 5, 5), Point3F(5, 5, 5), 10, 30.0f);
   ASSERT_EQ(set.numNodes, 10u);
   for (U32 i = 0; i < set.numNodes; ++i)
      EXPECT_EQ(set.nodes[i].point, Point3F(5, 5, 5)) << i;
}

TEST(BoltNodeSet, CountsOutsideTwoToTenAreRefused)
{
   for (U32 count : {0u, 1u, 11u, 0xFFFFFFFFu})
   {
      BoltNodeSet set = makeSet(Point3F(0, 0, 10), Point3F(0, 0, 0), count, 30.0f);
      EXPECT_EQ(set.numNodes, 0u) << count;
   }
   // A bolt with a refused count has no segments and no splits.
   LightningBolt bolt;
   bolt.endPoint.set(0, 0, 10);
   bolt.numMajorNodes = 1;
   bolt.numMinorNodes = 4;
   bolt.generate();
   bolt.startSplits();
   EXPECT_TRUE(bolt.minorNodes.empty());
   EXPECT_TRUE(bolt.splits.empty());
}

TEST(BoltNodeSet, StepsStayWithinTheirLongestLength)
{
   globalRandom.setSeed(3);
   BoltNodeSet set = makeSet(Point3F(0, 0, 90), Point3F(0, 0, 0), 10, 30.0f);
   const F32 segment = 10.0f;
   const F32 longest = segment / std::cos(30.0f * 0.0174532925f);
   for (U32 i = 1; i + 1 < set.numNodes; ++i)
   {
      F32 step = (set.nodes[i].point - set.nodes[i - 1].point).len();
      EXPECT_GE(step, segment - 1e-3f);
      EXPECT_LE(step, longest + 1e-3f);
   }
   EXPECT_EQ(set.nodes[9].point, Point3F(0, 0, 0));
}

TEST(LightningBolt, SplitsOfAWideBoltAreThreeQuartersWide)
{
   U32 splits = 0;
   for (S32 seed = 1; seed <= 200; ++seed)
   {
      globalRandom.setSeed(seed);
      LightningBolt bolt;
      makeMainBolt(bolt);
      bolt.startSplits();
      for (const auto& split : bolt.splits)
      {
         EXPECT_EQ(split->width, 0.75f);
         EXPECT_TRUE(split->startRender);
         EXPECT_EQ(split->minorNodes.size(), 2u);
         EXPECT_TRUE(split->splits.empty());
      }
      splits += U32(bolt.splits.size());
   }
   EXPECT_GT(splits, 0u);
}

TEST(LightningBolt, SplitOdds)
{
   // Each level of a chain is made with probability 0.7: one level alone.
   const U32 runs = 20000;
   U32 made = 0;
   globalRandom.setSeed(99);
   for (U32 i = 0; i < runs; ++i)
   {
      LightningBolt bolt;
      bolt.createSplit(Point3F(0, 0, 10), Point3F(1, 0, 5), 1, 1.0f);
      made += U32(bolt.splits.size());
   }
   EXPECT_NEAR(F64(made) / runs, 0.7, 0.015);

   // A main bolt of 10 major nodes: 9 chances of 0.3 for a chain of depth
   // 4, whose expected size is 4.9728 (at most 15 bolts).
   const U32 bolts = 4000;
   U32 total = 0;
   size_t most = 0;
   for (U32 i = 0; i < bolts; ++i)
   {
      globalRandom.setSeed(S32(i + 1));
      LightningBolt bolt;
      makeMainBolt(bolt);
      bolt.startSplits();
      total += U32(bolt.splits.size());
      most = std::max(most, bolt.splits.size());
   }
   EXPECT_NEAR(F64(total) / bolts, 9 * 0.3 * 4.9728, 0.5);
   EXPECT_LE(most, 9u * 15u);

   // Depth 0 makes nothing; depth 4 never more than four levels.
   for (S32 seed = 1; seed <= 500; ++seed)
   {
      globalRandom.setSeed(seed);
      LightningBolt bolt;
      bolt.createSplit(Point3F(0, 0, 10), Point3F(1, 0, 5), 0, 1.0f);
      EXPECT_TRUE(bolt.splits.empty());
      bolt.createSplit(Point3F(0, 0, 10), Point3F(1, 0, 5), 4, 1.0f);
      EXPECT_LE(bolt.splits.size(), 15u);
   }
}

TEST(LightningBolt, ALateBoltFadesHiddenThenStartsUnfaded)
{
   LightningBolt bolt;
   bolt.fadeTime = 0.2f;
   bolt.renderTime = 0.5f;
   bolt.update(0.3f);
   EXPECT_TRUE(bolt.isFading);
   EXPECT_FALSE(bolt.startRender);
   EXPECT_NEAR(bolt.percentFade, 0.3f + 0.2f, 1e-6f);
   bolt.update(0.3f);
   EXPECT_TRUE(bolt.startRender);
   EXPECT_FALSE(bolt.isFading);
   EXPECT_EQ(bolt.elapsedTime, 0.0f);
   // Then it fades 0.2 s after it started to draw.
   bolt.update(0.15f);
   EXPECT_FALSE(bolt.isFading);
   bolt.update(0.1f);
   EXPECT_TRUE(bolt.isFading);
}

/// Recorded OpenGL for the draws of a test; the shader they bound is let
/// go while the recorder still answers.
struct RecordedDrawing
{
   GLRecorder recorder;
   ~RecordedDrawing() { unbindShader(); }
};

TEST(LightningBolt, BrightBoltsFlickerAndFadingOnesKeepTheirShape)
{
   RecordedDrawing drawing;
   const U8 white[4] = {255, 255, 255, 255};
   globalRandom.setSeed(5);
   LightningBolt bolt;
   makeMainBolt(bolt);
   bolt.startSplits();
   while (bolt.splits.empty())
      bolt.startSplits();

   // Hidden: nothing drawn, nothing walked again.
   std::vector<BoltNodeSet> before = bolt.minorNodes;
   bolt.render(Point3F(0, -50, 50), white);
   EXPECT_TRUE(sameShape(before, bolt.minorNodes));

   bolt.startRender = true;
   bolt.render(Point3F(0, -50, 50), white);
   EXPECT_FALSE(sameShape(before, bolt.minorNodes));
   std::vector<BoltNodeSet> splitBefore = bolt.splits[0]->minorNodes;
   bolt.render(Point3F(0, -50, 50), white);
   EXPECT_FALSE(sameShape(splitBefore, bolt.splits[0]->minorNodes));

   bolt.isFading = true;
   before = bolt.minorNodes;
   splitBefore = bolt.splits[0]->minorNodes;
   bolt.render(Point3F(0, -50, 50), white);
   // The fading flag reaches the splits before they draw.
   EXPECT_TRUE(bolt.splits[0]->isFading);
   bolt.render(Point3F(0, -50, 50), white);
   EXPECT_TRUE(sameShape(before, bolt.minorNodes));
   EXPECT_TRUE(sameShape(splitBefore, bolt.splits[0]->minorNodes));
}

} // namespace
