// Walking characters against the same capsules driven by a plain ODE program.
//
// 8, 32 and 128 walkers on a floor, each sent toward a point 60 units ahead
// at 5 units a second, stepped 600 times (ten seconds of 1/60 s steps);
// then the same with 200 standing characters beside them.
//
//   characters  Players of a 1 x 1 x 2 box: capsule bodies listed as active
//               colliders, their force toward the walk velocity and upright
//               hold in the pre-step call, the contact filter on every
//               contact, the transform taken from the body after the step;
//               standing characters are stopped (their capsules fixed
//               obstacles without collide bits in the standing geoms' quad
//               tree, their bodies parked, their step calls skipped).
//               vode::step.
//   plain       the same capsules (radius 0.70711, length 0.58579, mass of
//               density 1), the same force law F = m (V - v) / dt with z
//               dropped and the upright rotation set each step, frictionless
//               contact joints made in a near callback; standing capsules are
//               static geoms.  dSpaceCollide2 against the floor and the
//               standing capsules, dSpaceCollide of the walkers,
//               dWorldQuickStep, an emptied joint group.
//
// Target: characters within 1.5x of plain; the standing characters add under
// 5% to the walkers' time.  Each case runs 21 times on a fresh world, the
// four cases of a walker count taking turns, and keeps its best time, in CPU
// time of the thread (the machine is shared).  The standing add is a small
// difference of two timings (in callgrind the 200 standing add 1.7% to the
// instructions of the 32 walkers' steps), which the best of each case read
// anywhere from -4% to 13% on a busy machine.  So it is the median of the
// rounds' own adds instead: each round runs the characters with and without
// the standing ones back to back, in either order by turns, so that both
// timings of a round meet the same load.
//
// With WALKERS_STANDING_ONLY set it first times the 200 standing characters
// alone (their per-step cost without any walker); WALKERS_ONE=W,S runs the
// characters' case of W walkers and S standing ones once.
//
//    build/bench/bench/bench_walkers
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/player.h"
#include "physics/vode.h"
#include "sim/netStringTable.h"

#include "../benchBest.h"
#include "../benchCharacters.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr U32 Steps = 600;
constexpr F32 StepSeconds = 1.0f / 60.0f;
constexpr U32 Standing = 200;
constexpr U32 Rounds = 21;
constexpr F32 Speed = 5.0f;
constexpr F32 Radius = 0.70710678f;
constexpr F32 Length = 0.58578644f;
constexpr F32 HalfHeight = 1.0f;

Point3F walkerStart(U32 i) { return Point3F(F32(i % 16) * 3.0f - 24.0f, F32(i / 16) * 3.0f - 60.0f, 0.0f); }
Point3F standerAt(U32 i) { return Point3F(F32(i % 20) * 3.0f + 30.0f, F32(i / 20) * 3.0f - 60.0f, 0.0f); }

double seconds(double start) { return threadCpuSeconds() - start; }

/// The floor: a static box whose top is z 0, of walkable grass.
dGeomID makeFloor(dSpaceID space)
{
   dGeomID floor = dCreateBox(space, 400, 400, 2);
   dGeomSetPosition(floor, 0, 0, -1);
   dGeomSetCategoryBits(floor, 0x208);
   dGeomSetCollideBits(floor, 0);
   return floor;
}

// --- the characters ----------------------------------------------------------------------

PlayerData* gData = nullptr;

void declareData()
{
   gData = makeManData("BenchWalkerData", [](PlayerData* data) {
      data->boundingBox.set(1.0f, 1.0f, 2.0f);
      data->maxForwardSpeed = Speed;
   });
}

Player* makeCharacter(const Point3F& at) { return placeCharacter(gData, at); }

/// The timed steps on their own, for an instruction counter to single out.
[[gnu::noinline]] void stepTheWalk()
{
   for (U32 i = 0; i < Steps; ++i)
      vode::step(StepSeconds);
}

