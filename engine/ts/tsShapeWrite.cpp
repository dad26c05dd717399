// Writing shape files: the sections of tsShapeRead.cpp in the same order.
//
// Older layouts (what the content tools write to test the reader) differ
// where their readers differ: before version 22 rotation and translation
// keys share one count (the shorter list is padded) after a default key per
// node, ground frames live among the node keys, and a sequence's one node
// key base serves rotations and translations.
#include "core/stream.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeBuffer.h"
#include "ts/tsSkinMesh.h"
#include "ts/ts_local.h"

#include <algorithm>
#include <cstring>

namespace {

template <class T>
void writeRecords(TSShapeBuffer& buffer, const TSFixedArray<T>& records)
{
   buffer.writeArray32(records.address, U32(records.size() * (sizeof(T) / 4)));
}

template <class T>
void writeKeys32(TSShapeBuffer& buffer, const std::vector<T>& keys)
{
   buffer.writeArray32(keys.data(), U32(keys.size() * (sizeof(T) / 4)));
}

void writeRotations16(TSShapeBuffer& buffer, const std::vector<Quat16>& keys)
{
   buffer.writeArray16(keys.data(), U32(keys.size() * 4));
}

/// Where the ground frames start among the node keys of a layout before
/// version 22 (after the default keys): after the node keys, or where the
/// node keys already end with them (as in a shape read from such a file),
/// so that writing what was read gives the file back.
S32 oldGroundStart(const TSShape& shape, bool* append)
{
   const size_t keys = std::max(shape.nodeRotations.size(), shape.nodeTranslations.size());
   const size_t ground = shape.groundTranslations.size();
   const size_t tail = keys - std::min(keys, ground);
   *append = !(ground <= keys && shape.nodeRotations.size() == keys &&
               shape.nodeTranslations.size() == keys &&
               std::equal(shape.groundRotations.begin(), shape.groundRotations.end(),
                          shape.nodeRotations.begin() + tail) &&
               std::equal(shape.groundTranslations.begin(), shape.groundTranslations.end(),
                          shape.nodeTranslations.begin() + tail));
   return shape.nodes.size() + S32(*append ? keys : tail);
}

/// The node keys of a layout before version 22, after the default keys:
/// both lists padded to one length, the ground frames after them unless
/// they already end them.
void oldNodeKeys(const TSShape& shape, std::vector<Quat16>& rotations,
                 std::vector<Point3F>& translations)
{
   bool appendGround = false;
   oldGroundStart(shape, &appendGround);
   const size_t keys = std::max(shape.nodeRotations.size(), shape.nodeTranslations.size());
   rotations = shape.nodeRotations;
   translations = shape.nodeTranslations;
   rotations.resize(keys);
   translations.resize(keys);
   if (appendGround)
   {
      translations.insert(translations.end(), shape.groundTranslations.begin(),
                          shape.groundTranslations.end());
      rotations.insert(rotations.end(), shape.groundRotations.begin(), shape.groundRotations.end());
   }
}

/// Older files keep skinned meshes apart as skins, listed detail by detail
/// (an object's mesh j draws at detail j); a reader makes objects of them
/// again.  Skins index only skins, so one that shares another mesh's tables
/// cannot be written there and is left out.
void collectOldSkins(const TSShape& shape, std::vector<const TSMesh*>& skins,
                     std::vector<S32>& firstSkin, std::vector<S32>& skinsInDetail)
{
   for (S32 d = 0; d < shape.details.size(); ++d)
   {
      firstSkin.push_back(S32(skins.size()));
      for (const TSShape::Object& object : shape.objects)
      {
         const S32 i = object.startMeshIndex + d;
         const TSMesh* mesh =
            d < object.numMeshes && i >= 0 && i < shape.meshes.size() ? shape.meshes[i] : nullptr;
         if (mesh && (mesh->meshType & TSMesh::TypeMask) == TSMesh::SkinMeshType &&
             mesh->parentMesh < 0)
            skins.push_back(mesh);
      }
      skinsInDetail.push_back(S32(skins.size()) - firstSkin.back());
   }
}

/// Which meshes a file holds: those of an object's range, and the meshes
/// whose arrays they share (else the written file could not be read back).
std::vector<U8> writtenMeshes(const TSShape& shape)
{
   const TSFixedArray<TSMesh*>& meshes = shape.meshes;
   std::vector<U8> written(size_t(meshes.size()), 0);
   for (const TSShape::Object& object : shape.objects)
      for (S32 i = std::max(object.startMeshIndex, 0);
           i < object.startMeshIndex + object.numMeshes && i < meshes.size(); ++i)
         written[size_t(i)] = 1;
   for (S32 i = meshes.size() - 1; i >= 0; --i)
      if (written[size_t(i)] && meshes[i] && meshes[i]->parentMesh >= 0 &&
          meshes[i]->parentMesh < i)
         written[size_t(meshes[i]->parentMesh)] = 1;
   return written;
}

/// A sequence as a layout before version 24 holds it: before version 22
/// node key bases count one default key per node and ground frames lie
/// among the node keys; versions 22 and 23 hold no ground frames.
TSShape::Sequence writtenSequence(const TSShape::Sequence& held, S32 version, S32 nodeCount,
                                  S32 groundOffset)
{
   TSShape::Sequence sequence = held;
   if (version < 22)
   {
      sequence.baseRotation += nodeCount;
      sequence.baseTranslation += nodeCount;
      sequence.firstGroundFrame += groundOffset;
   }
   else
      sequence.firstGroundFrame = sequence.numGroundFrames = 0;
   return sequence;
}

/// The trigger word of shape files: bit 31 on, bit 30 inverted when passed
/// backward, bits 0-7 the trigger's number.
U32 triggerWord(const TSShape::Trigger& trigger)
{
   return (trigger.on ? 0x80000000u : 0) | (trigger.invertOnReverse ? 0x40000000u : 0) |
          U32(trigger.index & 0xFF);
}

} // namespace

