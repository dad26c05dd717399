// The mesh record of shape files: placing meshes in the shape's memory,
// reading a record (both passes), checking it, and writing it.
//
// The record, in order (w the 32-bit stream, h the 16-bit one, b bytes; v
// the file version; "own" items are present only without a parent mesh,
// whose arrays a child shares):
//
//    guard (w, h, b); frame count, material-frame count, parent (w);
//    bounds, centre (w, 9 floats); radius (w, an integer);
//    vertex count n, own: n vertices (w); texture-coordinate count t,
//    own: t coordinates (w); own: n normals (w); own, v >= 22: n encoded
//    normals (b, passed over); v >= 26: colour count c, own: c colours (w);
//    primitive count p, p (first, count) pairs (h), p words (w);
//    index count i, i indices (h); merge count m, m merge indices (h);
//    vertices per frame (w); flags (w, OR'ed into the type word); guard.
//
// A skinned mesh (type 1) continues after that guard:
//
//    initial vertex count q (w), own: q vertices, q normals (w), v >= 22:
//    q encoded normals (b), all passed over (the mesh's own arrays are the
//    bind pose); transform count c (w), own: c matrices of 16 floats (w);
//    pair count d (w), own: d vertex indices, d bone indices, d weights
//    (w); bone count e (w), own: e node indices (w); guard.
#include "ts/tsMesh.h"
#include "ts/tsSkinMesh.h"

#include "dgl/textureManager.h"
#include "ts/tsShapeBuffer.h"
#include "ts/ts_local.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <new>

namespace {

/// The arrays of the meshes read so far in the current shape, by index.
std::vector<TSMesh::SharedArrays> sShared;
/// Materials of the shape being read: primitives name one of them.
S32 sMaterialCount = 0;
/// Nodes of the shape being read: skinned meshes follow them.
S32 sNodeCount = 0;
/// Take the records of the counting pass and of skipped meshes.
TSMesh* sPlaceholder = nullptr;
TSSkinMesh* sSkinPlaceholder = nullptr;

/// count elements of T from the 32-bit stream: a view of the copy in the
/// shape's memory, or of the stream itself for a skipped mesh.  In the
/// counting pass the view is null, or the stream's values when
/// sourceWhenCounting (so that they can be checked in both passes).
template <class T>
TSFixedArray<T> readOwnArray(TSShapeBuffer& buffer, S32 count, bool skip,
                             bool sourceWhenCounting = false)
{
   static_assert(sizeof(T) % 4 == 0);
   TSFixedArray<T> view;
   const U64 words = U64(count) * (sizeof(T) / 4);
   if (count < 0 || words > buffer.wordsLeft())
   {
      buffer.fail();
      return view;
   }
   void* at = skip ? const_cast<U32*>(buffer.skip32(U32(words)))
                   : buffer.placeInShape32(U32(words), sourceWhenCounting);
   view.set(at, count);
   return view;
}

/// The parent's array for a child: used as it is when the parent's arrays
/// lie in the shape's memory (or the child is skipped too), else copied
/// there.
template <class T>
TSFixedArray<T> shareArray(TSShapeBuffer& buffer, const TSFixedArray<T>& parent, S32 count,
                           bool parentCopied, bool skip)
{
   TSFixedArray<T> view;
   if (parentCopied || skip)
   {
      view.set(parent.address, count);
      return view;
   }
   const U64 bytes = U64(count) * sizeof(T);
   if (bytes > U32_MAX)
   {
      buffer.fail();
      return view;
   }
   void* at = buffer.reserveInShape(U32(bytes), 4);
   if (at && parent.address)
      std::memcpy(at, parent.address, count * sizeof(T));
   view.set(parent.address ? at : nullptr, count);
   return view;
}

/// Whether n values of a stream are left (the buffer fails otherwise).
bool haveValues(TSShapeBuffer& buffer, S32 n, U32 left)
{
   if (n < 0 || U32(n) > left)
   {
      buffer.fail();
      return false;
   }
   return true;
}

} // namespace

// --- placing meshes ----------------------------------------------------------------------

void TSMesh::beginShapeMeshes(S32 count, S32 materialCount, S32 nodeCount)
{
   sShared.clear();
   sShared.reserve(size_t(count));
   sMaterialCount = materialCount;
   sNodeCount = nodeCount;
}

bool TSMesh::isPlaceholder(const TSMesh* mesh)
{
   return mesh && (mesh == sPlaceholder || mesh == sSkinPlaceholder);
}

