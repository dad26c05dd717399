// Skinning against a plain scalar loop doing the same arithmetic.
//
// One skinned mesh of 10,000 vertices, each weighted to 4 of 30 bones, with
// random bind transforms and node transforms:
//
//   skin   TSSkinMesh::getVertexBuffer with the node transforms published as
//          a drawn instance publishes them: bone matrices computed once per
//          call, then every pair added into the pooled memory buffer.
//   plain  the same bone matrices and pairs into a plain array of positions
//          and normals (no buffer lock, no 36-byte vertex layout).
//
// Each runs 500 times, three rounds, keeping its best; the two results must
// agree.  The target: skin within 1.2 x plain.
//
//    build/bench/bench/bench_skin
#include "core/frameAllocator.h"
#include "render/renderDevice.h"
#include "ts/tsSkinMesh.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr S32 VertexCount = 10000;
constexpr S32 Influences = 4;
constexpr S32 BoneCount = 30;
constexpr S32 Runs = 500;
constexpr S32 Rounds = 3;

MatrixF randomTransform(std::mt19937& random)
{
   std::uniform_real_distribution<F32> angle(-3.0f, 3.0f), offset(-2.0f, 2.0f);
   return MatrixF(Point3F(angle(random), angle(random), angle(random)),
                  Point3F(offset(random), offset(random), offset(random)));
}

double secondsSince(std::chrono::steady_clock::time_point from)
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

/// The arithmetic of skinning, written plainly.
void plainSkin(const std::vector<Point3F>& verts, const std::vector<Point3F>& norms,
               const std::vector<S32>& vertexOf, const std::vector<S32>& boneOf,
               const std::vector<F32>& weightOf, const std::vector<S32>& nodeOf,
               const std::vector<MatrixF>& bind, const std::vector<MatrixF>& nodes,
               std::vector<MatrixF>& bones, std::vector<Point3F>& positions,
               std::vector<Point3F>& normals)
{
   for (size_t k = 0; k < bones.size(); ++k)
      bones[k].mul(nodes[size_t(nodeOf[k])], bind[k]);
   std::fill(positions.begin(), positions.end(), Point3F(0, 0, 0));
   std::fill(normals.begin(), normals.end(), Point3F(0, 0, 0));
   for (size_t p = 0; p < vertexOf.size(); ++p)
   {
      const S32 v = vertexOf[p];
      const F32 w = weightOf[p];
      const F32* m = bones[size_t(boneOf[p])].m;
      const Point3F& b = verts[size_t(v)];
      const Point3F& n = norms[size_t(v)];
      positions[size_t(v)].x += w * (m[0] * b.x + m[1] * b.y + m[2] * b.z + m[3]);
      positions[size_t(v)].y += w * (m[4] * b.x + m[5] * b.y + m[6] * b.z + m[7]);
      positions[size_t(v)].z += w * (m[8] * b.x + m[9] * b.y + m[10] * b.z + m[11]);
      normals[size_t(v)].x += w * (m[0] * n.x + m[1] * n.y + m[2] * n.z);
      normals[size_t(v)].y += w * (m[4] * n.x + m[5] * n.y + m[6] * n.z);
      normals[size_t(v)].z += w * (m[8] * n.x + m[9] * n.y + m[10] * n.z);
   }
}

} // namespace

int main()
{
   FrameAllocator::init();
   std::mt19937 random(7);
   std::uniform_real_distribution<F32> coordinate(-1.0f, 1.0f);
   std::uniform_int_distribution<S32> bone(0, BoneCount - 1);

   std::vector<Point3F> verts(VertexCount), norms(VertexCount);
   for (S32 v = 0; v < VertexCount; ++v)
   {
      verts[size_t(v)].set(coordinate(random), coordinate(random), coordinate(random));
      norms[size_t(v)].set(coordinate(random), coordinate(random), coordinate(random));
   }
   // Pairs vertex by vertex, as the shape tools write them.
   std::vector<S32> vertexOf, boneOf;
   std::vector<F32> weightOf;
   for (S32 v = 0; v < VertexCount; ++v)
      for (S32 i = 0; i < Influences; ++i)
      {
         vertexOf.push_back(v);
         boneOf.push_back(bone(random));
         weightOf.push_back(1.0f / Influences);
      }
   std::vector<S32> nodeOf(BoneCount);
   std::vector<MatrixF> bind(BoneCount), nodes(BoneCount);
   for (S32 k = 0; k < BoneCount; ++k)
   {
      nodeOf[size_t(k)] = k;
      bind[size_t(k)] = randomTransform(random);
      nodes[size_t(k)] = randomTransform(random);
   }

   TSSkinMesh mesh;
   mesh.verts.set(verts.data(), VertexCount);
   mesh.norms.set(norms.data(), VertexCount);
   mesh.vertsPerFrame = VertexCount;
   mesh.numFrames = 1;
   mesh.vertexIndices.set(vertexOf.data(), S32(vertexOf.size()));
   mesh.boneIndices.set(boneOf.data(), S32(boneOf.size()));
   mesh.weights.set(weightOf.data(), S32(weightOf.size()));
   mesh.nodeIndices.set(nodeOf.data(), BoneCount);
   mesh.initialTransforms.set(bind.data(), BoneCount);
   TSRenderContext& context = TSMesh::smRenderContext;
   context.nodeTransforms = nodes.data();
   context.nodeCount = BoneCount;

   std::vector<MatrixF> bones(BoneCount);
   std::vector<Point3F> positions(VertexCount), normals(VertexCount);
   double bestSkin = 1e30, bestPlain = 1e30;
   U32 handle = 0;
   for (S32 round = 0; round < Rounds; ++round)
   {
      auto start = std::chrono::steady_clock::now();
      for (S32 run = 0; run < Runs; ++run)
         handle = mesh.getVertexBuffer();
      bestSkin = std::min(bestSkin, secondsSince(start));
      start = std::chrono::steady_clock::now();
      for (S32 run = 0; run < Runs; ++run)
         plainSkin(verts, norms, vertexOf, boneOf, weightOf, nodeOf, bind, nodes, bones,
                   positions, normals);
      bestPlain = std::min(bestPlain, secondsSince(start));
   }

   const U8* memory = static_cast<const U8*>(getBufferData(handle));
   for (S32 v = 0; memory && v < VertexCount; ++v)
   {
      Point3F p;
      std::memcpy(&p, memory + size_t(v) * 36, 12);
      if ((p - positions[size_t(v)]).len() > 1e-4f)
      {
         std::printf("skin and plain disagree at vertex %d\n", v);
         return 1;
      }
   }
   context.nodeTransforms = nullptr;
   context.nodeCount = 0;
   std::printf("skin  %8.1f us a mesh (%d vertices, %d influences, %d bones)\n",
               bestSkin / Runs * 1e6, VertexCount, Influences, BoneCount);
   std::printf("plain loop (floor) %8.1f us a mesh\n", bestPlain / Runs * 1e6);
   std::printf("skin / floor %.2f (target 1.2 or less), buffers %zu\n", bestSkin / bestPlain,
               mesh.vertexBuffers.size());
   return memory ? 0 : 1;
}
