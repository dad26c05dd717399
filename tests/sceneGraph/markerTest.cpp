// Markers and paths: the marker's life in and out of the editor, its ghost
// update and drawing, and the paths built from markers (waits, ids, rebuilds).
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "sceneGraph/pathManager.h"
#include "sceneGraph/simPath.h"
#include "sim/sceneObjectContainer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MarkerTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      Sim::init();
      PathManager::create();
   }
   void TearDown() override
   {
      Sim::shutdown();
      PathManager::destroy();
      Con::setBoolVariable("$editingMission", false);
   }

   /// A path of markers at the positions, registered under the root group.
   Path* makePath(std::initializer_list<Point3F> positions)
   {
      Path* path = new Path;
      EXPECT_TRUE(path->registerObject());
      Sim::getRootGroup()->addObject(path);
      for (const Point3F& position : positions)
      {
         Marker* marker = new Marker;
         MatrixF transform;
         transform.setPosition(position);
         marker->setTransform(transform);
         EXPECT_TRUE(marker->registerObject());
         path->addObject(marker);
      }
      return path;
   }
};

TEST_F(MarkerTest, OnlyTheEditorPutsAMarkerInTheSceneAndOnTheWire)
{
   Marker* hidden = new Marker;
   ASSERT_TRUE(hidden->registerObject());
   Sim::getRootGroup()->addObject(hidden);
   EXPECT_EQ(hidden->getContainer(), nullptr);
   EXPECT_FALSE(hidden->isGhostable());

   Con::setBoolVariable("$editingMission", true);
   Marker* shown = new Marker;
   MatrixF transform;
   transform.set(Point3F(0.0f, 0.0f, 1.0f), Point3F(3.0f, -2.0f, 7.0f));
   shown->setTransform(transform);
   shown->setDataField(StringTable->insert("Colour"), nullptr, "0 1 0 1");
   ASSERT_TRUE(shown->registerObject());
   Sim::getRootGroup()->addObject(shown);
   EXPECT_EQ(shown->getContainer(), &gServerContainer);
   EXPECT_TRUE(shown->isGhostable());
   EXPECT_TRUE(shown->isScopeAlways());

   // Whatever the mask: the affine transform (193 bits) and four colour bytes.
   U8 buffer[64] = {};
   BitStream stream(buffer, sizeof(buffer));
   EXPECT_EQ(shown->packUpdate(nullptr, 0, &stream), 0u);
   EXPECT_EQ(stream.getCurPos(), 225u);

   Marker ghost;
   stream.setPosition(0);
   ghost.unpackUpdate(nullptr, &stream);
   EXPECT_TRUE(ghost.getPosition() == Point3F(3.0f, -2.0f, 7.0f));
   EXPECT_EQ(ghost.getColor(), ColorF(0.0f, 1.0f, 0.0f, 1.0f));
   QuatF a(ghost.getTransform()), b(transform);
   EXPECT_NEAR(std::fabs(a.dot(b)), 1.0f, 1e-5f);

   // Leaving the editor takes it off the wire and out of the scene.
   shown->onEditorDisable();
   EXPECT_EQ(shown->getContainer(), nullptr);
   EXPECT_FALSE(shown->isGhostable());
   EXPECT_FALSE(shown->isScopeAlways());
   shown->onEditorEnable();
   // Deleted after the editor closed without telling it: it still leaves
   // the scene rather than staying in the container's bins.
   Con::setBoolVariable("$editingMission", false);
   shown->deleteObject();

   // A forged update: a stream cut short leaves a defined transform.
   U8 shortBuffer[3] = {0xFF, 0xFF, 0xFF};
   BitStream forged(shortBuffer, sizeof(shortBuffer));
   ghost.unpackUpdate(nullptr, &forged);
}

