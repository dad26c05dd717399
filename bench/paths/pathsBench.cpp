// Timed paths and decals against plain loops.
//
// Paths: 10^6 samples of an 8-knot looping spline path through
// PathManager::getPathPosition (knot search, Catmull-Rom position, rotation
// interpolation) against a plain Catmull-Rom loop over the same knots that
// knows the knot and t of each sample in advance.
//
// Decal eviction: 10^6 DecalManager::addDecal calls at the 256-decal limit
// (each evicts the lowest priority nearest to expiry) against a plain loop
// that does the same eviction over an array of records; both report heap
// allocations per addition once the manager is warm.
//
//    build/bench/bench/bench_paths --benchmark_counters_tabular=true
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "math/mMathFn.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"
#include "sceneGraph/pathManager.h"

#include "../benchCounting.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Eight knots of 1000 each give a loop of 8000, the closing stretch from knot 7 back to knot 0
// included, so a million samples lie 0.008 apart.
constexpr U32 Knots = 8;
constexpr U32 Samples = 1000000;
constexpr U32 Travel = 1000;

const Point3F kKnots[Knots] = {Point3F(0, 0, 0),   Point3F(10, 0, 1),  Point3F(20, 5, 0),
                               Point3F(25, 15, 2), Point3F(20, 25, 0), Point3F(10, 30, 1),
                               Point3F(0, 25, 0),  Point3F(-5, 10, 2)};

struct Started
{
   Started()
   {
      StringTable::create();
      Con::init();
      Sim::init();
   }
};

// The function-local static runs the constructor on the first call only, so each benchmark that
// needs the engine can call this, whichever of them a filter selects.
void startOnce() { static Started started; }

