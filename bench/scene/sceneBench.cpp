// The client scene graph's frame against plain anchors over the same boxes.
//
// 10,000 TestBoxObject boxes of 1 to 20 units lie at random over 4096 x
// 4096 units (z within 50 of the camera's height) in a graph with its root.
// The camera stands at one edge looking across with a narrow frustum that
// sees about a tenth of them; drawing is stubbed out (each box's
// renderObject only counts), so the figures are the scene graph's own work:
//
//   BM_RenderScene      renderScene: the traversal, the container search,
//                       the plane tests, the image queue, the sort and the
//                       callbacks, per frame;
//   BM_PlainLoopFloor   the anchor, a floor: every object's box against the five
//                       frustum planes, the survivors sorted by std::sort;
//   BM_ScopeScene       scopeScene from the camera with distance 1000 (on a
//                       connection outside a ghosting round, so the figure
//                       is the graph's walk);
//   BM_OpaqueSort       the opaque images' sort alone over the images of a
//                       frame, against BM_OpaqueSortStd, std::sort on the
//                       same keys.
//
// Heap allocations per frame are counted once the pools have grown.
//
// Reading the figures: the render query's box reaches the visible distance
// (5000) and is about 1050 units across, so it covers every one of the
// container's 16 x 16 bins (64 units, repeating every 1024): the search
// walks every entry of the 4096 x 4096 world in bin order and touches each
// object whose box overlaps, where the plain loop reads the objects in the
// order they were made.
//
//    build/bench/bench/bench_scene --benchmark_counters_tabular=true
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/netConnection.h"
#include "testObjects/testBoxObject.h"

#include "../benchCounting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr U32 ObjectCount = 10000;
constexpr U32 Everything = ~0u;

/// A box whose drawing only counts, queuing one opaque image with its own
/// sort type and key.
class BenchBox : public TestBoxObject
{
public:
   BenchBox(const Box3F& objectBox, const Point3F& position, S32 sortType, S32 key)
       : mSort(sortType), mKey(key)
   {
      mObjBox = objectBox;
      mTypeMask = 1;
      MatrixF m;
      m.setPosition(position);
      setTransform(m);
   }

   bool prepRenderImage(SceneState* state, U32 stateKey, U32, bool) override
   {
      if (!takeRenderState(state, stateKey))
         return false;
      if (!state->isObjectRendered(this))
         return false;
      SceneRenderImage* image = new SceneRenderImage;
      image->obj = this;
      image->sortType = mSort;
      image->opaqueKey = mKey;
      state->insertRenderImage(image);
      return false;
   }

   void renderObject(SceneState*, SceneRenderImage*) override { ++sDrawn; }

   S32 sortType() const { return mSort; }
   S32 key() const { return mKey; }

   static inline U64 sDrawn = 0;

private:
   S32 mSort;
   S32 mKey;
};

struct Scene
{
   SceneGraph graph{true};
   SceneRoot root;
   std::vector<std::unique_ptr<BenchBox>> boxes;
   MatrixF view;
   Point3F eye{0.0f, -2100.0f, 0.0f};

   Scene()
   {
      graph.addObjectToScene(&root);
      std::mt19937 random(1);
      auto uniform = [&](F32 lo, F32 hi) {
         return std::uniform_real_distribution<F32>(lo, hi)(random);
      };
      for (U32 i = 0; i < ObjectCount; ++i)
      {
         const Point3F half(uniform(0.5f, 10), uniform(0.5f, 10), uniform(0.5f, 10));
         const Point3F at(uniform(-2048, 2048), uniform(-2048, 2048), uniform(-50, 50));
         boxes.push_back(std::make_unique<BenchBox>(Box3F(-half.x, -half.y, -half.z, half.x,
                                                          half.y, half.z),
                                                    at, S32(random() % 4), S32(random())));
         gClientContainer.addObject(boxes.back().get());
         graph.addObjectToScene(boxes.back().get());
      }
      view.setPosition(-eye);
   }

   ~Scene()
   {
      for (auto& box : boxes)
      {
         graph.removeObjectFromScene(box.get());
         gClientContainer.removeObject(box.get());
      }
      graph.removeObjectFromScene(&root);
   }

   /// The camera looking along +y through about 12 degrees across, to the
   /// visible distance.
   void setCamera() const
   {
      setMatrix(MatrixView, &view);
      loadIdentityMatrix(MatrixWorld);
      setFrustum(-0.0105f, 0.0105f, -0.0105f, 0.0105f, 0.1f, 5000.0f);
      setViewportRect(RectF(0, 0, 800, 600));
   }
};

/// Made by the first benchmark that needs it; main frees it before the
/// containers go, so no box is left in their bins at exit.
std::unique_ptr<Scene> gScene;

