// Rigid-body state props against the same bodies under a plain ODE program.
//
// 500 bodies of density 1 on a ground of two triangles (static world
// geometry): 250 boxes of 1 x 1 x 1 resting on it and 250 spheres of radius
// 0.5 rolling across it at 3 units a second.  After 60 steps to settle,
// 600 steps of 1/60 s are timed and the time of one step reported.
//
//   props   StatePropInstances of a StateProp with hasRigidBody (box and
//           "sphere" geometry types) in a state that collides with
//           everything: their bodies listed as active colliders, every
//           contact with the ground through the prop's contact handling
//           (rolling resistance, impact test, sleep test, the last contact's
//           time).  vode::step.
//   plain   the same bodies and geoms, contact joints of the same surface
//           (bounce mode, restitution 0, unbounded friction, up to 16 a
//           pair) made in a near callback.  dSpaceCollide2 against the
//           ground, dSpaceCollide of the bodies, dWorldQuickStep, an
//           emptied joint group.
//
// Target: props within 1.3x of plain.  Each side runs three times on a
// fresh world, the sides taking turns, and keeps its best time in the
// thread's CPU time (on a shared machine wall time also counts the waits
// for a core).
//
//    build/bench/bench/bench_prop_physics
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "physics/vode.h"
#include "sim/netStringTable.h"

#include "../benchBest.h"

#include <ode/ode.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr U32 Props = 500;
constexpr U32 SettleSteps = 60;
constexpr U32 TimedSteps = 600;
constexpr U32 Rounds = 3;
constexpr F32 StepSeconds = 1.0f / 60.0f;
constexpr F32 RollSpeed = 3.0f;
constexpr int MaxContacts = 16;

bool isSphere(U32 i) { return i % 2 == 1; }

/// Boxes stand with their centre half a unit up, spheres likewise; rows of
/// 25, 3 units apart, the rolling ones heading along +y.
Point3F placeOf(U32 i) { return Point3F(F32(i % 25) * 3.0f - 36.0f, F32(i / 25) * 3.0f - 30.0f, 0.5f); }

/// CPU seconds of the calling thread since start.
double seconds(double start) { return threadCpuSeconds() - start; }

/// The ground: a 400 x 400 square of two triangles at z 0, kept for the
/// life of its geom.
struct Ground
{
   const float vertices[12] = {-200, -200, 0, 200, -200, 0, 200, 200, 0, -200, 200, 0};
   const dTriIndex indices[6] = {0, 2, 1, 0, 3, 2};
   dTriMeshDataID data = nullptr;
   dGeomID geom = nullptr;

   explicit Ground(dSpaceID space)
   {
      data = dGeomTriMeshDataCreate();
      dGeomTriMeshDataBuildSingle(data, vertices, 3 * sizeof(float), 4, indices, 6, 3 * sizeof(dTriIndex));
      geom = dCreateTriMesh(space, data, nullptr, nullptr, nullptr);
      dGeomSetCategoryBits(geom, 0x208);
      dGeomSetCollideBits(geom, 0);
   }
   ~Ground()
   {
      dGeomDestroy(geom);
      dGeomTriMeshDataDestroy(data);
   }
};

// --- the props ---------------------------------------------------------------------------

StatePropState* gState = nullptr;
StateProp* gBoxProp = nullptr;
StateProp* gSphereProp = nullptr;

void declareData()
{
   gState = new StatePropState;
   gState->name = StringTable->insert("rest");
   gState->registerObject();
   gBoxProp = new StateProp;
   gBoxProp->hasRigidBody = true;
   gBoxProp->states[0] = gState;
   gBoxProp->registerObject();
   gSphereProp = new StateProp;
   gSphereProp->hasRigidBody = true;
   gSphereProp->geometryType = StringTable->insert("sphere");
   gSphereProp->states[0] = gState;
   gSphereProp->registerObject();
}

