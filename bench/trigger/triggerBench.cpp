// Triggers and the stand-alone rigid body.
//
// Leave pass: a trigger holding 1,000 objects (every one inside its volume,
// so each keeps its place) tests them all for leaving.  With a tick period
// of 0 every second tick is a leave test; one iteration is those two ticks.
// The anchor is ODE's own broad and narrow phase over the same geoms:
// dSpaceCollide2 of the trigger's box geom with a simple space of 1,000
// spheres of the same sizes and places, asking dCollide for one contact per
// pair.  Target: the pass within 2x of the anchor.
//
// Integration: 10^6 RigidBody::integrate steps of a spinning, drifting body
// against 10^6 dWorldStep calls on a world holding one free body.
//
//    build/bench/bench/bench_trigger --benchmark_counters_tabular=true
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/rigidBody.h"
#include "game/staticShape.h"
#include "game/trigger.h"
#include "physics/vode.h"
#include "sim/netStringTable.h"

#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr U32 Objects = 1000;
constexpr U32 Steps = 1000000;

struct Started
{
   Started()
   {
      StringTable::create();
      Con::init();
      NetStringTable::create();
      Sim::init();
      vode::init();
   }
};

void startOnce() { static Started started; }

/// A static shape without a shape: a unit box, so its default geom is a
/// sphere of radius 0.5.
struct Body : StaticShape
{
   Body() { mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f); }
};

Point3F placeOf(U32 i)
{
   // Spread over the volume -20..20 x -20..20 x 0..10, all inside.
   return Point3F(F32(i % 37) - 18.0f, F32((i / 37) % 37) - 18.0f, 1.0f + F32(i % 8));
}

struct TriggerScene
{
   Trigger* trigger = nullptr;
   std::vector<Body*> bodies;

   TriggerScene()
   {
      TriggerData* data = new TriggerData;
      data->tickPeriodMS = 0;
      data->assignId();
      data->registerObject("BenchTriggerData");
      StaticShapeData* shape = new StaticShapeData;
      shape->assignId();
      shape->registerObject("BenchBodyData");
      char error[SimDataBlock::PreloadErrorSize] = {};
      shape->preload(true, error);

      trigger = new Trigger;
      trigger->setDataBlock(data);
      Polyhedron volume;
      buildTriggerPolyhedron(&volume, Point3F(-20, 20, 0), Point3F(40, 0, 0), Point3F(0, -40, 0),
                             Point3F(0, 0, 10));
      trigger->setTriggerPolyhedron(volume);
      trigger->registerObject();
      for (U32 i = 0; i < Objects; ++i)
      {
         Body* body = new Body;
         body->setDataBlock(shape);
         body->setTransform(MatrixF(Point3F(0, 0, 0), placeOf(i)));
         body->registerObject();
         bodies.push_back(body);
         trigger->potentialEnterObject(body, true);
      }
      // Announces the enters; the next tick is a leave test.
      trigger->processTick(nullptr);
   }
   ~TriggerScene()
   {
      trigger->deleteObject();
      for (Body* body : bodies)
         body->deleteObject();
      Sim::findObject("BenchTriggerData")->deleteObject();
      Sim::findObject("BenchBodyData")->deleteObject();
   }
};

void BM_TriggerLeavePass(benchmark::State& state)
{
   startOnce();
   TriggerScene scene;
   for (auto _ : state)
   {
      scene.trigger->processTick(nullptr);
      scene.trigger->processTick(nullptr);
   }
   if (scene.trigger->getNumTriggeringObjects() != Objects)
      state.SkipWithError("an object left");
   state.counters["objects/s"] =
       benchmark::Counter(F64(Objects) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriggerLeavePass)->Unit(benchmark::kMicrosecond);

void countContact(void* data, dGeomID a, dGeomID b)
{
   dContactGeom contact;
   *static_cast<U32*>(data) += U32(dCollide(a, b, 1, &contact, sizeof(dContactGeom)));
}

void BM_OdeSpaceCollide2(benchmark::State& state)
{
   startOnce();
   dSpaceID space = dSimpleSpaceCreate(nullptr);
   for (U32 i = 0; i < Objects; ++i)
   {
      dGeomID sphere = dCreateSphere(space, 0.5);
      const Point3F p = placeOf(i);
      dGeomSetPosition(sphere, p.x, p.y, p.z);
   }
   dGeomID box = dCreateBox(nullptr, 40, 40, 10);
   dGeomSetPosition(box, 0, 0, 5);
   U32 contacts = 0;
   for (auto _ : state)
   {
      contacts = 0;
      dSpaceCollide2(box, reinterpret_cast<dGeomID>(space), &contacts, countContact);
      benchmark::DoNotOptimize(contacts);
   }
   if (contacts != Objects)
      state.SkipWithError("a sphere missed the box");
   dGeomDestroy(box);
   dSpaceDestroy(space);
   state.counters["objects/s"] =
       benchmark::Counter(F64(Objects) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OdeSpaceCollide2)->Unit(benchmark::kMicrosecond);

void BM_RigidBodyIntegrate(benchmark::State& state)
{
   for (auto _ : state)
   {
      RigidBody body;
      body.setBoxInertia(Point3F(1, 2, 3));
      body.angularMomentum = Point3F(0.1f, 0.2f, 0.3f);
      body.linearMomentum = Point3F(1, 0, 0);
      body.updateVelocity();
      for (U32 i = 0; i < Steps; ++i)
         body.integrate(1.0f / 60.0f);
      benchmark::DoNotOptimize(body.position);
   }
   state.counters["steps/s"] =
       benchmark::Counter(F64(Steps) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RigidBodyIntegrate)->Unit(benchmark::kMillisecond);

void BM_OdeWorldStep(benchmark::State& state)
{
   for (auto _ : state)
   {
      dWorldID world = dWorldCreate();
      dBodyID body = dBodyCreate(world);
      dMass mass;
      dMassSetBox(&mass, 1, 1, 2, 3);
      dBodySetMass(body, &mass);
      dBodySetAngularVel(body, 0.1, 0.2, 0.3);
      dBodySetLinearVel(body, 1, 0, 0);
      for (U32 i = 0; i < Steps; ++i)
         dWorldStep(world, 1.0 / 60.0);
      benchmark::DoNotOptimize(dBodyGetPosition(body)[0]);
      dWorldDestroy(world);
   }
   state.counters["steps/s"] =
       benchmark::Counter(F64(Steps) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OdeWorldStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
