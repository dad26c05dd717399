// TSMesh: construction, the normal table, bounds, detail blending and the
// billboard transforms.  Reading and writing are in tsMeshRead.cpp,
// collision in tsMeshCollision.cpp, buffers and drawing in tsMeshRender.cpp.
#include "ts/tsMesh.h"

#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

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

/// The entry whose dot product with the normal is greatest (the lowest
/// index among equals), searched among the given entries in rising order.
U8 nearestEntry(const Point3F& normal, const U8* first, const U8* last)
{
   const NormalTable& table = normalTable();
   F32 best = -1.0e31f;
   U8 bestIndex = 0;
   for (const U8* at = first; at != last; ++at)
   {
      const U8 i = *at;
      const F32 dot = mDot(normal, table.entries[i]);
      if (dot > best)
      {
         best = dot;
         bestIndex = U8(i);
      }
   }
   return bestIndex;
}

/// Writing a mesh packs every normal, and comparing each with all 256
/// entries made that the bulk of writing a shape.  The sphere is cut into
/// the cells of a cube's faces (whose edges are great circles, so a cell's
/// farthest point from its centre is a corner); each cell lists every entry
/// no farther from the cell's centre than the centre's nearest entry plus
/// twice the cell's radius.  By the triangle inequality the nearest entry
/// of any direction in the cell is among them, and a small margin covers
/// rounding, so the search gives what the full one gives.  A direction
/// that is zero, tiny or not finite is compared with every entry.
class NormalCells
{
public:
   NormalCells()
   {
      const NormalTable& table = normalTable();
      for (S32 e = 0; e < 256; ++e)
         mEntries.push_back(U8(e));
      mFirst.reserve(Faces * Size * Size + 1);
      for (S32 face = 0; face < Faces; ++face)
         for (S32 j = 0; j < Size; ++j)
            for (S32 i = 0; i < Size; ++i)
            {
               const F64 u0 = cellEdge(i), u1 = cellEdge(i + 1);
               const F64 v0 = cellEdge(j), v1 = cellEdge(j + 1);
               const Direction centre = direction(face, (u0 + u1) / 2, (v0 + v1) / 2);
               F64 radius = 0;
               for (const Direction& corner : {direction(face, u0, v0), direction(face, u1, v0),
                                               direction(face, u0, v1), direction(face, u1, v1)})
                  radius = std::max(radius, std::acos(cosine(centre, corner)));
               // Compared as cosines: within the angle limit means a dot
               // product of at least its cosine.
               F64 dots[256];
               F64 nearest = -1.0;
               for (S32 e = 0; e < 256; ++e)
               {
                  const Point3F& p = table.entries[e];
                  dots[e] = cosine(centre, {p.x, p.y, p.z});
                  nearest = std::max(nearest, dots[e]);
               }
               const F64 limit = std::acos(nearest) + 2 * radius + 1e-4;
               const F64 least = limit < M_PI ? std::cos(limit) : -2.0;
               mFirst.push_back(U32(mEntries.size()));
               for (S32 e = 0; e < 256; ++e)
                  if (dots[e] >= least)
                     mEntries.push_back(U8(e));
            }
      mFirst.push_back(U32(mEntries.size()));
   }

   /// The candidates of a direction.
   void candidates(const Point3F& normal, const U8*& first, const U8*& last) const
   {
      const F32 ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
      const F32 major = std::max(ax, std::max(ay, az));
      if (!(major >= 1e-6f) || !std::isfinite(normal.x) || !std::isfinite(normal.y) ||
          !std::isfinite(normal.z))
      {
         first = mEntries.data();
         last = first + 256;
         return;
      }
      S32 face;
      F32 u, v;
      if (major == ax)
      {
         face = normal.x > 0 ? 0 : 1;
         u = normal.y;
         v = normal.z;
      }
      else if (major == ay)
      {
         face = normal.y > 0 ? 2 : 3;
         u = normal.x;
         v = normal.z;
      }
      else
      {
         face = normal.z > 0 ? 4 : 5;
         u = normal.x;
         v = normal.y;
      }
      const S32 cell = (face * Size + cellOf(v / major)) * Size + cellOf(u / major);
      first = mEntries.data() + mFirst[cell];
      last = mEntries.data() + mFirst[cell + 1];
   }

private:
   static constexpr S32 Faces = 6;
   static constexpr S32 Size = 16;

   struct Direction
   {
      F64 x, y, z;
   };

   static F64 cellEdge(S32 i) { return -1.0 + 2.0 * i / Size; }
   static S32 cellOf(F32 t) { return std::clamp(S32((t + 1.0f) * 0.5f * Size), 0, Size - 1); }

   /// The unit direction through point (u, v) of a face (+x, -x, +y, -y,
   /// +z, -z; u and v are the other two axes in order).
   static Direction direction(S32 face, F64 u, F64 v)
   {
      const F64 sign = face % 2 ? -1.0 : 1.0;
      Direction d = face < 2 ? Direction{sign, u, v}
                             : face < 4 ? Direction{u, sign, v} : Direction{u, v, sign};
      const F64 length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      return {d.x / length, d.y / length, d.z / length};
   }

   /// The cosine of the angle between a unit direction and another.
   static F64 cosine(const Direction& a, const Direction& b)
   {
      const F64 length = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
      return std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / length, -1.0, 1.0);
   }

   std::vector<U32> mFirst;
   std::vector<U8> mEntries;
};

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
   static const NormalCells cells;
   const U8 *first, *last;
   cells.candidates(normal, first, last);
   return nearestEntry(normal, first, last);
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
      // A frame the mesh lacks (an object state may name any) reads frame 0.
      first += frameStart(frame);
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

Box3F TSMesh::primitiveBox(const Primitive& primitive) const
{
   if (!primitive.numElements)
      return Box3F();
   // Large meshes have many indices: the corners are kept as vectors of
   // (x, y, z, unused), two boxes over alternate indices, joined at the end.  A
   // vertex goes first in min and max so that, as with std::min, one that
   // is not a number leaves the box as it was.
   // x and y in one 8-byte load (through the intrinsic's may-alias type),
   // z in the third lane; the fourth lane is never read.
   auto load = [this](U16 index) {
      const F32* v = &verts[index].x;
      const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)));
      return _mm_movelh_ps(xy, _mm_load_ss(v + 2));
   };
   const U16* index = indices.address + primitive.start;
   const S32 count = primitive.numElements;
   __m128 low0 = load(index[0]), high0 = low0, low1 = low0, high1 = low0;
   S32 k = 1;
   for (; k + 2 <= count; k += 2)
   {
      const __m128 a = load(index[k]), b = load(index[k + 1]);
      low0 = _mm_min_ps(a, low0);
      high0 = _mm_max_ps(a, high0);
      low1 = _mm_min_ps(b, low1);
      high1 = _mm_max_ps(b, high1);
   }
   if (k < count)
   {
      const __m128 a = load(index[k]);
      low0 = _mm_min_ps(a, low0);
      high0 = _mm_max_ps(a, high0);
   }
   alignas(16) F32 low[4], high[4];
   _mm_store_ps(low, _mm_min_ps(low0, low1));
   _mm_store_ps(high, _mm_max_ps(high0, high1));
   return Box3F(Point3F(low[0], low[1], low[2]), Point3F(high[0], high[1], high[2]));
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
