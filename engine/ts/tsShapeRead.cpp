// Reading shape files.
//
// The stream: a version word (bits 0-7 the version, 16-31 the exporter's);
// the buffer's size in words and the starts of its 16-bit and 8-bit parts;
// the buffer; the sequence count and the sequence records; the material
// block.  The buffer's sections, in order (32, 16, 8: the stream they use;
// a guard after each numbered section):
//
//    1  counts (32)
//    2  radius, tube radius, centre, bounds (32)
//    3  nodes: name, parent, three rebuilt words (32)
//    4  objects: name, mesh count, first mesh, node, two rebuilt words (32)
//    5  decals: name, mesh count, first mesh, object, one rebuilt word (32)
//    6  IFL materials: name, material slot, three rebuilt words (32)
//    7  subtree first node, object, decal (32)
//    8  subtree node, object, decal counts (32)
//    9  default rotations (16), default translations (32), translation keys
//       (32), rotation keys (16)
//    10 default scales (32; version 25 on)
//    11 uniform, aligned and arbitrary scale keys (32), arbitrary scale
//       rotations (16; version 22 on)
//    12 default node visibilities, node visibility keys (32; version 27 on)
//    13 ground translations (32), ground rotations (16; version 24 on)
//    14 object states (32)      15 decal states (32)
//    16 triggers, two words each (32)
//    17 details (32)
//    18 meshes: a type word (32) and, for a mesh, its record
//    19 names, each ended by a zero byte (8)
//    20 skin tables and skinned meshes (versions before 23)
//
// The file is read whole into memory first; counts are checked against
// what is left of their stream before anything is sized by them, and every
// index against what it indexes (see the top of tsShape.h).
#include "console/console.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeBuffer.h"
#include "ts/ts_local.h"

#include <cstring>
#include <memory>

static_assert(sizeof(TSShape::Node) == 20 && sizeof(TSShape::Object) == 24 &&
              sizeof(TSShape::Decal) == 20 && sizeof(TSShape::IflMaterial) == 20 &&
              sizeof(TSShape::ObjectState) == 12 && sizeof(TSShape::DecalState) == 4 &&
              sizeof(TSShape::Detail) == 28, "records placed as they lie in shape files");
static_assert(sizeof(Point3F) == 12 && sizeof(Box3F) == 24 && sizeof(TSMesh::Primitive) == 8);

