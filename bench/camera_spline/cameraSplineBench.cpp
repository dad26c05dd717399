// The camera spline and the camera-effects manager.
//
// Spline: 10^6 CameraSpline::advanceTime calls on a 20-knot spline with its
// table built (a walk that goes forward a frame at a time and starts again
// at the end) against the plain Catmull-Rom evaluation of the same
// positions, which knows each sample's knot and fraction in advance: the
// floor.  Target: advanceTime within 2x of the floor (CPU time).  Both are a
// chain of dependent float operations a step, which load slows unevenly over
// a run, so bench/run_all takes the median of repetitions that take turns
// (the second command below, its two lines one command).  The table build
// is timed on its own, once per change of the knots.
//
// Effects: CameraFXManager::update with eight live shakes, with the heap
// allocations per update.
//
//    build/bench/bench/bench_camera_spline --benchmark_counters_tabular=true
//    build/bench/bench/bench_camera_spline --benchmark_repetitions=9
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/cameraFX.h"
#include "game/cameraSpline.h"
#include "math/mMathFn.h"

#include "../benchCounting.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr S32 Knots = 20;
constexpr U32 Samples = 1000000;
constexpr S32 FrameMs = 16;

struct Started
{
   Started()
   {
      StringTable::create();
      Con::init();
      Sim::init();
   }
};

void startOnce() { static Started started; }

Point3F knotPosition(S32 i)
{
   return Point3F(F32(i) * 10.0f, 8.0f * std::sin(F32(i) * 0.7f), F32(i % 3));
}

void fillSpline(CameraSpline& spline)
{
   for (S32 i = 0; i < Knots; ++i)
      spline.pushBack(new CameraSpline::Knot(knotPosition(i), QuatF(0, 0, 0, 1), 20.0f,
                                             CameraSpline::Knot::NORMAL,
                                             CameraSpline::Knot::SPLINE));
}

void BM_SplineAdvanceTime(benchmark::State& state)
{
   startOnce();
   CameraSpline spline;
   fillSpline(spline);
   spline.getTimeMap();
   const F32 last = F32(Knots - 1);
   for (auto _ : state)
   {
      F32 t = 0.0f;
      F32 sum = 0.0f;
      for (U32 i = 0; i < Samples; ++i)
      {
         t = spline.advanceTime(t, FrameMs);
         if (t >= last)
            t = 0.0f;
         sum += t;
      }
      benchmark::DoNotOptimize(sum);
   }
   state.counters["calls/s"] =
       benchmark::Counter(F64(Samples) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplineAdvanceTime)->Unit(benchmark::kMillisecond);

void BM_PlainCatmullRom(benchmark::State& state)
{
   Point3F points[Knots];
   for (S32 i = 0; i < Knots; ++i)
      points[i] = knotPosition(i);
   const F32 step = 0.0137f;
   for (auto _ : state)
   {
      F32 t = 0.0f;
      F32 sum = 0.0f;
      for (U32 i = 0; i < Samples; ++i)
      {
         t += step;
         if (t >= F32(Knots - 1))
            t = 0.0f;
         const S32 k = S32(t);
         const F32 f = t - F32(k);
         const Point3F& a = points[k > 0 ? k - 1 : 0];
         const Point3F& b = points[k];
         const Point3F& c = points[k + 1 < Knots ? k + 1 : k];
         const Point3F& d = points[k + 2 < Knots ? k + 2 : Knots - 1];
         sum += catmullRom(f, a.x, b.x, c.x, d.x) + catmullRom(f, a.y, b.y, c.y, d.y) +
                catmullRom(f, a.z, b.z, c.z, d.z);
      }
      benchmark::DoNotOptimize(sum);
   }
   state.counters["calls/s"] =
       benchmark::Counter(F64(Samples) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCatmullRom)->Unit(benchmark::kMillisecond);

/// One knot moved, then the table rebuilt: the cost of one knot change.
void BM_SplineTableBuild(benchmark::State& state)
{
   startOnce();
   CameraSpline spline;
   fillSpline(spline);
   CameraSpline::Knot* moved = spline.getKnot(Knots / 2);
   for (auto _ : state)
   {
      spline.pushBack(spline.remove(moved));
      benchmark::DoNotOptimize(spline.getTimeMap().size());
   }
   state.counters["builds/s"] = benchmark::Counter(F64(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplineTableBuild)->Unit(benchmark::kMicrosecond);

void BM_EffectsUpdate(benchmark::State& state)
{
   startOnce();
   CameraFXManager manager;
   CameraShakeData data;
   data.shakeDuration = 1.0e9f;
   for (S32 i = 0; i < 8; ++i)
      manager.addFX(data.createShake());
   const U64 newsBefore = gNews.load();
   U64 updates = 0;
   for (auto _ : state)
   {
      manager.update(0.016f);
      ++updates;
      benchmark::DoNotOptimize(manager.getTransform());
   }
   state.counters["allocs/update"] = F64(gNews.load() - newsBefore) / F64(updates);
}
BENCHMARK(BM_EffectsUpdate);

} // namespace

BENCHMARK_MAIN();
