// A party of three following its leader for 10,000 ticks, against the same
// rays cast straight through ODE.
//
// The leader walks a loop of eight corners round a field of pillars (its
// own navigator parked, as a script-driven leader's is); its two companions
// follow with their navigators: the formation point, the line to it, the
// ground under it, the detours round the pillars.  Every 32 ms tick each
// companion's navigator proposes its destination (timed: the navigation),
// which it is then sent to; the world steps twice at 1/60 s.
//
//   navigation  AIFollowNavigator::computeDestination of both companions:
//               the behaviours' logic and their rays through vode::castRay.
//   rays        the same rays of the same tick, against the same spaces in
//               the same state, each a ray geom aimed by dGeomRaySet and
//               collided by ODE's dCollide with each searched space, keeping
//               the nearest contact.
//
// Reported: rays per tick, navigation and ray time per tick (the best of
// five runs, thread CPU time) and their ratio, and the time of the whole
// tick (navigation, walks and world steps) for scale.  Target: navigation within
// 1.3x of its rays.
//
//    build/bench/bench/bench_staging_follow
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/aiNavigator.h"
#include "game/combat/combatDirector.h"
#include "game/combat/party.h"
#include "game/player.h"
#include "physics/vode.h"
#include "sim/netStringTable.h"

#include "../benchBest.h"
#include "../benchCharacters.h"

#include <ode/ode.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr U32 Ticks = 10000;
constexpr U32 Runs = 5;
constexpr F32 StepSeconds = 1.0f / 60.0f;

struct Ray
{
   Point3F from;
   Point3F to;
};
std::vector<Ray> gTickRays;

void recordRay(const Point3F& from, const Point3F& to) { gTickRays.push_back({from, to}); }

dGeomID makeBox(const Point3F& centre, const Point3F& size, U32 category)
{
   dGeomID box = dCreateBox(vode::getSpace(vode::HardCollidees), size.x, size.y, size.z);
   dGeomSetPosition(box, centre.x, centre.y, centre.z);
   dGeomSetCategoryBits(box, category);
   dGeomSetCollideBits(box, 0);
   return box;
}

/// The anchor: the tick's rays through ODE alone; the number of hits keeps
/// the work from being optimised away.
U32 castThroughOde(dGeomID ray)
{
   static const vode::Space searched[] = {vode::SoftCollidees, vode::HardCollidees, vode::Contexts, vode::Colliders};
   U32 hits = 0;
   for (const Ray& r : gTickRays)
   {
      const Point3F delta = r.to - r.from;
      const F32 length = delta.len();
      dGeomRaySetLength(ray, length);
      dGeomRaySet(ray, r.from.x, r.from.y, r.from.z, delta.x / length, delta.y / length, delta.z / length);
      dReal nearest = length;
      bool hit = false;
      for (vode::Space space : searched)
      {
         dContactGeom contacts[16];
         const int count = dCollide(ray, reinterpret_cast<dGeomID>(vode::getSpace(space)), 16, contacts,
                                    sizeof(dContactGeom));
         for (int i = 0; i < count; ++i)
            if (contacts[i].depth < nearest)
            {
               nearest = contacts[i].depth;
               hit = true;
            }
      }
      hits += hit;
   }
   return hits;
}

struct Result
{
   double navigation = 0.0;
   double rays = 0.0;
   /// Whole ticks: navigation, walks and the two world steps (not the anchor).
   double ticks = 0.0;
   U32 rayCount = 0;
   U32 hits = 0;
};