void TSMesh::destroyStatics()
{
   delete sPlaceholder;
   sPlaceholder = nullptr;
   delete sSkinPlaceholder;
   sSkinPlaceholder = nullptr;
   std::vector<SharedArrays>().swap(sShared);
   TSSkinMesh::destroyStatics();
}

namespace {

/// A mesh of type T in the shape's memory, or the placeholder of its type.
template <class T>
TSMesh* placeMesh(TSShapeBuffer& buffer, bool skip, T*& placeholder)
{
   void* room = buffer.reserveInShape(sizeof(T), alignof(T));
   if (buffer.failed())
      return nullptr;
   if (room && !skip)
      return new (room) T;
   if (!placeholder)
      placeholder = new T;
   return placeholder;
}

} // namespace

TSMesh* TSMesh::assembleMesh(U32 type, bool skip)
{
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   if (type != StandardMeshType && type != SkinMeshType)
   {
      // Other types make no mesh.
      SharedArrays none;
      none.type = type;
      sShared.push_back(none);
      return nullptr;
   }
   TSMesh* mesh = type == SkinMeshType ? placeMesh(buffer, skip, sSkinPlaceholder)
                                       : placeMesh(buffer, skip, sPlaceholder);
   if (!mesh)
      return nullptr;
   buffer.sizeMultiplier = skip ? 0 : 1;
   mesh->assemble(skip);
   buffer.sizeMultiplier = 1;
   return mesh;
}

// --- reading -------------------------------------------------------------------------

void TSMesh::assemble(bool skip)
{
   SharedArrays record;
   record.type = meshType & TypeMask;
   readRecord(skip, record);
   keepArrays(record, skip);
   sShared.push_back(record);
}

void TSMesh::keepArrays(SharedArrays& record, bool skip) const
{
   record.verts = verts;
   record.tverts = tverts;
   record.norms = norms;
   record.colors = colors;
   record.copied = !skip;
}