bool TSShape::write(Stream& stream) const
{
   return writeVersion(stream, currentVersion);
}

bool TSShape::writeVersion(Stream& stream, S32 version) const
{
   if (version < oldestDirectVersion)
      return writeOldShape(stream, version);
   stream.write(U32(exporterVersion) << 16 | U32(version));
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   disassembleShape(version);
   buffer.write(stream);

   bool appendGround = false;
   const S32 groundOffset = oldGroundStart(*this, &appendGround);
   stream.write(U32(sequences.size()));
   for (const Sequence& held : sequences)
   {
      if (version >= 24)
         held.write(stream, true, version);
      else
         writtenSequence(held, version, nodes.size(), groundOffset).write(stream, true, version);
   }

   writeMaterialBlock(stream, version);
   return stream.getStatus() == Stream::StreamOk;
}

void TSShape::writeMaterialBlock(Stream& stream, S32 version) const
{
   // An image-file list's placeholder is written under the list's name.
   std::vector<const char*> placeholderNames;
   if (materialList)
   {
      placeholderNames.assign(materialList->size(), nullptr);
      for (const IflMaterial& ifl : iflMaterials)
         if (ifl.materialSlot >= 0 && U32(ifl.materialSlot) < materialList->size() &&
             ifl.nameIndex >= 0 && size_t(ifl.nameIndex) < names.size())
            placeholderNames[ifl.materialSlot] = names[ifl.nameIndex];
      materialList->write(stream, version, &placeholderNames);
   }
   else
      TSMaterialList().write(stream, version);
}

