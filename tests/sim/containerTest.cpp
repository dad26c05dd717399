// The spatial container: bin ranges and binning, box queries, rays against
// boxes, swept boxes, teardown, and input that is no number.  Each test
// uses a container of its own and boxes of the test's own kind.
#include "collision/collision.h"
#include "collision/polyhedron.h"
#include "console/consoleCapture.h"
#include "sim/sceneObject.h"

#include "testObjects/testBoxObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

/// A box of the given world extent at the origin's rotation, not registered.
class Box : public TestBoxObject
{
public:
   explicit Box(const Box3F& world, U32 type = 1)
   {
      mObjBox = world;
      mTypeMask = type;
      setTransform(MatrixF());
   }
   void setGlobalBounds(bool on) { mGlobalBounds = on; }
   void place(const Point3F& position)
   {
      MatrixF m;
      m.setPosition(position);
      setTransform(m);
   }
};

std::vector<SceneObject*> found(Container& container, const Box3F& box, U32 mask = ~0u)
{
   std::vector<SceneObject*> out;
   container.findObjects(
       box, mask,
       [](SceneObject* object, void* list) {
          static_cast<std::vector<SceneObject*>*>(list)->push_back(object);
       },
       &out);
   return out;
}

/// Which bins hold the object, as x + 16 y, in order of the grid.
std::vector<U32> binsOf(const Container& container, SceneObject* object)
{
   std::vector<U32> bins;
   for (U32 bin = 0; bin < Container::OverflowBin; ++bin)
      for (SceneObject* held : container.getBinObjects(bin))
         if (held == object)
            bins.push_back(bin);
   return bins;
}

bool inOverflow(const Container& container, SceneObject* object)
{
   const std::vector<SceneObject*> held = container.getBinObjects(Container::OverflowBin);
   return std::find(held.begin(), held.end(), object) != held.end();
}

TEST(Container, BinRanges)
{
   struct Case
   {
      F32 min, max;
      U32 first, last;
   };
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 inf = std::numeric_limits<F32>::infinity();
   const Case cases[] = {
       {0, 63.9f, 0, 0},
       {64, 64, 1, 1},
       {1000, 1030, 15, 16},  // across the wrap: bins 15 and 0
       {-0.001f, -0.001f, 15, 15},
       {-1024, -1024, 0, 0},
       {1024, 1024, 0, 0},
       {-64, 0, 15, 16},
       {0, 1100, 0, 15},       // wider than the grid: all 16 from the first
       {100, 1124, 1, 16},
       {nan, nan, 0, 0},
       {-inf, inf, 0, 15},
       {5, nan, 0, 0},
   };
   for (const Case& c : cases)
   {
      U32 first = 99, last = 99;
      Container::computeBinRange(c.min, c.max, first, last);
      EXPECT_EQ(first, c.first) << c.min << " .. " << c.max;
      EXPECT_EQ(last, c.last) << c.min << " .. " << c.max;
   }
}

TEST(Container, ObjectsGoToTheBinsTheyCoverOrToTheOverflowBin)
{
   Container container;
   Box wide(Box3F(0, 0, 0, 1100, 10, 1));
   Box across(Box3F(1000, 70, 0, 1030, 80, 1));
   Box huge(Box3F(0, 0, 0, 1024, 1024, 1));
   Box global(Box3F(0, 0, 0, 10, 2000, 1));
   global.setGlobalBounds(true);
   for (Box* box : {&wide, &across, &huge, &global})
      container.addObject(box);

   // 1100 wide, one bin deep: still the grid, all 16 columns of row 0.
   std::vector<U32> row0;
   for (U32 x = 0; x < 16; ++x)
      row0.push_back(x);
   EXPECT_EQ(binsOf(container, &wide), row0);
   EXPECT_EQ(binsOf(container, &across), (std::vector<U32>{16, 31}));
   EXPECT_TRUE(binsOf(container, &huge).empty());
   EXPECT_TRUE(inOverflow(container, &huge));
   // Global bounds, but narrow in x: the grid (one column, every row).
   EXPECT_EQ(binsOf(container, &global).size(), 16u);

   container.removeObject(&wide);
   EXPECT_TRUE(binsOf(container, &wide).empty());
   EXPECT_EQ(wide.getContainer(), nullptr);
   for (Box* box : {&across, &huge, &global})
      container.removeObject(box);
}

