// The spatial container against two anchors over the same boxes: a plain
// loop over every world box (which is also the oracle: the setup checks
// that the container gives the same answers) and ODE's hash space, queried
// with dSpaceCollide2 and dCollide.
//
// 1,000 to 20,000 TestBoxObject boxes of 1 to 40 units lie at random over
// 4096 x 4096 units (1 in 100 is wider than 1024 and lands in the overflow
// bin).  Each run asks 1,000 box queries (boxes of 10 to 100 units), 1,000
// rays (up to 400 units long) or 100 radius searches (radius up to 150).
// BM_Rebin moves every object a little and re-bins it, reporting heap
// allocations per re-bin once the reference pool has grown.
//
//    build/bench/bench/bench_container --benchmark_counters_tabular=true
#include "collision/collision.h"
#include "sim/sceneObject.h"
#include "testObjects/testBoxObject.h"

#include "../benchCounting.h"

#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr U32 QueryCount = 1000;
constexpr U32 RayCount = 1000;
constexpr U32 SearchCount = 100;
// All mask bits set, so no query leaves an object out because of its type.
constexpr U32 Everything = ~0u;

class BenchBox : public TestBoxObject
{
public:
   // World's constructor reads getWorldBox() straight after this, so both the object box and the
   // transform have to be in place when construction ends.
   BenchBox(const Box3F& objectBox, const Point3F& position)
   {
      mObjBox = objectBox;
      MatrixF m;
      m.setPosition(position);
      setTransform(m);
   }
   void moveTo(const Point3F& position)
   {
      MatrixF m;
      m.setPosition(position);
      setTransform(m);
   }
};

// The ray functions give a hit as a fraction of the way from start to end, and 2 for a miss.
struct Ray
{
   Point3F start, end;
};

struct Search
{
   Point3F centre;
   F32 radius;
};

// One set of boxes held three ways: objects, worldBoxes and geoms share an index. worldBoxes and
// the ODE geoms are snapshots taken at construction, so a benchmark that moves objects has to put
// them back before another one uses the same World.
struct World
{
   Container container;
   std::vector<std::unique_ptr<BenchBox>> objects;
   std::vector<Box3F> worldBoxes;
   std::vector<Box3F> queries;
   std::vector<Ray> rays;
   std::vector<Search> searches;
   dSpaceID space = nullptr;
   std::vector<dGeomID> geoms;

   explicit World(U32 count)
   {
      // Seeded with the object count, so a given size produces the same boxes and questions each
      // time it is built.
      std::mt19937 random(count);
      auto uniform = [&](F32 lo, F32 hi) {
         return std::uniform_real_distribution<F32>(lo, hi)(random);
      };
      space = dHashSpaceCreate(nullptr);
      // Cell sizes are powers of two, here from 2^0 = 1 to 2^12 = 4096 units, which spans the
      // smallest box edge to the width of the whole field.
      dHashSpaceSetLevels(space, 0, 12);
      for (U32 i = 0; i < count; ++i)
      {
         // Half extents: 0.5 to 20 gives edges of 1 to 40 units.
         Point3F half(uniform(0.5f, 20.0f), uniform(0.5f, 20.0f), uniform(0.5f, 20.0f));
         if (i % 100 == 99)
            half = Point3F(uniform(520.0f, 700.0f), uniform(520.0f, 700.0f), 5.0f);
         const Point3F position(uniform(-2048, 2048), uniform(-2048, 2048), uniform(-100, 100));
         objects.push_back(std::make_unique<BenchBox>(Box3F(-half.x, -half.y, -half.z, half.x,
                                                            half.y, half.z),
                                                      position));
         // The radius search answers ids; the objects are not registered.
         objects.back()->setId(i + 1);
         container.addObject(objects.back().get());
         worldBoxes.push_back(objects.back()->getWorldBox());
         // ODE wants full edge lengths and centres the box on its position. The object box is
         // symmetric about its origin, so the two shapes coincide.
         dGeomID geom = dCreateBox(space, half.x * 2, half.y * 2, half.z * 2);
         dGeomSetPosition(geom, position.x, position.y, position.z);
         dGeomSetData(geom, objects.back().get());
         geoms.push_back(geom);
      }
      for (U32 i = 0; i < QueryCount; ++i)
      {
         const Point3F at(uniform(-2048, 2048), uniform(-2048, 2048), uniform(-100, 100));
         const Point3F half(uniform(5, 50), uniform(5, 50), uniform(5, 50));
         queries.push_back(Box3F(at - half, at + half));
      }
      for (U32 i = 0; i < RayCount; ++i)
      {
         const Point3F start(uniform(-2048, 2048), uniform(-2048, 2048), uniform(-100, 100));
         Point3F along(uniform(-1, 1), uniform(-1, 1), uniform(-0.2f, 0.2f));
         // Rescales the random direction to a length of 10 to 400 units. The minimum also keeps
         // odeRay() from dividing by zero. The small z range above keeps rays fairly flat.
         along.normalize(uniform(10, 400));
         rays.push_back({start, start + along});
      }
      for (U32 i = 0; i < SearchCount; ++i)
         searches.push_back({Point3F(uniform(-2048, 2048), uniform(-2048, 2048), 0),
                             uniform(20, 150)});
   }