double runCharacters(U32 walkers, U32 standing)
{
   vode::init();
   dGeomID floor = makeFloor(vode::getSpace(vode::HardCollidees));
   std::vector<Player*> players;
   for (U32 i = 0; i < standing; ++i)
      players.push_back(makeCharacter(standerAt(i)));
   // The standing ones land and are stopped before the walk begins.
   for (U32 i = 0; i < 5; ++i)
      vode::step(StepSeconds);
   for (U32 i = 0; i < walkers; ++i)
   {
      Player* walker = makeCharacter(walkerStart(i));
      walker->setMoveDestination(walkerStart(i) + Point3F(0.0f, 60.0f, 0.0f), true, true);
      players.push_back(walker);
   }
   const double start = threadCpuSeconds();
   stepTheWalk();
   const double time = seconds(start);
   for (Player* player : players)
      player->deleteObject();
   dGeomDestroy(floor);
   vode::shutdown();
   return time;
}

// --- the plain program -------------------------------------------------------------------

struct Plain
{
   dWorldID world;
   dSpaceID walkers;
   dSpaceID statics;
   dJointGroupID contacts;
   std::vector<dBodyID> bodies;
   std::vector<Point3F> targets;
};

void plainNear(void* data, dGeomID a, dGeomID b)
{
   Plain* plain = static_cast<Plain*>(data);
   dContact contact[4];
   const int count = dCollide(a, b, 4, &contact[0].geom, sizeof(dContact));
   for (int i = 0; i < count; ++i)
   {
      contact[i].surface.mode = 0;
      contact[i].surface.mu = 0;
      dJointID joint = dJointCreateContact(plain->world, plain->contacts, &contact[i]);
      dJointAttach(joint, dGeomGetBody(a), dGeomGetBody(b));
   }
}

double runPlain(U32 walkers, U32 standing)
{
   // vode::shutdown closed ODE.
   dInitODE2(0);
   Plain plain;
   plain.world = dWorldCreate();
   dWorldSetGravity(plain.world, 0, 0, -19.62);
   plain.walkers = dSimpleSpaceCreate(nullptr);
   plain.statics = dSimpleSpaceCreate(nullptr);
   plain.contacts = dJointGroupCreate(0);
   makeFloor(plain.statics);
   for (U32 i = 0; i < standing; ++i)
   {
      const Point3F at = standerAt(i);
      dGeomID geom = dCreateCapsule(plain.statics, Radius, Length);
      dGeomSetPosition(geom, at.x, at.y, at.z + HalfHeight);
   }
   for (U32 i = 0; i < walkers; ++i)
   {
      const Point3F at = walkerStart(i);
      dBodyID body = dBodyCreate(plain.world);
      dMass mass;
      dMassSetCapsule(&mass, 1.0, 3, Radius, Length);
      dBodySetMass(body, &mass);
      dBodySetPosition(body, at.x, at.y, at.z + HalfHeight);
      dGeomID geom = dCreateCapsule(plain.walkers, Radius, Length);
      dGeomSetBody(geom, body);
      plain.bodies.push_back(body);
      plain.targets.push_back(at + Point3F(0.0f, 60.0f, 0.0f));
   }
   const double start = threadCpuSeconds();
   for (U32 step = 0; step < Steps; ++step)
   {
      for (size_t i = 0; i < plain.bodies.size(); ++i)
      {
         dBodyID body = plain.bodies[i];
         const dReal* p = dBodyGetPosition(body);
         const dReal* v = dBodyGetLinearVel(body);
         F32 dx = plain.targets[i].x - F32(p[0]);
         F32 dy = plain.targets[i].y - F32(p[1]);
         F32 vx = dx / StepSeconds;
         F32 vy = dy / StepSeconds;
         const F32 length = std::sqrt(vx * vx + vy * vy);
         if (length > Speed)
         {
            vx *= Speed / length;
            vy *= Speed / length;
         }
         dMass mass;
         dBodyGetMass(body, &mass);
         const F32 scale = F32(mass.mass) / StepSeconds;
         dBodyAddForce(body, (vx - F32(v[0])) * scale, (vy - F32(v[1])) * scale, 0);
         const F32 d = std::sqrt(dx * dx + dy * dy);
         dMatrix3 rotation;
         if (d > 0.0f)
            vode::rotationFromAxes(rotation, Point3F(dy / d, -dx / d, 0), Point3F(dx / d, dy / d, 0),
                                   Point3F(0, 0, 1));
         else
            dRSetIdentity(rotation);
         dBodySetRotation(body, rotation);
         dBodySetAngularVel(body, 0, 0, 0);
      }
      dSpaceCollide2(reinterpret_cast<dGeomID>(plain.walkers), reinterpret_cast<dGeomID>(plain.statics), &plain,
                     plainNear);
      dSpaceCollide(plain.walkers, &plain, plainNear);
      dWorldQuickStep(plain.world, StepSeconds);
      dJointGroupEmpty(plain.contacts);
   }
   const double time = seconds(start);
   dJointGroupDestroy(plain.contacts);
   dSpaceDestroy(plain.walkers);
   dSpaceDestroy(plain.statics);
   dWorldDestroy(plain.world);
   dCloseODE();
   return time;
}

