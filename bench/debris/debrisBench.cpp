// Debris and particle lights, one frame each.
//
// Debris: 1,000 pieces falling on the triangle mesh of a hilly ground (a
// scenery shape whose collision detail is a 64 x 64 grid of unit cells, 8,192
// triangles), each placed 3 units above the hills' top and moving 300 units
// a second down and a little sideways, so that one 32 ms frame's ray crosses
// the ground.  One frame is Debris::advanceTime of every piece (gravity,
// spin, the physics layer's ray, the stop at the contact).  The anchor is
// the same number of plain ODE ray collisions: dCollide of one ray geom,
// set to each piece's ray, with the ground's triangle-mesh geoms.
// Target: the frame within 1.5x of the anchor.  Both must hit every time.
// For information, the physics layer's rays alone (vode::castRay: the world's
// spaces, the facing test) over the same segments.  The rounds of the three
// alternate, so that all meet the same load of the machine.
//
// Particle lights: 256 client particle lights, each with an emitter of 100
// living particles (1 s lifetimes, one emitted every 10 ms); one frame is
// every light's update (emission, the average colour, the flicker noise)
// and its emitter's (the particles' ages and motion): reported, no target.
//
// Every figure is the best of several rounds.
//
//    build/bench/bench/bench_debris
#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "game/fx/debris.h"
#include "game/fx/light.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/spriteParticle.h"
#include "sim/gameConnection.h"
#include "game/tsStatic.h"
#include "physics/vode.h"
#include "shapes/shapeDesc.h"
#include "sim/netStringTable.h"
#include "ts/tsShape.h"

#include <ode/ode.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr U32 PieceCount = 1000;
constexpr F32 FrameSeconds = 0.032f;
constexpr U32 Rounds = 200;
constexpr U32 LightCount = 256;
constexpr U32 LightRounds = 20;
/// Debris::advanceTime's own numbers: gravity and the ray's reach past the
/// next position.
constexpr F32 Gravity = -9.81f;
constexpr F32 PieceRadius = 0.2f;

const char* const GroundText = "version 29\n"
                               "object ground subtree 0\n"
                               "mesh box 1 1 1\n"
                               "mesh none\n"
                               "object Col-1 subtree 0\n"
                               "mesh none\n"
                               "mesh grid 64 64 1 1 height \"2 * sin(x * 0.2) * cos(y * 0.15) + "
                               "0.5 * sin(y * 0.4)\"\n"
                               "detail detail64 64\n"
                               "detail Collision-1 -1 objectdetail 1\n";

double secondsSince(std::chrono::steady_clock::time_point from)
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

/// The best time of `rounds` runs of `run`, each after `prepare` (untimed).
template <typename Prepare, typename Run>
double best(U32 rounds, Prepare prepare, Run run)
{
   double fastest = 1e30;
   for (U32 round = 0; round < rounds; ++round)
   {
      prepare();
      const auto start = std::chrono::steady_clock::now();
      run();
      fastest = std::min(fastest, secondsSince(start));
   }
   return fastest;
}

template <class T>
T* declare(T* block, const char* name, bool server)
{
   char error[SimDataBlock::PreloadErrorSize] = {};
   if (!block->assignId() || !block->registerObject(name) || !block->preload(server, error))
   {
      std::fprintf(stderr, "bench_debris: %s: %s\n", name, error);
      return nullptr;
   }
   return block;
}

struct Start
{
   Point3F position;
   Point3F velocity;
};

std::vector<Start> layPieces()
{
   std::vector<Start> starts;
   for (U32 i = 0; i < PieceCount; ++i)
   {
      // Spread over the grid's inner 60 x 60 units; the hills reach 2.5.
      const F32 x = 2.0f + F32(i % 40) * 1.5f + 0.37f * F32(i % 7);
      const F32 y = 2.0f + F32(i / 40) * 2.4f + 0.21f * F32(i % 5);
      starts.push_back({Point3F(x, y, 5.5f), Point3F(0.3f, -0.2f, -300.0f)});
   }
   return starts;
}

/// A client particle light: what the ghost reader makes.
struct ClientParticleLight : ParticleLight
{
   ClientParticleLight() { mNetFlags |= NetObject::IsGhost; }
};