   ~World()
   {
      // The container holds plain pointers to objects owned by this World, so the search results
      // are dropped and the objects taken out while they are still alive.
      container.clearSearchList();
      for (auto& object : objects)
         container.removeObject(object.get());
      // Destroying the space also destroys the geoms in it, ODE's default, so geoms needs no loop
      // of its own.
      dSpaceDestroy(space);
   }
};

/// Built on first use, freed before ODE closes.
std::map<U32, std::unique_ptr<World>> gWorlds;

World& worldOf(U32 count)
{
   // The lookup inserts an empty pointer for a new count, and the reference lets it be filled in
   // place. The World itself stays at one heap address, so references handed out remain valid
   // until gWorlds is cleared.
   std::unique_ptr<World>& world = gWorlds[count];
   if (!world)
      world = std::make_unique<World>(count);
   return *world;
}

/// The container's own test: all six comparisons without a branch between.
bool touches(const Box3F& a, const Box3F& b)
{
   // Bounds are inclusive, so boxes that share just a face count: 0..10 against 10..20 on one axis
   // passes, as 0 <= 20 and 10 >= 10.
   return (a.min.x <= b.max.x) & (a.max.x >= b.min.x) & (a.min.y <= b.max.y) &
          (a.max.y >= b.min.y) & (a.min.z <= b.max.z) & (a.max.z >= b.min.z);
}

void countObject(SceneObject*, void* count) { ++*static_cast<U32*>(count); }

// --- the answers of each side ----------------------------------------------------------------

U32 containerBoxQuery(World& w, const Box3F& box)
{
   U32 count = 0;
   w.container.findObjects(box, Everything, countObject, &count);
   return count;
}

U32 loopBoxQuery(const World& w, const Box3F& box)
{
   U32 count = 0;
   for (const Box3F& b : w.worldBoxes)
      count += touches(b, box);
   return count;
}

// Result slot passed through dSpaceCollide2 as its user pointer. Box queries use count, ray
// queries use nearest.
struct OdeQuery
{
   U32 count = 0;
   F32 nearest = 0;
};

void odeBoxCallback(void* data, dGeomID query, dGeomID geom)
{
   dContactGeom contact;
   // The space reports pairs that may overlap; dCollide decides whether they do. One contact is
   // enough for a yes or no.
   if (dCollide(query, geom, 1, &contact, sizeof(contact)) > 0)
      static_cast<OdeQuery*>(data)->count++;
}

// The caller's probe is resized and moved for each question, so no geom is created inside the
// timed loop. A space is itself a geom in ODE, which is what makes the cast below valid.
U32 odeBoxQuery(World& w, dGeomID probe, const Box3F& box)
{
   const Point3F extents = box.getExtents();
   const Point3F centre = box.getCenter();
   dGeomBoxSetLengths(probe, extents.x, extents.y, extents.z);
   dGeomSetPosition(probe, centre.x, centre.y, centre.z);
   OdeQuery query;
   dSpaceCollide2(probe, reinterpret_cast<dGeomID>(w.space), &query, odeBoxCallback);
   return query.count;
}

F32 containerRay(World& w, const Ray& ray)
{
   RayHit hit;
   // A miss gives 2, beyond any fraction on the segment, so a hit and a miss can't be mistaken for
   // each other in checkAnswers().
   return w.container.castRay(ray.start, ray.end, Everything, &hit) ? hit.t : 2.0f;
}

F32 loopRay(const World& w, const Ray& ray)
{
   // Starts at the miss value and keeps the smallest fraction: hits at 0.6 and then 0.25 leave
   // 0.25. A hit reported with a zero normal is passed over.
   F32 best = 2.0f;
   for (const Box3F& b : w.worldBoxes)
   {
      F32 t;
      Point3F normal;
      if (b.collideLine(ray.start, ray.end, &t, &normal) && !normal.isZero() && t < best)
         best = t;
   }
   return best;
}

