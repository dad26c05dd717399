// Sequence files: animation kept apart from a shape and appended to it by
// node name.  All values little-endian; a name is a U32 length and that many
// characters.  In order:
//
//    version word (at most 29), node count N, N node names, a U32 (0),
//    source object count
//    16 and earlier: old key table (count, three S32 per entry)
//    21 and earlier: node keys (count including N default keys, then
//                    Quat16 + Point3F each)
//    22 and later:   rotations, translations, uniform, aligned and
//                    arbitrary scales (arbitrary: count, count Quat16, then
//                    count Point3F)
//    27 and later:   node visibility keys (count, F32 each)
//    29:             default pose: N Quat16, N Point3F, N Point3F, N F32
//    22 and later:   ground frames (count, count Point3F, count Quat16)
//    a U32 (0), sequence count, per sequence a name and a record without
//    name index (tsSequence.cpp), then 9 and later: triggers (count; on and
//    invertOnReverse bytes, index S32, pos F32 each)
//
// A file's node numbers are its own; nodeMap turns them into the shape's.
// A name may occur more than once: the k-th file node of a name drives the
// k-th shape node of that name.
//
// The import appends as it reads, then checks every new sequence against
// the grown key arrays; on any failure every array is cut back to its length
// before the import, so a refused file leaves the shape as it was.  Counts
// are checked against the bytes left before anything is allocated.
#include "console/console.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "ts/tsShape.h"
#include "ts_local.h"

#include <cstring>

namespace {

constexpr S32 MaxNameLength = 255;
constexpr S32 NewestSequenceVersion = 29;

static_assert(sizeof(Point3F) == 12 && sizeof(Quat16) == 8, "stream forms of keys");

const char* const BadFile = "Sequence import failed:  bad sequence file.";

U64 bytesLeft(Stream& stream)
{
   const U32 size = stream.getStreamSize();
   const U32 position = stream.getPosition();
   return position < size ? size - position : 0;
}

/// Reads a name into text (terminated); false when it is cut short or
/// longer than a name may be.
bool readNameText(Stream& stream, char (&text)[MaxNameLength + 1])
{
   U32 length = 0;
   if (!stream.read(&length) || length > U32(MaxNameLength) || length > bytesLeft(stream))
      return false;
   text[length] = '\0';
   return length == 0 || stream.read(length, text);
}

/// Appends count elements read from the stream; false when fewer bytes are left.
template <class T>
bool appendKeys(Stream& stream, std::vector<T>& keys, U64 count)
{
   if (count > bytesLeft(stream) / sizeof(T))
      return false;
   const size_t at = keys.size();
   keys.resize(at + size_t(count));
   return count == 0 || stream.read(U32(count * sizeof(T)), keys.data() + at);
}

template <class T>
bool appendCountedKeys(Stream& stream, std::vector<T>& keys)
{
   U32 count = 0;
   return stream.read(&count) && appendKeys(stream, keys, count);
}

template <class T>
void writeKeys(Stream& stream, const T* keys, size_t count)
{
   if (count)
      stream.write(U32(count * sizeof(T)), keys);
}

template <class T>
void writeCountedKeys(Stream& stream, const std::vector<T>& keys)
{
   stream.write(U32(keys.size()));
   writeKeys(stream, keys.data(), keys.size());
}

/// The index of a name without regard to case, appended when it is new.
S32 internName(std::vector<StringTableEntry>& names, S32 found, const char* text)
{
   if (found >= 0)
      return found;
   names.push_back(StringTable->insert(text, false));
   return S32(names.size()) - 1;
}

/// Renumbers a set of file nodes into shape nodes; false for a member that
/// is no file node.
bool renumberNodes(TSIntegerSet& set, const std::vector<S32>& nodeMap)
{
   TSIntegerSet renumbered;
   for (S32 i = set.firstMember(); i < TSIntegerSet::MaxSize; set.nextMember(i))
   {
      if (i >= S32(nodeMap.size()))
         return false;
      renumbered.set(nodeMap[i]);
   }
   set = renumbered;
   return true;
}

/// The lengths of everything an import grows, to cut back to on failure.
struct ShapeLengths
{
   size_t counts[16];