bool TSMesh::readRecord(bool skip, SharedArrays& record)
{
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   const S32 version = TSShape::readVersion;
   const U32 ownType = meshType & TypeMask;
   const S32 meshIndex = S32(sShared.size());
   verts = {};
   norms = {};
   tverts = {};
   colors = {};
   primitives = {};
   primitiveBoxes = {};
   encodedNorms = {};
   indices = {};
   mergeIndices = {};

   buffer.readGuards();
   numFrames = buffer.readWord32();
   numMatFrames = buffer.readWord32();
   parentMesh = buffer.readWord32();
   buffer.readInto32(&bounds, 6);
   buffer.readInto32(&center, 3);
   radius = F32(buffer.readWord32());
   cullBox = bounds;
   const S32 vertexCount = buffer.readWord32();
   if (buffer.failed())
      return false;

   // A child shares the arrays of an earlier mesh of its own type and may
   // not claim more of them than the parent has.
   const SharedArrays* parent = nullptr;
   if (parentMesh >= 0)
   {
      if (parentMesh >= meshIndex || sShared[parentMesh].type != ownType ||
          vertexCount > sShared[parentMesh].vertexCount)
      {
         buffer.fail();
         return false;
      }
      parent = &sShared[parentMesh];
   }
   if (vertexCount < 0 || numFrames < 0)
   {
      buffer.fail();
      return false;
   }

   verts = parent ? shareArray(buffer, parent->verts, vertexCount, parent->copied, skip)
                  : readOwnArray<Point3F>(buffer, vertexCount, skip);
   const S32 tvertCount = buffer.readWord32();
   if (buffer.failed() || (tvertCount != 0 && tvertCount != vertexCount) ||
       (parent && tvertCount > parent->tvertCount))
   {
      buffer.fail();
      return false;
   }
   tverts = parent ? shareArray(buffer, parent->tverts, tvertCount, parent->copied, skip)
                   : readOwnArray<Point2F>(buffer, tvertCount, skip);
   norms = parent ? shareArray(buffer, parent->norms, vertexCount, parent->copied, skip)
                  : readOwnArray<Point3F>(buffer, vertexCount, skip);
   // Encoded normals are passed over: the float normals are what is drawn.
   if (!parent && version >= 22)
      buffer.skip8(U32(vertexCount));
   S32 colorCount = 0;
   if (version >= 26)
   {
      colorCount = buffer.readWord32();
      if (buffer.failed() || (colorCount != 0 && colorCount != vertexCount) ||
          (parent && colorCount > parent->colorCount))
      {
         buffer.fail();
         return false;
      }
      if (colorCount)
         colors = parent ? shareArray(buffer, parent->colors, colorCount, parent->copied, skip)
                         : readOwnArray<U32>(buffer, colorCount, skip);
   }
   record.vertexCount = vertexCount;
   record.tvertCount = tvertCount;
   record.colorCount = colorCount;

   const S32 primitiveCount = buffer.readWord32();
   if (!haveValues(buffer, primitiveCount, buffer.halvesLeft() / 2) ||
       !haveValues(buffer, primitiveCount, buffer.wordsLeft()))
      return false;
   const U16* pairs = reinterpret_cast<const U16*>(buffer.skip16(U32(primitiveCount) * 2));
   const U32* words = buffer.skip32(U32(primitiveCount));
   const S32 indexCount = buffer.readWord32();
   if (!haveValues(buffer, indexCount, buffer.halvesLeft()))
      return false;
   const U16* inIndices = reinterpret_cast<const U16*>(buffer.skip16(U32(indexCount)));
   const S32 mergeCount = buffer.readWord32();
   if (!haveValues(buffer, mergeCount, buffer.halvesLeft()))
      return false;
   const U16* inMerge = reinterpret_cast<const U16*>(buffer.skip16(U32(mergeCount)));
   vertsPerFrame = buffer.readWord32();
   const U32 flagsWord = U32(buffer.readWord32());
   buffer.readGuards();
   if (buffer.failed())
      return false;

   // Every frame lies inside the vertices and every index inside a frame.
   const U64 frameSpan = U64(numFrames > 1 ? numFrames : 1) * U64(vertsPerFrame);
   if (vertsPerFrame < 0 || frameSpan > U64(vertexCount) || mergeCount > vertsPerFrame)
   {
      buffer.fail();
      return false;
   }
   // The largest index decides: large meshes hold many indices, so they are
   // taken sixteen at a time (as signed values, biased, the form SSE2 has).
   auto largest = [](const U16* values, S32 count) {
      const __m128i bias = _mm_set1_epi16(S16(-0x8000));
      __m128i most0 = bias, most1 = bias;
      S32 k = 0;
      for (; k + 16 <= count; k += 16)
      {
         const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + k));
         const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + k + 8));
         most0 = _mm_max_epi16(most0, _mm_xor_si128(a, bias));
         most1 = _mm_max_epi16(most1, _mm_xor_si128(b, bias));
      }
      alignas(16) U16 lanes[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_xor_si128(_mm_max_epi16(most0, most1), bias));
      U32 most = 0;
      for (U16 lane : lanes)
         most = std::max(most, U32(lane));
      for (; k < count; ++k)
         most = std::max(most, U32(values[k]));
      return most;
   };
   if ((indexCount && largest(inIndices, indexCount) >= U32(vertsPerFrame)) ||
       (mergeCount && largest(inMerge, mergeCount) >= U32(vertsPerFrame)))
   {
      buffer.fail();
      return false;
   }

   // The flags join the type word; the type stays this mesh's own and no
   // normals are held encoded.
   meshType = ownType | (flagsWord & ~(TypeMask | HasEncodedNormals));

   S32 keptPrimitives = 0;
   if (!copyPrimitives(buffer, pairs, words, primitiveCount, inIndices, indexCount,
                       keptPrimitives))
      return false;

   void* merge = buffer.reserveInShape16(U32(mergeCount));
   if (merge && mergeCount)
      std::memcpy(merge, inMerge, size_t(mergeCount) * 2);
   mergeIndices.set(merge, mergeCount);
   buffer.alignShape32();

   // Counted from the record: in the counting pass no array is at hand.
   primitiveBoxes.set(buffer.reserveInShape(U32(keptPrimitives) * sizeof(Box3F), 4),
                      keptPrimitives);
   if (buffer.failed())
      return false;
   if (!buffer.hasDestination() || skip)
      return true;

   for (S32 p = 0; p < primitives.size(); ++p)
      primitiveBoxes[p] = primitiveBox(primitives[p]);
   // Old files hold no bounds: they come from the vertices.
   if (version < 19)
   {
      computeOwnBounds();
      cullBox = bounds;
   }
   createBuffers(this);
   textureEntry = TextureManager::registerEventCallback(createBuffers, releaseBuffers, this);
   return true;
}