void BM_PathSamples(benchmark::State& state)
{
   startOnce();
   PathManager paths;
   // The vectors run in parallel, one entry per knot, so all of them must be sized by Knots.
   std::vector<Point3F> positions(kKnots, kKnots + Knots);
   std::vector<QuatF> rotations(Knots);
   std::vector<U32> travel(Knots, Travel), smoothing(Knots, PathManager::SmoothingSpline),
       wait(Knots, 0);
   std::vector<StringTableEntry> animations(Knots, StringTable->insert(""));
   S32 id = paths.allocatePath();
   paths.updatePath(id, positions, rotations, travel, smoothing, wait, animations, true);
   // The step comes from the manager's own total, so the samples spread over the whole path and
   // the last one falls a step short of its end.
   const F64 step = F64(paths.getPathTotalTime(id)) / Samples;
   for (auto _ : state)
   {
      Point3F p;
      QuatF q;
      F32 sum = 0;
      for (U32 i = 0; i < Samples; ++i)
      {
         paths.getPathPosition(id, i * step, p, q);
         // One component of each output goes into the sum, which DoNotOptimize then keeps alive.
         sum += p.x + q.w;
      }
      benchmark::DoNotOptimize(sum);
   }
   state.counters["samples/s"] =
       benchmark::Counter(F64(Samples) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PathSamples)->Unit(benchmark::kMillisecond);

void BM_PlainCatmullRom(benchmark::State& state)
{
   const F64 total = F64(Knots) * Travel;
   const F64 step = total / Samples;
   for (auto _ : state)
   {
      F32 sum = 0;
      for (U32 i = 0; i < Samples; ++i)
      {
         const F64 time = i * step;
         // The clamp keeps k at 7 or below should rounding carry the quotient up to 8. For
         // example, time 3500 gives k = 3 and t = 0.5, between knots 3 and 4.
         const U32 k = std::min(U32(time / Travel), Knots - 1);
         const F32 t = F32((time - F64(k) * Travel) / Travel);
         // Adding Knots - 1 steps back one knot without taking the unsigned index below zero: k =
         // 0 gives knot 7. At the other end, k = 7 takes knots 0 and 1 for c and d.
         const Point3F& a = kKnots[(k + Knots - 1) % Knots];
         const Point3F& b = kKnots[k];
         const Point3F& c = kKnots[(k + 1) % Knots];
         const Point3F& d = kKnots[(k + 2) % Knots];
         sum += catmullRom(t, a.x, b.x, c.x, d.x) + catmullRom(t, a.y, b.y, c.y, d.y) +
                catmullRom(t, a.z, b.z, c.z, d.z);
      }
      benchmark::DoNotOptimize(sum);
   }
   state.counters["samples/s"] =
       benchmark::Counter(F64(Samples) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCatmullRom)->Unit(benchmark::kMillisecond);

void BM_DecalEviction(benchmark::State& state)
{
   startOnce();
   // Declared before the manager, which is handed their addresses, so that they are destroyed
   // after it.
   DecalData low, high;
   low.priority = DecalData::PriorityLow;
   low.lifeSpan = 3000;
   high.priority = DecalData::PriorityHigh;
   DecalManager manager;
   const Point3F up(0, 1, 0), normal(0, 0, 1);
   // Filling to the limit here keeps the growth of the manager out of both the timing and the
   // allocation count. One decal in four is low priority.
   for (U32 i = 0; i < DecalManager::DecalLimit; ++i)
      manager.addDecal(Point3F(F32(i), 0, 0), up, normal, i % 4 ? &high : &low, ColorF(1, 1, 1, 1));
   const U64 newsBefore = gNews.load();
   for (auto _ : state)
      for (U32 i = 0; i < Samples; ++i)
         manager.addDecal(Point3F(F32(i & 255), 0, 0), up, normal, i % 4 ? &high : &low,
                          ColorF(1, 1, 1, 1));
   state.counters["allocs/add"] = F64(gNews.load() - newsBefore) / (F64(Samples) * state.iterations());
   state.counters["adds/s"] =
       benchmark::Counter(F64(Samples) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecalEviction)->Unit(benchmark::kMillisecond);

/// The same evictions over a plain array of records.
void BM_PlainEviction(benchmark::State& state)
{
   struct Record
   {
      S32 priority;
      U32 birth;
      U32 life;
      Point3F corners[4];
   };
   std::vector<Record> records(DecalManager::DecalLimit);
   for (U32 i = 0; i < records.size(); ++i)
      records[i] = Record{i % 4 ? 2 : 0, 0, i % 4 ? 5000u : 3000u, {}};
   // Time stands still, so the time left equals the life: 3000 for low records and 5000 for high
   // ones.
   const U32 now = 0;
   for (auto _ : state)
      for (U32 i = 0; i < Samples; ++i)
      {
         U32 victim = 0;
         S64 victimLeft = 0;
         S32 victimPriority = 0;
         for (U32 j = 0; j < records.size(); ++j)
         {
            const Record& r = records[j];
            // The age is taken in unsigned arithmetic and then widened, so a record past its life
            // would come out negative instead of wrapping to a huge value.
            const S64 left = S64(r.life) - S64(now - r.birth);
            // The first record seeds the search. The strict comparisons leave the lowest index as
            // victim among equals.
            if (j == 0 || r.priority < victimPriority ||
                (r.priority == victimPriority && left < victimLeft))
            {
               victim = j;
               victimLeft = left;
               victimPriority = r.priority;
            }
         }
         // The victim's slot is overwritten in place, so the array stays at the limit and nothing
         // is allocated.
         Record& r = records[victim];
         r = Record{i % 4 ? 2 : 0, now, i % 4 ? 5000u : 3000u, {}};
         const Point3F c(F32(i & 255), 0, 0.008f);
         r.corners[0] = c + Point3F(1, 1, 0);
         r.corners[1] = c + Point3F(1, -1, 0);
         r.corners[2] = c + Point3F(-1, -1, 0);
         r.corners[3] = c + Point3F(-1, 1, 0);
         benchmark::DoNotOptimize(r);
      }
   state.counters["adds/s"] =
       benchmark::Counter(F64(Samples) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainEviction)->Unit(benchmark::kMillisecond);

} // namespace

// This expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