   template <class Visit>
   static void each(TSShape& shape, Visit visit)
   {
      S32 i = 0;
      auto one = [&](auto& vector) { visit(vector, i++); };
      one(shape.sequences);
      one(shape.nodeRotations);
      one(shape.nodeTranslations);
      one(shape.nodeUniformScales);
      one(shape.nodeAlignedScales);
      one(shape.nodeArbitraryScaleRots);
      one(shape.nodeArbitraryScaleFactors);
      one(shape.nodeVisibilities);
      one(shape.groundRotations);
      one(shape.groundTranslations);
      one(shape.triggers);
      one(shape.names);
      one(shape.poseTranslations);
      one(shape.poseRotations);
      one(shape.poseScales);
      one(shape.poseVisibilities);
   }
   void take(TSShape& shape)
   {
      each(shape, [this](auto& vector, S32 i) { counts[i] = vector.size(); });
   }
   void restore(TSShape& shape) const
   {
      each(shape, [this](auto& vector, S32 i) { vector.resize(counts[i]); });
   }
};

} // namespace

S32 TSShape::readName(Stream& stream, bool add)
{
   char text[MaxNameLength + 1];
   if (!readNameText(stream, text) || !text[0])
      return -1;
   const S32 found = findName(text);
   return add ? internName(names, found, text) : found;
}

void TSShape::writeName(Stream& stream, S32 nameIndex) const
{
   const char* text = nameIndex >= 0 && nameIndex < S32(names.size()) ? names[nameIndex] : "";
   const U32 length = U32(std::strlen(text));
   stream.write(length);
   if (length)
      stream.write(length, text);
}

bool TSShape::importSequences(Stream& stream)
{
   ShapeLengths lengths;
   lengths.take(*this);
   if (readSequenceFile(stream))
      return true;
   lengths.restore(*this);
   return false;
}

