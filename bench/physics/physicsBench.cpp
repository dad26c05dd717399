// The physics layer against the same world built and stepped with plain ODE
// calls.
//
// The world: static boxes (2 x 2 x 1, in rows of 40 with gaps of 0.5) and
// 200 balls of radius 0.5 dropped over them from random heights (at least
// 80 boxes), colliding with the boxes and with each other.  Each of 600 frames of 16 ms steps the
// world once and casts 10 rays from every ball's centre (a fan 6 units long,
// slanting down), each answering the nearest surface facing it apart from
// the ball's own.
//
//   vode        scene objects with their geoms and bodies, listed as active
//               colliders; vode::step and vode::castRay.
//   plain       the same geoms and bodies in two ODE simple spaces; each step
//               dSpaceCollide2 of the balls against the boxes, dSpaceCollide
//               of the balls, dWorldQuickStep and an emptied joint group,
//               with a near callback that only makes contact joints; each ray
//               dCollide against both spaces and the nearest facing contact.
//               Frames are turned into steps by the same accumulator.
//   plain hash  the plain world on ODE hash spaces, for information: what the
//               simple spaces the game specifies cost as the world grows.
//
// Every variant runs three times on a fresh world and keeps its best time.
// The final heights of the balls of vode and plain must agree (they make the
// same joints in the same order): the run fails when they do not.  Their
// hits may differ by the few rays that start inside another ball, which
// vode does not let hit that ball.
//
//    build/bench/bench/bench_physics [BOXES...]     (default 1000)
#include "console/console.h"
#include "core/stringTable.h"
#include "physics/vode.h"
#include "sim/sceneObject.h"

#include <ode/ode.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr U32 BallCount = 200;
constexpr U32 FrameCount = 600;
constexpr F32 FrameSeconds = 0.016f;
constexpr U32 RaysPerBall = 10;
constexpr F32 RayLength = 6.0f;
constexpr U32 RowLength = 40;
constexpr F32 BoxPitch = 2.5f;
constexpr U32 Rounds = 3;

constexpr U32 BoxBits = 0x1;     // static objects: hard collidees
constexpr U32 BallBits = 0x4000; // players
constexpr U32 BallMeets = BoxBits | BallBits;

struct Layout
{
   std::vector<Point3F> boxes;  // centres
   std::vector<Point3F> balls;
   std::vector<Point3F> fan;    // ray directions, unit length

   explicit Layout(U32 boxCount)
   {
      for (U32 i = 0; i < boxCount; ++i)
         boxes.emplace_back(F32(i % RowLength) * BoxPitch, F32(i / RowLength) * BoxPitch, -0.5f);
      // Over the full rows, a box's width in from their edges.
      const F32 width = F32(RowLength - 1) * BoxPitch - 2.0f;
      const F32 depth = F32(boxCount / RowLength - 1) * BoxPitch - 2.0f;
      std::mt19937 random(1234);
      std::uniform_real_distribution<F32> unit(0.0f, 1.0f);
      for (U32 i = 0; i < BallCount; ++i)
         balls.emplace_back(1.0f + unit(random) * width, 1.0f + unit(random) * depth,
                            1.0f + unit(random) * 4.0f);
      for (U32 k = 0; k < RaysPerBall; ++k)
      {
         const F32 angle = F32(k) * 6.2831853f / RaysPerBall;
         Point3F direction(0.5f * std::cos(angle), 0.5f * std::sin(angle), -1.0f);
         direction.normalize();
         fan.push_back(direction);
      }
   }
};

struct Timing
{
   double stepSeconds = 0;
   double raySeconds = 0;
   U32 hits = 0;
   double heightSum = 0;
};

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
   return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- the physics layer ---------------------------------------------------------------

class BenchBox : public SceneObject
{
public:
   explicit BenchBox(const Point3F& centre)
   {
      mObjBox = Box3F(-1, -1, -0.5f, 1, 1, 0.5f);
      mPhysicsCategoryBits = BoxBits;
      setPosition(centre);
      mPhysicsGeom.create(this, vode::GeomHolder::Box);
   }
};

class BenchBall : public SceneObject
{
public:
   explicit BenchBall(const Point3F& centre)
   {
      mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
      mPhysicsCategoryBits = BallBits;
      mPhysicsCollideBits = BallMeets;
      setPosition(centre);
      mBody.create(this, vode::BodyGeom::Sphere, 1.0f);
      vode::addCollider(this);
   }
   ~BenchBall() override { vode::removeCollider(this); }
   void onPhysicsStep(F32) override { ++mSteps; }
   dBodyID body() const { return mBody.body(); }

private:
   vode::BodyGeom mBody;
   U32 mSteps = 0;
};