void TSShape::disassembleShape(S32 version) const
{
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   const S32 nodeCount = nodes.size();
   // Before version 22 one count covers both key lists and the ground
   // frames among or after them.
   const S32 nodeKeys = S32(std::max(nodeRotations.size(), nodeTranslations.size()));
   bool appendGround = false;
   oldGroundStart(*this, &appendGround);
   const S32 oldKeys = nodeKeys + (appendGround ? S32(groundTranslations.size()) : 0);

   std::vector<const TSMesh*> skins;
   std::vector<S32> firstSkin, skinsInDetail;
   if (version < 23)
      collectOldSkins(*this, skins, firstSkin, skinsInDetail);

   // 1. Counts.
   buffer.writeWord32(nodeCount);
   buffer.writeWord32(objects.size());
   buffer.writeWord32(decals.size());
   buffer.writeWord32(subTreeFirstNode.size());
   buffer.writeWord32(iflMaterials.size());
   if (version >= 22)
   {
      buffer.writeWord32(S32(nodeRotations.size()));
      buffer.writeWord32(S32(nodeTranslations.size()));
      buffer.writeWord32(S32(nodeUniformScales.size()));
      buffer.writeWord32(S32(nodeAlignedScales.size()));
      buffer.writeWord32(S32(nodeArbitraryScaleFactors.size()));
   }
   else
      buffer.writeWord32(nodeCount + oldKeys);
   if (version >= 27)
      buffer.writeWord32(S32(nodeVisibilities.size()));
   if (version >= 24)
      buffer.writeWord32(S32(groundTranslations.size()));
   buffer.writeWord32(objectStates.size());
   buffer.writeWord32(decalStates.size());
   buffer.writeWord32(fileTriggerCount);
   buffer.writeWord32(details.size());
   buffer.writeWord32(meshes.size());
   if (version < 23)
      buffer.writeWord32(S32(skins.size()));
   buffer.writeWord32(S32(names.size()));
   buffer.writeWord32(TSLocal::truncateToS32(smallestVisibleSize));
   buffer.writeWord32(smallestVisibleDL);
   buffer.writeGuards();

   // 2. Bounds.
   buffer.writeFloat32(radius);
   buffer.writeFloat32(tubeRadius);
   buffer.writeArray32(&center, 3);
   buffer.writeArray32(&bounds, 6);
   buffer.writeGuards();

   // 3-8.
   writeRecords(buffer, nodes);
   buffer.writeGuards();
   writeRecords(buffer, objects);
   buffer.writeGuards();
   writeRecords(buffer, decals);
   buffer.writeGuards();
   writeRecords(buffer, iflMaterials);
   buffer.writeGuards();
   writeRecords(buffer, subTreeFirstNode);
   writeRecords(buffer, subTreeFirstObject);
   writeRecords(buffer, subTreeFirstDecal);
   buffer.writeGuards();
   writeRecords(buffer, subTreeNumNodes);
   writeRecords(buffer, subTreeNumObjects);
   writeRecords(buffer, subTreeNumDecals);
   buffer.writeGuards();

   // 9. The default pose and the node keys.
   buffer.writeArray16(defaultRotations.address, U32(nodeCount) * 4);
   writeRecords(buffer, defaultTranslations);
   if (version >= 22)
   {
      writeKeys32(buffer, nodeTranslations);
      writeRotations16(buffer, nodeRotations);
   }
   else
   {
      std::vector<Quat16> rotations;
      std::vector<Point3F> translations;
      oldNodeKeys(*this, rotations, translations);
      writeKeys32(buffer, translations);
      writeRotations16(buffer, rotations);
   }
   buffer.writeGuards();

   // 10-13.
   if (version >= 25)
      writeRecords(buffer, defaultScales);
   if (version >= 22)
   {
      writeKeys32(buffer, nodeUniformScales);
      writeKeys32(buffer, nodeAlignedScales);
      writeKeys32(buffer, nodeArbitraryScaleFactors);
      writeRotations16(buffer, nodeArbitraryScaleRots);
      buffer.writeGuards();
   }
   if (version >= 27)
   {
      writeRecords(buffer, defaultNodeVisibilities);
      writeKeys32(buffer, nodeVisibilities);
   }
   if (version >= 24)
   {
      writeKeys32(buffer, groundTranslations);
      writeRotations16(buffer, groundRotations);
      buffer.writeGuards();
   }

   // 14-17.
   writeRecords(buffer, objectStates);
   buffer.writeGuards();
   writeRecords(buffer, decalStates);
   buffer.writeGuards();
   for (S32 t = 0; t < fileTriggerCount && size_t(t) < triggers.size(); ++t)
   {
      const Trigger& trigger = triggers[t];
      buffer.writeWord32(S32(triggerWord(trigger)));
      buffer.writeFloat32(trigger.pos);
   }
   buffer.writeGuards();
   writeRecords(buffer, details);
   buffer.writeGuards();

   // 18. Meshes.
   const std::vector<U8> written = writtenMeshes(*this);
   for (S32 i = 0; i < meshes.size(); ++i)
   {
      const TSMesh* mesh = written[size_t(i)] ? meshes[i] : nullptr;
      // Older files keep skinned meshes in a section of their own.
      if (mesh && version < 23 && (mesh->meshType & TSMesh::TypeMask) == TSMesh::SkinMeshType)
         mesh = nullptr;
      buffer.writeWord32(mesh ? S32(mesh->meshType & TSMesh::TypeMask) : S32(TSMesh::NullMeshType));
      if (mesh)
         mesh->disassemble(version);
   }
   buffer.writeGuards();

   // 19. Names.
   for (StringTableEntry name : names)
      buffer.writeArray8(name, U32(std::strlen(name)) + 1);
   buffer.writeGuards();

   // 20. The skins of older files, without type words.
   if (version < 23)
   {
      buffer.writeArray32(firstSkin.data(), U32(firstSkin.size()));
      buffer.writeArray32(skinsInDetail.data(), U32(skinsInDetail.size()));
      buffer.writeGuards();
      for (const TSMesh* skin : skins)
         skin->disassemble(version);
      buffer.writeGuards();
   }
}