namespace {

/// Fewer bytes than any sequence record of a shape file takes (at least six
/// sets of 8 bytes and a dozen words): sequence counts beyond what is left
/// are refused before the records are made.
constexpr U32 MinSequenceBytes = 64;

bool badCount(S32 count, S32 limit)
{
   return count < 0 || count > limit;
}

/// Reads count values of T from the 32-bit stream into a vector (filling
/// pass) or past them (counting pass).
template <class T>
bool readKeys32(TSShapeBuffer& buffer, std::vector<T>& keys, S32 count, bool filling)
{
   const U64 words = U64(count) * (sizeof(T) / 4);
   if (words > buffer.wordsLeft())
   {
      buffer.fail();
      return false;
   }
   if (!filling)
      return buffer.skip32(U32(words)) != nullptr;
   keys.resize(size_t(count));
   return buffer.readInto32(keys.data(), U32(words));
}

bool readRotations16(TSShapeBuffer& buffer, std::vector<Quat16>& keys, S32 count, bool filling)
{
   const U64 halves = U64(count) * 4;
   if (halves > buffer.halvesLeft())
   {
      buffer.fail();
      return false;
   }
   if (!filling)
      return buffer.skip16(U32(halves)) != nullptr;
   keys.resize(size_t(count));
   return buffer.readInto16(keys.data(), U32(halves));
}

/// Fewer words than any skinned-mesh record takes (its plain part alone has
/// more than twenty): skin counts beyond what is left are refused.
constexpr S32 MinSkinWords = 16;

/// How the skins of older files become objects: each new object takes,
/// detail by detail, the first skin left in that detail's range (an empty
/// slot where none is left; nothing after its last skin), until no skin is
/// left.
struct SkinGroups
{
   std::vector<S32> slots;        ///< a skin per slot, -1 for an empty one
   std::vector<S32> objectStarts; ///< each new object's first slot
   std::vector<U8> used;          ///< whether some object takes each skin
};

/// Groups the skins by the per-detail ranges (first skin, count); false for
/// a range outside the skins, more objects than maxObjects or more slots
/// than maxSlots.
bool groupSkins(const U32* firsts, const U32* counts, S32 details, S32 skins, S32 maxObjects,
                U64 maxSlots, SkinGroups& out)
{
   out.used.assign(size_t(skins), 0);
   const size_t detailSlots = size_t(details);
   std::vector<S32> next(detailSlots), end(detailSlots), live;
   S64 total = 0;
   for (S32 d = 0; d < details; ++d)
   {
      const S32 first = S32(firsts[d]), count = S32(counts[d]);
      if (first < 0 || count < 0 || S64(first) + count > skins)
         return false;
      total += count;
      next[size_t(d)] = first;
      end[size_t(d)] = first + count;
      if (count)
         live.push_back(d);
   }
   // A sound file gives each skin to one detail; the sum bounds the work.
   if (total > skins)
      return false;
   while (!live.empty())
   {
      const size_t start = out.slots.size();
      S32 column = 0;
      size_t kept = 0;
      for (const S32 d : live)
      {
         S32& at = next[size_t(d)];
         while (at < end[size_t(d)] && out.used[size_t(at)])
            ++at;
         if (at == end[size_t(d)])
            continue;
         if (out.slots.size() + size_t(d - column) + 1 > maxSlots)
            return false;
         out.slots.insert(out.slots.end(), size_t(d - column), -1);
         out.slots.push_back(at);
         out.used[size_t(at++)] = 1;
         column = d + 1;
         live[kept++] = d;
      }
      live.resize(kept);
      if (out.slots.size() == start)
         break;
      if (S32(out.objectStarts.size()) >= maxObjects)
         return false;
      out.objectStarts.push_back(S32(start));
   }
   return true;
}

/// count records of T placed in the shape's memory from the 32-bit stream.
template <class T>
void placeRecords(TSShapeBuffer& buffer, TSFixedArray<T>& array, S32 count,
                  bool sourceWhenCounting = false)
{
   const U64 words = U64(count) * (sizeof(T) / 4);
   if (words > buffer.wordsLeft())
   {
      buffer.fail();
      return;
   }
   array.set(buffer.placeInShape32(U32(words), sourceWhenCounting), count);
}

} // namespace

/// The section counts of a shape's buffer.
struct TSShape::ShapeCounts
{
   S32 nodes, objects, decals, subTrees, iflMaterials;
   S32 nodeRotations, nodeTranslations, uniformScales, alignedScales, arbitraryScales;
   S32 nodeVisibilityKeys, groundFrames;
   S32 objectStates, decalStates, triggers, details, meshes, skins, names;
};

// --- the stream ------------------------------------------------------------------