TEST_F(MarkerTest, WaitsVaryWithinTheVarianceAndNeverGoNegative)
{
   Path* path = makePath({Point3F(0, 0, 0), Point3F(1, 0, 0)});
   auto* first = static_cast<Marker*>(path->at(0));
   auto* second = static_cast<Marker*>(path->at(1));
   first->mDelayTimeMS = 100;
   first->mDelayTimeVarianceMS = 300;
   second->mDelayTimeMS = 100;
   U32 low = U32_MAX, high = 0, zeros = 0;
   for (int i = 0; i < 2000; ++i)
   {
      path->buildServerPath();
      U32 wait = gServerPathManager->getKnotWaitTime(path->getPathId(), 0);
      low = std::min(low, wait);
      high = std::max(high, wait);
      zeros += wait == 0;
      ASSERT_EQ(gServerPathManager->getKnotWaitTime(path->getPathId(), 1), 100u);
   }
   EXPECT_EQ(low, 0u);
   EXPECT_GT(high, 380u);
   EXPECT_LE(high, 400u);
   // Draws below -100 all become 0: about a third of them.
   EXPECT_GT(zeros, 400u);

   // Extreme fields give a defined wait.
   first->mDelayTimeVarianceMS = -7;
   first->mDelayTimeMS = S32_MAX;
   path->buildServerPath();
}

TEST_F(MarkerTest, EditsRebuildUnderTheSameIdAndClearedPathsTakeNewOnes)
{
   Path* first = makePath({Point3F(0, 0, 0), Point3F(10, 0, 0)});
   Path* second = makePath({Point3F(0, 0, 0)});
   EXPECT_EQ(first->getPathId(), -1);
   first->buildServerPath();
   second->buildServerPath();
   const S32 id = first->getPathId();
   EXPECT_EQ(id, 0);

   auto* moved = static_cast<Marker*>(first->at(1));
   MatrixF transform;
   transform.setPosition(Point3F(20, 0, 0));
   moved->setTransform(transform);
   moved->inspectPostApply();
   EXPECT_EQ(first->getPathId(), id);
   Point3F position;
   QuatF rotation;
   gServerPathManager->getPathPosition(id, 500, position, rotation);
   EXPECT_EQ(position, Point3F(10, 0, 0));

   // After a clear the old id may belong to another path: the second path
   // takes id 0 now, and the first must not write over it.
   gServerPathManager->clear();
   second->buildServerPath();
   EXPECT_EQ(second->getPathId(), 0);
   moved->inspectPostApply();
   EXPECT_EQ(first->getPathId(), 1);
   EXPECT_EQ(gServerPathManager->getKnotCount(0), 1u);

   // Removing a marker rebuilds; equal and negative seqNums still sort.
   first->removeObject(moved);
   moved->deleteObject();
   EXPECT_EQ(gServerPathManager->getKnotCount(1), 1u);
   Path* many = makePath({});
   for (int i = 0; i < 3000; ++i)
   {
      Marker* marker = new Marker;
      ASSERT_TRUE(marker->registerObject());
      many->addObject(marker);
      marker->mSeqNum = (i % 3 == 0) ? S32_MIN + i : (i % 3 == 1 ? 5 : S32_MAX - i);
   }
   many->buildServerPath();
   EXPECT_EQ(gServerPathManager->getKnotCount(many->getPathId()), 3000u);
   auto* lowest = static_cast<Marker*>(many->at(0));
   EXPECT_EQ(lowest->mSeqNum, S32_MIN);
}

TEST(CompareMarkers, NonMarkersFirstThenBySeqNum)
{
   Marker a, b;
   SimObject plain, other;
   a.mSeqNum = S32_MIN;
   b.mSeqNum = S32_MAX;
   EXPECT_LT(compareMarkers(&a, &b), 0);
   EXPECT_GT(compareMarkers(&b, &a), 0);
   EXPECT_EQ(compareMarkers(&a, &a), 0);
   EXPECT_LT(compareMarkers(&plain, &a), 0);
   EXPECT_GT(compareMarkers(&a, &plain), 0);
   EXPECT_EQ(compareMarkers(&plain, &other), 0);
}

} // namespace