int benchDebris()
{
   std::string error;
   TSShape* shape = buildShapeFromText(GroundText, error);
   if (!shape)
   {
      std::fprintf(stderr, "bench_debris: %s\n", error.c_str());
      return 1;
   }
   shape->setPath("shapes/bench_ground.dts");
   ResourceMgr::getShared()->add(shape);
   TSStatic* ground = new TSStatic;
   ground->setDataField(StringTable->insert("shapeName"), nullptr, "shapes/bench_ground.dts");
   if (!ground->registerObject())
      return 1;

   // Pieces live on the client of a connection to the server.
   GameConnection* client = new GameConnection;
   client->registerObject();
   if (client->connectLocal()[0] != 0)
   {
      std::fprintf(stderr, "bench_debris: no local connection\n");
      return 1;
   }
   DebrisData* data = new DebrisData;
   data->numBounces = 10000;
   data->lifetime = 1000.0f;
   if (!declare(data, "BenchDebris", false))
      return 1;
   std::vector<Debris*> pieces;
   for (U32 i = 0; i < PieceCount; ++i)
   {
      Debris* piece = new Debris;
      piece->setDataBlock(data);
      if (!piece->registerObject())
      {
         std::fprintf(stderr, "bench_debris: a piece was not added\n");
         return 1;
      }
      pieces.push_back(piece);
   }

   const std::vector<Start> starts = layPieces();

   // The same rays, through ODE alone.
   std::vector<dGeomID> meshes;
   for (const vode::CollisionShape::Object& object : ground->getCollisionShape().getObjects())
      for (const vode::CollisionShape::Mesh& mesh : object.meshes)
         for (const vode::CollisionShape::PrimGroup& group : mesh.groups)
            if (group.geom)
               meshes.push_back(group.geom);
   std::vector<Point3F> rayStarts, rayDirections;
   std::vector<F32> rayLengths;
   for (const Start& start : starts)
   {
      Point3F velocity = start.velocity;
      velocity.z += Gravity * FrameSeconds;
      const Point3F next = start.position + velocity * FrameSeconds;
      Point3F direction = next - start.position;
      direction.normalize();
      const Point3F end = next + direction * PieceRadius;
      rayStarts.push_back(start.position);
      rayDirections.push_back(direction);
      rayLengths.push_back((end - start.position).len());
   }
   dGeomID ray = dCreateRay(nullptr, 1.0);
   dGeomRaySetClosestHit(ray, 1);

   double frame = 1e30, plain = 1e30, layer = 1e30;
   U32 stopped = 0, odeHits = 0, layerHits = 0;
   for (U32 round = 0; round < Rounds; ++round)
   {
      for (U32 i = 0; i < PieceCount; ++i)
         pieces[i]->init(starts[i].position, starts[i].velocity);
      auto start = std::chrono::steady_clock::now();
      for (Debris* piece : pieces)
         piece->advanceTime(FrameSeconds);
      frame = std::min(frame, secondsSince(start));

      start = std::chrono::steady_clock::now();
      odeHits = 0;
      for (U32 i = 0; i < PieceCount; ++i)
      {
         const Point3F& s = rayStarts[i];
         const Point3F& d = rayDirections[i];
         dGeomRaySetLength(ray, rayLengths[i]);
         dGeomRaySet(ray, s.x, s.y, s.z, d.x, d.y, d.z);
         dReal nearest = dInfinity;
         for (dGeomID mesh : meshes)
         {
            dContactGeom contact;
            if (dCollide(ray, mesh, 1, &contact, sizeof(dContactGeom)) > 0)
               nearest = std::min(nearest, contact.depth);
         }
         odeHits += nearest < dInfinity;
      }
      plain = std::min(plain, secondsSince(start));

      start = std::chrono::steady_clock::now();
      for (U32 i = 0; i < PieceCount; ++i)
      {
         vode::RayCastResult hit;
         const Point3F end = rayStarts[i] + rayDirections[i] * rayLengths[i];
         layerHits += vode::castRay(&hit, rayStarts[i], end, Debris::ContactMask, nullptr);
      }
      layer = std::min(layer, secondsSince(start));
   }
   for (Debris* piece : pieces)
      stopped += piece->getVelocity().isZero();
   dGeomDestroy(ray);

   std::printf("debris frame (%u pieces)   %9.1f us  (%u stopped on the ground)\n", PieceCount,
               frame * 1e6, stopped);
   std::printf("ODE rays (%u dCollide)    %9.1f us  (%u hits)\n", PieceCount, plain * 1e6, odeHits);
   std::printf("physics layer rays          %9.1f us  (%u hits)\n", layer * 1e6, layerHits / Rounds);
   std::printf("ratio                      %9.2f  (target 1.5)\n", frame / plain);

   for (Debris* piece : pieces)
      piece->deleteObject();
   ground->deleteObject();
   client->deleteObject();
   return stopped == PieceCount && odeHits == PieceCount ? 0 : 1;
}

int benchParticleLights()
{
   SpriteParticleDataBlock* particle = new SpriteParticleDataBlock;
   particle->setDataField(StringTable->insert("lifetime"), nullptr, "1000");
   particle->setDataField(StringTable->insert("period"), nullptr, "10");
   // No texture: the frame updates particles, nothing draws them.
   particle->setDataField(StringTable->insert("textureName"), "0", "");
   if (!declare(particle, "BenchSpark", false))
      return 1;
   NewParticleEmitterDataBlock* emitter = new NewParticleEmitterDataBlock;
   emitter->setDataField(StringTable->insert("name"), "0", "BenchSpark");
   if (!declare(emitter, "BenchSparks", false))
      return 1;

   std::vector<ClientParticleLight*> lights;
   for (U32 i = 0; i < LightCount; ++i)
   {
      auto* light = new ClientParticleLight;
      light->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(F32(i % 16) * 4.0f, F32(i / 16) * 4.0f, 1.0f)));
      if (!light->registerObject())
         return 1;
      light->setEmitter(emitter);
      lights.push_back(light);
   }
   const Point3F still(0.0f, 0.0f, 0.0f);
   // A light's frame: its update, then its emitter's (which ages and
   // ends the particles).
   auto frameOf = [&] {
      for (ClientParticleLight* light : lights)
      {
         light->updateFromProp(true, light->getTransform(), still, FrameSeconds);
         light->getEmitterInstance()->advanceTime(FrameSeconds);
      }
   };
   // Two seconds of frames fill every emitter to its steady count.
   for (U32 i = 0; i < 64; ++i)
      frameOf();
   U32 particles = 0;
   for (ClientParticleLight* light : lights)
      particles += light->getEmitterInstance() ? light->getEmitterInstance()->getParticleCount() : 0;
   const double frame = best(LightRounds, [] {}, frameOf);
   std::printf("particle lights frame (%u lights, %u particles)   %9.1f us\n", LightCount, particles,
               frame * 1e6);
   for (ClientParticleLight* light : lights)
      light->deleteObject();
   return 0;
}

} // namespace

int main()
{
   FrameAllocator::init();
   StringTable::create();
   Con::init();
   Sim::init();
   NetStringTable::create();
   vode::init();
   const int debris = benchDebris();
   const int lights = benchParticleLights();
   return debris | lights;
}