Timing runVode(const Layout& layout)
{
   vode::step(1.0f);  // an empty accumulator, as a new world has
   std::vector<std::unique_ptr<BenchBox>> boxes;
   for (const Point3F& centre : layout.boxes)
      boxes.push_back(std::make_unique<BenchBox>(centre));
   std::vector<std::unique_ptr<BenchBall>> balls;
   for (const Point3F& centre : layout.balls)
      balls.push_back(std::make_unique<BenchBall>(centre));

   Timing timing;
   for (U32 frame = 0; frame < FrameCount; ++frame)
   {
      Clock::time_point start = Clock::now();
      vode::step(FrameSeconds);
      timing.stepSeconds += since(start);

      start = Clock::now();
      for (const auto& ball : balls)
      {
         const dReal* at = dBodyGetPosition(ball->body());
         const Point3F from = Point3F(F32(at[0]), F32(at[1]), F32(at[2]));
         for (const Point3F& direction : layout.fan)
         {
            vode::RayCastResult result;
            timing.hits += vode::castRay(&result, from, from + direction * RayLength, BallMeets,
                                         ball.get());
         }
      }
      timing.raySeconds += since(start);
   }
   for (const auto& ball : balls)
      timing.heightSum += dBodyGetPosition(ball->body())[2];
   return timing;
}

// --- plain ODE -----------------------------------------------------------------------

struct PlainWorld
{
   dWorldID world;
   dJointGroupID contacts;
   dSpaceID boxes;
   dSpaceID balls;
   dGeomID ray;
   std::vector<dGeomID> geoms;
   std::vector<dBodyID> bodies;
};

PlainWorld* gPlain = nullptr;

void plainNearCallback(void*, dGeomID o1, dGeomID o2)
{
   dBodyID b1 = dGeomGetBody(o1);
   dBodyID b2 = dGeomGetBody(o2);
   if (b1 && b2 && dAreConnectedExcluding(b1, b2, dJointTypeContact))
      return;
   dContact contacts[16];
   const int count = dCollide(o1, o2, 16, &contacts[0].geom, sizeof(dContact));
   for (int i = 0; i < count; ++i)
   {
      contacts[i].surface.mode = dContactBounce;
      contacts[i].surface.mu = dInfinity;
      contacts[i].surface.bounce = 0;
      contacts[i].surface.bounce_vel = 0;
      dJointID joint = dJointCreateContact(gPlain->world, gPlain->contacts, &contacts[i]);
      dJointAttach(joint, b1, b2);
   }
}

/// The nearest facing contact of the ray, skipping the own geom.
bool plainRay(PlainWorld& plain, const dReal* from, const Point3F& direction, dGeomID own)
{
   dGeomRaySet(plain.ray, from[0], from[1], from[2], direction.x, direction.y, direction.z);
   dContactGeom contacts[64];
   int count = dCollide(plain.ray, reinterpret_cast<dGeomID>(plain.boxes), 64, contacts,
                        sizeof(dContactGeom));
   count += dCollide(plain.ray, reinterpret_cast<dGeomID>(plain.balls), 64 - count,
                     contacts + count, sizeof(dContactGeom));
   dReal best = RayLength;
   bool hit = false;
   for (int i = 0; i < count; ++i)
   {
      const dContactGeom& c = contacts[i];
      const dReal facing = direction.x * c.normal[0] + direction.y * c.normal[1] +
                           direction.z * c.normal[2];
      if (c.g2 != own && c.depth < best && facing < 0)
      {
         best = c.depth;
         hit = true;
      }
   }
   return hit;
}

