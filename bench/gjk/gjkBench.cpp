// Convex collision against two anchors.
//
// Overlap: 100,000 seeded pairs of boxes, both turned at random (half
// extents 0.25 to 2, centres up to 5 apart, about half of them overlapping),
// answered by GjkCollisionState::intersects and by libccd's ccdGJKIntersect
// over the same boxes.  The setup checks both against a separating-axis
// test in double precision and reports the pairs where the answers differ
// (pairs within 1e-4 of touching aside).
//
// Distance: 100,000 seeded pairs of axis-aligned boxes, measured by
// GjkCollisionState::distance (inverses supplied, as closestState does)
// against the analytic distance of two axis-aligned boxes, the lower bound
// of what any method can cost; the setup reports the largest difference.
//
// Lists: an asker box walking among 1,000 boxes of a container keeps its
// working list (refreshWorkingList over its box grown by 4) and its state
// list (refreshStateList with its step) current each step, against a plain
// loop that tests every box's world box.  Both report heap allocations per
// step once a first lap has grown the entry pool.
//
//    build/bench/bench/bench_gjk --benchmark_counters_tabular=true
#include "collision/gjk.h"
#include "sim/sceneObject.h"
#include "testObjects/testBoxObject.h"

#include "../benchCounting.h"

#include <benchmark/benchmark.h>
#include <ccd/ccd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Every array in Pairs holds this many entries, and one benchmark iteration walks all of them, so
// the times per iteration are for 100,000 queries.
constexpr U32 PairCount = 100000;

// --- pairs of boxes ------------------------------------------------------------------------

/// A turned box as libccd sees it: rotation rows, centre, half extents.
struct CcdBox
{
   // Row by row: the entry for (row, col) sits at row * 3 + col, so the box's own axis i is the
   // column at i, 3 + i and 6 + i.
   double rotation[9];
   double centre[3];
   double half[3];
};

// The support function libccd calls: the point of the box farthest along dir. It starts at the
// centre and goes out by one half extent along each box axis, to whichever side faces dir, and so
// ends on a corner.
void ccdBoxSupport(const void* object, const ccd_vec3_t* dir, ccd_vec3_t* out)
{
   const CcdBox& box = *static_cast<const CcdBox*>(object);
   const double* r = box.rotation;
   double p[3] = {box.centre[0], box.centre[1], box.centre[2]};
   for (int axis = 0; axis < 3; ++axis)
   {
      // The component of dir along the box's axis (a column of the rotation).
      const double along = r[axis] * dir->v[0] + r[3 + axis] * dir->v[1] + r[6 + axis] * dir->v[2];
      // Only the sign of the projection counts, so dir needs no particular length: with a half
      // extent of 2, a projection of -0.3 gives -2. At zero both sides are equally far, and the
      // positive one is taken.
      const double side = along >= 0 ? box.half[axis] : -box.half[axis];
      for (int row = 0; row < 3; ++row)
         p[row] += r[row * 3 + axis] * side;
   }
   out->v[0] = p[0];
   out->v[1] = p[1];
   out->v[2] = p[2];
}

// Parallel arrays: index i is the same pair in each of them, so the loop that fills them must add
// exactly one entry to every vector per pair.
struct Pairs
{
   // The convexes are made up front and filled in place with setBox; the other vectors grow by
   // push_back.
   Pairs() : a(PairCount), b(PairCount) {}

   std::vector<BoxConvex> a, b;
   std::vector<MatrixF> aToWorld, bToWorld, worldToA, worldToB;
   std::vector<CcdBox> ccdA, ccdB;
   // Worked out from centres and half extents without any rotation, so it is a distance for
   // axis-aligned pairs only; the turned benchmarks never read it.
   std::vector<F32> analytic;
   std::vector<bool> overlapping, touching;
};

// Copies the same matrix the convex is queried with, so both libraries see one geometry; column 3
// is the centre. The rotation columns are used as unit axes later, so the matrix must carry no
// scale.
CcdBox ccdBoxOf(const MatrixF& m, const Point3F& half)
{
   CcdBox box;
   for (int row = 0; row < 3; ++row)
   {
      for (int col = 0; col < 3; ++col)
         box.rotation[row * 3 + col] = m(row, col);
      box.centre[row] = m(row, 3);
      box.half[row] = half[row];
   }
   return box;
}

