// Node animation against a plain loop doing the same arithmetic.
//
// 200 instances of a 60-node shape (a binary tree of nodes), each playing
// three threads: "walk" (priority 1, every node rotated and moved, 16 keys),
// "wave" (priority 2, 20 nodes rotated, 8 keys) and "nod" (a blend, 10 nodes
// rotated, 4 keys); their time steps differ per instance.
//
//   animated  per frame, every instance advances its threads by 1/60 s and
//             animates (TSShapeInstance::advanceTime and animate).
//   plain     per frame and instance, the same positions advanced and wrapped,
//             the same key selection, polynomial rotation blends and
//             translation blends for every node (wave over walk where both
//             animate), the rotation matrix of every node, the nod's deltas
//             multiplied on, and each node carried by its parent: the lower
//             bound of the work.
//   idle      instances whose threads do not move, animated every frame: the
//             cost of finding that nothing changed.
//
// Targets: animated within 2 x plain; an idle animate under 50 ns.
//
//    build/bench/bench/bench_animate [FRAMES]
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr S32 NodeCount = 60;
constexpr S32 InstanceCount = 200;
constexpr S32 Rounds = 3;
constexpr F32 FrameSeconds = 1.0f / 60.0f;

std::string description()
{
   std::string text = "node n0\n";
   for (S32 i = 1; i < NodeCount; ++i)
      text += "node n" + std::to_string(i) + " parent @" + std::to_string((i - 1) / 2) +
              " translate 0 0 1\n";
   text += "object body node n0\nmesh box 1 1 1\ndetail all 1\n";
   text += "sequence walk cyclic priority 1 keys 16 duration 1.3\n";
   for (S32 i = 0; i < NodeCount; ++i)
      text += "spin n" + std::to_string(i) + " 0 " + std::to_string(i % 3) + " 1\nmove n" +
              std::to_string(i) + " 0 0.5 0\n";
   text += "sequence wave cyclic priority 2 keys 8 duration 0.7\n";
   for (S32 i = 0; i < 20; ++i)
      text += "spin n" + std::to_string(i * 3) + " 1 0 0\n";
   text += "sequence nod cyclic blend keys 4 duration 2.1\n";
   for (S32 i = 0; i < 10; ++i)
      text += "rotate n" + std::to_string(i * 5 + 1) + " 1 0 0 0 20 40 20\n";
   return text;
}

double secondsSince(std::chrono::steady_clock::time_point from)
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

/// One thread of the plain loop: a sequence, a position and its rate.
struct PlainThread
{
   const TSShape::Sequence* sequence;
   F32 position;
   F32 rate; ///< position per second
};

struct PlainInstance
{
   PlainThread threads[3];
   std::vector<MatrixF> transforms;
};

void pickKeys(const PlainThread& thread, S32& k1, S32& k2, F32& t)
{
   const S32 last = thread.sequence->numKeyframes - 1;
   const F32 x = F32(last) * thread.position;
   k1 = std::min(S32(x), last);
   t = x - F32(k1);
   k2 = k1 == last ? 0 : k1 + 1;
}

/// Calls visit(node, first key, second key, fraction) for every member of
/// one of a thread's sets, whose keys start at base.
template <class Visit>
void forEachMember(const PlainThread& thread, const TSIntegerSet& set, S32 base, Visit visit)
{
   S32 k1, k2;
   F32 f;
   pickKeys(thread, k1, k2, f);
   S32 j = 0;
   for (S32 n = set.firstMember(); n < NodeCount; set.nextMember(n), ++j)
   {
      const size_t keys = size_t(base + j * thread.sequence->numKeyframes);
      visit(n, keys + size_t(k1), keys + size_t(k2), f);
   }
}