Timing runPlain(const Layout& layout, bool hashSpaces)
{
   PlainWorld plain;
   gPlain = &plain;
   plain.world = dWorldCreate();
   dWorldSetGravity(plain.world, 0, 0, -vode::gGravity);
   plain.contacts = dJointGroupCreate(0);
   plain.balls = hashSpaces ? dHashSpaceCreate(nullptr) : dSimpleSpaceCreate(nullptr);
   plain.boxes = hashSpaces ? dHashSpaceCreate(nullptr) : dSimpleSpaceCreate(nullptr);
   for (const Point3F& centre : layout.boxes)
   {
      dGeomID box = dCreateBox(plain.boxes, 2, 2, 1);
      dGeomSetPosition(box, centre.x, centre.y, centre.z);
      dGeomSetCategoryBits(box, BoxBits);
      dGeomSetCollideBits(box, 0);
      plain.geoms.push_back(box);
   }
   for (const Point3F& centre : layout.balls)
   {
      dGeomID ball = dCreateSphere(plain.balls, 0.5);
      dBodyID body = dBodyCreate(plain.world);
      dGeomSetBody(ball, body);
      dMass mass;
      dMassSetSphere(&mass, 1.0, 0.5);
      dBodySetMass(body, &mass);
      dGeomSetPosition(ball, centre.x, centre.y, centre.z);
      dGeomSetCategoryBits(ball, BallBits);
      dGeomSetCollideBits(ball, BallMeets);
      plain.geoms.push_back(ball);
      plain.bodies.push_back(body);
   }
   plain.ray = dCreateRay(nullptr, RayLength);
   dGeomSetCategoryBits(plain.ray, 0);
   dGeomSetCollideBits(plain.ray, BallMeets);
   dGeomRaySetClosestHit(plain.ray, 1);

   Timing timing;
   F32 accumulator = 0.0f;
   for (U32 frame = 0; frame < FrameCount; ++frame)
   {
      Clock::time_point start = Clock::now();
      accumulator += FrameSeconds;
      U32 steps = U32(accumulator * 59.999996f);
      if (steps > 5)
         steps = 5;
      accumulator -= F32(steps) * (1.0f / 60.0f);
      for (U32 i = 0; i < steps; ++i)
      {
         dSpaceCollide2(reinterpret_cast<dGeomID>(plain.balls),
                        reinterpret_cast<dGeomID>(plain.boxes), nullptr, plainNearCallback);
         dSpaceCollide(plain.balls, nullptr, plainNearCallback);
         dWorldQuickStep(plain.world, 0.01666667);
         dJointGroupEmpty(plain.contacts);
      }
      timing.stepSeconds += since(start);

      start = Clock::now();
      for (U32 b = 0; b < plain.bodies.size(); ++b)
      {
         const dReal* p = dBodyGetPosition(plain.bodies[b]);
         dGeomID own = plain.geoms[layout.boxes.size() + b];
         for (const Point3F& direction : layout.fan)
            timing.hits += plainRay(plain, p, direction, own);
      }
      timing.raySeconds += since(start);
   }
   for (dBodyID body : plain.bodies)
      timing.heightSum += dBodyGetPosition(body)[2];

   dGeomDestroy(plain.ray);
   for (dGeomID geom : plain.geoms)
      dGeomDestroy(geom);
   dSpaceDestroy(plain.balls);
   dSpaceDestroy(plain.boxes);
   dJointGroupDestroy(plain.contacts);
   dWorldDestroy(plain.world);
   gPlain = nullptr;
   return timing;
}

template <typename Run>
Timing best(Run run)
{
   Timing kept = run();
   for (U32 round = 1; round < Rounds; ++round)
   {
      Timing t = run();
      kept.stepSeconds = std::min(kept.stepSeconds, t.stepSeconds);
      kept.raySeconds = std::min(kept.raySeconds, t.raySeconds);
   }
   return kept;
}

void printRow(const char* name, const Timing& t, const Timing& plain)
{
   std::printf("  %-11s step %8.3f ms/frame (%5.1f %%)   rays %8.3f ms/frame (%5.1f %%)   "
               "hits %u\n",
               name, 1000.0 * t.stepSeconds / FrameCount, 100.0 * t.stepSeconds / plain.stepSeconds,
               1000.0 * t.raySeconds / FrameCount, 100.0 * t.raySeconds / plain.raySeconds, t.hits);
}

} // namespace

int main(int argc, char** argv)
{
   std::vector<U32> sizes;
   for (int i = 1; i < argc; ++i)
      sizes.push_back(U32(std::strtoul(argv[i], nullptr, 10)));
   if (sizes.empty())
      sizes.push_back(1000);

   StringTable::create();
   Con::init();
   vode::init();
   std::printf("%u balls, %u frames of %g ms, %u rays per ball per frame; best of %u rounds; "
               "percentages of plain ODE on simple spaces\n",
               BallCount, FrameCount, FrameSeconds * 1000.0, RaysPerBall, Rounds);
   bool agreed = true;
   for (U32 boxes : sizes)
   {
      const Layout layout(boxes);
      const Timing plain = best([&] { return runPlain(layout, false); });
      const Timing layer = best([&] { return runVode(layout); });
      const Timing hashed = best([&] { return runPlain(layout, true); });
      std::printf("%u boxes\n", boxes);
      printRow("vode", layer, plain);
      printRow("plain", plain, plain);
      printRow("plain hash", hashed, plain);
      const double drift = std::fabs(layer.heightSum - plain.heightSum) / BallCount;
      std::printf("  mean height of the balls: vode %.4f, plain %.4f\n", layer.heightSum / BallCount,
                  plain.heightSum / BallCount);
      if (drift > 1e-3)
      {
         std::printf("  vode and plain ODE disagree\n");
         agreed = false;
      }
   }
   vode::shutdown();
   Con::shutdown();
   StringTable::destroy();
   return agreed ? 0 : 1;
}