bool TSShape::read(Stream& stream)
{
   clear();
   auto refuse = [this]() {
      Con::errorf("Error: bad shape file.");
      clear();
      return false;
   };

   // The whole file in memory: the reader never depends on how a stream
   // reports its end.
   const U32 fileSize = stream.getBytesLeft();
   U8* const file = TSShapeBuffer::get().fileRoom(fileSize ? fileSize : 1);
   const U32 before = stream.getPosition();
   if (fileSize && !stream.read(fileSize, file))
      return refuse();
   if (stream.getPosition() - before != fileSize)
      return refuse();
   MemStream in(fileSize, file, true, false);

   U32 versionWord = 0;
   if (!in.read(&versionWord))
      return refuse();
   readVersion = S32(versionWord & 0xFF);
   exporterVersion = S16(versionWord >> 16);
   if (readVersion > currentVersion)
   {
      Con::errorf("Error: attempt to load a version %i dts-shape, can currently only load "
                  "version %i and before.",
                  readVersion, currentVersion);
      clear();
      return false;
   }
   // Shapes older than the direct versions are converted into the buffer
   // of the direct versions; the converter reads their sequences and
   // material list itself.
   const U32* words = nullptr;
   const S16* halves = nullptr;
   const U8* bytes = nullptr;
   U32 start16 = 0, halfCount = 0, byteCount = 0;
   OldShapeBuffers old;
   if (readVersion < oldestDirectVersion)
   {
      Con::printf("... Shape with old version.");
      if (!readOldShape(in, old))
         return refuse();
      words = old.words.data();
      start16 = U32(old.words.size());
      halves = old.halves.data();
      halfCount = U32(old.halves.size());
      bytes = old.bytes.data();
      byteCount = U32(old.bytes.size());
   }
   else
   {
      U32 sizeWords = 0, start8 = 0;
      in.read(&sizeWords);
      in.read(&start16);
      in.read(&start8);
      if (in.getStatus() != Stream::StreamOk || start16 > start8 || start8 > sizeWords ||
          U64(sizeWords) * 4 > in.getBytesLeft())
         return refuse();
      const U8* bufferStart = file + in.getPosition();
      words = reinterpret_cast<const U32*>(bufferStart);
      halves = reinterpret_cast<const S16*>(bufferStart + U64(start16) * 4);
      bytes = bufferStart + U64(start8) * 4;
      halfCount = (start8 - start16) * 2;
      byteCount = (sizeWords - start8) * 4;
      in.setPosition(in.getPosition() + sizeWords * 4);

      U32 sequenceCount = 0;
      if (!in.read(&sequenceCount) || sequenceCount > in.getBytesLeft() / MinSequenceBytes)
         return refuse();
      sequences.resize(sequenceCount);
      for (Sequence& sequence : sequences)
         if (!sequence.read(in, true))
            return refuse();

      materialList = new TSMaterialList;
      if (!materialList->read(in, getFolder()))
         return refuse();
   }

   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginRead(words, start16, halves, halfCount, bytes, byteCount, true);
   if (!assembleShape())
      return refuse();
   memoryBlock = buffer.allocateShapeMemory();
   memoryBlockSize = buffer.getCountedSize();
   buffer.beginRead(words, start16, halves, halfCount, bytes, byteCount, false);
   if (!assembleShape() || buffer.getByteCount() != memoryBlockSize || !validate())
      return refuse();

   // Each sequence numbers the nodes whose visibility it animates.
   for (Sequence& sequence : sequences)
   {
      sequence.nodeToVisibilityKeyIndex.assign(size_t(nodes.size()), -1);
      S32 next = 0;
      for (S32 i = sequence.nodeVisibilityMatters.firstMember(); i < nodes.size();
           sequence.nodeVisibilityMatters.nextMember(i))
         sequence.nodeToVisibilityKeyIndex[i] = next++;
   }

   if (initOnRead)
      init();
   return true;
}

// --- the buffer ------------------------------------------------------------------