/// The largest separation along the 15 axes of two turned boxes: positive
/// when they are apart, negative when they overlap.
double separatingAxisGap(const CcdBox& a, const CcdBox& b)
{
   auto column = [](const CcdBox& box, int i, double* out) {
      for (int row = 0; row < 3; ++row)
         out[row] = box.rotation[row * 3 + i];
   };
   double axesA[3][3], axesB[3][3];
   for (int i = 0; i < 3; ++i)
   {
      column(a, i, axesA[i]);
      column(b, i, axesB[i]);
   }
   auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
   const double t[3] = {b.centre[0] - a.centre[0], b.centre[1] - a.centre[1],
                        b.centre[2] - a.centre[2]};
   double best = -1e30;
   auto test = [&](const double* l) {
      const double length = std::sqrt(dot(l, l));
      // The cross product of two nearly parallel axes has almost no length and gives no usable
      // direction; dividing by it would blow up rounding noise. The face axes are tested anyway.
      if (length < 1e-9)
         return;
      double ra = 0, rb = 0;
      for (int i = 0; i < 3; ++i)
      {
         // ra and rb add up to half the width of each box's shadow on the axis, still scaled by
         // the length of l.
         ra += a.half[i] * std::fabs(dot(axesA[i], l));
         rb += b.half[i] * std::fabs(dot(axesB[i], l));
      }
      // Dividing by the length puts the gap in world units, which the 1e-4 touching limit relies
      // on. Two boxes of half extent 1 with centres 3 apart along a shared axis give 3 - 1 - 1 = 1
      // there.
      best = std::max(best, (std::fabs(dot(t, l)) - ra - rb) / length);
   };
   for (int i = 0; i < 3; ++i)
   {
      // Three face axes from each box and nine cross products of their edges make the 15.
      test(axesA[i]);
      test(axesB[i]);
      for (int j = 0; j < 3; ++j)
      {
         const double* u = axesA[i];
         const double* v = axesB[j];
         const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                  u[0] * v[1] - u[1] * v[0]};
         test(cross);
      }
   }
   return best;
}

/// Seeded pairs, turned or axis-aligned.
std::unique_ptr<Pairs> makePairs(bool turned, unsigned seed)
{
   auto pairs = std::make_unique<Pairs>();
   std::mt19937 random(seed);
   std::uniform_real_distribution<F32> halfOf(0.25f, 2.0f), angle(-M_PI_F, M_PI_F),
       unit(-1.0f, 1.0f), apart(0.0f, 5.0f);
   for (U32 i = 0; i < PairCount; ++i)
   {
      const Point3F halfA(halfOf(random), halfOf(random), halfOf(random));
      const Point3F halfB(halfOf(random), halfOf(random), halfOf(random));
      const Point3F centreA(unit(random) * 10, unit(random) * 10, unit(random) * 10);
      Point3F direction(unit(random), unit(random), unit(random));
      // At unit length, the number drawn from apart is the distance between the centres itself.
      direction.normalize();
      const Point3F centreB = centreA + direction * apart(random);
      Point3F eulerA, eulerB;
      if (turned)
      {
         eulerA.set(angle(random), angle(random), angle(random));
         eulerB.set(angle(random), angle(random), angle(random));
      }
      const MatrixF mA(eulerA, centreA), mB(eulerB, centreB);
      pairs->a[i].setBox(Box3F(-halfA, halfA));
      pairs->b[i].setBox(Box3F(-halfB, halfB));
      pairs->aToWorld.push_back(mA);
      pairs->bToWorld.push_back(mB);
      // The inverse is taken on a copy, because mA must still be the forward matrix when ccdBoxOf
      // reads it below.
      MatrixF inverse = mA;
      pairs->worldToA.push_back(inverse.affineInverse());
      inverse = mB;
      pairs->worldToB.push_back(inverse.affineInverse());
      pairs->ccdA.push_back(ccdBoxOf(mA, halfA));
      pairs->ccdB.push_back(ccdBoxOf(mB, halfB));
      const double gap = separatingAxisGap(pairs->ccdA.back(), pairs->ccdB.back());
      // A gap of exactly zero counts as overlapping.
      pairs->overlapping.push_back(gap <= 0);
      pairs->touching.push_back(std::fabs(gap) < 1e-4);
      F32 squared = 0;
      for (int axis = 0; axis < 3; ++axis)
      {
         // The gap along one axis, negative where the boxes' spans overlap. Only positive gaps add
         // to the distance: gaps of 3, 4 and -1 give sqrt(9 + 16) = 5, and overlapping boxes give
         // 0.
         const F32 g = std::fabs(centreA[axis] - centreB[axis]) - halfA[axis] - halfB[axis];
         if (g > 0)
            squared += g * g;
      }
      pairs->analytic.push_back(std::sqrt(squared));
   }
   return pairs;
}