void odeRayCallback(void* data, dGeomID ray, dGeomID geom)
{
   dContactGeom contact;
   if (dCollide(ray, geom, 1, &contact, sizeof(contact)) > 0)
   {
      OdeQuery& q = *static_cast<OdeQuery*>(data);
      // For a ray, ODE puts the distance from the ray's start to the hit in depth, so the smallest
      // is the nearest hit.
      q.nearest = std::min(q.nearest, F32(contact.depth));
   }
}

F32 odeRay(World& w, dGeomID probe, const Ray& ray)
{
   const Point3F along = ray.end - ray.start;
   const F32 length = along.len();
   // Length and direction are set separately, because dGeomRaySet takes only the direction from
   // its last three values.
   dGeomRaySetLength(probe, length);
   dGeomRaySet(probe, ray.start.x, ray.start.y, ray.start.z, along.x, along.y, along.z);
   OdeQuery query;
   // Twice the length stands for a miss, so the division below gives 2 as the other two sides do.
   // With a length of 100, a hit at 25 gives 0.25 and a miss gives 200 / 100 = 2.
   query.nearest = length * 2.0f;
   dSpaceCollide2(probe, reinterpret_cast<dGeomID>(w.space), &query, odeRayCallback);
   return query.nearest / length;
}

U32 containerRadius(World& w, const Search& search)
{
   U32 count = 0;
   // The search's results live in the container and searchNext() steps through them, so one search
   // has to be finished before the next begins.
   w.container.initRadiusSearch(search.centre, search.radius, Everything);
   while (w.container.searchNext() != 0)
      ++count;
   return count;
}

U32 loopRadius(const World& w, const Search& search)
{
   const Point3F& centre = search.centre;
   const F32 radius = search.radius;
   U32 count = 0;
   for (const Box3F& b : w.worldBoxes)
   {
      F32 sum = 0;
      for (S32 i = 0; i < 3; ++i)
      {
         // Gap between the centre and the box on this axis, zero when the centre lies within its
         // extent. For a box of 0..10 on each axis and a centre at (13, 14, 5) the gaps are 3, 4
         // and 0, so the squared distance is 25: radius 6 finds it, radius 5 doesn't, as the
         // comparison is strict.
         const F32 d = centre[i] < b.min[i] ? b.min[i] - centre[i]
                                            : (centre[i] > b.max[i] ? centre[i] - b.max[i] : 0);
         sum += d * d;
      }
      count += sum < radius * radius;
   }
   return count;
}

/// The container must answer as the plain loop does.
void checkAnswers(World& w)
{
   // Box and radius searches are compared by count, not by which objects were found. ODE's answers
   // are not compared.
   for (const Box3F& box : w.queries)
      if (containerBoxQuery(w, box) != loopBoxQuery(w, box))
      {
         std::fprintf(stderr, "box query differs from the loop\n");
         std::abort();
      }
   // The objects answer in their own space, the loop in the world's: the
   // same fraction up to rounding.
   for (const Ray& ray : w.rays)
      if (std::fabs(containerRay(w, ray) - loopRay(w, ray)) > 1e-4f)
      {
         std::fprintf(stderr, "ray differs from the loop: %g against %g\n", containerRay(w, ray),
                      loopRay(w, ray));
         std::abort();
      }
   for (const Search& search : w.searches)
      if (containerRadius(w, search) != loopRadius(w, search))
      {
         std::fprintf(stderr, "radius search differs from the loop\n");
         std::abort();
      }
}

World& checkedWorld(U32 count)
{
   // The benchmark library may call a benchmark function several times while it settles on an
   // iteration count. Remembering the sizes already checked keeps the slow comparison to one pass
   // per size, ahead of the timed loop.
   static std::map<U32, bool> checked;
   World& w = worldOf(count);
   if (!checked[count])
   {
      checkAnswers(w);
      checked[count] = true;
   }
   return w;
}

// --- benchmarks ------------------------------------------------------------------------------

/// Asks every question of the list, round after round; the answers are
/// summed so that none is left out.
template <class Question, class Answer>
void askAll(benchmark::State& state, const std::vector<Question>& questions, Answer answer)
{
   // A double holds both the counts and the ray fractions, so one helper serves all three kinds of
   // question.
   F64 sum = 0;
   for (auto _ : state)
      for (const Question& question : questions)
         sum += answer(question);
   benchmark::DoNotOptimize(sum);
   state.SetItemsProcessed(state.iterations() * S64(questions.size()));
}

void BM_BoxQueries_Container(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   askAll(state, w.queries, [&](const Box3F& box) { return containerBoxQuery(w, box); });
}

void BM_BoxQueries_LoopFloor(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   askAll(state, w.queries, [&](const Box3F& box) { return loopBoxQuery(w, box); });
}

