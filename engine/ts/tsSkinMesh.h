#pragma once
// TSSkinMesh: a mesh whose vertices follow the shape's nodes (bones).  Its
// own vertices and normals are the bind pose; every (vertex, bone, weight)
// pair adds weight x (bone matrix applied to the bind-pose vertex) to the
// vertex, where bone matrix k is the drawn instance's transform of node
// nodeIndex[k] times the bone's bind transform initialTransforms[k].  Weights
// are used as given (they need not sum to one) and normals are not
// renormalised; a vertex named by no pair ends at the origin.
//
// The reader guarantees that every vertex index lies below the mesh's
// vertex count, every bone index below both the bone and the transform
// count, every node index below the shape's node count, and every weight is
// finite.
//
// Skinned vertices go to memory vertex buffers taken from a pool: the first
// one the render device lets the mesh lock (it refuses a buffer bound in the
// current frame) is rewritten, otherwise one more is made.  So every
// instance drawn in one frame gets a buffer of its own and the pool grows to
// the most instances drawn in a frame.  For collision a skinned mesh offers
// its bind-pose triangles and no ray ever hits it.

#include "ts/tsMesh.h"

class TSSkinMesh : public TSMesh
{
public:
   TSSkinMesh();

   U32 getVertexBuffer() override;
   bool castRay(S32 frame, const Point3F& start, const Point3F& end, RayHit* hit) override;
   bool buildConvexHull() override;
   /// Over every vertex, whatever frame is asked.
   void computeBounds(const MatrixF& transform, Box3F& box, S32 frame = -1,
                      Point3F* center = nullptr, F32* radius = nullptr) override;
   void assemble(bool skip) override;
   void disassemble(S32 version = 29) const override;

   /// Skins into the memory of a vertex buffer (36-byte vertices) with the
   /// node transforms given; what getVertexBuffer does once it holds a buffer.
   void skinInto(U8* vertexMemory, const MatrixF* nodeTransforms);

   /// Frees the bone-matrix scratch.
   static void destroyStatics();

   TSFixedArray<F32> weights;
   TSFixedArray<S32> boneIndices;
   TSFixedArray<S32> vertexIndices;
   TSFixedArray<S32> nodeIndices;
   TSFixedArray<MatrixF> initialTransforms;
   /// Empty after loading: the mesh's own vertices and normals are the bind pose.
   TSFixedArray<Point3F> initialVerts;
   TSFixedArray<Point3F> initialNorms;

private:
   /// Reads and checks items after the plain record; whether they were whole.
   bool readSkin(bool skip, SharedArrays& record);
};