// CCD_INIT fills in the defaults first, so the fields set here must follow it. Both objects are
// boxes and share one support function; the iteration cap bounds a query that does not settle.
ccd_t ccdSetup()
{
   ccd_t ccd;
   CCD_INIT(&ccd);
   ccd.support1 = ccdBoxSupport;
   ccd.support2 = ccdBoxSupport;
   ccd.max_iterations = 100;
   return ccd;
}

Pairs& turnedPairs()
{
   // Built and checked on the first call, then shared by both overlap benchmarks. They call this
   // ahead of their timing loops, which keeps the setup out of the results.
   static std::unique_ptr<Pairs> pairs = [] {
      auto p = makePairs(true, 1234);
      // Both answers against the separating-axis test, and against each other.
      const ccd_t ccd = ccdSetup();
      GjkCollisionState state;
      U32 gjkWrong = 0, ccdWrong = 0, differ = 0, overlapping = 0, touching = 0;
      for (U32 i = 0; i < PairCount; ++i)
      {
         state.convexA = &p->a[i];
         state.convexB = &p->b[i];
         const bool gjk = state.intersects(p->aToWorld[i], p->bToWorld[i]);
         const bool lib = ccdGJKIntersect(&p->ccdA[i], &p->ccdB[i], &ccd) != 0;
         // Counted before the touching pairs are skipped, so this total includes them.
         overlapping += p->overlapping[i];
         // This close to touching, rounding alone can tip the answer either way, so a difference
         // would say nothing about correctness.
         if (p->touching[i])
         {
            ++touching;
            continue;
         }
         gjkWrong += gjk != p->overlapping[i];
         ccdWrong += lib != p->overlapping[i];
         differ += gjk != lib;
      }
      std::printf("turned pairs: %u overlapping, %u within 1e-4 of touching; of the others "
                  "intersects is wrong on %u, libccd on %u, they differ on %u\n",
                  overlapping, touching, gjkWrong, ccdWrong, differ);
      return p;
   }();
   return *pairs;
}

Pairs& alignedPairs()
{
   static std::unique_ptr<Pairs> pairs = [] {
      auto p = makePairs(false, 99);
      GjkCollisionState state;
      F32 worst = 0;
      U32 worstIterations = 0;
      for (U32 i = 0; i < PairCount; ++i)
      {
         state.convexA = &p->a[i];
         state.convexB = &p->b[i];
         // Passes the same inverses the timed benchmark does, so the accuracy printed here belongs
         // to the call that is measured.
         const F32 d = state.distance(p->aToWorld[i], p->bToWorld[i], 1e10f, &p->worldToA[i],
                                      &p->worldToB[i]);
         worst = std::max(worst, std::fabs(d - p->analytic[i]));
         worstIterations = std::max(worstIterations, gjkIterations);
      }
      std::printf("aligned pairs: distance within %g of the analytic distance, at most %u "
                  "iterations\n",
                  double(worst), worstIterations);
      return p;
   }();
   return *pairs;
}

void BM_Intersects_Gjk(benchmark::State& state)
{
   Pairs& p = turnedPairs();
   GjkCollisionState gjk;
   // Read once the pairs exist, so allocations of the setup stay out of allocs/query.
   const std::uint64_t newsBefore = gNews.load();
   U64 hits = 0, queries = 0;
   for (auto _ : state)
      for (U32 i = 0; i < PairCount; ++i)
      {
         gjk.convexA = &p.a[i];
         gjk.convexB = &p.b[i];
         // Summing the answers gives the hit rate and also keeps the calls from being dropped as
         // unused.
         hits += gjk.intersects(p.aToWorld[i], p.bToWorld[i]);
         ++queries;
      }
   state.counters["allocs/query"] = double(gNews.load() - newsBefore) / double(queries);
   state.counters["hit%"] = 100.0 * double(hits) / double(queries);
   state.SetItemsProcessed(S64(queries));
}

