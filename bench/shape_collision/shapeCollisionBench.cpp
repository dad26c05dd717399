// Shape collision against ODE and a plain loop.
//
// Rays: 10^5 segments between random points on a sphere of radius 3 and
// random points in the cube -2 .. 2 (about half of them hit), against a
// convex collision mesh of 500 triangles (a 25 x 10 sphere of radius 1):
//
//   hull   TSShapeInstance::castRay on the collision detail (the mesh's hull
//          planes, through its node's space).
//   ode    ODE's ray against a triangle mesh of the same triangles.
//   plain  a ray-triangle loop over the same triangles, the nearest hit; it
//          is also the oracle: the hull must hit where it hits.  The hull
//          merges nearly parallel neighbouring faces (normals within about 8
//          degrees), so it stands a little outside the triangles: its t may
//          come slightly early and a ray grazing the surface may differ; both
//          are counted and printed.
//
// Build: a vode::CollisionShape of a 64 x 64 ground grid (8,192 triangles)
// against dGeomTriMeshDataBuildSingle and dCreateTriMesh alone on copies of
// the same arrays.
//
// Each runs three rounds, keeping its best.  Targets: hull rays within 2 x
// ODE's trimesh rays; the build within 1.3 x ODE's own.
//
//    build/bench/bench/bench_shape_collision
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "physics/vodeCollisionShape.h"
#include "shapes/shapeDesc.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShapeInstance.h"

#include <ode/ode.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr S32 RayCount = 100000;
constexpr S32 Rounds = 3;
constexpr S32 BuildRuns = 20;

double secondsSince(std::chrono::steady_clock::time_point from)
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

template <typename Run>
double best(Run run)
{
   double fastest = 1e30;
   for (S32 round = 0; round < Rounds; ++round)
   {
      const auto start = std::chrono::steady_clock::now();
      run();
      fastest = std::min(fastest, secondsSince(start));
   }
   return fastest;
}

std::unique_ptr<TSShape> makeShape(const char* text)
{
   ShapeDesc desc;
   std::string error;
   std::unique_ptr<TSShape> shape;
   if (parseShapeDesc(text, desc, error))
      shape.reset(buildShape(desc, error));
   if (!shape)
      std::fprintf(stderr, "bench_shape_collision: %s\n", error.c_str());
   return shape;
}

struct Triangle
{
   Point3F a, b, c;
};

/// The nearest t in [0, 1] of the segment against the triangles, or -1.
F32 plainRay(const std::vector<Triangle>& triangles, const Point3F& start, const Point3F& end)
{
   const Point3F direction = end - start;
   F32 nearest = 2.0f;
   for (const Triangle& t : triangles)
   {
      const Point3F e1 = t.b - t.a, e2 = t.c - t.a;
      const Point3F p = mCross(direction, e2);
      const F32 det = mDot(e1, p);
      if (std::fabs(det) < 1e-12f)
         continue;
      const F32 inverse = 1.0f / det;
      const Point3F s = start - t.a;
      const F32 u = mDot(s, p) * inverse;
      if (u < 0.0f || u > 1.0f)
         continue;
      const Point3F q = mCross(s, e1);
      const F32 v = mDot(direction, q) * inverse;
      if (v < 0.0f || u + v > 1.0f)
         continue;
      const F32 hit = mDot(e2, q) * inverse;
      if (hit >= 0.0f && hit <= 1.0f && hit < nearest)
         nearest = hit;
   }
   return nearest <= 1.0f ? nearest : -1.0f;
}

Point3F randomOnSphere(std::mt19937& random, F32 radius)
{
   std::normal_distribution<F32> normal;
   Point3F p(normal(random), normal(random), normal(random));
   p.normalize();
   return p * radius;
}

} // namespace

