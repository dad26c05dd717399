// TSMesh: construction, the normal table, bounds, detail blending and the
// billboard transforms.  Reading and writing are in tsMeshRead.cpp,
// collision in tsMeshCollision.cpp, buffers and drawing in tsMeshRender.cpp.
#include "ts/tsMesh.h"

#include "render/renderDevice.h"

#include <cmath>

bool TSMesh::smUseVertexBufferObjects = false;
TSRenderContext TSMesh::smRenderContext;

namespace {

/// The 256 unit vectors normals are packed to.  The first and last rows and
/// six repeated rows are fixed; the rest spread evenly over the sphere.
struct NormalTable
{
   Point3F entries[256];

   NormalTable()
   {
      // A spiral of equal areas: z steps evenly, the angle by the golden angle.
      const double goldenAngle = M_PI * (3.0 - std::sqrt(5.0));
      for (S32 i = 0; i < 256; ++i)
      {
         const double z = 1.0 - (2.0 * i + 1.0) / 256.0;
         const double r = std::sqrt(1.0 - z * z);
         const double a = goldenAngle * i;
         entries[i].set(F32(r * std::cos(a)), F32(r * std::sin(a)), F32(z));
      }
      entries[0].set(0.565061f, -0.270644f, -0.779396f);
      entries[1].set(-0.309804f, -0.731114f, 0.607860f);
      entries[2].set(-0.867412f, 0.472957f, 0.154619f);
      entries[3].set(-0.757488f, 0.498188f, -0.421925f);
      entries[254].set(-0.531989f, 0.374711f, -0.759328f);
      entries[255].set(0.194979f, -0.059120f, 0.979024f);
      static const U8 kRepeats[][2] = {{97, 22}, {111, 17}, {142, 36},
                                       {153, 132}, {205, 64}, {219, 51}};
      for (const auto& repeat : kRepeats)
         entries[repeat[0]] = entries[repeat[1]];
   }
};

const NormalTable& normalTable()
{
   static const NormalTable table;
   return table;
}

/// Scratch of the merge blending, shared by every mesh (each mesh uses its
/// own slots from its merge buffer start).
std::vector<Point3F> sSavedMergeVerts;
std::vector<Point2F> sSavedMergeTVerts;
std::vector<Point3F> sSavedMergeNorms;
std::vector<Point3F> sDecodedNormals;

template <class T>
void growTo(std::vector<T>& buffer, size_t size)
{
   if (buffer.size() < size)
      buffer.resize(size);
}

} // namespace

const Point3F& TSMesh::getNormalTableEntry(U8 index)
{
   return normalTable().entries[index];
}

U8 TSMesh::packNormal(const Point3F& normal)
{
   const NormalTable& table = normalTable();
   F32 best = -1.0e31f;
   U8 bestIndex = 0;
   for (S32 i = 0; i < 256; ++i)
   {
      const F32 dot = mDot(normal, table.entries[i]);
      if (dot > best)
      {
         best = dot;
         bestIndex = U8(i);
      }
   }
   return bestIndex;
}

const Point3F* TSMesh::unpackNormals(S32 firstVertex)
{
   if (!(meshType & HasEncodedNormals))
      return norms.address + firstVertex;
   growTo(sDecodedNormals, size_t(vertsPerFrame));
   for (S32 i = 0; i < vertsPerFrame && firstVertex + i < encodedNorms.size(); ++i)
      sDecodedNormals[i] = getNormalTableEntry(encodedNorms[firstVertex + i]);
   return sDecodedNormals.data();
}

// --- bounds ------------------------------------------------------------------------