template <class Run>
double best(Run run, U32 walkers, U32 standing)
{
   double fastest = 1e30;
   for (U32 i = 0; i < Rounds; ++i)
      fastest = std::fmin(fastest, run(walkers, standing));
   return fastest;
}

} // namespace

int main()
{
   StringTable::create();
   Con::init();
   NetStringTable::create();
   Sim::init();
   declareData();

   // One case once, for a profiler or an instruction counter: WALKERS_ONE=32,200.
   if (const char* one = getenv("WALKERS_ONE"))
   {
      unsigned walkers = 0, standing = 0;
      if (std::sscanf(one, "%u,%u", &walkers, &standing) != 2)
         return 1;
      std::printf("%u walkers, %u standing: characters %.2f ms\n", walkers, standing,
                  runCharacters(walkers, standing) * 1000.0);
      return 0;
   }
   std::printf("%8s %9s %14s %10s %7s\n", "walkers", "standing", "characters ms", "plain ms", "ratio");
   if (getenv("WALKERS_STANDING_ONLY"))
      std::printf("standing only: characters %.2f ms, plain %.2f ms\n", best(runCharacters, 0, Standing) * 1000.0,
                  best(runPlain, 0, Standing) * 1000.0);
   for (U32 walkers : {8u, 32u, 128u})
   {
      // Interleaved rounds, so that a busy spell of the machine does not
      // fall on one case only.
      double alone = 1e30, crowd = 1e30, plain = 1e30, plainCrowd = 1e30;
      std::vector<double> adds;
      for (U32 i = 0; i < Rounds; ++i)
      {
         double withOut, with;
         if (i % 2)
         {
            with = runCharacters(walkers, Standing);
            withOut = runCharacters(walkers, 0);
         }
         else
         {
            withOut = runCharacters(walkers, 0);
            with = runCharacters(walkers, Standing);
         }
         alone = std::fmin(alone, withOut);
         crowd = std::fmin(crowd, with);
         adds.push_back(with / withOut - 1.0);
         plain = std::fmin(plain, runPlain(walkers, 0));
         plainCrowd = std::fmin(plainCrowd, runPlain(walkers, Standing));
      }
      std::sort(adds.begin(), adds.end());
      const double add = adds[adds.size() / 2];
      std::printf("%8u %9u %14.2f %10.2f %7.2f\n", walkers, 0u, alone * 1000.0, plain * 1000.0, alone / plain);
      std::printf("%8u %9u %14.2f %10.2f %7.2f   standing add %.1f%%\n", walkers, Standing, crowd * 1000.0,
                  plainCrowd * 1000.0, crowd / plainCrowd, add * 100.0);
   }
   return 0;
}