TEST(Container, BoxQueriesReportEachObjectOnceAndSkipDisabledOnes)
{
   Container container;
   Box twoBins(Box3F(60, 0, 0, 70, 10, 10));
   Box huge(Box3F(-600, -600, 0, 600, 600, 10), 2);
   Box global(Box3F(0, 0, 5000, 2000, 1, 5001), 4);
   global.setGlobalBounds(true);
   // A box far away along the wrap: the same bins, a different place.
   Box elsewhere(Box3F(1084, 0, 0, 1094, 10, 10));
   for (Box* box : {&twoBins, &huge, &global, &elsewhere})
      container.addObject(box);
   // Global bounds and wider than the grid in x: the overflow bin.
   EXPECT_TRUE(inOverflow(container, &global));

   std::vector<SceneObject*> result = found(container, Box3F(0, 0, 0, 100, 20, 20), 1);
   EXPECT_EQ(result, (std::vector<SceneObject*>{&twoBins}));
   // Touching faces count; the overflow object is found wherever it is touched.
   EXPECT_EQ(found(container, Box3F(70, 10, 10, 80, 20, 20), 1).size(), 1u);
   for (const Box3F& query : {Box3F(-600, -600, 10, -599, -599, 11), Box3F(599, 0, 0, 700, 1, 1),
                              Box3F(-10, -10, -10, 10, 10, 10)})
      EXPECT_EQ(found(container, query, 2), (std::vector<SceneObject*>{&huge}));
   EXPECT_TRUE(found(container, Box3F(601, 0, 0, 700, 1, 1), 2).empty());
   // A global-bounds object is reported whatever its box.
   EXPECT_EQ(found(container, Box3F(0, 0, 0, 1, 1, 1), 4), (std::vector<SceneObject*>{&global}));

   twoBins.disableCollision();
   EXPECT_TRUE(found(container, Box3F(0, 0, 0, 100, 20, 20), 1).empty());
   twoBins.enableCollision();
   EXPECT_EQ(found(container, Box3F(0, 0, 0, 100, 20, 20), 1).size(), 1u);

   std::vector<SceneObject*> polyhedronResult;
   Polyhedron around;
   around.buildBox(MatrixF(), Box3F(1080, 0, 0, 1090, 5, 5));
   container.findObjectsInPolyhedron(
       around, 1,
       [](SceneObject* object, void* list) {
          static_cast<std::vector<SceneObject*>*>(list)->push_back(object);
       },
       &polyhedronResult);
   EXPECT_EQ(polyhedronResult, (std::vector<SceneObject*>{&elsewhere}));

   for (Box* box : {&twoBins, &huge, &global, &elsewhere})
      container.removeObject(box);
}

TEST(Container, UpdateBinsTouchesNothingWhileTheRangeHolds)
{
   Container container;
   Box first(Box3F(-1, -1, -1, 1, 1, 1));
   Box second(Box3F(-1, -1, -1, 1, 1, 1));
   first.place(Point3F(10, 10, 0));
   second.place(Point3F(20, 20, 0));
   container.addObject(&first);
   container.addObject(&second);
   const std::vector<SceneObject*> newestFirst{&second, &first};
   ASSERT_EQ(container.getBinObjects(0), newestFirst);

   // Moving within the bin: the references stay as they are, and queries
   // see the new box.
   first.place(Point3F(30, 30, 0));
   container.updateBins(&first);
   EXPECT_EQ(container.getBinObjects(0), newestFirst);
   EXPECT_EQ(found(container, Box3F(29, 29, -1, 31, 31, 1)), (std::vector<SceneObject*>{&first}));
   EXPECT_TRUE(found(container, Box3F(9, 9, -1, 11, 11, 1)).empty());

   // Into the next bin and back: new references, met first.
   first.place(Point3F(100, 30, 0));
   container.updateBins(&first);
   EXPECT_EQ(binsOf(container, &first), (std::vector<U32>{1}));
   first.place(Point3F(30, 30, 0));
   container.updateBins(&first);
   EXPECT_EQ(container.getBinObjects(0), (std::vector<SceneObject*>{&first, &second}));

   // Re-binning takes references back from the free list only.
   const U32 pool = container.getRefPoolSize();
   for (int i = 0; i < 10000; ++i)
   {
      first.place(Point3F(F32(i % 2000) - 1000.0f, F32(i % 700), 0));
      container.updateBins(&first);
   }
   EXPECT_EQ(container.getRefPoolSize(), pool);
   container.removeObject(&first);
   container.removeObject(&second);
}