bool TSShape::assembleShape()
{
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   const S32 version = readVersion;
   const bool filling = buffer.hasDestination();

   // 1. Counts.
   ShapeCounts n{};
   n.nodes = buffer.readWord32();
   n.objects = buffer.readWord32();
   n.decals = buffer.readWord32();
   n.subTrees = buffer.readWord32();
   n.iflMaterials = buffer.readWord32();
   if (version >= 22)
   {
      n.nodeRotations = buffer.readWord32();
      n.nodeTranslations = buffer.readWord32();
      n.uniformScales = buffer.readWord32();
      n.alignedScales = buffer.readWord32();
      n.arbitraryScales = buffer.readWord32();
   }
   else
   {
      // One count of the default keys and the node keys together.
      const S64 keys = S64(buffer.readWord32()) - n.nodes;
      n.nodeRotations = n.nodeTranslations = keys >= 0 && keys <= 0x7FFFFFFF ? S32(keys) : -1;
   }
   n.nodeVisibilityKeys = version >= 27 ? buffer.readWord32() : 0;
   n.groundFrames = version >= 24 ? buffer.readWord32() : 0;
   n.objectStates = buffer.readWord32();
   n.decalStates = buffer.readWord32();
   n.triggers = buffer.readWord32();
   n.details = buffer.readWord32();
   n.meshes = buffer.readWord32();
   n.skins = version < 23 ? buffer.readWord32() : 0;
   n.names = buffer.readWord32();
   smallestVisibleSize = F32(buffer.readWord32());
   smallestVisibleDL = buffer.readWord32();
   buffer.readGuards();
   const S32 wordLimit = S32(std::min<U32>(buffer.wordsLeft(), 0x7FFFFFFF));
   if (buffer.failed() || badCount(n.nodes, MaxNodes) || badCount(n.objects, MaxNodes) ||
       badCount(n.decals, MaxNodes) || badCount(n.iflMaterials, MaxNodes) ||
       badCount(n.subTrees, wordLimit) || badCount(n.nodeRotations, wordLimit) ||
       badCount(n.nodeTranslations, wordLimit) || badCount(n.uniformScales, wordLimit) ||
       badCount(n.alignedScales, wordLimit) || badCount(n.arbitraryScales, wordLimit) ||
       badCount(n.nodeVisibilityKeys, wordLimit) || badCount(n.groundFrames, wordLimit) ||
       badCount(n.objectStates, wordLimit) || badCount(n.decalStates, wordLimit) ||
       badCount(n.triggers, wordLimit) || badCount(n.details, wordLimit) ||
       badCount(n.meshes, wordLimit) || badCount(n.skins, wordLimit / MinSkinWords) ||
       badCount(n.names, S32(std::min<U32>(buffer.bytesLeft(), 0x7FFFFFFF))) ||
       smallestVisibleDL < -1 || smallestVisibleDL >= n.details)
   {
      buffer.fail();
      return false;
   }

   // 2. Bounds.
   radius = buffer.readFloat32();
   tubeRadius = buffer.readFloat32();
   buffer.readInto32(&center, 3);
   buffer.readInto32(&bounds, 6);
   buffer.readGuards();

   // 3-8. Nodes, objects, decals, IFL materials, subtrees.  What the skip
   // test needs is at hand in the counting pass too.
   placeRecords(buffer, nodes, n.nodes);
   buffer.readGuards();
   placeRecords(buffer, objects, n.objects, true);
   // Room for the objects that the skins of older files become.
   buffer.reserveInShape32(U32(n.skins) * 6);
   buffer.readGuards();
   placeRecords(buffer, decals, n.decals, true);
   buffer.readGuards();
   placeRecords(buffer, iflMaterials, n.iflMaterials);
   buffer.readGuards();
   placeRecords(buffer, subTreeFirstNode, n.subTrees, true);
   placeRecords(buffer, subTreeFirstObject, n.subTrees, true);
   placeRecords(buffer, subTreeFirstDecal, n.subTrees, true);
   buffer.readGuards();
   subTreeFirstTranslucentObject.set(buffer.reserveInShape32(U32(n.subTrees)), n.subTrees);
   placeRecords(buffer, subTreeNumNodes, n.subTrees, true);
   placeRecords(buffer, subTreeNumObjects, n.subTrees, true);
   placeRecords(buffer, subTreeNumDecals, n.subTrees, true);
   buffer.readGuards();

   // Files of version 15 and older list the mesh slots: a negative entry is
   // an absent mesh without a record, any other takes the next record.
   const U32* oldMeshList = nullptr;
   if (version <= 15)
   {
      const S32 slots = buffer.readWord32();
      if (buffer.failed() || slots < 0 || U32(slots) > buffer.wordsLeft())
      {
         buffer.fail();
         return false;
      }
      oldMeshList = buffer.skip32(U32(slots));
      n.meshes = slots;
   }

   // 9. The default pose and the node keys.
   if (U64(n.nodes) * 4 > buffer.halvesLeft())
      buffer.fail();
   defaultRotations.set(buffer.placeInShape16(U32(n.nodes) * 4), n.nodes);
   buffer.alignShape32();
   placeRecords(buffer, defaultTranslations, n.nodes);
   readKeys32(buffer, nodeTranslations, n.nodeTranslations, filling);
   readRotations16(buffer, nodeRotations, n.nodeRotations, filling);
   buffer.readGuards();

   // 10. Default scales; older files scale nothing.
   if (version >= 25)
      placeRecords(buffer, defaultScales, n.nodes);
   else
   {
      defaultScales.set(buffer.reserveInShape32(U32(n.nodes) * 3), n.nodes);
      for (Point3F& scale : defaultScales)
         scale.set(1.0f, 1.0f, 1.0f);
   }

   // 11. Scale keys.
   if (version >= 22)
   {
      readKeys32(buffer, nodeUniformScales, n.uniformScales, filling);
      readKeys32(buffer, nodeAlignedScales, n.alignedScales, filling);
      readKeys32(buffer, nodeArbitraryScaleFactors, n.arbitraryScales, filling);
      readRotations16(buffer, nodeArbitraryScaleRots, n.arbitraryScales, filling);
      buffer.readGuards();
   }

   // 12. Node visibilities; older files show every node.
   if (version >= 27)
   {
      placeRecords(buffer, defaultNodeVisibilities, n.nodes);
      readKeys32(buffer, nodeVisibilities, n.nodeVisibilityKeys, filling);
   }
   else
   {
      defaultNodeVisibilities.set(buffer.reserveInShape32(U32(n.nodes)), n.nodes);
      for (F32& visibility : defaultNodeVisibilities)
         visibility = 1.0f;
   }

   // 13. Ground frames.
   if (version >= 24)
   {
      readKeys32(buffer, groundTranslations, n.groundFrames, filling);
      readRotations16(buffer, groundRotations, n.groundFrames, filling);
      buffer.readGuards();
   }

   // 14-15. Object and decal states.
   placeRecords(buffer, objectStates, n.objectStates);
   buffer.reserveInShape32(U32(n.skins) * 3);
   buffer.readGuards();
   placeRecords(buffer, decalStates, n.decalStates);
   buffer.readGuards();

   // 16. Triggers: bit 31 on, bit 30 inverted when passed backward, bits
   // 0-7 the trigger's number; the second word the position.
   if (U64(n.triggers) * 2 > buffer.wordsLeft())
      buffer.fail();
   if (buffer.failed())
      return false;
   const U32* triggerWords = buffer.skip32(U32(n.triggers) * 2);
   for (S32 t = 0; t < n.triggers; ++t)
   {
      const U32 state = triggerWords[t * 2];
      F32 pos;
      std::memcpy(&pos, &triggerWords[t * 2 + 1], 4);
      if ((state & 0x3FFFFF00) || !(pos >= 0.0f && pos <= 1.0f))
      {
         buffer.fail();
         return false;
      }
   }
   if (filling)
   {
      triggers.resize(size_t(n.triggers));
      for (S32 t = 0; t < n.triggers; ++t)
      {
         const U32 state = triggerWords[t * 2];
         Trigger& trigger = triggers[t];
         trigger.on = (state & 0x80000000) != 0;
         trigger.invertOnReverse = (state & 0x40000000) != 0;
         trigger.index = S32(state & 0xFF);
         std::memcpy(&trigger.pos, &triggerWords[t * 2 + 1], 4);
         trigger.stringA = trigger.stringB = nullptr;
      }
      fileTriggerCount = n.triggers;
   }
   buffer.readGuards();

   // 17. Details.
   placeRecords(buffer, details, n.details, true);
   buffer.readGuards();
   if (buffer.failed() || !validateRecords(n.nodes, n.meshes))
   {
      buffer.fail();
      return false;
   }

   // 18. Meshes.
   // (A listed file's slots were bounded by the words holding the list.)
   if (!oldMeshList && U32(n.meshes) > buffer.wordsLeft())
   {
      buffer.fail();
      return false;
   }
   TSMesh::beginShapeMeshes(n.meshes, materialList ? S32(materialList->size()) : 0, n.nodes);
   meshes.set(buffer.reserveInShape(U32(n.meshes) * sizeof(TSMesh*), alignof(TSMesh*)), n.meshes);
   const S32 skippedDetails = std::min(smallestVisibleDL, numSkipLoadDetails);
   S32 objectCursor = 0, decalCursor = 0;
   for (S32 i = 0; i < n.meshes; ++i)
   {
      const bool skip = isMeshSkipped(i, objectCursor, decalCursor, skippedDetails);
      const bool listed = !oldMeshList || S32(oldMeshList[i]) >= 0;
      const U32 type = listed ? U32(buffer.readWord32()) : U32(TSMesh::NullMeshType);
      TSMesh* mesh = buffer.failed() ? nullptr : TSMesh::assembleMesh(type, skip);
      if (meshes.address && !TSMesh::isPlaceholder(mesh))
         meshes[i] = mesh;
      if (buffer.failed())
         return false;
   }
   buffer.readGuards();

   // 19. Names.
   if (filling)
      names.resize(size_t(n.names));
   for (S32 i = 0; i < n.names && !buffer.failed(); ++i)
   {
      const U32 left = buffer.bytesLeft();
      const U8* text = buffer.skip8(0);
      const void* end = text ? std::memchr(text, 0, left) : nullptr;
      if (!end)
      {
         buffer.fail();
         break;
      }
      const U32 length = U32(static_cast<const U8*>(end) - text);
      if (StringTable)
      {
         buffer.skip8(length + 1);
         if (filling)
            names[i] = StringTable->insert(reinterpret_cast<const char*>(text), false);
      }
      else
      {
         void* copy = buffer.placeInShape8(length + 1);
         if (filling)
            names[i] = static_cast<const char*>(copy);
      }
   }
   buffer.alignShape32();
   buffer.readGuards();

   // 20. Older files keep their skinned meshes apart, with the range of
   // skins each detail draws; they become objects of their own.
   if (buffer.failed() ||
       (version < 23 && !assembleOldSkins(n, skippedDetails)))
   {
      buffer.fail();
      return false;
   }

   // Older files keep ground frames among the node keys, counted after a
   // default key per node.
   if (filling && version < 22)
      for (Sequence& sequence : sequences)
      {
         const S64 first = S64(sequence.firstGroundFrame) - n.nodes;
         const S64 count = sequence.numGroundFrames;
         if (count < 0 || (count > 0 && (first < 0 || first + count > S64(nodeTranslations.size()))))
         {
            buffer.fail();
            return false;
         }
         sequence.firstGroundFrame = S32(groundTranslations.size());
         if (count > 0)
         {
            groundTranslations.insert(groundTranslations.end(), nodeTranslations.begin() + first,
                                      nodeTranslations.begin() + first + count);
            groundRotations.insert(groundRotations.end(), nodeRotations.begin() + first,
                                   nodeRotations.begin() + first + count);
         }
         // Wrapped, not overflowed: the checks that follow refuse a damaged base.
         sequence.baseRotation = S32(U32(sequence.baseRotation) - U32(n.nodes));
         sequence.baseTranslation = S32(U32(sequence.baseTranslation) - U32(n.nodes));
         sequence.baseScale = 0;
      }
   return true;
}