bool TSShape::readSequenceFile(Stream& stream)
{
   auto bad = [] {
      Con::errorf("%s", BadFile);
      return false;
   };

   U32 versionWord = 0;
   if (!stream.read(&versionWord))
      return bad();
   if (versionWord > U32(NewestSequenceVersion))
   {
      Con::errorf("Sequence import failed:  shape exporter newer than running executable.");
      return false;
   }
   const S32 version = S32(versionWord);
   readVersion = version;

   // Nodes, by name.
   U32 nodeCount = 0;
   if (!stream.read(&nodeCount) || nodeCount > bytesLeft(stream) / 4)
      return bad();
   const S32 fileNodes = S32(nodeCount);
   std::vector<S32> nodeMap(size_t(fileNodes), -1);
   std::vector<S32> fileNames(size_t(fileNodes), -1);
   for (S32 i = 0; i < fileNodes; ++i)
   {
      char text[MaxNameLength + 1];
      if (!readNameText(stream, text))
         return bad();
      const S32 nameIndex = text[0] ? internName(names, findName(text), text) : -1;
      fileNames[i] = nameIndex;
      S32 earlier = 0;
      for (S32 j = 0; j < i; ++j)
         earlier += fileNames[j] == nameIndex;
      S32 node = -1;
      for (S32 n = 0, seen = 0; nameIndex >= 0 && n < nodes.size() && node < 0; ++n)
         if (nodes[n].nameIndex == nameIndex && seen++ == earlier)
            node = n;
      if (node < 0)
      {
         // A name this read appended goes again with the rest of the import.
         if (earlier > 0 && nameIndex >= 0)
            Con::errorf("Sequence import failed: sequence node \"%s\" duplicated more in sequence "
                        "than in shape.",
                        text);
         else
            Con::errorf("Sequence import failed:  sequence node \"%s\" not found in base shape.",
                        text);
         return false;
      }
      nodeMap[i] = node;
   }

   U32 ignored = 0;
   S32 sourceObjectCount = 0;
   stream.read(&ignored);
   if (!stream.read(&sourceObjectCount))
      return bad();
   std::vector<OldKey> oldKeyTable;
   if (version <= 16)
   {
      U32 count = 0;
      if (!stream.read(&count) || count > bytesLeft(stream) / sizeof(OldKey))
         return bad();
      oldKeyTable.resize(count);
      for (OldKey& key : oldKeyTable)
      {
         stream.read(&key.nodeKeyBase);
         stream.read(&key.objectStateBase);
         stream.read(&key.decalStateBase);
      }
   }

   // Where this file's keys land.
   const S64 defaultKeys = version <= 21 ? fileNodes : 0;
   const S64 rotationOffset = S64(nodeRotations.size()) - defaultKeys;
   const S64 translationOffset = S64(nodeTranslations.size()) - defaultKeys;
   const S64 uniformOffset = S64(nodeUniformScales.size());
   const S64 alignedOffset = S64(nodeAlignedScales.size());
   const S64 arbitraryOffset = S64(nodeArbitraryScaleFactors.size());
   const S64 visibilityOffset = S64(nodeVisibilities.size());
   const S64 groundOffset = S64(groundTranslations.size());
   const S64 objectStateOffset = S64(objectStates.size()) - sourceObjectCount;
   const S32 poseOffsets[4] = {S32(poseRotations.size()), S32(poseTranslations.size()),
                               S32(poseScales.size()), S32(poseVisibilities.size())};
   for (OldKey& key : oldKeyTable)
   {
      key.nodeKeyBase = S32(key.nodeKeyBase + rotationOffset);
      key.objectStateBase = S32(key.objectStateBase + objectStateOffset);
   }

   if (version <= 21)
   {
      U32 count = 0;
      if (!stream.read(&count) || count > bytesLeft(stream) / 20)
         return bad();
      for (U32 k = 0; k < count; ++k)
      {
         Quat16 rotation;
         Point3F translation;
         stream.read(sizeof(rotation), &rotation);
         stream.read(sizeof(translation), &translation);
         nodeRotations.push_back(rotation);
         nodeTranslations.push_back(translation);
      }
   }
   else
   {
      U32 arbitrary = 0;
      if (!appendCountedKeys(stream, nodeRotations) ||
          !appendCountedKeys(stream, nodeTranslations) ||
          !appendCountedKeys(stream, nodeUniformScales) ||
          !appendCountedKeys(stream, nodeAlignedScales) || !stream.read(&arbitrary) ||
          !appendKeys(stream, nodeArbitraryScaleRots, arbitrary) ||
          !appendKeys(stream, nodeArbitraryScaleFactors, arbitrary))
         return bad();
   }
   if (version >= 27 && !appendCountedKeys(stream, nodeVisibilities))
      return bad();
   if (version >= 29 &&
       (!appendKeys(stream, poseRotations, nodeCount) ||
        !appendKeys(stream, poseTranslations, nodeCount) ||
        !appendKeys(stream, poseScales, nodeCount) ||
        !appendKeys(stream, poseVisibilities, nodeCount)))
      return bad();
   if (version >= 22)
   {
      U32 ground = 0;
      if (!stream.read(&ground) || !appendKeys(stream, groundTranslations, ground) ||
          !appendKeys(stream, groundRotations, ground))
         return bad();
   }

   // Sequences.
   U32 sequenceCount = 0;
   stream.read(&ignored);
   if (!stream.read(&sequenceCount) || sequenceCount > bytesLeft(stream) / 4)
      return bad();
   const size_t firstImported = sequences.size();
   const S64 triggerOffset = S64(triggers.size());
   for (U32 s = 0; s < sequenceCount; ++s)
   {
      Sequence sequence;
      char text[MaxNameLength + 1];
      if (!readNameText(stream, text) || !sequence.read(stream, false))
         return bad();
      // A sequence without a name has none to answer to.
      if (text[0])
      {
         sequence.nameIndices[0] = internName(names, findName(text), text);
         sequence.nameCount = 1;
      }

      if (version >= 22)
      {
         const U32 scaleKind = sequence.getScaleKeyKind();
         const S64 scaleOffset = scaleKind == UniformScale   ? uniformOffset
                                 : scaleKind == AlignedScale ? alignedOffset
                                                             : arbitraryOffset;
         sequence.baseRotation = S32(sequence.baseRotation + rotationOffset);
         sequence.baseTranslation = S32(sequence.baseTranslation + translationOffset);
         sequence.baseScale = S32(sequence.baseScale + scaleOffset);
         sequence.baseNodeVisibility = S32(sequence.baseNodeVisibility + visibilityOffset);
         sequence.firstGroundFrame = S32(sequence.firstGroundFrame + groundOffset);
      }
      else if (version >= 17)
      {
         sequence.baseRotation = S32(sequence.baseRotation + rotationOffset);
         sequence.baseTranslation = S32(sequence.baseTranslation + translationOffset);
      }
      if (version >= 29)
      {
         sequence.flags |= HasDefaultPose;
         sequence.basePoseRotation = poseOffsets[0];
         sequence.basePoseTranslation = poseOffsets[1];
         sequence.basePoseScale = poseOffsets[2];
         sequence.basePoseVisibility = poseOffsets[3];
         sequence.nodeToPoseIndex.assign(size_t(nodes.size()), -1);
         for (S32 i = 0; i < fileNodes; ++i)
            sequence.nodeToPoseIndex[nodeMap[i]] = i;
      }
      if (!renumberNodes(sequence.rotationMatters, nodeMap) ||
          !renumberNodes(sequence.translationMatters, nodeMap) ||
          !renumberNodes(sequence.scaleMatters, nodeMap) ||
          !renumberNodes(sequence.nodeVisibilityMatters, nodeMap))
         return bad();
      sequence.nodeToVisibilityKeyIndex.assign(size_t(nodes.size()), -1);
      S32 visibilityKey = 0;
      for (S32 n = 0; n < nodes.size(); ++n)
         if (sequence.nodeVisibilityMatters.test(n))
            sequence.nodeToVisibilityKeyIndex[n] = visibilityKey++;
      sequence.firstTrigger = S32(sequence.firstTrigger + triggerOffset);
      sequence.computeDirtyFlags();
      sequences.push_back(std::move(sequence));
   }

   if (version <= 16)
   {
      KeyRegion regions[4] = {
         {reinterpret_cast<U8*>(nodeRotations.data()), S32(nodeRotations.size()), 8},
         {reinterpret_cast<U8*>(nodeTranslations.data()), S32(nodeTranslations.size()), 12},
         {reinterpret_cast<U8*>(objectStates.begin()), objectStates.size(),
          S32(sizeof(ObjectState))},
         {reinterpret_cast<U8*>(decalStates.begin()), decalStates.size(), S32(sizeof(DecalState))}};
      for (size_t s = firstImported; s < sequences.size(); ++s)
      {
         Sequence& sequence = sequences[s];
         if (sequence.numKeyframes == 0)
            continue;
         if (sequence.firstKey < 0 || sequence.firstKey >= S32(oldKeyTable.size()) ||
             !convertOldSequenceKeys(sequence, oldKeyTable[sequence.firstKey], regions))
            return bad();
      }
   }
   if (version <= 21)
   {
      // Old files keep ground frames among the node keys.
      for (size_t s = firstImported; s < sequences.size(); ++s)
      {
         Sequence& sequence = sequences[s];
         const S64 count = sequence.numGroundFrames;
         const S64 translationAt = translationOffset + sequence.firstGroundFrame;
         const S64 rotationAt = rotationOffset + sequence.firstGroundFrame;
         if (count <= 0)
            continue;
         if (translationAt < 0 || rotationAt < 0 ||
             translationAt + count > S64(nodeTranslations.size()) ||
             rotationAt + count > S64(nodeRotations.size()))
            return bad();
         sequence.firstGroundFrame = S32(groundTranslations.size());
         groundTranslations.insert(groundTranslations.end(),
                                   nodeTranslations.begin() + translationAt,
                                   nodeTranslations.begin() + translationAt + count);
         groundRotations.insert(groundRotations.end(), nodeRotations.begin() + rotationAt,
                                nodeRotations.begin() + rotationAt + count);
      }
   }

   if (version >= 9)
   {
      U32 count = 0;
      if (!stream.read(&count) || count > bytesLeft(stream) / 10)
         return bad();
      for (U32 t = 0; t < count; ++t)
      {
         U8 on = 0, invert = 0;
         Trigger trigger{false, false, 0, 0.0f, nullptr, nullptr};
         stream.read(&on);
         stream.read(&invert);
         stream.read(&trigger.index);
         stream.read(&trigger.pos);
         trigger.on = on != 0;
         trigger.invertOnReverse = invert != 0;
         triggers.push_back(trigger);
      }
   }
   if (stream.getStatus() != Stream::StreamOk)
      return bad();
   for (size_t s = firstImported; s < sequences.size(); ++s)
      if (!validateSequence(sequences[s], S32(triggers.size())))
         return bad();

   // The scale kind follows the new sequences; the other bits stay (a
   // cleared image-file-list bit would add the lists' frames again).
   updateScaleKind();
   return true;
}

