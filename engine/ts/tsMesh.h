#pragma once
// TSMesh: the geometry of one object of a shape at one detail level: one or
// more frames of vertex positions, normals, texture coordinates, optional
// vertex colours, and primitives over a list of 16-bit vertex indices.
//
// A mesh lives in its shape's memory block (made there by assembleMesh) and
// its arrays are views into that block or into the arrays of the earlier
// mesh it shares them with (its parent); it owns its hull vectors, its
// render-device buffers and its texture-manager registration.  Indices count
// from the first vertex of a frame: frame f's vertices start at f x
// vertsPerFrame.  The reader guarantees that every index and merge index is
// below vertsPerFrame, that every frame lies inside the vertices, that
// primitives lie inside the indices, that triangle lists hold whole
// triangles, and that texture coordinates and colours are absent or one per
// vertex.
//
// Primitive word: bits 30-31 the kind (0 triangle list, 1 strip, 2 fan),
// bit 28 no material, bits 0-26 the material index.  Drawing uses the
// device's types 4, 5 and 6; every triangle walk treats any kind but 0 as a
// strip.
//
// Buffers.  After loading a mesh has one static vertex buffer (36-byte
// vertices: position, colour bytes, normal, texture coordinate) and one
// 16-bit index buffer.  Without an OpenGL device (servers, tools, tests)
// they are made at the first draw instead.  A texture-manager kill releases
// them and the resurrection makes them again.

#include "math/mBox.h"
#include "math/mMatrix.h"
#include "render/frustum.h"
#include "ts/tsShape.h"

#include <vector>

class AbstractPolyList;
class Shader;
class TSMaterialList;
class TSShapeBuffer;
struct DeviceResourceEntry;
struct FeatureSet;
struct RayHit;

/// What the shape instance being drawn (or collided) publishes for its
/// meshes and the collision code.  One for the whole program: drawing and
/// collision are not re-entrant.
struct TSRenderContext
{
   /// The drawn instance's node transforms (skinned meshes follow them);
   /// null while no instance draws.
   const MatrixF* nodeTransforms = nullptr;
   S32 nodeCount = 0;
   S32 detail = -1;
   /// The node matrix multiplied onto the world stack, or null.
   const MatrixF* pushedNode = nullptr;
   /// The view volume in the space of the current world matrix.
   Frustum frustum;
   /// Where the last mesh drawn lay: 0 outside, 1 crossing, 2 inside.
   S32 frustumClass = 2;
   /// The fraction of the current detail drawn (1 all of it); the merge
   /// vertices blend by it.
   F32 intraDetail = 1.0f;
   /// The instance's scale, re-applied by the billboard operations; null for none.
   const Point3F* scale = nullptr;
};

class TSMesh
{
public:
   enum Type : U32
   {
      StandardMeshType = 0,
      SkinMeshType = 1,
      NullMeshType = 4, ///< written for an absent mesh; no record follows
      TypeMask = 0x7,
      HasEncodedNormals = 0x10000000,
      HasDetailTexture = 0x40000000, ///< set by instances
   };

   struct Primitive
   {
      enum : U32
      {
         Triangles = 0x00000000,
         Strip = 0x40000000,
         Fan = 0x80000000,
         TypeMask = 0xC0000000,
         NoMaterial = 0x10000000,
         MaterialMask = 0x07FFFFFF,
      };
      U16 start;
      U16 numElements;
      U32 matIndex;

      bool hasMaterial() const { return !(matIndex & NoMaterial); }
      U32 getMaterial() const { return matIndex & MaterialMask; }
      /// The render device's primitive type: 4, 5 or 6.
      U32 getDrawType() const { return 4 + (matIndex >> 30); }
   };

   /// A mesh's arrays as the shape reader records them for the meshes that
   /// share them.
   struct SharedArrays
   {
      U32 type = NullMeshType;
      TSFixedArray<Point3F> verts;
      TSFixedArray<Point2F> tverts;
      TSFixedArray<Point3F> norms;
      TSFixedArray<U32> colors;
      /// The counts, known in the counting pass too (where no array is).
      S32 vertexCount = 0;
      S32 tvertCount = 0;
      S32 colorCount = 0;
      /// Whether the arrays were copied into the shape's memory (not skipped).
      bool copied = false;

      // Skinned meshes: the pair, bone and transform tables and their counts.
      TSFixedArray<F32> weights;
      TSFixedArray<S32> boneIndices;
      TSFixedArray<S32> vertexIndices;
      TSFixedArray<S32> nodeIndices;
      TSFixedArray<MatrixF> initialTransforms;
      S32 transformCount = 0;
      S32 pairCount = 0;
      S32 boneCount = 0;
   };

   TSMesh();
   virtual ~TSMesh();
   TSMesh(const TSMesh&) = delete;
   TSMesh& operator=(const TSMesh&) = delete;

   // --- the operations of every mesh, in slot order ----------------------------------

   /// The buffer to draw with.
   virtual U32 getVertexBuffer();
   virtual void render(S32 frame, S32 matFrame, TSMaterialList* materials);
   /// Every triangle of the frame; always true.
   virtual bool buildPolyList(S32 frame, AbstractPolyList* polyList, U32& surfaceKey);
   /// Appends the frame's vertices (carried by the transform), triangles and
   /// edges; always false.
   virtual bool getFeatures(S32 frame, const MatrixF& transform, const Point3F& direction,
                            FeatureSet* features, U32& surfaceKey);
   /// The frame's vertex farthest along the direction, when beyond maxDot.
   virtual void support(S32 frame, const Point3F& direction, F32* maxDot, Point3F* supportPoint);
   /// The segment against the frame's hull; false when it misses or starts inside.
   virtual bool castRay(S32 frame, const Point3F& start, const Point3F& end, RayHit* hit);
   /// Builds the hull planes; whether the mesh is convex.
   virtual bool buildConvexHull();
   /// A negative frame means every vertex; a frame the mesh lacks reads frame 0.
   virtual void computeBounds(const MatrixF& transform, Box3F& box, S32 frame = -1,
                              Point3F* center = nullptr, F32* radius = nullptr);
   virtual S32 getNumPolys() const;
   /// Reads the record at the shape buffer's position (tsMeshRead.cpp).
   virtual void assemble(bool skip);
   /// Writes the record in the given version.
   virtual void disassemble(S32 version = 29) const;