bool TSShape::assembleOldSkins(const ShapeCounts& n, S32 skippedDetails)
{
   // Counts come from the file: in the counting pass not every array is at hand.
   const S32 objectCount = n.objects, objectStateCount = n.objectStates, skinCount = n.skins;
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   const bool filling = buffer.hasDestination();
   const S32 detailCount = details.size();
   // Empty slots cost a pointer each: no more of them than words left, so
   // that the shape's memory stays in proportion to its file.
   const U64 maxSlots = buffer.wordsLeft();
   if (U64(detailCount) * 2 > buffer.wordsLeft())
      return false;
   const U32* firstSkin = buffer.skip32(U32(detailCount));
   const U32* skinsInDetail = buffer.skip32(U32(detailCount));
   buffer.readGuards();
   SkinGroups groups;
   if (buffer.failed() ||
       !groupSkins(firstSkin, skinsInDetail, detailCount, skinCount, MaxNodes - objectCount,
                   maxSlots, groups))
      return false;

   // Parents of skins index the skins.  A skin no object takes is read past.
   TSMesh::beginShapeMeshes(skinCount, materialList ? S32(materialList->size()) : 0, n.nodes);
   const S32 firstKept = skippedDetails > 0 && skippedDetails < detailCount
                            ? S32(firstSkin[skippedDetails])
                            : 0;
   std::vector<TSMesh*> skins(filling ? size_t(skinCount) : 0, nullptr);
   for (S32 s = 0; s < skinCount; ++s)
   {
      const bool skip = s < firstKept || !groups.used[size_t(s)];
      TSMesh* mesh = TSMesh::assembleMesh(TSMesh::SkinMeshType, skip);
      if (buffer.failed())
         return false;
      if (filling && !skip && !TSMesh::isPlaceholder(mesh))
         skins[size_t(s)] = mesh;
   }
   buffer.readGuards();
   if (buffer.failed() || groups.objectStarts.empty())
      return !buffer.failed();

   // The mesh table again, with the objects' slots after the file's meshes.
   const S32 meshCount = n.meshes;
   const S32 slotCount = S32(groups.slots.size());
   const U64 tableBytes = (U64(meshCount) + U64(slotCount)) * sizeof(TSMesh*);
   if (tableBytes > U32_MAX)
      return false;
   void* table = buffer.reserveInShape(U32(tableBytes), alignof(TSMesh*));
   if (!filling)
      return !buffer.failed();
   TSMesh** newMeshes = static_cast<TSMesh**>(table);
   std::copy(meshes.begin(), meshes.end(), newMeshes);
   for (S32 i = 0; i < slotCount; ++i)
   {
      const S32 skin = groups.slots[size_t(i)];
      newMeshes[meshCount + i] = skin >= 0 ? skins[size_t(skin)] : nullptr;
   }
   meshes.set(newMeshes, meshCount + slotCount);

   // The new objects follow the file's objects in the room kept for them.
   const S32 added = S32(groups.objectStarts.size());
   for (S32 k = 0; k < added; ++k)
   {
      const S32 start = groups.objectStarts[size_t(k)];
      const S32 stop = k + 1 < added ? groups.objectStarts[size_t(k) + 1] : slotCount;
      Object& object = objects.address[objectCount + k];
      object = Object{0, stop - start, meshCount + start, -1, -1, -1};
   }
   objects.count = objectCount + added;
   if (subTreeNumObjects.size() == 1)
      subTreeNumObjects[0] += added;

   // Their default states go after those of the file's objects; the
   // sequences' keys move up past them.
   const S32 at = std::min(objectCount, objectStateCount);
   ObjectState* states = objectStates.address;
   std::memmove(states + at + added, states + at, size_t(objectStateCount - at) * sizeof(ObjectState));
   for (S32 k = 0; k < added; ++k)
      states[at + k] = ObjectState{1.0f, 0, 0};
   objectStates.count = objectStateCount + added;
   for (Sequence& sequence : sequences)
      sequence.baseObjectState = S32(std::min<S64>(S64(sequence.baseObjectState) + added, 0x7FFFFFFF));
   return true;
}