TEST(Container, RaysAgainstBoxes)
{
   Container container;
   Box box(Box3F(-1, -1, -1, 1, 1, 1));
   container.addObject(&box);

   RayHit hit;
   ASSERT_TRUE(container.castBoxRay(Point3F(0, 0, 10), Point3F(0, 0, -10), 1, &hit));
   EXPECT_FLOAT_EQ(hit.t, 0.45f);
   EXPECT_EQ(hit.point, Point3F(0, 0, 1));
   EXPECT_EQ(hit.normal, Point3F(0, 0, 1));
   EXPECT_EQ(hit.object, &box);
   EXPECT_FALSE(container.castBoxRay(Point3F(0, 0, 10), Point3F(0, 0, -10), 2, &hit));

   // castRay asks the object's own geometry and fills the point.
   ASSERT_TRUE(container.castRay(Point3F(-10, 0, 0), Point3F(10, 0, 0), 1, &hit));
   EXPECT_FLOAT_EQ(hit.t, 0.45f);
   EXPECT_EQ(hit.point, Point3F(-1, 0, 0));
   EXPECT_EQ(hit.normal, Point3F(-1, 0, 0));

   // A scale of zero on an axis cannot be divided out: the object is not
   // hit, by either ray.
   box.setScale(Point3F(1, 0, 1));
   EXPECT_FALSE(container.castRay(Point3F(-10, 0, 0), Point3F(10, 0, 0), 1, &hit));
   EXPECT_FALSE(container.castBoxRay(Point3F(-10, 0, 0), Point3F(10, 0, 0), 1, &hit));
   box.setScale(Point3F(2, 2, 2));
   container.updateBins(&box);
   ASSERT_TRUE(container.castRay(Point3F(-10, 0, 0), Point3F(10, 0, 0), 1, &hit));
   EXPECT_EQ(hit.point, Point3F(-2, 0, 0)) << "the scale counts";

   // Rays that are no numbers or reach infinity meet nothing.
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 inf = std::numeric_limits<F32>::infinity();
   EXPECT_FALSE(container.castRay(Point3F(nan, 0, 0), Point3F(10, 0, 0), 1, &hit));
   EXPECT_FALSE(container.castRay(Point3F(-inf, 0, 0), Point3F(10, 0, 0), 1, &hit));
   // A very long ray still finds the box.
   EXPECT_TRUE(container.castRay(Point3F(-1e9f, 0.5f, 0), Point3F(1e9f, 0.5f, 0), 1, &hit));
   EXPECT_TRUE(container.castRay(Point3F(-3000, -2000, 0), Point3F(3000, 2000, 0), 1, &hit));
   container.removeObject(&box);
}

TEST(Container, RaysWalkTheGridAcrossBins)
{
   // Boxes along a diagonal: a ray crossing many columns and rows finds
   // the nearest, from either end.
   Container container;
   std::vector<std::unique_ptr<Box>> boxes;
   for (int i = 0; i < 20; ++i)
   {
      boxes.push_back(std::make_unique<Box>(Box3F(-2, -2, -2, 2, 2, 2)));
      boxes.back()->place(Point3F(-1000.0f + 100.0f * i, -500.0f + 50.0f * i, 0));
      container.addObject(boxes.back().get());
   }
   RayHit hit;
   ASSERT_TRUE(container.castRay(Point3F(-1100, -550, 0), Point3F(1100, 550, 0), 1, &hit));
   EXPECT_EQ(hit.object, boxes.front().get());
   ASSERT_TRUE(container.castRay(Point3F(1100, 550, 0), Point3F(-1100, -550, 0), 1, &hit));
   EXPECT_EQ(hit.object, boxes.back().get());
   // Steep, mostly along y: box 10 sits on the line at y = 0, box 5 is
   // moved onto it at y = 400.
   boxes[5]->place(Point3F(20, 400, 0));
   container.updateBins(boxes[5].get());
   ASSERT_TRUE(container.castRay(Point3F(-100, -2000, 0), Point3F(100, 2000, 0), 1, &hit));
   EXPECT_EQ(hit.object, boxes[10].get());
   ASSERT_TRUE(container.castRay(Point3F(100, 2000, 0), Point3F(-100, -2000, 0), 1, &hit));
   EXPECT_EQ(hit.object, boxes[5].get());
   for (auto& box : boxes)
      container.removeObject(box.get());
}