bool TSShape::writeSequenceFile(Stream& stream, S32 version, const std::vector<S32>* chosen) const
{
   if (version < 22 || version > currentVersion)
      return false;
   std::vector<S32> all;
   for (S32 i = 0; !chosen && i < S32(sequences.size()); ++i)
      all.push_back(i);
   const std::vector<S32>& written = chosen ? *chosen : all;
   for (S32 index : written)
      if (index < 0 || size_t(index) >= sequences.size())
         return false;
   stream.write(U32(version));
   stream.write(U32(nodes.size()));
   for (const Node& node : nodes)
      writeName(stream, node.nameIndex);
   stream.write(U32(0));
   stream.write(S32(objects.size()));
   writeCountedKeys(stream, nodeRotations);
   writeCountedKeys(stream, nodeTranslations);
   writeCountedKeys(stream, nodeUniformScales);
   writeCountedKeys(stream, nodeAlignedScales);
   stream.write(U32(nodeArbitraryScaleFactors.size()));
   writeKeys(stream, nodeArbitraryScaleRots.data(), nodeArbitraryScaleFactors.size());
   writeKeys(stream, nodeArbitraryScaleFactors.data(), nodeArbitraryScaleFactors.size());
   // Version 29 readers take the node visibility keys and a default pose:
   // the shape's own.
   if (version >= 27)
      writeCountedKeys(stream, nodeVisibilities);
   if (version >= 29)
   {
      writeKeys(stream, defaultRotations.begin(), size_t(defaultRotations.size()));
      writeKeys(stream, defaultTranslations.begin(), size_t(defaultTranslations.size()));
      writeKeys(stream, defaultScales.begin(), size_t(defaultScales.size()));
      writeKeys(stream, defaultNodeVisibilities.begin(), size_t(defaultNodeVisibilities.size()));
   }
   stream.write(U32(groundTranslations.size()));
   writeKeys(stream, groundTranslations.data(), groundTranslations.size());
   writeKeys(stream, groundRotations.data(), groundRotations.size());
   stream.write(U32(0));
   stream.write(U32(written.size()));
   for (S32 index : written)
   {
      const Sequence& sequence = sequences[size_t(index)];
      writeName(stream, sequence.nameCount ? sequence.nameIndices[0] : -1);
      sequence.write(stream, false, version);
   }
   stream.write(U32(triggers.size()));
   for (const Trigger& trigger : triggers)
   {
      stream.write(U8(trigger.on ? 1 : 0));
      stream.write(U8(trigger.invertOnReverse ? 1 : 0));
      stream.write(trigger.index);
      stream.write(trigger.pos);
   }
   return stream.getStatus() == Stream::StreamOk;
}