bool TSShape::isMeshSkipped(S32 meshIndex, S32& objectCursor, S32& decalCursor,
                            S32 skippedDetails) const
{
   if (skippedDetails <= 0 || skippedDetails >= details.size())
      return false;
   const S32 subTree = details[skippedDetails].subTreeNum;
   const S32 objectDetail = details[skippedDetails].objectDetailNum;
   if (subTree < 0)
      return false;

   auto skippedIn = [&](auto& records, S32& cursor, const TSFixedArray<S32>& firsts,
                        bool& owned) {
      while (cursor < records.size() &&
             records[cursor].startMeshIndex + records[cursor].numMeshes <= meshIndex)
         ++cursor;
      owned = cursor < records.size() && records[cursor].startMeshIndex <= meshIndex;
      if (!owned)
         return false;
      if (cursor < firsts[subTree])
         return true;
      const bool inSubTree = subTree + 1 >= firsts.size() || cursor < firsts[subTree + 1];
      return inSubTree && meshIndex - records[cursor].startMeshIndex < objectDetail;
   };
   bool owned = false;
   const bool skipped = skippedIn(objects, objectCursor, subTreeFirstObject, owned);
   if (owned)
      return skipped;
   return skippedIn(decals, decalCursor, subTreeFirstDecal, owned);
}

