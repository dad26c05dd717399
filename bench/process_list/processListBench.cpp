// The process list's ordering and tick pass against plain containers.
//
// 10,000 game objects in creation order, one in ten of them in process-after
// chains of three (each chain's members ten apart, latest first), the rest
// unlinked:
//
//   order  ProcessList::orderList on a dirty list; against Kahn's
//          topological sort of a std::vector of the same objects by the
//          same links (in-degrees, a queue of the ready ones, the result
//          vector), which also checks the list's order.
//   pass   one tick pass (ProcessList::tickObjects: each object's plain
//          tick through the list's walk); against a loop calling the same
//          virtual tick on the vector in that order (built without
//          speculative devirtualisation, so that it too calls through the
//          table, as the list does).
//
// Targets: the pass within 1.2x the loop, orderList within 2x the sort, and
// no heap allocation in a pass or an ordering (counted by operator new).
// Best of 100 rounds each in the thread's CPU time (on a shared machine
// wall time also counts the waits for a core).
//
//    build/bench/bench/bench_process_list
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/processList.h"

#include "../benchBest.h"
#include "../benchCounting.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr U32 ObjectCount = 10000;
constexpr U32 ChainLength = 3;
constexpr U32 Rounds = 100;

U64 gTicks = 0;
/// While set, the objects note the order they run in.
std::vector<U32>* gRecord = nullptr;

class BenchObject : public GameBase
{
public:
   U32 index = 0;
   void processTick(const Move*) override
   {
      gTicks += index;
      if (gRecord)
         gRecord->push_back(index);
   }
};

/// Kahn's sort of the objects by their process-after links, ties in the
/// vector's order.
void kahnOrder(const std::vector<BenchObject*>& objects, std::vector<BenchObject*>& out)
{
   const size_t count = objects.size();
   std::vector<U32> before(count, 0);
   std::vector<S32> dependent(count, -1);  // each object is the prerequisite of at most one
   for (BenchObject* object : objects)
      if (GameBase* after = object->getProcessAfter())
      {
         ++before[object->index];
         dependent[static_cast<BenchObject*>(after)->index] = S32(object->index);
      }
   out.clear();
   std::vector<U32> ready;
   ready.reserve(count);
   for (BenchObject* object : objects)
      if (!before[object->index])
         ready.push_back(object->index);
   std::vector<BenchObject*> byIndex(count);
   for (BenchObject* object : objects)
      byIndex[object->index] = object;
   for (size_t at = 0; at < ready.size(); ++at)
   {
      BenchObject* object = byIndex[ready[at]];
      out.push_back(object);
      S32 next = dependent[object->index];
      if (next >= 0 && --before[U32(next)] == 0)
         ready.push_back(U32(next));
   }
}

template <class Fn>
double best(Fn fn)
{
   double result = 1e30;
   for (U32 round = 0; round < Rounds; ++round)
   {
      const double start = threadCpuSeconds();
      fn();
      result = std::min(result, threadCpuSeconds() - start);
   }
   return result;
}

} // namespace

int main()
{
   StringTable::create();
   Con::init();
   Sim::init();

   std::vector<BenchObject*> objects(ObjectCount);
   for (U32 i = 0; i < ObjectCount; ++i)
   {
      objects[i] = new BenchObject;
      objects[i]->index = i;
   }
   // Every tenth object is in a chain of three, the chain's members ten
   // apart, each after the one created after it (placed C, B, A: the
   // ordering moves every chain).  The list holds them in creation order.
   std::vector<BenchObject*> placed(objects);
   for (U32 first = 0; first + 10 * (ChainLength - 1) < ObjectCount; first += 10 * ChainLength)
      for (U32 link = 0; link + 1 < ChainLength; ++link)
         objects[first + 10 * link]->setProcessAfter(objects[first + 10 * (link + 1)]);

   ProcessList list;
   for (BenchObject* object : placed)
      list.addObject(object);

   // The orders agree: a recorded pass of the ordered list and the sort
   // both put every chain member after its prerequisite.
   list.orderList();
   std::vector<BenchObject*> sorted;
   sorted.reserve(ObjectCount);
   kahnOrder(placed, sorted);
   std::vector<U32> ran;
   ran.reserve(ObjectCount);
   gRecord = &ran;
   list.tickObjects();
   gRecord = nullptr;
   std::vector<U32> listPosition(ObjectCount), sortPosition(ObjectCount);
   for (U32 i = 0; i < ObjectCount && i < ran.size(); ++i)
      listPosition[ran[i]] = i;
   for (U32 i = 0; i < ObjectCount && i < sorted.size(); ++i)
      sortPosition[sorted[i]->index] = i;
   bool ordered = sorted.size() == ObjectCount && ran.size() == ObjectCount;
   for (BenchObject* object : objects)
      if (GameBase* after = object->getProcessAfter())
      {
         U32 prerequisite = static_cast<BenchObject*>(after)->index;
         ordered = ordered && sortPosition[prerequisite] < sortPosition[object->index] &&
                   listPosition[prerequisite] < listPosition[object->index];
      }

   const U64 newsBefore = gNews.load();
   const double order = best([&]() {
      list.markDirty();
      list.orderList();
   });
   const U64 orderNews = gNews.load() - newsBefore;
   const double sort = best([&]() { kahnOrder(placed, sorted); });

   const U64 passNewsBefore = gNews.load();
   const double pass = best([&]() { list.tickObjects(); });
   const U64 passNews = gNews.load() - passNewsBefore;
   const double loop = best([&]() {
      for (BenchObject* object : sorted)
         static_cast<GameBase*>(object)->processTick(nullptr);
   });

   U32 chained = 0;
   for (BenchObject* object : objects)
      chained += object->getProcessAfter() != nullptr;
   std::printf("objects of %zu bytes\n", sizeof(BenchObject));
   std::printf("%u objects, %u chains of %u, best of %u rounds; orders agree: %s\n", ObjectCount,
               chained / (ChainLength - 1), ChainLength, Rounds, ordered ? "yes" : "NO");
   std::printf("order: orderList %8.1f us   Kahn sort %8.1f us   ratio %.2f (target 2.0)   allocations %llu\n",
               order * 1e6, sort * 1e6, order / sort, (unsigned long long)orderNews);
   std::printf("pass:  tickObjects %7.1f us   vector loop (floor) %6.1f us   %.2f x the floor (target 1.2)   allocations %llu\n",
               pass * 1e6, loop * 1e6, pass / loop, (unsigned long long)passNews);

   for (BenchObject* object : objects)
      delete object;
   return ordered ? 0 : 1;
}