void TSMesh::computeBounds(const MatrixF& transform, Box3F& box, S32 frame, Point3F* centerOut,
                           F32* radiusOut)
{
   const Point3F* first = verts.address;
   S32 count = verts.size();
   if (frame >= 0)
   {
      first += frame * vertsPerFrame;
      count = vertsPerFrame;
   }
   if (count <= 0)
   {
      box = Box3F();
      if (centerOut)
         *centerOut = Point3F();
      if (radiusOut)
         *radiusOut = 0.0f;
      return;
   }
   box.min.set(1.0e31f, 1.0e31f, 1.0e31f);
   box.max.set(-1.0e31f, -1.0e31f, -1.0e31f);
   for (S32 i = 0; i < count; ++i)
   {
      const Point3F p = transform.mulP(first[i]);
      box.min.set(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
      box.max.set(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
   }
   const Point3F middle = box.getCenter();
   if (centerOut)
      *centerOut = middle;
   if (radiusOut)
   {
      F32 farthest = 0.0f;
      for (S32 i = 0; i < count; ++i)
         farthest = std::max(farthest, (transform.mulP(first[i]) - middle).lenSquared());
      *radiusOut = std::sqrt(farthest);
   }
}

void TSMesh::computeOwnBounds()
{
   computeBounds(MatrixF(), bounds, -1, &center, &radius);
}

S32 TSMesh::getNumPolys() const
{
   S32 count = 0;
   for (const Primitive& primitive : primitives)
      count += (primitive.matIndex & Primitive::TypeMask) ? primitive.numElements - 2
                                                          : primitive.numElements / 3;
   return count;
}

// --- detail blending and billboards --------------------------------------------------

void TSMesh::blendMergeVertices()
{
   const S32 count = mergeIndices.size();
   if (!count)
      return;
   const S32 first = vertsPerFrame - count;
   growTo(sSavedMergeVerts, size_t(mergeBufferStart + count));
   growTo(sSavedMergeTVerts, size_t(mergeBufferStart + count));
   Point3F* savedVerts = sSavedMergeVerts.data() + mergeBufferStart;
   Point2F* savedTVerts = sSavedMergeTVerts.data() + mergeBufferStart;
   const bool hasTVerts = !tverts.empty();
   for (S32 k = 0; k < count; ++k)
   {
      savedVerts[k] = verts[first + k];
      if (hasTVerts)
         savedTVerts[k] = tverts[first + k];
   }
   const F32 a = smRenderContext.intraDetail;
   for (S32 k = 0; k < count; ++k)
   {
      const S32 target = mergeIndices[k];
      const Point3F& w = target < first ? verts[target] : savedVerts[target - first];
      verts[first + k] = savedVerts[k] * a + w * (1.0f - a);
      if (hasTVerts)
      {
         const Point2F& tw = target < first ? tverts[target] : savedTVerts[target - first];
         tverts[first + k] = savedTVerts[k] * a + tw * (1.0f - a);
      }
   }
}

void TSMesh::restoreMergeVertices()
{
   const S32 count = mergeIndices.size();
   if (!count || sSavedMergeVerts.size() < size_t(mergeBufferStart + count))
      return;
   const S32 first = vertsPerFrame - count;
   for (S32 k = 0; k < count; ++k)
   {
      verts[first + k] = sSavedMergeVerts[mergeBufferStart + k];
      if (!tverts.empty())
         tverts[first + k] = sSavedMergeTVerts[mergeBufferStart + k];
   }
}

void TSMesh::blendMergeNormals()
{
   const S32 count = mergeIndices.size();
   if (!count || (meshType & HasEncodedNormals))
      return;
   const S32 first = vertsPerFrame - count;
   growTo(sSavedMergeNorms, size_t(mergeBufferStart + count));
   Point3F* saved = sSavedMergeNorms.data() + mergeBufferStart;
   for (S32 k = 0; k < count; ++k)
      saved[k] = norms[first + k];
   const F32 a = smRenderContext.intraDetail;
   for (S32 k = 0; k < count; ++k)
   {
      const S32 target = mergeIndices[k];
      const Point3F& w = target < first ? norms[target] : saved[target - first];
      norms[first + k] = saved[k] * a + w * (1.0f - a);
   }
}

void TSMesh::restoreMergeNormals()
{
   const S32 count = mergeIndices.size();
   if (!count || (meshType & HasEncodedNormals) ||
       sSavedMergeNorms.size() < size_t(mergeBufferStart + count))
      return;
   const S32 first = vertsPerFrame - count;
   for (S32 k = 0; k < count; ++k)
      norms[first + k] = sSavedMergeNorms[mergeBufferStart + k];
}

namespace {

/// Draws what follows with the view x world matrix replaced by the given
/// one: the device keeps view and world apart, so the world becomes the
/// inverse view times it.  Then the instance's scale is applied again.
void loadBillboard(const MatrixF& viewWorld)
{
   MatrixF inverseView;
   getMatrix(MatrixView, &inverseView);
   inverseView.inverse();
   const MatrixF world = inverseView * viewWorld;
   setMatrix(MatrixWorld, &world);
   if (const Point3F* scale = TSMesh::smRenderContext.scale)
      scaleMatrix(MatrixWorld, scale->x, scale->y, scale->z);
}

} // namespace

void TSMesh::faceCamera()
{
   MatrixF matrix;
   getMatrix(MatrixModelview, &matrix);
   const Point3F position = matrix.getPosition();
   matrix.identity();
   matrix.setPosition(position);
   loadBillboard(matrix);
}

void TSMesh::faceCameraAroundZ()
{
   MatrixF matrix;
   getMatrix(MatrixModelview, &matrix);
   const Point3F z = matrix.getColumn3(2);
   Point3F x, y;
   if (std::fabs(z.y) >= 0.99f)
   {
      y.set(0.0f, z.z, -z.y);
      y.normalize();
      x = mCross(y, z);
   }
   else
   {
      x.set(z.z, 0.0f, -z.x);
      x.normalize();
      y = mCross(z, x);
   }
   matrix.setColumn3(0, x);
   matrix.setColumn3(1, y);
   loadBillboard(matrix);
}