// --- the layout of version 18 and older (see tsShapeOld.cpp) -----------------------

namespace {

template <class T>
void writeCounted(Stream& stream, const T* values, S32 count)
{
   stream.write(count);
   if (count > 0)
      stream.write(U32(count) * U32(sizeof(T)), values);
}

/// The body of an old mesh record and, for a skinned mesh, its tables (no
/// initial vertices: the bind pose is the mesh's own).
void writeOldMesh(Stream& stream, const TSMesh& mesh, S32 version)
{
   stream.write(mesh.numFrames);
   stream.write(mesh.numMatFrames);
   writeCounted(stream, mesh.verts.address, mesh.verts.size());
   writeCounted(stream, mesh.tverts.address, mesh.tverts.size());
   writeCounted(stream, mesh.norms.address, mesh.norms.size());
   stream.write(mesh.primitives.size());
   for (const TSMesh::Primitive& primitive : mesh.primitives)
   {
      if (version >= 18)
      {
         stream.write(S16(primitive.start));
         stream.write(S16(primitive.numElements));
      }
      else
      {
         stream.write(S32(primitive.start));
         stream.write(S32(primitive.numElements));
      }
      stream.write(primitive.matIndex);
   }
   stream.write(mesh.indices.size());
   for (U16 index : mesh.indices)
   {
      if (version >= 18)
         stream.write(S16(index));
      else
         stream.write(S32(index));
   }
   stream.write(mesh.vertsPerFrame);
   stream.write(S32(mesh.meshType));
   if ((mesh.meshType & TSMesh::TypeMask) != TSMesh::SkinMeshType)
      return;
   const TSSkinMesh& skin = static_cast<const TSSkinMesh&>(mesh);
   stream.write(S32(0));
   stream.write(S32(0));
   writeCounted(stream, skin.initialTransforms.address, skin.initialTransforms.size());
   writeCounted(stream, skin.vertexIndices.address, skin.vertexIndices.size());
   writeCounted(stream, skin.boneIndices.address, skin.boneIndices.size());
   writeCounted(stream, skin.nodeIndices.address, skin.nodeIndices.size());
   writeCounted(stream, skin.weights.address, skin.weights.size());
}

} // namespace