   // --- loading ----------------------------------------------------------------------

   /// Places and reads the next mesh of the shape being read; null for a
   /// type that makes none.  In the counting pass and for a skipped mesh
   /// the record goes into a placeholder, which is returned.  On damaged
   /// streams the buffer is failed and the mesh (when one was made) is
   /// returned all the same, so that the caller can destroy it.
   static TSMesh* assembleMesh(U32 type, bool skip);
   /// Starts a shape's meshes (both passes): the table of their arrays is
   /// emptied, and primitives may name materials below materialCount.
   static void beginShapeMeshes(S32 count, S32 materialCount, S32 nodeCount);
   /// Whether the mesh is the placeholder that takes unkept records.
   static bool isPlaceholder(const TSMesh* mesh);
   /// Drops the placeholder and the scratch storage.
   static void destroyStatics();

   // --- drawing (tsMeshRender.cpp) ---------------------------------------------------

   void renderBuffer(S32 frame, S32 matFrame, TSMaterialList* materials, U32 vertexBuffer);
   static void beginMeshRender();
   static void endMeshRender();
   /// Makes the vertex and index buffers; nothing without an OpenGL device.
   static void createBuffers(void* mesh);
   static void releaseBuffers(void* mesh);
   /// Makes one more vertex buffer from the arrays and appends it.
   void createVertexBuffer();
   /// Adds the shaders the primitives use (each once, at most capacity).
   S32 collectShaders(Shader** list, S32 count, S32 capacity, TSMaterialList* materials) const;

   static U8 packNormal(const Point3F& normal);
   /// The normals from the first vertex on.
   const Point3F* unpackNormals(S32 firstVertex);
   static const Point3F& getNormalTableEntry(U8 index);

   // --- shape operations ---------------------------------------------------------------

   /// Bounds, centre and radius from every vertex.
   void computeOwnBounds();
   /// The box of a primitive's vertices in the first frame (an empty box
   /// for a primitive without indices).
   Box3F primitiveBox(const Primitive& primitive) const;
   void blendMergeVertices();
   void restoreMergeVertices();
   void blendMergeNormals();
   void restoreMergeNormals();
   void faceCamera();
   void faceCameraAroundZ();

   /// Flipped by the script function toggleVertexBufferObjects (nothing
   /// draws differently for it).
   static bool smUseVertexBufferObjects;
   /// Set by the shape instance while it draws.
   static TSRenderContext smRenderContext;

   // --- data ---------------------------------------------------------------------------

   U32 meshType = StandardMeshType;
   Box3F bounds;
   /// The stored bounds, kept when old files have theirs recomputed.
   Box3F cullBox;
   Point3F center;
   F32 radius = 0.0f;
   S32 parentMesh = -1;
   S32 numFrames = 0;
   S32 numMatFrames = 0;
   S32 vertsPerFrame = 0;

   TSFixedArray<Point3F> verts;
   TSFixedArray<Point3F> norms;
   TSFixedArray<Point2F> tverts;
   /// Bytes red, green, blue, alpha; empty for most meshes.
   TSFixedArray<U32> colors;
   TSFixedArray<Primitive> primitives;
   /// Per primitive, the box of its vertices in frame 0.
   TSFixedArray<Box3F> primitiveBoxes;
   TSFixedArray<U8> encodedNorms;
   TSFixedArray<U16> indices;
   TSFixedArray<U16> mergeIndices;

   std::vector<Point3F> planeNormals;
   std::vector<F32> planeConstants;
   std::vector<U32> planeMaterials;
   S32 planesPerFrame = 0;
   /// The first slot of this mesh in the shared merge save buffers.
   S32 mergeBufferStart = 0;

   std::vector<U32> vertexBuffers;
   U32 indexBuffer = 0;
   DeviceResourceEntry* textureEntry = nullptr;
   /// Distinct for every mesh made: the "meshIndex" override shaders see.
   const S32 serialNumber;

protected:
   /// Reads the record; whether it was whole and every value in range (the
   /// buffer is failed otherwise).  record receives the counts.
   bool readRecord(bool skip, SharedArrays& record);
   /// Notes the mesh's arrays in its record for the meshes that share them.
   void keepArrays(SharedArrays& record, bool skip) const;
   /// The triangles of a primitive, each as three indices; strips skip
   /// triangles that repeat an index.
   template <class Visit>
   void forEachTriangle(const Primitive& primitive, Visit visit) const;
   /// Adds a plane through three vertices unless a like one exists; whether it did.
   bool addToHull(U32 a, U32 b, U32 c);
   /// The first vertex of a frame; a frame the mesh lacks reads frame 0.
   S32 frameStart(S32 frame) const;
   void releaseOwnBuffers();

private:
   /// Checks the record's primitives and rewrites them into the shape's
   /// memory (strips and fans of fewer than three indices vanish); keptCount
   /// receives how many were kept.
   bool copyPrimitives(TSShapeBuffer& buffer, const U16* pairs, const U32* words, S32 count,
                       const U16* inIndices, S32 indexCount, S32& keptCount);
};