double runProps()
{
   vode::init();
   Ground ground(vode::getSpace(vode::HardCollidees));
   std::vector<StatePropInstance*> props;
   for (U32 i = 0; i < Props; ++i)
   {
      auto* prop = new StatePropInstance;
      MatrixF place;
      place.setPosition(placeOf(i));
      prop->setTransform(place);
      prop->setProp(isSphere(i) ? gSphereProp : gBoxProp);
      prop->registerObject();
      prop->setStateName("rest");
      if (isSphere(i))
      {
         prop->setVelocity(Point3F(0.0f, RollSpeed, 0.0f));
         prop->setAngularVelocity(Point3F(-RollSpeed / 0.5f, 0.0f, 0.0f));
      }
      props.push_back(prop);
   }
   for (U32 i = 0; i < SettleSteps; ++i)
      vode::step(StepSeconds);
   const double start = threadCpuSeconds();
   for (U32 i = 0; i < TimedSteps; ++i)
      vode::step(StepSeconds);
   const double time = seconds(start);
   for (StatePropInstance* prop : props)
      prop->deleteObject();
   vode::shutdown();
   return time;
}

// --- the plain program -------------------------------------------------------------------

struct Plain
{
   dWorldID world = nullptr;
   dJointGroupID contacts = nullptr;
};

void plainNear(void* data, dGeomID a, dGeomID b)
{
   Plain* plain = static_cast<Plain*>(data);
   dContact contact[MaxContacts];
   const int count = dCollide(a, b, MaxContacts, &contact[0].geom, sizeof(dContact));
   for (int i = 0; i < count; ++i)
   {
      contact[i].surface.mode = dContactBounce;
      contact[i].surface.mu = dInfinity;
      contact[i].surface.bounce = 0;
      contact[i].surface.bounce_vel = 0;
      dJointID joint = dJointCreateContact(plain->world, plain->contacts, &contact[i]);
      dJointAttach(joint, dGeomGetBody(a), dGeomGetBody(b));
   }
}

double runPlain()
{
   // vode::shutdown closed ODE.
   dInitODE2(0);
   Plain plain;
   plain.world = dWorldCreate();
   dWorldSetGravity(plain.world, 0, 0, -vode::gGravity);
   dSpaceID bodies = dSimpleSpaceCreate(nullptr);
   dSpaceID statics = dSimpleSpaceCreate(nullptr);
   plain.contacts = dJointGroupCreate(0);
   double time = 0.0;
   {
      Ground ground(statics);
      for (U32 i = 0; i < Props; ++i)
      {
         const Point3F at = placeOf(i);
         dBodyID body = dBodyCreate(plain.world);
         dMass mass;
         dGeomID geom;
         if (isSphere(i))
         {
            dMassSetSphere(&mass, 1.0, 0.5);
            geom = dCreateSphere(bodies, 0.5);
         }
         else
         {
            dMassSetBox(&mass, 1.0, 1, 1, 1);
            geom = dCreateBox(bodies, 1, 1, 1);
         }
         dBodySetMass(body, &mass);
         dBodySetPosition(body, at.x, at.y, at.z);
         dGeomSetBody(geom, body);
         dGeomSetCategoryBits(geom, 0x122000);
         dGeomSetCollideBits(geom, 0x7CFF);
         if (isSphere(i))
         {
            dBodySetLinearVel(body, 0, RollSpeed, 0);
            dBodySetAngularVel(body, -RollSpeed / 0.5f, 0, 0);
         }
      }
      auto step = [&] {
         dSpaceCollide2(reinterpret_cast<dGeomID>(bodies), reinterpret_cast<dGeomID>(statics), &plain,
                        plainNear);
         dSpaceCollide(bodies, &plain, plainNear);
         dWorldQuickStep(plain.world, StepSeconds);
         dJointGroupEmpty(plain.contacts);
      };
      for (U32 i = 0; i < SettleSteps; ++i)
         step();
      const double start = threadCpuSeconds();
      for (U32 i = 0; i < TimedSteps; ++i)
         step();
      time = seconds(start);
   }
   dJointGroupDestroy(plain.contacts);
   dSpaceDestroy(bodies);
   dSpaceDestroy(statics);
   dWorldDestroy(plain.world);
   dCloseODE();
   return time;
}


} // namespace

int main()
{
   StringTable::create();
   Con::init();
   NetStringTable::create();
   Sim::init();
   declareData();

   double props = 1e30, plain = 1e30;
   for (U32 i = 0; i < Rounds; ++i)
   {
      props = std::fmin(props, runProps() / TimedSteps);
      plain = std::fmin(plain, runPlain() / TimedSteps);
   }
   std::printf("%u props, one 1/60 s step: props %.3f ms, plain ODE %.3f ms, ratio %.2f (target 1.3)\n", Props,
               props * 1000.0, plain * 1000.0, props / plain);
   return 0;
}