void BM_Intersects_Libccd(benchmark::State& state)
{
   Pairs& p = turnedPairs();
   const ccd_t ccd = ccdSetup();
   U64 hits = 0, queries = 0;
   for (auto _ : state)
      for (U32 i = 0; i < PairCount; ++i)
      {
         // Same pairs in the same order as the Gjk benchmark, so the two hit rates should agree
         // except on the pairs where the setup found the answers to differ or skipped them as
         // touching.
         hits += ccdGJKIntersect(&p.ccdA[i], &p.ccdB[i], &ccd) != 0;
         ++queries;
      }
   state.counters["hit%"] = 100.0 * double(hits) / double(queries);
   state.SetItemsProcessed(S64(queries));
}

void BM_Distance_Gjk(benchmark::State& state)
{
   Pairs& p = alignedPairs();
   GjkCollisionState gjk;
   const std::uint64_t newsBefore = gNews.load();
   U64 queries = 0;
   double sum = 0;
   for (auto _ : state)
      for (U32 i = 0; i < PairCount; ++i)
      {
         gjk.convexA = &p.a[i];
         gjk.convexB = &p.b[i];
         sum += gjk.distance(p.aToWorld[i], p.bToWorld[i], 1e10f, &p.worldToA[i],
                             &p.worldToB[i]);
         ++queries;
      }
   // Nothing else reads the sum; without this the compiler could remove the work being timed.
   benchmark::DoNotOptimize(sum);
   state.counters["allocs/query"] = double(gNews.load() - newsBefore) / double(queries);
   state.SetItemsProcessed(S64(queries));
}

void BM_Distance_AnalyticFloor(benchmark::State& state)
{
   Pairs& p = alignedPairs();
   U64 queries = 0;
   double sum = 0;
   for (auto _ : state)
      for (U32 i = 0; i < PairCount; ++i)
      {
         // Works from the matrices and convexes again instead of reading the stored analytic
         // values, so the floor pays for loading the same inputs and for the arithmetic.
         const Point3F ca = p.aToWorld[i].getPosition(), cb = p.bToWorld[i].getPosition();
         const Point3F& ha = p.a[i].getHalfExtents();
         const Point3F& hb = p.b[i].getHalfExtents();
         F32 squared = 0;
         for (int axis = 0; axis < 3; ++axis)
         {
            const F32 g = std::fabs(ca[axis] - cb[axis]) - ha[axis] - hb[axis];
            squared += g > 0 ? g * g : 0;
         }
         sum += std::sqrt(squared);
         ++queries;
      }
   benchmark::DoNotOptimize(sum);
   state.SetItemsProcessed(S64(queries));
}

// --- an asker among boxes ------------------------------------------------------------------

constexpr U32 BoxCount = 1000;
// The circle is about 377 units round, so one step moves the asker about 0.19 units.
constexpr U32 StepsPerLap = 2000;
// The asker reaches 1 unit from its centre, so the query box reaches 5 units each way.
constexpr F32 QueryMargin = 4.0f;

class BenchBox : public TestBoxObject
{
public:
   BenchBox(const Box3F& objectBox, const Point3F& position)
   {
      // The box is set before the first setTransform, so anything derived from box and transform
      // together starts from the right extents.
      mObjBox = objectBox;
      moveTo(position);
   }
   void moveTo(const Point3F& position)
   {
      MatrixF m;
      m.setPosition(position);
      setTransform(m);
      // The constructor moves the box before it has been added to a container, hence the check;
      // later moves must refile it in the container's bins.
      if (mContainer)
         mContainer->updateBins(this);
   }
};

/// 1,000 boxes of 1 to 4 units over 160 x 160 units; the asker walks a
/// circle of radius 60 through them.
struct Walk
{
   // Declared first and so destroyed last, after the boxes it was given by plain pointer. The
   // asker convex likewise goes before the object it refers to.
   Container container;
   std::vector<std::unique_ptr<BenchBox>> boxes;
   BenchBox askerObject{Box3F(-1, -1, -1, 1, 1, 1), Point3F(60, 0, 0)};
   BoxConvex asker;
   std::vector<Point3F> path;

   Walk()
   {
      std::mt19937 random(5);
      std::uniform_real_distribution<F32> place(-80, 80), size(0.5f, 2.0f);
      for (U32 i = 0; i < BoxCount; ++i)
      {
         const Point3F half(size(random), size(random), size(random));
         // All centres lie at height 0, as does the asker's path, so height never separates a box
         // from the query.
         boxes.push_back(std::make_unique<BenchBox>(Box3F(-half, half),
                                                    Point3F(place(random), place(random), 0)));
         container.addObject(boxes.back().get());
      }
      container.addObject(&askerObject);
      asker.setKind(ConvexKind::Box);
      asker.setObject(&askerObject);
      asker.setBox(askerObject.getObjBox());
      for (U32 i = 0; i < StepsPerLap; ++i)
      {
         const F32 a = 2 * M_PI_F * F32(i) / StepsPerLap;
         // Step 0 is (60, 0, 0), where askerObject starts, and step 500 is a quarter turn on, at
         // about (0, 60, 0). The last step lies next to the first, so laps join without a jump.
         path.push_back(Point3F(60 * std::cos(a), 60 * std::sin(a), 0));
      }
   }