Scene& scene()
{
   if (!gScene)
      gScene = std::make_unique<Scene>();
   return *gScene;
}

void reportAllocations(benchmark::State& state, std::uint64_t before)
{
   state.counters["allocs/frame"] =
       double(gNews.load() - before) / double(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_RenderScene(benchmark::State& state)
{
   Scene& s = scene();
   s.setCamera();
   s.graph.renderScene(Everything);  // the pools grow here
   BenchBox::sDrawn = 0;
   const std::uint64_t before = gNews.load();
   for (auto _ : state)
      s.graph.renderScene(Everything);
   reportAllocations(state, before);
   state.counters["drawn"] = double(BenchBox::sDrawn) / double(state.iterations());
}

void BM_PlainLoopFloor(benchmark::State& state)
{
   Scene& s = scene();
   // The same five planes as the render query's.
   QueryFrustum query;
   SceneState frustum(nullptr, 1, -0.0105, 0.0105, -0.0105, 0.0105, 0.1, 5000.0,
                      RectI(0, 0, 800, 600), s.eye, Point3F(0, 1, 0), s.view, 250.0f, 5000.0f,
                      ColorF(), 1.0f);
   frustum.buildQueryFrustum(query);
   std::vector<BenchBox*> survivors;
   survivors.reserve(ObjectCount);
   U64 kept = 0;
   for (auto _ : state)
   {
      survivors.clear();
      for (const auto& box : s.boxes)
      {
         const Box3F& b = box->getWorldBox();
         const Point3F centre = b.getCenter();
         const Point3F half = (b.max - b.min) * 0.5f;
         bool outside = false;
         for (const PlaneF& p : query.planes)
         {
            const F32 r = std::fabs(p.x) * half.x + std::fabs(p.y) * half.y + std::fabs(p.z) * half.z;
            if (p.distToPlane(centre) <= -r)
            {
               outside = true;
               break;
            }
         }
         if (!outside)
            survivors.push_back(box.get());
      }
      std::sort(survivors.begin(), survivors.end(), [](const BenchBox* a, const BenchBox* b) {
         return a->sortType() != b->sortType() ? a->sortType() < b->sortType()
                                               : a->key() < b->key();
      });
      kept += survivors.size();
      benchmark::DoNotOptimize(survivors.data());
   }
   state.counters["drawn"] = double(kept) / double(state.iterations());
}

void BM_ScopeScene(benchmark::State& state)
{
   Scene& s = scene();
   NetConnection connection;
   s.graph.scopeScene(s.eye, 1000.0f, &connection);
   const std::uint64_t before = gNews.load();
   for (auto _ : state)
      s.graph.scopeScene(s.eye, 1000.0f, &connection);
   reportAllocations(state, before);
}

/// The keys of a frame's opaque images, in a shuffled order.
struct SortKeys
{
   S32 sortType;
   S32 opaqueKey;
};

struct SortInput
{
   std::vector<std::unique_ptr<SceneRenderImage>> images;
   std::vector<SceneRenderImage*> shuffled;
   std::vector<SortKeys> keys;

   explicit SortInput(U32 count)
   {
      std::mt19937 random(count);
      for (U32 i = 0; i < count; ++i)
      {
         images.push_back(std::make_unique<SceneRenderImage>());
         images.back()->sortType = S32(random() % 4);
         images.back()->opaqueKey = S32(random());
         shuffled.push_back(images.back().get());
      }
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      for (SceneRenderImage* image : shuffled)
         keys.push_back({image->sortType, image->opaqueKey});
   }
};

void BM_OpaqueSort(benchmark::State& state)
{
   SortInput input(U32(state.range(0)));
   std::vector<SceneRenderImage*> work(input.shuffled.size());
   sortOpaqueImages(work.data(), 0);
   for (auto _ : state)
   {
      std::copy(input.shuffled.begin(), input.shuffled.end(), work.begin());
      sortOpaqueImages(work.data(), work.size());
      benchmark::DoNotOptimize(work.data());
   }
}

void BM_OpaqueSortStd(benchmark::State& state)
{
   SortInput input(U32(state.range(0)));
   std::vector<SortKeys> work(input.keys.size());
   for (auto _ : state)
   {
      std::copy(input.keys.begin(), input.keys.end(), work.begin());
      std::sort(work.begin(), work.end(), [](const SortKeys& a, const SortKeys& b) {
         return a.sortType != b.sortType ? a.sortType < b.sortType : a.opaqueKey < b.opaqueKey;
      });
      benchmark::DoNotOptimize(work.data());
   }
}

} // namespace

BENCHMARK(BM_RenderScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScopeScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpaqueSort)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpaqueSortStd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   gScene.reset();
   return 0;
}
