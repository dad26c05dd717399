// The server path manager: the time line of knots, smoothing, looping and the
// ids it hands out.
#include "math/mMathFn.h"
#include "sceneGraph/pathManager.h"

#include <gtest/gtest.h>

namespace {

struct Knot
{
   Point3F position;
   U32 travel;
   U32 wait;
   U32 smoothing;
   const char* animation;
};

S32 makePath(PathManager& paths, std::initializer_list<Knot> knots, bool looping)
{
   std::vector<Point3F> positions;
   std::vector<QuatF> rotations;
   std::vector<U32> travel, smoothing, wait;
   std::vector<StringTableEntry> animations;
   for (const Knot& k : knots)
   {
      positions.push_back(k.position);
      rotations.push_back(QuatF());
      travel.push_back(k.travel);
      smoothing.push_back(k.smoothing);
      wait.push_back(k.wait);
      animations.push_back(StringTable->insert(k.animation));
   }
   S32 id = paths.allocatePath();
   paths.updatePath(id, positions, rotations, travel, smoothing, wait, animations, looping);
   return id;
}

Point3F positionAt(const PathManager& paths, S32 id, F64 ms)
{
   Point3F position(-1.0f, -1.0f, -1.0f);
   QuatF rotation;
   paths.getPathPosition(id, ms, position, rotation);
   return position;
}

constexpr U32 Linear = PathManager::SmoothingLinear;
constexpr U32 Spline = PathManager::SmoothingSpline;
constexpr U32 Eased = PathManager::SmoothingEased;

TEST(PathManager, TwoKnotsLinearAlongTheTimeLine)
{
   PathManager paths;
   for (bool looping : {false, true})
   {
      S32 id = makePath(paths, {{Point3F(0, 0, 0), 1000, 0, Linear, ""},
                                {Point3F(10, 0, 0), 1000, 0, Linear, ""}},
                        looping);
      SCOPED_TRACE(looping ? "looping" : "not looping");
      EXPECT_EQ(paths.getPathTotalTime(id), 2000u);
      EXPECT_EQ(positionAt(paths, id, 500), Point3F(5, 0, 0));
      // The last knot travels back to the first, looping or not.
      EXPECT_EQ(positionAt(paths, id, 1500), Point3F(5, 0, 0));
      // Past the total: the last knot, or the position at the total.
      EXPECT_EQ(positionAt(paths, id, 2500), looping ? Point3F(0, 0, 0) : Point3F(10, 0, 0));
      EXPECT_EQ(paths.getKnotStartTime(id, 0), 0u);
      EXPECT_EQ(paths.getKnotStartTime(id, 1), 1000u);
   }
}

TEST(PathManager, WaitComesBeforeTravel)
{
   PathManager paths;
   S32 id = makePath(paths, {{Point3F(0, 0, 0), 800, 200, Linear, "idle"},
                             {Point3F(10, 0, 0), 1000, 0, Linear, "never"}},
                     false);
   for (F64 ms : {0.0, 100.0, 200.0})
      EXPECT_EQ(positionAt(paths, id, ms), Point3F(0, 0, 0)) << ms;
   EXPECT_EQ(positionAt(paths, id, 600), Point3F(5, 0, 0));

   // The animation names its knot during the wait only.
   EXPECT_STREQ(paths.getWaitAnimation(id, 0), "idle");
   EXPECT_STREQ(paths.getWaitAnimation(id, 200), "idle");
   EXPECT_EQ(paths.getWaitAnimation(id, 201), nullptr);
   EXPECT_EQ(paths.getWaitAnimation(id, 1500), nullptr);
}

TEST(PathManager, EasedAndSplineSmoothing)
{
   PathManager paths;
   S32 eased = makePath(paths, {{Point3F(0, 0, 0), 1000, 0, Eased, ""},
                                {Point3F(1, 0, 0), 1000, 0, Eased, ""}},
                        false);
   EXPECT_NEAR(positionAt(paths, eased, 250).x, 0.1464f, 1e-4f);
   EXPECT_NEAR(positionAt(paths, eased, 500).x, 0.5f, 1e-6f);

   // Not looping: the first knot stands in for the knot before it, the last
   // for the one after.
   const Point3F k[3] = {Point3F(0, 0, 0), Point3F(10, 0, 0), Point3F(10, 10, 0)};
   S32 open = makePath(paths, {{k[0], 1000, 0, Spline, ""},
                               {k[1], 1000, 0, Spline, ""},
                               {k[2], 1000, 0, Spline, ""}},
                       false);
   Point3F p = positionAt(paths, open, 500);
   EXPECT_FLOAT_EQ(p.x, catmullRom(0.5f, k[0].x, k[0].x, k[1].x, k[2].x));
   EXPECT_FLOAT_EQ(p.y, catmullRom(0.5f, k[0].y, k[0].y, k[1].y, k[2].y));
   p = positionAt(paths, open, 1500);
   EXPECT_FLOAT_EQ(p.y, catmullRom(0.5f, k[0].y, k[1].y, k[2].y, k[2].y));

   // An unknown smoothing leaves the position as it was.
   S32 odd = makePath(paths, {{k[0], 1000, 0, 7, ""}, {k[1], 1000, 0, 7, ""}}, false);
   EXPECT_EQ(positionAt(paths, odd, 500), Point3F(-1, -1, -1));
}

TEST(PathManager, CountBits)
{
   const std::pair<U32, U32> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {1000, 10},
                                        {0xFFFFFFFFu, 32}};
   for (auto [value, bits] : cases)
      EXPECT_EQ(countBits(value), bits) << value;
   PathManager paths;
   S32 id = makePath(paths, {{Point3F(), 1000, 0, Linear, ""}, {Point3F(), 1000, 0, Linear, ""}},
                     true);
   EXPECT_EQ(paths.getTimeBitCount(id), 11u);
   EXPECT_EQ(paths.getKnotBitCount(id), 2u);
}