   Box3F queryBox() const
   {
      Box3F box = askerObject.getWorldBox();
      box.min -= Point3F(QueryMargin, QueryMargin, QueryMargin);
      box.max += Point3F(QueryMargin, QueryMargin, QueryMargin);
      return box;
   }

   /// Moves the asker to the step's place and keeps its lists current.
   void step(U32 i)
   {
      // Must be read before the move, since the displacement is the difference of the two
      // positions.
      const Point3F from = askerObject.getPosition();
      askerObject.moveTo(path[i % StepsPerLap]);
      const Point3F displacement = askerObject.getPosition() - from;
      // The asker is in the container too, so its collision is off during the query to keep it
      // from listing itself, and must come back on afterwards. The mask ~0u has every type bit
      // set.
      askerObject.disableCollision();
      asker.refreshWorkingList(queryBox(), ~0u);
      askerObject.enableCollision();
      asker.refreshStateList(askerObject.getTransform(), askerObject.getScale(), &displacement);
   }
};

// One scene serves both list benchmarks, and the asker stays wherever the last run left it.
Walk& walk()
{
   static Walk w;
   return w;
}

// The list is a ring closed by the head, which is not counted; a head that points to itself gives
// 0.
U32 listLength(const WorkingEntry& head)
{
   U32 n = 0;
   for (const WorkingEntry* e = head.workingNext; e != &head; e = e->workingNext)
      ++n;
   return n;
}

void BM_Lists_Refresh(benchmark::State& state)
{
   Walk& w = walk();
   // The lap ends next to the path's start, so the first timed step is an ordinary one even if an
   // earlier run stopped halfway round.
   for (U32 i = 0; i < StepsPerLap; ++i) // a first lap grows the pool
      w.step(i);
   const U32 records = getConvexPoolRecordCount();
   const std::uint64_t newsBefore = gNews.load();
   U64 steps = 0, listed = 0;
   for (auto _ : state)
   {
      w.step(U32(steps));
      // This walk along the list is inside the timed loop, so its cost is part of the step.
      listed += listLength(w.asker.getWorkingList());
      ++steps;
   }
   state.counters["allocs/step"] = double(gNews.load() - newsBefore) / double(steps);
   state.counters["listed"] = double(listed) / double(steps);
   state.counters["poolGrew"] = double(getConvexPoolRecordCount() - records);
   state.SetItemsProcessed(S64(steps));
}

void BM_Lists_PlainLoopFloor(benchmark::State& state)
{
   Walk& w = walk();
   std::vector<SceneObject*> near;
   // Room for every box at once, and clear keeps the capacity, so push_back does not allocate
   // while timing.
   near.reserve(BoxCount);
   const std::uint64_t newsBefore = gNews.load();
   U64 steps = 0, listed = 0;
   for (auto _ : state)
   {
      // The move, with its bin update, is paid for here as in the list benchmark, so the
      // difference lies in finding the neighbours.
      w.askerObject.moveTo(w.path[steps % StepsPerLap]);
      const Box3F query = w.queryBox();
      near.clear();
      for (const auto& box : w.boxes)
         if (box->getWorldBox().isOverlapped(query))
            near.push_back(box.get());
      listed += near.size();
      ++steps;
   }
   state.counters["allocs/step"] = double(gNews.load() - newsBefore) / double(steps);
   state.counters["listed"] = double(listed) / double(steps);
   state.SetItemsProcessed(S64(steps));
}

// Milliseconds suit a pass over 100,000 pairs; the list benchmarks, one step per iteration, keep
// the default nanoseconds.
BENCHMARK(BM_Intersects_Gjk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersects_Libccd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Distance_Gjk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Distance_AnalyticFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lists_Refresh);
BENCHMARK(BM_Lists_PlainLoopFloor);

} // namespace

// The scenes are built on first use, so a filter that picks only the list benchmarks never makes
// the pairs.
BENCHMARK_MAIN();
