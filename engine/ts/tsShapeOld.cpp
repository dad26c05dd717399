// Shape files of version 18 and older.  Their sections follow one another
// in the file itself, with counts in front; the reader converts them into
// the three streams of the direct versions (tsShapeRead.cpp), which the
// ordinary assembly then reads for the old version.  After the version word
// (counts U32; 32, 16 and 8 name the converted stream that takes the data):
//
//    bounds           11 F32                                   32, after 15
//                                                              header words
//    nodes            name, parent; 16 and older one more byte 32, five words
//    objects          name, mesh count, first mesh, node       32, six words
//    decals           name, mesh count, first mesh, object     32, five words
//    IFL materials    name, material slot                      32, five words
//    subtrees         count, first nodes, count, first objects, count, first
//                     decals; the per-subtree counts are computed
//    mesh list        S32 per mesh slot (15 and older)         32
//    old key table    three S32 per key (16 and older)         kept aside
//    node keys        Quat16 + Point3F, a default key per node first
//                                                              16 and 32
//    object states    three words       decal states   one S32 (13 and
//                     older: a -1 per decal is put first)
//    triggers         two words         details        name, subtree, object
//                                                      detail, size (seven
//                                                      words)
//    sequences        records with name index (tsSequence.cpp)
//    meshes           a type word and an old mesh record each
//    names            U32 length and characters             8, zero-ended
//    material list    a U32 flag; when set the list's block
//    skins            old skinned-mesh records without type words
//    skin ranges      when there are skins: a count and a first skin per
//                     detail; the per-detail counts are computed
//
// Guards go where the assembly reads them.  Sequences of version 16 and
// older keep their keys key by key (every animated member of key 0, then of
// key 1, ...); they are turned member by member once converted.
//
// Nothing is trusted: a count is refused when the stream cannot hold that
// many elements, and every part of a record that the direct layout holds
// once (normals beside vertices, bones beside weights) must agree.
#include "core/stream.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsSkinMesh.h"
#include "ts/ts_local.h"

#include <cstring>

namespace {

/// Old exporters wrote translucent materials without wrap flags; the newer
/// readers mark them so.
constexpr U32 OldUnwrappedTranslucent = 0x100;
constexpr S32 LastExporterWithoutWrapMark = 115;
/// Fewer bytes than any old sequence record takes (at least six sets of 8
/// bytes).
constexpr U32 MinOldSequenceBytes = 48;

/// The old stream, read with every count checked against what is left.
struct OldIn
{
   Stream& stream;
   bool ok = true;

   U32 left() { return stream.getBytesLeft(); }
   S32 word()
   {
      S32 value = 0;
      ok = stream.read(&value) && ok;
      return ok ? value : 0;
   }
   U8 byte()
   {
      U8 value = 0;
      ok = stream.read(&value) && ok;
      return ok ? value : 0;
   }
   /// A count of elements of at least minBytes each; 0 (failed) when the
   /// stream cannot hold them.
   S32 count(U32 minBytes)
   {
      const U32 n = U32(word());
      if (!ok || n > 0x7FFFFFFF || (minBytes && n > left() / minBytes))
         ok = false;
      return ok ? S32(n) : 0;
   }
   void bytes(void* to, U64 n)
   {
      if (!ok || n > left() || (n && !stream.read(U32(n), to)))
         ok = false;
   }
};

/// The converted streams with their guard counters.
struct OldOut
{
   TSShape::OldShapeBuffers& buffers;
   S32 guard32 = 0;
   S16 guard16 = 0;
   S8 guard8 = 0;

