// TSSkinMesh: skinning into pooled memory vertex buffers and the collision
// answers of a skinned mesh.  Its record is read and written with the plain
// mesh record in tsMeshRead.cpp.
#include "ts/tsSkinMesh.h"

#include "render/renderDevice.h"

#include <cstring>
#include <vector>

namespace {

/// One matrix per bone, computed once per skinning call.
std::vector<MatrixF> sBoneMatrices;

/// Where a vertex's position and normal lie in a 36-byte buffer vertex.
constexpr U32 VertexStride = 36;
constexpr U32 NormalOffset = 16;

inline Point3F* positionAt(U8* memory, S32 vertex)
{
   return reinterpret_cast<Point3F*>(memory + size_t(vertex) * VertexStride);
}

inline Point3F* normalAt(U8* memory, S32 vertex)
{
   return reinterpret_cast<Point3F*>(memory + size_t(vertex) * VertexStride + NormalOffset);
}

} // namespace

TSSkinMesh::TSSkinMesh()
{
   meshType = SkinMeshType;
}

void TSSkinMesh::destroyStatics()
{
   std::vector<MatrixF>().swap(sBoneMatrices);
}

U32 TSSkinMesh::getVertexBuffer()
{
   if (vertexBuffers.empty())
      createBuffers(this);
   // The first buffer of the pool that may be rewritten now; one bound in
   // this frame is refused, so each instance drawn in a frame gets its own.
   U32 handle = 0;
   for (U32 candidate : vertexBuffers)
      if (lockResource(candidate))
      {
         handle = candidate;
         break;
      }
   if (!handle)
   {
      const size_t before = vertexBuffers.size();
      createVertexBuffer();
      if (vertexBuffers.size() == before || !lockResource(vertexBuffers.back()))
         return 0;
      handle = vertexBuffers.back();
   }
   if (U8* memory = static_cast<U8*>(getBufferData(handle)))
      skinInto(memory, smRenderContext.nodeTransforms);
   unlockResource(handle);
   return handle;
}

void TSSkinMesh::skinInto(U8* memory, const MatrixF* nodeTransforms)
{
   const S32 vertexCount = verts.size();
   const Point3F zero(0.0f, 0.0f, 0.0f);
   for (S32 v = 0; v < vertexCount; ++v)
   {
      *positionAt(memory, v) = zero;
      *normalAt(memory, v) = zero;
   }

   // A node the drawn instance does not publish stands still.
   const S32 bones = nodeIndices.size();
   const S32 published = nodeTransforms ? smRenderContext.nodeCount : 0;
   if (sBoneMatrices.size() < size_t(bones))
      sBoneMatrices.resize(size_t(bones));
   for (S32 k = 0; k < bones; ++k)
   {
      const S32 node = nodeIndices[k];
      if (node < published)
         sBoneMatrices[k].mul(nodeTransforms[node], initialTransforms[k]);
      else
         sBoneMatrices[k] = initialTransforms[k];
   }

   const S32 pairs = vertexIndices.size();
   const S32* vertexOf = vertexIndices.address;
   const S32* boneOf = boneIndices.address;
   const F32* weightOf = weights.address;
   const Point3F* bindVerts = verts.address;
   const Point3F* bindNorms = norms.address;
   const MatrixF* boneMatrices = sBoneMatrices.data();
   for (S32 p = 0; p < pairs; ++p)
   {
      const S32 v = vertexOf[p];
      const F32 w = weightOf[p];
      const F32* m = boneMatrices[boneOf[p]].m;
      // Everything is read before the vertex is written: the compiler need
      // not fear that the stores change the matrix or the bind pose.
      const Point3F b = bindVerts[v];
      const Point3F n = bindNorms[v];
      const F32 px = m[0] * b.x + m[1] * b.y + m[2] * b.z + m[3];
      const F32 py = m[4] * b.x + m[5] * b.y + m[6] * b.z + m[7];
      const F32 pz = m[8] * b.x + m[9] * b.y + m[10] * b.z + m[11];
      const F32 nx = m[0] * n.x + m[1] * n.y + m[2] * n.z;
      const F32 ny = m[4] * n.x + m[5] * n.y + m[6] * n.z;
      const F32 nz = m[8] * n.x + m[9] * n.y + m[10] * n.z;
      F32* out = reinterpret_cast<F32*>(memory + size_t(v) * VertexStride);
      out[0] += w * px;
      out[1] += w * py;
      out[2] += w * pz;
      out[4] += w * nx;
      out[5] += w * ny;
      out[6] += w * nz;
   }
}

bool TSSkinMesh::castRay(S32, const Point3F&, const Point3F&, RayHit*)
{
   return false;
}

bool TSSkinMesh::buildConvexHull()
{
   return false;
}

void TSSkinMesh::computeBounds(const MatrixF& transform, Box3F& box, S32, Point3F* center,
                               F32* radius)
{
   TSMesh::computeBounds(transform, box, -1, center, radius);
}