// --- checks ------------------------------------------------------------------------

bool TSShape::validateRecords(S32 nodeCount, S32 meshCount) const
{
   auto meshRange = [meshCount](S32 first, S32 count) {
      return count >= 0 && (count == 0 || (first >= 0 && S64(first) + count <= meshCount));
   };
   auto range = [](S32 first, S32 count, S32 size) {
      return first >= 0 && count >= 0 && S64(first) + count <= size;
   };
   for (const Object& object : objects)
      if (!meshRange(object.startMeshIndex, object.numMeshes))
         return false;
   for (const Decal& decal : decals)
      if (!meshRange(decal.startMeshIndex, decal.numMeshes) || decal.objectIndex < -1 ||
          decal.objectIndex >= objects.size())
         return false;
   for (S32 s = 0; s < subTreeFirstNode.size(); ++s)
      if (!range(subTreeFirstNode[s], subTreeNumNodes[s], nodeCount) ||
          !range(subTreeFirstObject[s], subTreeNumObjects[s], objects.count) ||
          !range(subTreeFirstDecal[s], subTreeNumDecals[s], decals.count))
         return false;
   for (const Detail& detail : details)
      if (detail.subTreeNum >= subTreeFirstNode.size() ||
          (detail.subTreeNum >= 0 && detail.objectDetailNum < 0))
         return false;
   return true;
}

