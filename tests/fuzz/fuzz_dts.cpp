// Any bytes as a shape file (seeds: tests/fuzz/seeds, every version).  A
// refused file leaves the shape empty; an accepted one answers its lookups
// and collision queries inside its arrays, makes an instance (without
// materials) that selects details, answers the collision queries of every
// detail, dumps itself, breaks into parts, skins every skinned mesh into a
// memory buffer, and writes and reads back to the same bytes.
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "sim/sceneObjectContainer.h"
#include "collision/clippedPolyList.h"
#include "collision/convexFeatures.h"
#include "render/renderDevice.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsShapePart.h"
#include "ts/tsSkinMesh.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Each input passes through read, query and a write round trip, and a broken expectation ends in
// abort(), which the fuzzer records as a crash. Many results are dropped, because those calls are
// made only to see that they return without a bad memory access. Shapes, streams and instances
// belong to one call, while the string table, frame allocator and texture manager are set up once
// and shared by all inputs.
void quiet(U32, const char*) {}

bool start()
{
   StringTable::create();
   FrameAllocator::init();
   TextureManager::create();
   Con::addOutputListener(quiet);
   return true;
}

// The buffer is cut to the stream position, so that comparing two results covers the bytes written
// and their count, not the zero padding of the 1 MiB buffer.
std::vector<U8> write(const TSShape& shape)
{
   std::vector<U8> bytes(1 << 20);
   MemStream stream(U32(bytes.size()), bytes.data(), false, true);
   if (!shape.write(stream))
      abort();
   bytes.resize(stream.getPosition());
   return bytes;
}

void query(TSShape& shape)
{
   shape.findName("root");
   shape.findSequence(shape.findName("wave"));
   shape.hasCollisionDetail();
   for (S32 d = 0; d < shape.details.size(); ++d)
   {
      Box3F box;
      shape.computeBounds(d, box);
      shape.buildConvexHull(d);
      shape.getConvexHullData(d);
   }
   for (TSMesh* mesh : shape.meshes)
   {
      if (!mesh)
         continue;
      // Frame -1 is never a valid index and 1000 is past the end of a mesh with fewer than 1001
      // frames, so the mesh itself has to cope with bad frames.
      for (S32 frame : {-1, 0, 1, 1000})
      {
         RayHit hit;
         mesh->castRay(frame, Point3F(5, 5, 5), Point3F(-5, -5, -5), &hit);
         F32 dot = -1e30f;
         Point3F point;
         mesh->support(frame, Point3F(0, 0, 1), &dot, &point);
         FeatureSet features;
         U32 key = 0;
         mesh->getFeatures(frame, MatrixF(), Point3F(0, 0, 1), &features, key);
         // Corners index this set's own vertex list: with 8 vertices, 0 to 7 pass and 8 aborts.
         for (const FeatureFace& face : features.faceList)
            for (U32 corner : face.vertex)
               if (corner >= features.vertexList.size())
                  abort();
      }
      mesh->getNumPolys();
   }

   TSShapeInstance instance(&shape, false);
   for (F32 pixels : {0.0f, 1.0f, 50.0f, 1.0e6f})
      instance.selectDetailByPixelSize(pixels);
   instance.selectDetailByErrorTolerance(1.0f);
   instance.findNearestNode(Point3F(1, 2, 3));
   // With no nodes the index below would be 0 - 1 = -1.
   if (!instance.nodeTransforms.empty())
   {
      MatrixF out;
      instance.getNodeTransform(&out, S32(instance.nodeTransforms.size()) - 1);
   }
   // Starts one below the first detail: a shape with 3 details is asked for -1, 0, 1 and 2.
   for (S32 d = -1; d < shape.details.size(); ++d)
   {
      ClippedPolyList list;
      instance.buildPolyList(&list, d);
      RayHit hit;
      instance.castRay(Point3F(5, 5, 5), Point3F(-5, -5, -5), &hit, d);
      instance.castRay(Point3F(0, 0, 50), Point3F(0, 0, -50), nullptr, d);
      FeatureSet features;
      instance.getFeatures(MatrixF(), Point3F(0, 0, 1), &features, d);
      instance.support(Point3F(1, 2, 3), d);
      Box3F box;
      instance.computeBounds(d, box);
   }
   std::vector<U8> text(1 << 16);
   MemStream dumped(U32(text.size()), text.data(), false, true);
   instance.dump(dumped);
   std::vector<std::unique_ptr<TSShapePart>> parts;
   const F32 chances[] = {0.5f, 0.25f};
   for (S32 subtree = 0; subtree < shape.subTreeFirstNode.size(); ++subtree)
   {
      TSShapePart::breakShape(&instance, subtree, parts, nullptr, nullptr, 0);
      TSShapePart::breakShape(&instance, subtree, parts, chances, chances, 2);
   }
   for (auto& part : parts)
   {
      part->getPolyCount(0);
      part->selectDetailByPixelSize(10.0f);
   }
   // The render context is static and outlives the instance, so nothing above may leave node
   // transforms in it.
   if (TSShapeInstance::getRenderContext().nodeTransforms)
      abort();

   instance.setRenderContext(0, 1.0f, nullptr);
   for (TSMesh* mesh : shape.meshes)
      if (mesh && (mesh->meshType & TSMesh::TypeMask) == TSMesh::SkinMeshType)
      {
         const U32 handle = mesh->getVertexBuffer();
         if (!handle || !getBufferData(handle))
            abort();
      }
   // Without this the context would keep pointing into an instance that is about to be destroyed,
   // and the check above would abort on a later input.
   TSShapeInstance::clearRenderContext();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = start();
   (void)started;
   // The shift binds tighter than the comparison: 65536 bytes are still read, 65537 are skipped.
   if (size > 1 << 16)
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   TSShape shape;
   if (!shape.read(stream))
   {
      if (shape.memoryBlock || !shape.nodes.empty() || !shape.sequences.empty() ||
          shape.materialList)
         abort();
      return 0;
   }
   query(shape);

   // The reference is the first write, not the input, and it is taken after the queries, so
   // anything a query changes in the saved data shows up as a difference from the freshly read
   // shape.
   const std::vector<U8> once = write(shape);
   std::vector<U8> copy = once;
   MemStream again(U32(copy.size()), copy.data(), true, false);
   TSShape back;
   if (!back.read(again) || write(back) != once)
      abort();
   return 0;
}