TEST(Container, SweptBoxesStopAtTheFirstFace)
{
   Container container;
   Box floor(Box3F(-1, -1, -1, 1, 1, 1));
   container.addObject(&floor);

   CollisionList collisions;
   ASSERT_TRUE(container.collideExtrudedBox(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f),
                                            Point3F(0, 0, 5), Point3F(0, 0, -5),
                                            Point3F(0, 0, -10), 1, &collisions));
   ASSERT_EQ(collisions.count, 1u);
   EXPECT_EQ(collisions.collision[0].object, &floor);
   EXPECT_EQ(collisions.collision[0].normal, Point3F(0, 0, 1));
   // 0.35 of the sweep, backed off by the face gap.
   EXPECT_NEAR(collisions.t, 0.349f, 1e-5f);

   EXPECT_FALSE(container.collideExtrudedBox(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f),
                                             Point3F(0, 0, 5), Point3F(0, 0, 5),
                                             Point3F(0, 0, 0), 1, &collisions))
       << "no sweep";
   EXPECT_FALSE(container.collideExtrudedBox(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f),
                                             Point3F(5, 0, 5), Point3F(5, 0, -5),
                                             Point3F(0, 0, -10), 1, &collisions))
       << "beside";

   // The same with a polyhedron already in place.
   Polyhedron cube;
   cube.buildBox(MatrixF(), Box3F(-0.5f, -0.5f, 4.5f, 0.5f, 0.5f, 5.5f));
   ASSERT_TRUE(container.collideExtrudedPolyhedron(cube, Point3F(0, 0, 5), Point3F(0, 0, -5),
                                                   Point3F(0, 0, -10), 1, &collisions));
   EXPECT_NEAR(collisions.t, 0.349f, 1e-5f);
   container.removeObject(&floor);
}

TEST(Container, TeardownTellsOfObjectsStillBinnedAndLetsThemGo)
{
   // In one bin: one reference, one message.
   Box left(Box3F(-1, -1, -1, 1, 1, 1));
   left.place(Point3F(10, 10, 0));
   {
      ConsoleCapture capture;
      {
         Container container;
         container.addObject(&left);
      }
      const std::vector<std::string> lines = capture.texts();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind("Error, a TestBoxObject (", 0), 0u) << lines[0];
      EXPECT_NE(lines[0].find(") isn't properly out of the bins!"), std::string::npos);
   }
   EXPECT_EQ(left.getContainer(), nullptr);

   // An object freed while binned takes its references with it.
   ConsoleCapture capture;
   {
      Container container;
      auto doomed = std::make_unique<Box>(Box3F(-1, -1, -1, 1, 1, 1));
      container.addObject(doomed.get());
      doomed.reset();
      EXPECT_TRUE(container.getBinObjects(0).empty());
      EXPECT_EQ(container.getFirstObject(), nullptr);
      EXPECT_TRUE(found(container, Box3F(-5, -5, -5, 5, 5, 5)).empty());
   }
   EXPECT_TRUE(capture.texts().empty());
}

TEST(Container, BadBoxesAndCrowdedBinsGiveDefinedAnswers)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   Container container;
   Box notANumber(Box3F(nan, nan, nan, nan, nan, nan));
   Box inverted(Box3F(1, 1, 1, -1, -1, -1));
   container.addObject(&notANumber);
   container.addObject(&inverted);
   EXPECT_TRUE(found(container, Box3F(nan, nan, nan, nan, nan, nan)).empty());
   EXPECT_EQ(found(container, Box3F(-5, -5, -5, 5, 5, 5)), (std::vector<SceneObject*>{&inverted}))
       << "the world box of an inverted object box is ordered";
   container.initRadiusSearch(Point3F(0, 0, 0), nan, ~0u);
   EXPECT_EQ(container.searchNext(), 0u);
   container.removeObject(&notANumber);
   container.removeObject(&inverted);

   // A hundred thousand objects in one bin.
   constexpr int Count = 100000;
   std::vector<std::unique_ptr<Box>> crowd;
   crowd.reserve(Count);
   for (int i = 0; i < Count; ++i)
   {
      crowd.push_back(std::make_unique<Box>(Box3F(0, 0, 0, 1, 1, 1)));
      // Each in a place of its own: 60 x 50 per layer.
      crowd.back()->place(Point3F(F32(i % 60), F32(i / 60 % 50), F32(i / 3000)));
      container.addObject(crowd.back().get());
   }
   EXPECT_EQ(found(container, Box3F(10.5f, 10.5f, 5.5f, 10.6f, 10.6f, 5.6f)),
             (std::vector<SceneObject*>{crowd[610 + 5 * 3000].get()}));
   RayHit hit;
   ASSERT_TRUE(container.castRay(Point3F(10.5f, 10.5f, -10), Point3F(10.5f, 10.5f, 2e5f), 1, &hit));
   EXPECT_EQ(hit.object, crowd[610].get());
   crowd.clear();
   EXPECT_EQ(container.getFirstObject(), nullptr);
}

}  // namespace