   std::vector<U32>& w() { return buffers.words; }
   std::vector<S16>& h() { return buffers.halves; }
   void word(S32 value) { buffers.words.push_back(U32(value)); }
   void real(F32 value)
   {
      U32 bits;
      std::memcpy(&bits, &value, 4);
      buffers.words.push_back(bits);
   }
   void guards()
   {
      buffers.words.push_back(U32(guard32++));
      buffers.halves.push_back(guard16++);
      buffers.bytes.push_back(U8(guard8++));
   }
   /// n words copied from the stream.
   void copyWords(OldIn& in, U64 n)
   {
      if (!in.ok || n * 4 > in.left())
      {
         in.ok = false;
         return;
      }
      const size_t at = buffers.words.size();
      buffers.words.resize(at + size_t(n));
      in.bytes(buffers.words.data() + at, n * 4);
   }
};

/// The part of an old mesh record every type has.
void convertMeshBody(OldIn& in, OldOut& out, S32 version)
{
   out.guards();
   out.word(in.word()); // frames
   out.word(in.word()); // material frames
   out.word(-1);        // parent: old meshes share nothing
   // Bounds, centre and radius are recomputed from the vertices.
   out.w().insert(out.w().end(), 10, 0u);
   const S32 vertexCount = in.count(12);
   out.word(vertexCount);
   out.copyWords(in, U64(vertexCount) * 3);
   const S32 tvertCount = in.count(8);
   out.word(tvertCount);
   out.copyWords(in, U64(tvertCount) * 2);
   // The direct layout holds one normal per vertex.
   if (in.count(12) != vertexCount)
      in.ok = false;
   out.copyWords(in, U64(vertexCount) * 3);

   const S32 primitiveCount = in.count(version >= 18 ? 8 : 12);
   out.word(primitiveCount);
   for (S32 p = 0; p < primitiveCount && in.ok; ++p)
   {
      S32 start, length;
      if (version >= 18)
      {
         S16 pair[2];
         in.bytes(pair, 4);
         start = U16(pair[0]);
         length = U16(pair[1]);
      }
      else
      {
         start = in.word();
         length = in.word();
      }
      // A primitive's range is two 16-bit values in the direct layout.
      if (U32(start) > 0xFFFF || U32(length) > 0xFFFF)
         in.ok = false;
      out.h().push_back(S16(start));
      out.h().push_back(S16(length));
      out.word(in.word()); // material word
   }
   const S32 indexCount = in.count(version >= 18 ? 2 : 4);
   out.word(indexCount);
   if (version >= 18)
   {
      const size_t at = out.h().size();
      out.h().resize(at + size_t(indexCount));
      in.bytes(out.h().data() + at, U64(indexCount) * 2);
   }
   else
      for (S32 i = 0; i < indexCount && in.ok; ++i)
         out.h().push_back(S16(in.word()));
   out.word(0);         // no merge indices
   out.word(in.word()); // vertices per frame
   out.word(in.word()); // flags
   out.guards();
}

/// The skin tables after a skinned mesh's body.
void convertSkin(OldIn& in, OldOut& out)
{
   const S32 initialCount = in.count(24);
   out.word(initialCount);
   out.copyWords(in, U64(initialCount) * 3);
   if (in.count(12) != initialCount)
      in.ok = false;
   out.copyWords(in, U64(initialCount) * 3);
   const S32 transformCount = in.count(64);
   out.word(transformCount);
   out.copyWords(in, U64(transformCount) * 16);

   // The file: vertex indices, bone indices, node indices, weights; the
   // direct layout keeps the node indices last.
   const S32 pairCount = in.count(12);
   out.word(pairCount);
   out.copyWords(in, U64(pairCount));
   if (in.count(4) != pairCount)
      in.ok = false;
   out.copyWords(in, U64(pairCount));
   const S32 boneCount = in.count(4);
   std::vector<U32> nodeIndices;
   nodeIndices.resize(size_t(boneCount));
   in.bytes(nodeIndices.data(), U64(boneCount) * 4);
   if (in.count(4) != pairCount)
      in.ok = false;
   out.copyWords(in, U64(pairCount));
   out.word(boneCount);
   out.w().insert(out.w().end(), nodeIndices.begin(), nodeIndices.end());
   out.guards();
}

/// Reads past a counted list of S32.
void skipList(OldIn& in)
{
   const S32 n = in.count(4);
   std::vector<U8> ignored(size_t(n) * 4);
   in.bytes(ignored.data(), ignored.size());
}

/// One mesh of the meshes section: its type word and its record converted.
/// Types 2 and 3 are read and left out: no mesh is made of them, so they
/// keep only their type word.
void convertMesh(OldIn& in, OldOut& out, S32 version)
{
   const U32 type = U32(in.word());
   out.word(S32(type));
   if (type == TSMesh::NullMeshType)
      return;
   if (type > 3)
   {
      in.ok = false;
      return;
   }
   const size_t words = out.w().size(), halves = out.h().size(), bytes = out.buffers.bytes.size();
   const S32 guard32 = out.guard32;
   const S16 guard16 = out.guard16;
   const S8 guard8 = out.guard8;
   convertMeshBody(in, out, version);
   if (type == TSMesh::SkinMeshType)
   {
      convertSkin(in, out);
      return;
   }
   if (type == 3)
   {
      const S32 records = in.count(32);
      std::vector<U8> ignored(size_t(records) * 32);
      in.bytes(ignored.data(), ignored.size());
      for (S32 list = 0; list < 4; ++list)
         skipList(in);
      in.byte();
   }
   else if (type == 2)
   {
      skipList(in);
      if (version >= 17)
      {
         skipList(in);
         skipList(in);
      }
      in.word();
   }
   if (type == 2 || type == 3)
   {
      out.w().resize(words);
      out.h().resize(halves);
      out.buffers.bytes.resize(bytes);
      out.guard32 = guard32;
      out.guard16 = guard16;
      out.guard8 = guard8;
   }
}

/// Per-range counts from their firsts: each range ends where the next
/// begins, the last at total.
void appendCounts(std::vector<U32>& words, size_t firsts, S32 n, S32 total)
{
   for (S32 i = 0; i < n; ++i)
   {
      // Unsigned: a damaged file's firsts may lie anywhere; the assembly
      // refuses the ranges they make.
      const U32 next = i + 1 < n ? words[firsts + size_t(i) + 1] : U32(total);
      words.push_back(next - words[firsts + size_t(i)]);
   }
}

} // namespace