void TSShape::transposeKeys(S32 start, S32 keyCount, S32 memberCount, U8* array, S32 elementSize)
{
   if (keyCount <= 0 || memberCount <= 0)
      return;
   const size_t element = size_t(elementSize);
   const size_t total = size_t(keyCount) * size_t(memberCount);
   std::vector<U8> copy(array + size_t(start) * element, array + (size_t(start) + total) * element);
   for (S32 key = 0; key < keyCount; ++key)
      for (S32 member = 0; member < memberCount; ++member)
         std::memcpy(array + (size_t(start) + size_t(member) * keyCount + key) * element,
                     copy.data() + (size_t(key) * memberCount + member) * element, element);
}

bool TSShape::convertOldSequenceKeys(Sequence& sequence, const OldKey& firstKey,
                                     KeyRegion (&regions)[4])
{
   const S64 keys = sequence.numKeyframes;
   if (keys == 0)
      return true;
   TSIntegerSet objectSet = sequence.frameMatters;
   objectSet.addSet(sequence.matFrameMatters);
   objectSet.addSet(sequence.visibilityMatters);
   const S32 rotations = TSLocal::countMembers(sequence.rotationMatters);
   const S32 objectCount = TSLocal::countMembers(objectSet);
   const S32 decalCount = TSLocal::countMembers(sequence.decalMatters);
   const S32 nodeBase = rotations ? firstKey.nodeKeyBase : 0;
   const S32 objectBase = objectCount ? firstKey.objectStateBase : 0;
   const S32 decalBase = decalCount ? firstKey.decalStateBase : 0;
   const S32 bases[4] = {nodeBase, nodeBase, objectBase, decalBase};
   const S32 members[4] = {rotations, rotations, objectCount, decalCount};
   for (S32 r = 0; r < 4; ++r)
      if (members[r] && (keys < 0 || bases[r] < 0 ||
                         bases[r] + keys * members[r] > S64(regions[r].count)))
         return false;
   sequence.baseRotation = sequence.baseTranslation = nodeBase;
   sequence.baseObjectState = objectBase;
   sequence.baseDecalState = decalBase;
   for (S32 r = 0; r < 4; ++r)
      if (members[r])
         transposeKeys(bases[r], S32(keys), members[r], regions[r].address, regions[r].elementSize);
   return true;
}