int main()
{
   FrameAllocator::init();
   StringTable::create();
   Con::init();
   vode::init();

   // --- rays ---------------------------------------------------------------------------
   std::unique_ptr<TSShape> ball = makeShape("version 29\nnode root\nobject Col-ball node root\n"
                                             "mesh sphere 1 25 10\ndetail Collision-1 -1\n");
   if (!ball)
      return 1;
   TSShapeInstance instance(ball.get(), false);
   const TSMesh* mesh = instance.meshObjects[0].getMesh(0);
   std::vector<Triangle> triangles;
   std::vector<Point3F> vertices(mesh->verts.address, mesh->verts.address + mesh->vertsPerFrame);
   std::vector<U32> indices;
   for (const TSMesh::Primitive& primitive : mesh->primitives)
      for (S32 k = primitive.start; k + 2 < primitive.start + primitive.numElements; k += 3)
      {
         const U32 a = mesh->indices[k], b = mesh->indices[k + 1], c = mesh->indices[k + 2];
         triangles.push_back({vertices[a], vertices[b], vertices[c]});
         // ODE's winding: the second and third corners swapped.
         indices.insert(indices.end(), {a, c, b});
      }

   std::mt19937 random(11);
   std::vector<Point3F> starts(RayCount), ends(RayCount);
   for (S32 i = 0; i < RayCount; ++i)
   {
      starts[size_t(i)] = randomOnSphere(random, 3.0f);
      std::uniform_real_distribution<F32> cube(-2.0f, 2.0f);
      ends[size_t(i)] = Point3F(cube(random), cube(random), cube(random));
   }

   std::vector<F32> hullT(RayCount), plainT(RayCount);
   const double hull = best([&] {
      for (S32 i = 0; i < RayCount; ++i)
      {
         RayHit hit;
         hullT[size_t(i)] =
            instance.castRay(starts[size_t(i)], ends[size_t(i)], &hit, 0) ? hit.t : -1.0f;
      }
   });
   const double plain = best([&] {
      for (S32 i = 0; i < RayCount; ++i)
         plainT[size_t(i)] = plainRay(triangles, starts[size_t(i)], ends[size_t(i)]);
   });

   dTriMeshDataID data = dGeomTriMeshDataCreate();
   dGeomTriMeshDataBuildSingle(data, vertices.data(), sizeof(Point3F), int(vertices.size()),
                               indices.data(), int(indices.size()), 3 * sizeof(U32));
   dGeomID trimesh = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
   dGeomID ray = dCreateRay(nullptr, 1.0);
   dGeomRaySetClosestHit(ray, 1);
   S32 odeHits = 0;
   const double ode = best([&] {
      odeHits = 0;
      for (S32 i = 0; i < RayCount; ++i)
      {
         const Point3F& s = starts[size_t(i)];
         const Point3F d = ends[size_t(i)] - s;
         const F32 length = d.len();
         dGeomRaySetLength(ray, length);
         dGeomRaySet(ray, s.x, s.y, s.z, d.x / length, d.y / length, d.z / length);
         dContactGeom contact;
         odeHits += dCollide(ray, trimesh, 1, &contact, sizeof(dContactGeom)) > 0;
      }
   });

   S32 hitMisses = 0, hits = 0;
   F32 largestDifference = 0.0f;
   for (S32 i = 0; i < RayCount; ++i)
   {
      const bool hullHit = hullT[size_t(i)] >= 0.0f;
      hits += hullHit;
      if (hullHit != (plainT[size_t(i)] >= 0.0f))
         ++hitMisses;
      if (hullHit && hullHit == (plainT[size_t(i)] >= 0.0f))
         largestDifference =
            std::max(largestDifference, std::fabs(hullT[size_t(i)] - plainT[size_t(i)]));
   }
   std::printf("rays: %d against %zu triangles, %d hits (ODE %d); against the loop %d differ in "
               "hitting, t within %.4f\n",
               RayCount, triangles.size(), hits, odeHits, hitMisses, largestDifference);
   std::printf("  hull  %8.1f ns a ray\n", hull / RayCount * 1e9);
   std::printf("  ode   %8.1f ns a ray\n", ode / RayCount * 1e9);
   std::printf("  plain %8.1f ns a ray\n", plain / RayCount * 1e9);
   std::printf("  hull / ode %.2f (target 2)\n", hull / ode);
   dGeomDestroy(ray);
   dGeomDestroy(trimesh);
   dGeomTriMeshDataDestroy(data);

   // --- building -----------------------------------------------------------------------
   std::unique_ptr<TSShape> ground =
      makeShape("version 29\nmaterial grass\nobject Col-ground subtree 0\n"
                "mesh grid 64 64 1 1 height \"2 * sin(x * 0.2) * cos(y * 0.15)\" material grass\n"
                "detail Collision-1 -1\n");
   if (!ground)
      return 1;
   TSShapeInstance groundInstance(ground.get(), false);
   const TSMesh* grid = groundInstance.meshObjects[0].getMesh(0);
   vode::CollisionShape shape;
   const double build = best([&] {
      for (S32 run = 0; run < BuildRuns; ++run)
         shape.build(nullptr, &groundInstance, true, true);
   });
   const double odeBuild = best([&] {
      for (S32 run = 0; run < BuildRuns; ++run)
      {
         std::vector<Point3F> copy(grid->verts.address, grid->verts.address + grid->verts.size());
         std::vector<U32> gridIndices(grid->indices.address,
                                      grid->indices.address + grid->indices.size());
         dTriMeshDataID gridData = dGeomTriMeshDataCreate();
         dGeomTriMeshDataBuildSingle(gridData, copy.data(), sizeof(Point3F), int(copy.size()),
                                     gridIndices.data(), int(gridIndices.size()), 3 * sizeof(U32));
         dGeomID geom = dCreateTriMesh(nullptr, gridData, nullptr, nullptr, nullptr);
         dGeomDestroy(geom);
         dGeomTriMeshDataDestroy(gridData);
      }
   });
   std::printf("build: %d triangles\n", grid->getNumPolys());
   std::printf("  collision shape %8.1f us\n", build / BuildRuns * 1e6);
   std::printf("  ode alone       %8.1f us\n", odeBuild / BuildRuns * 1e6);
   std::printf("  shape / ode %.2f (target 1.3)\n", build / odeBuild);
   shape.clear();

   vode::shutdown();
   return 0;
}