/// The plain frame of one instance.
void plainFrame(const TSShape& shape, PlainInstance& instance, std::vector<QuatF>& rotations,
                std::vector<Point3F>& translations)
{
   for (PlainThread& thread : instance.threads)
   {
      thread.position += thread.rate * FrameSeconds;
      thread.position -= F32(S32(thread.position));
   }
   for (S32 i = 0; i < NodeCount; ++i)
   {
      rotations[size_t(i)] = shape.defaultRotations[i].getQuatF();
      translations[size_t(i)] = shape.defaultTranslations[i];
   }
   // Lowest priority first, so the higher one's values stay.
   for (S32 t = 0; t < 2; ++t)
   {
      const PlainThread& thread = instance.threads[t];
      const TSShape::Sequence& sequence = *thread.sequence;
      forEachMember(thread, sequence.rotationMatters, sequence.baseRotation,
                    [&](S32 n, size_t a, size_t b, F32 f) {
                       rotations[size_t(n)] =
                          interpolateRotation(shape.nodeRotations[a].getQuatF(),
                                              shape.nodeRotations[b].getQuatF(), f);
                    });
      forEachMember(thread, sequence.translationMatters, sequence.baseTranslation,
                    [&](S32 n, size_t a, size_t b, F32 f) {
                       const Point3F& from = shape.nodeTranslations[a];
                       translations[size_t(n)] = from + (shape.nodeTranslations[b] - from) * f;
                    });
   }
   for (S32 i = 0; i < NodeCount; ++i)
   {
      rotations[size_t(i)].setMatrix(&instance.transforms[size_t(i)]);
      instance.transforms[size_t(i)].setPosition(translations[size_t(i)]);
   }
   const TSShape::Sequence& blend = *instance.threads[2].sequence;
   forEachMember(instance.threads[2], blend.rotationMatters, blend.baseRotation,
                 [&](S32 n, size_t a, size_t b, F32 f) {
                    MatrixF delta;
                    interpolateRotation(shape.nodeRotations[a].getQuatF(),
                                        shape.nodeRotations[b].getQuatF(), f)
                       .setMatrix(&delta);
                    instance.transforms[size_t(n)].mul(delta);
                 });
   for (S32 i = 1; i < NodeCount; ++i)
      instance.transforms[size_t(i)] =
         instance.transforms[size_t(shape.nodes[i].parentIndex)] * instance.transforms[size_t(i)];
}

} // namespace

int main(int argc, char** argv)
{
   const S32 frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
   FrameAllocator::init();
   StringTable::create();
   Con::init();

   std::string error;
   std::unique_ptr<TSShape> shape(buildShapeFromText(description().c_str(), error));
   if (!shape)
   {
      std::fprintf(stderr, "bench_animate: %s\n", error.c_str());
      return 1;
   }
   const S32 sequences[3] = {shape->findSequence(shape->findName("walk")),
                             shape->findSequence(shape->findName("wave")),
                             shape->findSequence(shape->findName("nod"))};

   std::vector<std::unique_ptr<TSShapeInstance>> instances, idle;
   std::vector<PlainInstance> plain(InstanceCount);
   for (S32 i = 0; i < InstanceCount; ++i)
   {
      instances.push_back(std::make_unique<TSShapeInstance>(shape.get(), false));
      idle.push_back(std::make_unique<TSShapeInstance>(shape.get(), false));
      const F32 scale = 0.8f + 0.4f * F32(i) / InstanceCount;
      for (S32 t = 0; t < 3; ++t)
      {
         const F32 start = F32((i * 7 + t * 3) % 10) / 10.0f;
         TSShapeInstance* both[2] = {instances.back().get(), idle.back().get()};
         for (TSShapeInstance* instance : both)
         {
            TSThread* thread = instance->addThread();
            instance->setSequence(thread, sequences[t], start);
            instance->setTimeScale(thread, scale);
            instance->animate();
         }
         const TSShape::Sequence& sequence = shape->sequences[size_t(sequences[t])];
         plain[size_t(i)].threads[t] = {&sequence, start, scale / sequence.duration};
      }
      plain[size_t(i)].transforms.resize(NodeCount);
   }

   std::vector<QuatF> rotations(NodeCount);
   std::vector<Point3F> translations(NodeCount);
   double animated = 1e30, lower = 1e30, resting = 1e30;
   for (S32 round = 0; round < Rounds; ++round)
   {
      auto start = std::chrono::steady_clock::now();
      for (S32 f = 0; f < frames; ++f)
         for (auto& instance : instances)
         {
            instance->advanceTime(FrameSeconds);
            instance->animate();
         }
      animated = std::min(animated, secondsSince(start));

      start = std::chrono::steady_clock::now();
      for (S32 f = 0; f < frames; ++f)
         for (PlainInstance& instance : plain)
            plainFrame(*shape, instance, rotations, translations);
      lower = std::min(lower, secondsSince(start));

      start = std::chrono::steady_clock::now();
      for (S32 f = 0; f < frames; ++f)
         for (auto& instance : idle)
            instance->animate();
      resting = std::min(resting, secondsSince(start));
   }

   const double perFrame = 1e3 / frames;
   const double ratio = animated / lower;
   const double idleNs = resting * 1e9 / (double(frames) * InstanceCount);
   std::printf("%d instances x %d nodes x 3 threads, %d frames\n", InstanceCount, NodeCount,
               frames);
   std::printf("animated %8.3f ms/frame   plain loop (floor) %8.3f ms/frame   %5.2f x the floor  %s\n",
               animated * perFrame, lower * perFrame, ratio, ratio <= 2.0 ? "within 2x" : "over 2x");
   std::printf("idle animate %6.1f ns per instance  %s\n", idleNs,
               idleNs < 50.0 ? "under 50 ns" : "over 50 ns");
   return ratio <= 2.0 && idleNs < 50.0 ? 0 : 1;
}