bool TSMesh::copyPrimitives(TSShapeBuffer& buffer, const U16* pairs, const U32* words,
                            S32 count, const U16* inIndices, S32 indexCount, S32& keptCount)
{
   // Check every primitive and count what the copy keeps: strips and fans
   // of fewer than three indices vanish.
   S32 keptPrimitives = 0;
   U32 keptIndices = 0;
   for (S32 p = 0; p < count; ++p)
   {
      const U32 first = pairs[p * 2];
      const U32 length = pairs[p * 2 + 1];
      const U32 word = words[p];
      const U32 kind = word & Primitive::TypeMask;
      if (first + length > U32(indexCount) || kind == Primitive::TypeMask ||
          (!(word & Primitive::NoMaterial) && S32(word & Primitive::MaterialMask) >= sMaterialCount) ||
          (kind == Primitive::Triangles && length % 3 != 0))
      {
         buffer.fail();
         return false;
      }
      if (kind != Primitive::Triangles && length < 3)
         continue;
      // A primitive's first index is a 16-bit value.
      if (keptIndices > 0xFFFF)
      {
         buffer.fail();
         return false;
      }
      ++keptPrimitives;
      keptIndices += length;
   }

   Primitive* outPrimitives =
      static_cast<Primitive*>(buffer.reserveInShape(U32(keptPrimitives) * sizeof(Primitive), 4));
   U16* outIndices = static_cast<U16*>(buffer.reserveInShape16(keptIndices));
   buffer.alignShape32();
   if (buffer.failed())
      return false;
   keptCount = keptPrimitives;
   primitives.set(outPrimitives, keptPrimitives);
   indices.set(outIndices, S32(keptIndices));
   if (!outPrimitives && !outIndices)
      return true;

   U32 next = 0;
   S32 out = 0;
   for (S32 p = 0; p < count; ++p)
   {
      const U32 first = pairs[p * 2];
      const U32 length = pairs[p * 2 + 1];
      if ((words[p] & Primitive::TypeMask) != Primitive::Triangles && length < 3)
         continue;
      if (outPrimitives)
         outPrimitives[out++] = Primitive{U16(next), U16(length), words[p]};
      if (outIndices && length)
         std::memcpy(outIndices + next, inIndices + first, length * 2);
      next += length;
   }
   return true;
}

// --- skinned meshes ----------------------------------------------------------------

namespace {

/// Whether every value of a table (when at hand) lies in 0..limit - 1.
bool indicesBelow(const TSFixedArray<S32>& table, S32 limit)
{
   for (S32 value : table)
      if (value < 0 || value >= limit)
         return false;
   return true;
}

} // namespace

void TSSkinMesh::assemble(bool skip)
{
   SharedArrays record;
   record.type = SkinMeshType;
   if (readRecord(skip, record))
      readSkin(skip, record);
   keepArrays(record, skip);
   record.weights = weights;
   record.boneIndices = boneIndices;
   record.vertexIndices = vertexIndices;
   record.nodeIndices = nodeIndices;
   record.initialTransforms = initialTransforms;
   sShared.push_back(record);
}

bool TSSkinMesh::readSkin(bool skip, SharedArrays& record)
{
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   const SharedArrays* parent = parentMesh >= 0 ? &sShared[parentMesh] : nullptr;
   weights = {};
   boneIndices = {};
   vertexIndices = {};
   nodeIndices = {};
   initialTransforms = {};
   initialVerts = {};
   initialNorms = {};

   // The bind pose of the record is passed over: the mesh's own vertices
   // and normals are the bind pose.
   const S32 initialCount = buffer.readWord32();
   if (!parent)
   {
      if (!haveValues(buffer, initialCount, buffer.wordsLeft() / 6))
         return false;
      buffer.skip32(U32(initialCount) * 6);
      if (TSShape::readVersion >= 22)
         buffer.skip8(U32(initialCount));
   }

   const S32 transformCount = buffer.readWord32();
   if (buffer.failed() || (parent && (transformCount < 0 || transformCount > parent->transformCount)))
   {
      buffer.fail();
      return false;
   }
   initialTransforms = parent ? shareArray(buffer, parent->initialTransforms, transformCount,
                                           parent->copied, skip)
                              : readOwnArray<MatrixF>(buffer, transformCount, skip, true);
   const S32 pairCount = buffer.readWord32();
   if (buffer.failed() || (parent && (pairCount < 0 || pairCount > parent->pairCount)))
   {
      buffer.fail();
      return false;
   }
   if (parent)
   {
      vertexIndices = shareArray(buffer, parent->vertexIndices, pairCount, parent->copied, skip);
      boneIndices = shareArray(buffer, parent->boneIndices, pairCount, parent->copied, skip);
      weights = shareArray(buffer, parent->weights, pairCount, parent->copied, skip);
   }
   else
   {
      vertexIndices = readOwnArray<S32>(buffer, pairCount, skip, true);
      boneIndices = readOwnArray<S32>(buffer, pairCount, skip, true);
      weights = readOwnArray<F32>(buffer, pairCount, skip, true);
   }
   const S32 boneCount = buffer.readWord32();
   if (buffer.failed() || (parent && (boneCount < 0 || boneCount > parent->boneCount)))
   {
      buffer.fail();
      return false;
   }
   nodeIndices = parent ? shareArray(buffer, parent->nodeIndices, boneCount, parent->copied, skip)
                        : readOwnArray<S32>(buffer, boneCount, skip, true);
   buffer.readGuards();
   if (buffer.failed())
      return false;
   record.transformCount = transformCount;
   record.pairCount = pairCount;
   record.boneCount = boneCount;

   // Tables are checked wherever they are at hand: a child of a skipped
   // parent has its copies only in the filling pass.  A child checks its
   // share against its own (possibly smaller) counts.
   bool finite = true;
   for (F32 weight : weights)
      finite = finite && std::isfinite(weight);
   if (!finite || !indicesBelow(vertexIndices, record.vertexCount) ||
       !indicesBelow(boneIndices, std::min(transformCount, boneCount)) ||
       !indicesBelow(nodeIndices, sNodeCount))
   {
      buffer.fail();
      return false;
   }
   if (!buffer.hasDestination())
   {
      // Views into the stream are not kept past the counting pass.
      weights = {};
      boneIndices = {};
      vertexIndices = {};
      nodeIndices = {};
      initialTransforms = {};
   }
   return true;
}