bool TSShape::validate() const
{
   const S32 nameCount = S32(names.size());
   auto badName = [nameCount](S32 index) { return index < 0 || index >= nameCount; };

   // Parents in range (all of them first: the walk up reads ancestors
   // declared later), and no node its own ancestor.
   for (const Node& node : nodes)
      if (badName(node.nameIndex) || node.parentIndex < -1 || node.parentIndex >= nodes.size())
         return false;
   for (S32 i = 0; i < nodes.size(); ++i)
   {
      S32 steps = 0;
      for (S32 p = nodes[i].parentIndex; p >= 0; p = nodes[p].parentIndex)
         if (++steps > nodes.size())
            return false;
   }
   for (const Object& object : objects)
      if (badName(object.nameIndex) || object.nodeIndex < -1 || object.nodeIndex >= nodes.size())
         return false;
   for (const Decal& decal : decals)
      if (badName(decal.nameIndex))
         return false;
   const S32 materialCount = materialList ? S32(materialList->size()) : 0;
   for (const IflMaterial& ifl : iflMaterials)
      if (badName(ifl.nameIndex) || ifl.materialSlot < 0 || ifl.materialSlot >= materialCount)
         return false;
   for (const Detail& detail : details)
      if (badName(detail.nameIndex))
         return false;
   // Every object and decal has its default state.  The stream form lets a
   // file list fewer states than objects, but instances take an object's
   // and a decal's default state by its index, so such a file is refused
   // rather than read past its states (writers always give one each).
   if (objectStates.size() < objects.size() || decalStates.size() < decals.size())
      return false;
   for (const Sequence& sequence : sequences)
      if (!validateSequence(sequence, fileTriggerCount))
         return false;
   return true;
}

bool TSShape::validateSequence(const Sequence& sequence, S32 triggerCount) const
{
   for (S32 i = 0; i < sequence.nameCount; ++i)
      if (sequence.nameIndices[i] < 0 || sequence.nameIndices[i] >= S32(names.size()))
         return false;

   // Members index what exists.
   const TSIntegerSet* nodeSets[] = {&sequence.rotationMatters, &sequence.translationMatters,
                                     &sequence.scaleMatters, &sequence.nodeVisibilityMatters};
   for (const TSIntegerSet* set : nodeSets)
      if (set->pastLastMember() > nodes.size())
         return false;
   TSIntegerSet objectSet = sequence.visibilityMatters;
   objectSet.addSet(sequence.frameMatters);
   objectSet.addSet(sequence.matFrameMatters);
   if (objectSet.pastLastMember() > objects.size() ||
       sequence.decalMatters.pastLastMember() > decals.size() ||
       sequence.iflMatters.pastLastMember() > iflMaterials.size())
      return false;

   // Key j of member m lies at base + m x numKeyframes + j.
   const S64 keys = sequence.numKeyframes;
   auto keysFit = [keys](const TSIntegerSet& set, S32 base, size_t size) {
      const S64 members = TSLocal::countMembers(set);
      return members == 0 || (keys > 0 && base >= 0 && base + members * keys <= S64(size));
   };
   if (keys < 0 || !keysFit(sequence.rotationMatters, sequence.baseRotation, nodeRotations.size()) ||
       !keysFit(sequence.translationMatters, sequence.baseTranslation, nodeTranslations.size()) ||
       !keysFit(sequence.nodeVisibilityMatters, sequence.baseNodeVisibility,
                nodeVisibilities.size()) ||
       !keysFit(objectSet, sequence.baseObjectState, size_t(objectStates.size())) ||
       !keysFit(sequence.decalMatters, sequence.baseDecalState, size_t(decalStates.size())))
      return false;
   const U32 scaleKind = sequence.getScaleKeyKind();
   const size_t scaleKeys = scaleKind == AlignedScale     ? nodeAlignedScales.size()
                            : scaleKind == ArbitraryScale ? nodeArbitraryScaleFactors.size()
                                                          : nodeUniformScales.size();
   if (!keysFit(sequence.scaleMatters, sequence.baseScale, scaleKeys))
      return false;

   const S64 ground = sequence.numGroundFrames;
   if (ground < 0 || (ground > 0 && (sequence.firstGroundFrame < 0 ||
                                     sequence.firstGroundFrame + ground >
                                        S64(groundTranslations.size()))))
      return false;
   const S64 runLength = sequence.numTriggers;
   return runLength >= 0 &&
          (runLength == 0 ||
           (sequence.firstTrigger >= 0 && sequence.firstTrigger + runLength <= triggerCount));
}