TEST(PathManager, UnknownIdsEmptyPathsAndOddTimes)
{
   PathManager paths;
   S32 empty = paths.allocatePath();
   EXPECT_EQ(empty, 0);
   S32 zeroTravel = makePath(paths, {{Point3F(1, 2, 3), 0, 0, Linear, ""},
                                     {Point3F(5, 5, 5), 0, 0, Linear, ""}},
                             true);
   // A knot with no travel time stands at itself for its whole slot.
   EXPECT_EQ(positionAt(paths, zeroTravel, 0), Point3F(1, 2, 3));
   EXPECT_EQ(positionAt(paths, zeroTravel, 1e9), Point3F(1, 2, 3));

   // Ids never handed out, negative ones and paths without knots do nothing.
   for (S32 id : {empty, -1, 99})
   {
      EXPECT_EQ(positionAt(paths, id, 10), Point3F(-1, -1, -1)) << id;
      EXPECT_EQ(paths.getWaitAnimation(id, 10), nullptr);
      EXPECT_EQ(paths.getPathTotalTime(id), 0u);
      EXPECT_EQ(paths.getKnotStartTime(id, 3), 0u);
      paths.clearPathTotalTime(id);
   }
   // Times before the start and times that are not numbers sample the start.
   EXPECT_EQ(positionAt(paths, zeroTravel, -5), Point3F(1, 2, 3));
   EXPECT_EQ(positionAt(paths, zeroTravel, std::nan("")), Point3F(1, 2, 3));

   // Travel times near the limit wrap the total but stay inside the path.
   S32 huge = makePath(paths, {{Point3F(0, 0, 0), 0xFFFFFFF0u, 0x20, Linear, ""},
                               {Point3F(1, 0, 0), 0x10, 0, Linear, ""}},
                       false);
   positionAt(paths, huge, 0x18);

   paths.clear();
   EXPECT_FALSE(paths.isValidPath(empty));
   EXPECT_EQ(paths.allocatePath(), 0);
   EXPECT_EQ(paths.getClearCount(), 1u);
}

} // namespace