void BM_BoxQueries_OdeHashSpace(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   // Created outside any space, so it is never among the geoms it is tested against. The unit size
   // is replaced by odeBoxQuery() before each query.
   dGeomID probe = dCreateBox(nullptr, 1, 1, 1);
   askAll(state, w.queries, [&](const Box3F& box) { return odeBoxQuery(w, probe, box); });
   dGeomDestroy(probe);
}

void BM_Rays_Container(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   askAll(state, w.rays, [&](const Ray& ray) { return containerRay(w, ray); });
}

void BM_Rays_LoopFloor(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   askAll(state, w.rays, [&](const Ray& ray) { return loopRay(w, ray); });
}

void BM_Rays_OdeHashSpace(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   dGeomID probe = dCreateRay(nullptr, 1);
   dGeomRaySetClosestHit(probe, 1);
   askAll(state, w.rays, [&](const Ray& ray) { return odeRay(w, probe, ray); });
   dGeomDestroy(probe);
}

void BM_RadiusSearches_Container(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   askAll(state, w.searches, [&](const Search& s) { return containerRadius(w, s); });
}

void BM_RadiusSearches_LoopFloor(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   askAll(state, w.searches, [&](const Search& s) { return loopRadius(w, s); });
}

/// Every object moves by up to 100 units (most stay in their bins, some
/// cross into the next) and is re-binned; the moves alternate so the world
/// stays where it was.
void BM_Rebin(benchmark::State& state)
{
   World& w = checkedWorld(U32(state.range(0)));
   std::vector<Point3F> home;
   for (auto& object : w.objects)
      home.push_back(object->getPosition());
   // A fixed seed gives the same moves on each call, so the warm-up round covers the positions
   // used in the timed loop.
   std::mt19937 random(7);
   std::vector<Point3F> away;
   for (const Point3F& p : home)
      away.push_back(p + Point3F(std::uniform_real_distribution<F32>(-100, 100)(random),
                                 std::uniform_real_distribution<F32>(-100, 100)(random), 0));
   // One round first, so the pool has grown to what the moves need.
   for (U32 i = 0; i < w.objects.size(); ++i)
   {
      w.objects[i]->moveTo(away[i]);
      w.container.updateBins(w.objects[i].get());
   }
   // Read after the warm-up, so allocations made while the pool grows are left out of the figure.
   const std::uint64_t newsBefore = gNews.load();
   U64 rebins = 0;
   // The warm-up left the objects away, so the first timed round must go home; starting the other
   // way would re-bin them where they already are.
   bool there = true;
   for (auto _ : state)
   {
      const std::vector<Point3F>& to = there ? home : away;
      for (U32 i = 0; i < w.objects.size(); ++i)
      {
         w.objects[i]->moveTo(to[i]);
         w.container.updateBins(w.objects[i].get());
      }
      there = !there;
      rebins += w.objects.size();
   }
   state.counters["allocs/rebin"] = double(gNews.load() - newsBefore) / double(rebins);
   // An even number of rounds ends with the objects away. The World is shared through gWorlds, so
   // they are sent home whatever the count, to match worldBoxes and the ODE geoms again.
   for (U32 i = 0; i < w.objects.size(); ++i)
   {
      w.objects[i]->moveTo(home[i]);
      w.container.updateBins(w.objects[i].get());
   }
   state.SetItemsProcessed(S64(rebins));
}

void objectCounts(benchmark::internal::Benchmark* b)
{
   // The checked World for each size is shared by the benchmarks registered below.
   for (int count : {1000, 5000, 10000, 20000})
      b->Arg(count);
}

BENCHMARK(BM_BoxQueries_Container)->Apply(objectCounts);
BENCHMARK(BM_BoxQueries_LoopFloor)->Apply(objectCounts);
BENCHMARK(BM_BoxQueries_OdeHashSpace)->Apply(objectCounts);
BENCHMARK(BM_Rays_Container)->Apply(objectCounts);
BENCHMARK(BM_Rays_LoopFloor)->Apply(objectCounts);
BENCHMARK(BM_Rays_OdeHashSpace)->Apply(objectCounts);
BENCHMARK(BM_RadiusSearches_Container)->Apply(objectCounts);
BENCHMARK(BM_RadiusSearches_LoopFloor)->Apply(objectCounts);
BENCHMARK(BM_Rebin)->Apply(objectCounts);

} // namespace

int main(int argc, char** argv)
{
   // Must come before the benchmarks run, since the first use of a World creates an ODE space.
   dInitODE2(0);
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   // Left to static destruction, the Worlds would call dSpaceDestroy after dCloseODE, so they are
   // freed here first.
   gWorlds.clear();
   dCloseODE();
   return 0;
}