bool TSShape::writeOldShape(Stream& stream, S32 version) const
{
   if (version < oldestWrittenVersion || version >= oldestDirectVersion)
      return false;
   const S32 nodeCount = nodes.size();
   stream.write(U32(exporterVersion) << 16 | U32(version));
   stream.write(radius);
   stream.write(tubeRadius);
   stream.write(U32(sizeof(center)), &center);
   stream.write(U32(sizeof(bounds)), &bounds);

   stream.write(nodeCount);
   for (const Node& node : nodes)
   {
      stream.write(node.nameIndex);
      stream.write(node.parentIndex);
      if (version <= 16)
         stream.write(U8(0));
   }
   stream.write(objects.size());
   for (const Object& object : objects)
      for (S32 value : {object.nameIndex, object.numMeshes, object.startMeshIndex, object.nodeIndex})
         stream.write(value);
   stream.write(decals.size());
   for (const Decal& decal : decals)
      for (S32 value : {decal.nameIndex, decal.numMeshes, decal.startMeshIndex, decal.objectIndex})
         stream.write(value);
   stream.write(iflMaterials.size());
   for (const IflMaterial& ifl : iflMaterials)
   {
      stream.write(ifl.nameIndex);
      stream.write(ifl.materialSlot);
   }
   writeCounted(stream, subTreeFirstNode.address, subTreeFirstNode.size());
   writeCounted(stream, subTreeFirstObject.address, subTreeFirstObject.size());
   writeCounted(stream, subTreeFirstDecal.address, subTreeFirstDecal.size());

   // Which meshes get a record: skins have a section of their own, and old
   // meshes share no arrays.
   std::vector<const TSMesh*> skins;
   std::vector<S32> firstSkin, skinsInDetail;
   collectOldSkins(*this, skins, firstSkin, skinsInDetail);
   const std::vector<U8> written = writtenMeshes(*this);
   std::vector<const TSMesh*> records(size_t(meshes.size()), nullptr);
   S32 recordCount = 0;
   for (S32 i = 0; i < meshes.size(); ++i)
   {
      const TSMesh* mesh = meshes[i];
      if (written[size_t(i)] && mesh && mesh->parentMesh < 0 &&
          (mesh->meshType & TSMesh::TypeMask) == TSMesh::StandardMeshType)
      {
         records[size_t(i)] = mesh;
         ++recordCount;
      }
   }
   if (version <= 15)
   {
      stream.write(meshes.size());
      for (S32 i = 0; i < meshes.size(); ++i)
         stream.write(records[size_t(i)] ? i : -1);
   }

   // Node keys with the default keys first; version 16 and older keep a
   // sequence's keys key by key, found through one table entry per key.
   std::vector<Quat16> rotations(defaultRotations.begin(), defaultRotations.end());
   std::vector<Point3F> translations(defaultTranslations.begin(), defaultTranslations.end());
   {
      std::vector<Quat16> keyRotations;
      std::vector<Point3F> keyTranslations;
      oldNodeKeys(*this, keyRotations, keyTranslations);
      rotations.insert(rotations.end(), keyRotations.begin(), keyRotations.end());
      translations.insert(translations.end(), keyTranslations.begin(), keyTranslations.end());
   }
   std::vector<ObjectState> states(objectStates.begin(), objectStates.end());
   std::vector<DecalState> decalKeys(decalStates.begin(), decalStates.end());
   std::vector<Sequence> written16;
   bool appendGround = false;
   const S32 groundOffset = oldGroundStart(*this, &appendGround);
   for (const Sequence& held : sequences)
      written16.push_back(writtenSequence(held, version, nodeCount, groundOffset));
   if (version <= 16)
   {
      std::vector<OldKey> table;
      for (Sequence& sequence : written16)
      {
         TSIntegerSet objectSet = sequence.frameMatters;
         objectSet.addSet(sequence.matFrameMatters);
         objectSet.addSet(sequence.visibilityMatters);
         const S32 keys = sequence.numKeyframes;
         const S32 r = TSLocal::countMembers(sequence.rotationMatters);
         const S32 o = TSLocal::countMembers(objectSet);
         const S32 d = TSLocal::countMembers(sequence.decalMatters);
         // Member by member back to key by key: the same reordering with
         // the roles of keys and members exchanged.
         auto keyByKey = [keys](auto& array, S32 base, S32 members) {
            if (members && keys > 0 && base >= 0 &&
                S64(base) + S64(keys) * members <= S64(array.size()))
               transposeKeys(base, members, keys, reinterpret_cast<U8*>(array.data()),
                             S32(sizeof(array[0])));
         };
         keyByKey(rotations, sequence.baseRotation, r);
         keyByKey(translations, sequence.baseTranslation, r);
         keyByKey(states, sequence.baseObjectState, o);
         keyByKey(decalKeys, sequence.baseDecalState, d);
         // Bases of kinds a sequence does not animate read as 0.
         const S32 nodeBase = r ? sequence.baseRotation : 0;
         const S32 objectBase = o ? sequence.baseObjectState : 0;
         const S32 decalBase = d ? sequence.baseDecalState : 0;
         sequence.firstKey = S32(table.size());
         for (S32 k = 0; k < keys; ++k)
            table.push_back(OldKey{nodeBase + k * r, objectBase + k * o, decalBase + k * d});
      }
      writeCounted(stream, table.data(), S32(table.size()));
   }
   stream.write(S32(rotations.size()));
   for (size_t k = 0; k < rotations.size(); ++k)
   {
      stream.write(U32(sizeof(Quat16)), &rotations[k]);
      stream.write(U32(sizeof(Point3F)), &translations[k]);
   }
   writeCounted(stream, states.data(), S32(states.size()));
   writeCounted(stream, decalKeys.data(), S32(decalKeys.size()));
   stream.write(fileTriggerCount);
   for (S32 t = 0; t < fileTriggerCount && size_t(t) < triggers.size(); ++t)
   {
      stream.write(triggerWord(triggers[t]));
      stream.write(triggers[t].pos);
   }
   stream.write(details.size());
   for (const Detail& detail : details)
   {
      stream.write(detail.nameIndex);
      stream.write(detail.subTreeNum);
      stream.write(detail.objectDetailNum);
      stream.write(detail.size);
   }
   stream.write(U32(written16.size()));
   for (const Sequence& sequence : written16)
      sequence.write(stream, true, version);

   stream.write(version <= 15 ? recordCount : meshes.size());
   for (const TSMesh* mesh : records)
   {
      if (mesh)
      {
         stream.write(S32(TSMesh::StandardMeshType));
         writeOldMesh(stream, *mesh, version);
      }
      else if (version >= 16)
         stream.write(S32(TSMesh::NullMeshType));
   }
   stream.write(S32(names.size()));
   for (StringTableEntry name : names)
   {
      const U32 length = U32(std::strlen(name));
      stream.write(length);
      stream.write(length, name);
   }
   stream.write(U32(materialList ? 1 : 0));
   if (materialList)
      writeMaterialBlock(stream, version);
   stream.write(S32(skins.size()));
   for (const TSMesh* skin : skins)
      writeOldMesh(stream, *skin, version);
   if (!skins.empty())
      writeCounted(stream, firstSkin.data(), S32(firstSkin.size()));
   return stream.getStatus() == Stream::StreamOk;
}