bool TSShape::readOldShape(Stream& stream, OldShapeBuffers& buffers)
{
   const S32 version = readVersion;
   OldIn in{stream};
   buffers = {};
   OldOut out{buffers};

   // The header is filled at the end.
   out.w().resize(15);
   out.guards();
   out.copyWords(in, 11);
   out.guards();

   const S32 nodeCount = in.count(version <= 16 ? 9 : 8);
   for (S32 i = 0; i < nodeCount && in.ok; ++i)
   {
      out.word(in.word());
      out.word(in.word());
      out.w().insert(out.w().end(), 3, U32(-1));
      if (version <= 16)
         in.byte();
   }
   out.guards();
   const S32 objectCount = in.count(16);
   for (S32 i = 0; i < objectCount && in.ok; ++i)
   {
      out.copyWords(in, 4);
      out.w().insert(out.w().end(), 2, U32(-1));
   }
   out.guards();
   const S32 decalCount = in.count(16);
   for (S32 i = 0; i < decalCount && in.ok; ++i)
   {
      out.copyWords(in, 4);
      out.word(-1);
   }
   out.guards();
   const S32 iflCount = in.count(8);
   for (S32 i = 0; i < iflCount && in.ok; ++i)
   {
      out.copyWords(in, 2);
      out.w().insert(out.w().end(), 3, 0u);
   }
   out.guards();

   const S32 subTrees = in.count(12);
   const size_t firsts = out.w().size();
   out.copyWords(in, U64(subTrees));
   in.word(); // the count again
   out.copyWords(in, U64(subTrees));
   in.word();
   out.copyWords(in, U64(subTrees));
   out.guards();
   if (!in.ok)
      return false;
   appendCounts(out.w(), firsts, subTrees, nodeCount);
   appendCounts(out.w(), firsts + size_t(subTrees), subTrees, objectCount);
   appendCounts(out.w(), firsts + size_t(subTrees) * 2, subTrees, decalCount);
   out.guards();

   S32 listedMeshes = 0;
   if (version <= 15)
   {
      const S32 slots = in.count(4);
      out.word(slots);
      const size_t at = out.w().size();
      out.copyWords(in, U64(slots));
      for (S32 i = 0; i < slots && in.ok; ++i)
         listedMeshes += S32(out.w()[at + size_t(i)]) >= 0;
   }
   std::vector<OldKey> oldKeyTable;
   if (version <= 16)
   {
      oldKeyTable.resize(size_t(in.count(12)));
      in.bytes(oldKeyTable.data(), oldKeyTable.size() * sizeof(OldKey));
   }

   // Node keys: rotations into the 16-bit stream, translations into the
   // 32-bit one, each list starting with the default keys.
   const S32 nodeKeys = in.count(20);
   const size_t rotationsAt = out.h().size(), translationsAt = out.w().size();
   out.h().resize(rotationsAt + size_t(nodeKeys) * 4);
   out.w().resize(translationsAt + size_t(nodeKeys) * 3);
   for (S32 k = 0; k < nodeKeys && in.ok; ++k)
   {
      in.bytes(&out.h()[rotationsAt + size_t(k) * 4], 8);
      in.bytes(&out.w()[translationsAt + size_t(k) * 3], 12);
   }
   out.guards();

   const S32 objectStateCount = in.count(12);
   const size_t objectStatesAt = out.w().size();
   out.copyWords(in, U64(objectStateCount) * 3);
   out.guards();
   const S32 fileDecalStates = in.count(4);
   // Before version 14 decal states had no default entries.
   const S32 decalStateCount = fileDecalStates + (version <= 13 ? decalCount : 0);
   if (version <= 13)
      out.w().insert(out.w().end(), size_t(decalCount), U32(-1));
   const size_t decalStatesAt = out.w().size() - (version <= 13 ? size_t(decalCount) : 0);
   out.copyWords(in, U64(fileDecalStates));
   out.guards();
   const S32 triggerCount = in.count(8);
   out.copyWords(in, U64(triggerCount) * 2);
   out.guards();

   // Details; the smallest visible size is the last non-negative one's.
   const S32 detailCount = in.count(16);
   S32 smallestSize = 0, smallestDetail = 0;
   for (S32 d = 0; d < detailCount && in.ok; ++d)
   {
      out.copyWords(in, 4);
      F32 size;
      std::memcpy(&size, &out.w().back(), 4);
      if (TSLocal::truncateToS32(size) >= 0)
      {
         smallestSize = TSLocal::truncateToS32(size);
         smallestDetail = d;
      }
      out.real(-1.0f);
      out.real(-1.0f);
      out.word(0);
   }
   out.guards();
   if (!in.ok)
      return false;

   const S32 sequenceCount = in.count(MinOldSequenceBytes);
   if (!in.ok)
      return false;
   sequences.resize(size_t(sequenceCount));
   for (Sequence& sequence : sequences)
      if (!sequence.read(stream, true))
         return false;

   const S32 meshCount = in.count(4);
   if (version <= 15 && listedMeshes != meshCount)
      in.ok = false;
   for (S32 i = 0; i < meshCount && in.ok; ++i)
      convertMesh(in, out, version);
   out.guards();

   const S32 nameCount = in.count(4);
   for (S32 i = 0; i < nameCount && in.ok; ++i)
   {
      const S32 length = in.count(1);
      const size_t at = buffers.bytes.size();
      buffers.bytes.resize(at + size_t(length));
      in.bytes(buffers.bytes.data() + at, U64(length));
      // A zero inside a name would split it in two.
      if (std::memchr(buffers.bytes.data() + at, 0, size_t(length)))
         in.ok = false;
      buffers.bytes.push_back(0);
   }
   out.guards();
   if (!in.ok)
      return false;

   if (in.word())
   {
      materialList = new TSMaterialList;
      if (!materialList->read(stream, getFolder()))
         return false;
      if (exporterVersion <= LastExporterWithoutWrapMark)
         for (U32 m = 0; m < materialList->size(); ++m)
         {
            const U32 materialFlags = materialList->flags[m];
            if ((materialFlags & TSMaterialList::Translucent) &&
                !(materialFlags & (TSMaterialList::SWrap | TSMaterialList::TWrap)))
               materialList->flags[m] = materialFlags | OldUnwrappedTranslucent;
         }
   }

   // Each detail's first skin and skin count, filled once the skins are read.
   const size_t skinRangesAt = out.w().size();
   out.w().insert(out.w().end(), size_t(detailCount) * 2, 0u);
   out.guards();
   const S32 skinCount = in.count(16);
   for (S32 i = 0; i < skinCount && in.ok; ++i)
   {
      convertMeshBody(in, out, version);
      convertSkin(in, out);
   }
   out.guards();
   if (skinCount > 0)
   {
      in.word(); // the detail count again
      out.copyWords(in, U64(detailCount));
      if (!in.ok)
         return false;
      std::copy(out.w().end() - detailCount, out.w().end(), out.w().begin() + S64(skinRangesAt));
      out.w().resize(out.w().size() - size_t(detailCount));
      for (S32 d = 0; d < detailCount; ++d)
      {
         const U32 next = d + 1 < detailCount ? out.w()[skinRangesAt + size_t(d) + 1] : U32(skinCount);
         out.w()[skinRangesAt + size_t(detailCount + d)] = next - out.w()[skinRangesAt + size_t(d)];
      }
   }
   out.guards();
   if (!in.ok)
      return false;

   // A file without details has no smallest visible one.
   const S32 header[15] = {nodeCount,    objectCount,  decalCount,
                           subTrees,     iflCount,     nodeKeys,
                           objectStateCount, decalStateCount, triggerCount,
                           detailCount,  meshCount,    skinCount,
                           nameCount,    smallestSize, detailCount ? smallestDetail : -1};
   std::memcpy(out.w().data(), header, sizeof(header));

   // Old sequences keep their keys key by key.
   if (version <= 16)
   {
      KeyRegion regions[4] = {
         {reinterpret_cast<U8*>(out.h().data() + rotationsAt), nodeKeys, 8},
         {reinterpret_cast<U8*>(out.w().data() + translationsAt), nodeKeys, 12},
         {reinterpret_cast<U8*>(out.w().data() + objectStatesAt), objectStateCount, 12},
         {reinterpret_cast<U8*>(out.w().data() + decalStatesAt), decalStateCount, 4}};
      for (Sequence& sequence : sequences)
      {
         if (sequence.numKeyframes == 0)
            continue;
         if (sequence.firstKey < 0 || sequence.firstKey >= S32(oldKeyTable.size()) ||
             !convertOldSequenceKeys(sequence, oldKeyTable[size_t(sequence.firstKey)], regions))
            return false;
      }
   }
   return true;
}
