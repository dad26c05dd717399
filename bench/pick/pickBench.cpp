// The game view's cursor pick against the same rays cast with plain ODE.
//
// The mission: 200 objects in the physics layer's spaces beside a ground
// slab (category 0x208): 150 people (boxes 1 x 1 x 2, fighters 0x800 in
// the player category 0x100000, offering contexts 0x20000 or, every
// fourth, at low priority 0x10000; every other one filed as standing, as a
// stopped character is), 30 cover props (0x4000) and 20 walls (0x1).  A
// camera 30 units behind and 25 above the middle looks at 1,000 random
// points of the mission; each pick is one to three rays to the far plane
// (1,000 units), in combat and out of it.
//
//   pick    GameTSCtrl::castPickRays: vode::castRay with the pick's masks and
//           its refinements (contexts behind world geometry, a regular
//           context behind a low-priority one).
//   plain   the very rays the picks cast (start, end and mask, listed by
//           following the same refinements), each dCollide of one ODE ray
//           geom against the same four spaces and the nearest contact facing
//           the ray.
//
// Every variant runs five times and keeps its best time; a pick above 1.3
// times plain ODE is reported, and a run in which no pick hits anything
// fails.
//
//    build/bench/bench/bench_pick
#include "console/console.h"
#include "core/stringTable.h"
#include "game/gameTSCtrl.h"
#include "physics/vode.h"
#include "sim/sceneObject.h"

#include <ode/ode.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr U32 PickCount = 1000;
constexpr U32 Rounds = 5;
constexpr F32 FarPlane = 1000.0f;
constexpr F32 MissionHalfWidth = 30.0f;

class BenchObject : public SceneObject
{
public:
   BenchObject(const Point3F& centre, const Point3F& size, U32 bits, bool standing)
   {
      mObjBox = Box3F(-size.x * 0.5f, -size.y * 0.5f, -size.z * 0.5f, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
      mPhysicsCategoryBits = bits;
      setPosition(centre);
      mGeom.create(this, vode::GeomHolder::Box);
      if (standing)
         vode::fileStandingGeom(mGeom.getGeom());
   }

private:
   vode::GeomHolder mGeom;
};

struct Ray
{
   Point3F start, end;
   U32 mask;
};

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::vector<std::unique_ptr<BenchObject>> buildMission()
{
   std::vector<std::unique_ptr<BenchObject>> objects;
   std::mt19937 random(69);
   std::uniform_real_distribution<F32> place(-MissionHalfWidth, MissionHalfWidth);
   objects.push_back(std::make_unique<BenchObject>(Point3F(0, 0, -0.5f), Point3F(100, 100, 1), 0x208u, false));
   for (U32 i = 0; i < 150; ++i)
   {
      const U32 context = i % 4 == 3 ? 0x10000u : 0x20000u;
      objects.push_back(std::make_unique<BenchObject>(Point3F(place(random), place(random), 1.0f),
                                                      Point3F(1, 1, 2), 0x100800u | context, i % 2 == 0));
   }
   for (U32 i = 0; i < 30; ++i)
      objects.push_back(std::make_unique<BenchObject>(Point3F(place(random), place(random), 0.75f),
                                                      Point3F(1.5f, 1.5f, 1.5f), 0x4000u, false));
   for (U32 i = 0; i < 20; ++i)
      objects.push_back(std::make_unique<BenchObject>(Point3F(place(random), place(random), 2.0f),
                                                      Point3F(4, 0.5f, 4), 0x1u, false));
   return objects;
}

std::vector<Point3F> cursorTargets()
{
   std::vector<Point3F> targets;
   std::mt19937 random(117);
   std::uniform_real_distribution<F32> place(-MissionHalfWidth, MissionHalfWidth);
   std::uniform_real_distribution<F32> height(0.0f, 2.0f);
   for (U32 i = 0; i < PickCount; ++i)
      targets.emplace_back(place(random), place(random), height(random));
   return targets;
}

/// One timed run of the picks and what each found.
struct PickRun
{
   double seconds = 0;
   std::vector<SceneObject*> found;
};

PickRun runPicks(const std::vector<Point3F>& targets, bool inCombat)
{
   const Point3F eye(0, -30, 25);
   PickRun run;
   const Clock::time_point start = Clock::now();
   for (const Point3F& target : targets)
   {
      Point3F direction = target - eye;
      direction.normalize();
      vode::RayCastResult hit;
      U32 bits = 0;
      const bool found = GameTSCtrl::castPickRays(eye, eye + direction * FarPlane, inCombat, &hit, &bits);
      run.found.push_back(found ? hit.object : nullptr);
   }
   run.seconds = since(start);
   return run;
}

/// The same cascade's rays, listed: the masks each pick casts, in order.
std::vector<Ray> listRays(const std::vector<Point3F>& targets, bool inCombat)
{
   const Point3F eye(0, -30, 25);
   std::vector<Ray> rays;
   for (const Point3F& target : targets)
   {
      Point3F direction = target - eye;
      direction.normalize();
      const Point3F end = eye + direction * FarPlane;
      const U32 first = inCombat ? GameTSCtrl::CombatPickMask : GameTSCtrl::WorldPickMask;
      rays.push_back({eye, end, first});
      vode::RayCastResult hit;
      if (inCombat || !vode::castRay(&hit, eye, end, first, nullptr))
         continue;
      constexpr U32 Contexts = GameTSCtrl::ContextCategory | GameTSCtrl::LowPriorityContextCategory;
      if ((hit.categoryBits & 0xff) && !(hit.categoryBits & 0x200))
      {
         rays.push_back({eye, end, Contexts});
         vode::RayCastResult behind;
         if (vode::castRay(&behind, eye, end, Contexts, nullptr))
            hit = behind;
      }
      if (hit.categoryBits & GameTSCtrl::LowPriorityContextCategory)
         rays.push_back({eye, end, GameTSCtrl::ContextCategory});
   }
   return rays;
}

/// Plain ODE: each ray against the four searched spaces, keeping the
/// nearest contact that faces it.
double runPlain(const std::vector<Ray>& rays, U32* hits)
{
   const vode::Space spaces[] = {vode::SoftCollidees, vode::HardCollidees, vode::Contexts, vode::Colliders};
   dGeomID ray = dCreateRay(nullptr, 1);
   dGeomSetCategoryBits(ray, 0);
   *hits = 0;
   const Clock::time_point start = Clock::now();
   for (const Ray& r : rays)
   {
      Point3F delta = r.end - r.start;
      const F32 length = delta.len();
      delta /= length;
      dGeomRaySetLength(ray, length);
      dGeomRaySet(ray, r.start.x, r.start.y, r.start.z, delta.x, delta.y, delta.z);
      dGeomSetCollideBits(ray, r.mask);
      dContactGeom contacts[64];
      int count = 0;
      for (vode::Space space : spaces)
      {
         dSpaceID id = vode::getSpace(space);
         if (dSpaceGetNumGeoms(id) > 0 && count < 64)
            count += dCollide(ray, reinterpret_cast<dGeomID>(id), 64 - count, contacts + count,
                              sizeof(dContactGeom));
      }
      dReal best = length;
      bool hit = false;
      for (int i = 0; i < count; ++i)
      {
         const dContactGeom& c = contacts[i];
         const dReal facing = delta.x * c.normal[0] + delta.y * c.normal[1] + delta.z * c.normal[2];
         if (c.depth < best && facing < 0)
         {
            best = c.depth;
            hit = true;
         }
      }
      *hits += hit;
   }
   const double seconds = since(start);
   dGeomDestroy(ray);
   return seconds;
}

} // namespace