// --- writing -------------------------------------------------------------------------

void TSMesh::disassemble(S32 version) const
{
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   const bool own = parentMesh < 0;
   buffer.writeGuards();
   buffer.writeWord32(numFrames);
   buffer.writeWord32(numMatFrames);
   buffer.writeWord32(parentMesh);
   buffer.writeArray32(&bounds, 6);
   buffer.writeArray32(&center, 3);
   // The radius travels as an integer, truncated toward zero.
   buffer.writeWord32(TSLocal::truncateToS32(radius));
   buffer.writeWord32(verts.size());
   if (own)
      buffer.writeArray32(verts.address, U32(verts.size()) * 3);
   buffer.writeWord32(tverts.size());
   if (own)
   {
      buffer.writeArray32(tverts.address, U32(tverts.size()) * 2);
      buffer.writeArray32(norms.address, U32(norms.size()) * 3);
      if (version >= 22)
         for (S32 k = 0; k < norms.size(); ++k)
            buffer.writeWord8((meshType & HasEncodedNormals) && k < encodedNorms.size()
                                 ? encodedNorms[k]
                                 : packNormal(norms[k]));
   }
   if (version >= 26)
   {
      buffer.writeWord32(colors.size());
      if (own)
         buffer.writeArray32(colors.address, U32(colors.size()));
   }
   buffer.writeWord32(primitives.size());
   for (const Primitive& primitive : primitives)
   {
      buffer.writeWord16(S16(primitive.start));
      buffer.writeWord16(S16(primitive.numElements));
   }
   for (const Primitive& primitive : primitives)
      buffer.writeWord32(S32(primitive.matIndex));
   buffer.writeWord32(indices.size());
   buffer.writeArray16(indices.address, U32(indices.size()));
   buffer.writeWord32(mergeIndices.size());
   buffer.writeArray16(mergeIndices.address, U32(mergeIndices.size()));
   buffer.writeWord32(vertsPerFrame);
   buffer.writeWord32(S32(meshType));
   buffer.writeGuards();
}

void TSSkinMesh::disassemble(S32 version) const
{
   TSMesh::disassemble(version);
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   const bool own = parentMesh < 0;
   // The bind pose lives in the mesh's own arrays: no initial vertices.
   buffer.writeWord32(0);
   buffer.writeWord32(initialTransforms.size());
   if (own)
      buffer.writeArray32(initialTransforms.address, U32(initialTransforms.size()) * 16);
   buffer.writeWord32(vertexIndices.size());
   if (own)
   {
      buffer.writeArray32(vertexIndices.address, U32(vertexIndices.size()));
      buffer.writeArray32(boneIndices.address, U32(boneIndices.size()));
      buffer.writeArray32(weights.address, U32(weights.size()));
   }
   buffer.writeWord32(nodeIndices.size());
   if (own)
      buffer.writeArray32(nodeIndices.address, U32(nodeIndices.size()));
   buffer.writeGuards();
}