Result runParty(PlayerData* data)
{
   vode::init();
   std::vector<dGeomID> statics;
   statics.push_back(makeBox({0.0f, 0.0f, -1.0f}, {400.0f, 400.0f, 2.0f}, 0x208));
   // A field of pillars inside the loop and beside its sides.
   for (S32 i = -2; i <= 2; ++i)
      for (S32 j = -2; j <= 2; ++j)
         statics.push_back(makeBox({F32(i) * 9.0f, F32(j) * 9.0f, 1.5f}, {1.5f, 1.5f, 3.0f}, 0x1));
   const Point3F corners[] = {{-24, -24, 0}, {0, -28, 0}, {24, -24, 0}, {28, 0, 0},
                              {24, 24, 0},   {0, 28, 0},  {-24, 24, 0}, {-28, 0, 0}};

   Player* leader = placeCharacter(data, corners[0]);
   Player* companions[2] = {placeCharacter(data, corners[0] + Point3F(-2.0f, 1.0f, 0.0f)),
                            placeCharacter(data, corners[0] + Point3F(-2.0f, -1.0f, 0.0f))};
   leader->setAsPC();
   leader->suspendNavigator();
   auto* director = new CombatDirector;
   director->registerObject();
   auto* heroes = new Party;
   heroes->registerObject();
   auto* enemies = new Party;
   enemies->registerObject();
   heroes->addMember(leader);
   for (Player* companion : companions)
   {
      heroes->addMember(companion);
      companion->setAsComrade();
   }
   director->setParties(heroes, enemies);

   dGeomID ray = dCreateRay(nullptr, 1.0);
   dGeomSetCollideBits(ray, AIFollowBehaviour::RayMask);
   Result result;
   U32 corner = 0;
   const U32 raysBefore = AIFollowBehaviour::smRayCasts;
   AIFollowBehaviour::smRayObserver = recordRay;
   for (U32 tick = 0; tick < Ticks; ++tick)
   {
      const double tickStart = threadCpuSeconds();
      if (!leader->isWalking())
      {
         corner = (corner + 1) % 8;
         leader->setMoveDestination(corners[corner], false, false);
      }
      gTickRays.clear();
      Point3F destinations[2];
      const double start = threadCpuSeconds();
      for (U32 i = 0; i < 2; ++i)
         destinations[i] = companions[i]->getNavigator()->computeDestination(companions[i]);
      result.navigation += threadCpuSeconds() - start;

      const double rayStart = threadCpuSeconds();
      result.hits += castThroughOde(ray);
      const double rayEnd = threadCpuSeconds();
      result.rays += rayEnd - rayStart;

      for (U32 i = 0; i < 2; ++i)
         if (companions[i]->getNavigator()->wantsToMove())
            companions[i]->setMoveDestination(destinations[i], false, false);
      vode::step(StepSeconds);
      vode::step(StepSeconds);
      result.ticks += threadCpuSeconds() - tickStart - (rayEnd - rayStart);
   }
   AIFollowBehaviour::smRayObserver = nullptr;
   result.rayCount = AIFollowBehaviour::smRayCasts - raysBefore;

   dGeomDestroy(ray);
   director->deleteObject();
   heroes->deleteObject();
   enemies->deleteObject();
   leader->deleteObject();
   for (Player* companion : companions)
      companion->deleteObject();
   for (dGeomID geom : statics)
      dGeomDestroy(geom);
   vode::shutdown();
   return result;
}

} // namespace

int main()
{
   StringTable::create();
   Con::init();
   NetStringTable::create();
   Sim::init();
   PlayerData* data = makeManData("BenchFollowerData", [](PlayerData* block) {
      block->boundingBox.set(1.0f, 1.0f, 2.0f);
      block->maxForwardSpeed = 5.0f;
   });

   Result best;
   best.navigation = best.rays = best.ticks = 1e30;
   for (U32 run = 0; run < Runs; ++run)
   {
      const Result r = runParty(data);
      best.navigation = std::fmin(best.navigation, r.navigation);
      best.rays = std::fmin(best.rays, r.rays);
      best.ticks = std::fmin(best.ticks, r.ticks);
      best.rayCount = r.rayCount;
      best.hits = r.hits;
   }
   std::printf("party of three, %u ticks: %.2f rays per tick (%u hits in all)\n", Ticks,
               double(best.rayCount) / Ticks, best.hits);
   std::printf("navigation %.3f us per tick, the same rays through ODE %.3f us per tick: %.2fx\n",
               best.navigation / Ticks * 1e6, best.rays / Ticks * 1e6, best.navigation / best.rays);
   std::printf("whole tick with the walks and two world steps %.3f us\n", best.ticks / Ticks * 1e6);
   return 0;
}