int main()
{
   StringTable::create();
   Con::init();
   vode::init();
   bool ok = true;
   {
      const auto mission = buildMission();
      const std::vector<Point3F> targets = cursorTargets();
      std::printf("%u picks over %zu objects; best of %u rounds\n", PickCount, mission.size() - 1, Rounds);
      for (bool inCombat : {false, true})
      {
         const std::vector<Ray> rays = listRays(targets, inCombat);
         PickRun best;
         best.seconds = 1e30;
         double plainBest = 1e30;
         U32 plainHits = 0;
         for (U32 round = 0; round < Rounds; ++round)
         {
            PickRun run = runPicks(targets, inCombat);
            if (run.seconds < best.seconds)
               best = run;
            const double plain = runPlain(rays, &plainHits);
            if (plain < plainBest)
               plainBest = plain;
         }
         U32 found = 0;
         for (SceneObject* object : best.found)
            found += object != nullptr;
         std::printf("%s: %zu rays (%.2f a pick), %u picks hit something\n", inCombat ? "in combat" : "out of combat",
                     rays.size(), double(rays.size()) / PickCount, found);
         std::printf("  pick   %8.3f ms  (%.1f%% of plain)\n", best.seconds * 1e3, 100.0 * best.seconds / plainBest);
         std::printf("  plain  %8.3f ms\n", plainBest * 1e3);
         if (best.seconds > 1.3 * plainBest)
            std::printf("  above 1.3x plain ODE\n");
         if (found == 0)
            ok = false;
      }
   }
   vode::shutdown();
   Con::shutdown();
   StringTable::destroy();
   return ok ? 0 : 1;
}
