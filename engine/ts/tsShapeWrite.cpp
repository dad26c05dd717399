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

} // namespace

bool TSShape::write(Stream& stream) const
{
   return writeVersion(stream, currentVersion);
}

bool TSShape::writeVersion(Stream& stream, S32 version) const
{
   stream.write(U32(exporterVersion) << 16 | U32(version));
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   disassembleShape(version);
   buffer.write(stream);

   // Before version 22 node key bases count one default key per node and
   // ground frames follow the node keys; versions 22 and 23 hold none.
   bool appendGround = false;
   const S32 groundOffset = oldGroundStart(*this, &appendGround);
   stream.write(U32(sequences.size()));
   for (const Sequence& held : sequences)
   {
      if (version >= 24)
      {
         held.write(stream, true, version);
         continue;
      }
      Sequence sequence = held;
      if (version < 22)
      {
         sequence.baseRotation += nodes.size();
         sequence.baseTranslation += nodes.size();
         sequence.firstGroundFrame += groundOffset;
      }
      else
         sequence.firstGroundFrame = sequence.numGroundFrames = 0;
      sequence.write(stream, true, version);
   }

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
   return stream.getStatus() == Stream::StreamOk;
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

   // Older files keep skinned meshes apart as skins, listed detail by detail
   // (an object's mesh j draws at detail j); a reader makes objects of them
   // again.  Skins index only skins, so one that shares another mesh's
   // tables cannot be written there and is left out.
   std::vector<const TSMesh*> skins;
   std::vector<S32> firstSkin, skinsInDetail;
   if (version < 23)
      for (S32 d = 0; d < details.size(); ++d)
      {
         firstSkin.push_back(S32(skins.size()));
         for (const Object& object : objects)
         {
            const S32 i = object.startMeshIndex + d;
            const TSMesh* mesh = d < object.numMeshes && i >= 0 && i < meshes.size() ? meshes[i] : nullptr;
            if (mesh && (mesh->meshType & TSMesh::TypeMask) == TSMesh::SkinMeshType && mesh->parentMesh < 0)
               skins.push_back(mesh);
         }
         skinsInDetail.push_back(S32(skins.size()) - firstSkin.back());
      }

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
      std::vector<Point3F> translations = nodeTranslations;
      std::vector<Quat16> rotations = nodeRotations;
      translations.resize(size_t(nodeKeys));
      rotations.resize(size_t(nodeKeys));
      if (appendGround)
      {
         translations.insert(translations.end(), groundTranslations.begin(),
                             groundTranslations.end());
         rotations.insert(rotations.end(), groundRotations.begin(), groundRotations.end());
      }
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
      buffer.writeWord32(S32((trigger.on ? 0x80000000u : 0) | (trigger.invertOnReverse ? 0x40000000u : 0) |
                             U32(trigger.index & 0xFF)));
      buffer.writeFloat32(trigger.pos);
   }
   buffer.writeGuards();
   writeRecords(buffer, details);
   buffer.writeGuards();

   // 18. Meshes: those of an object's range, and the meshes whose arrays
   // they share (else the written file could not be read back).
   std::vector<U8> written(size_t(meshes.size()), 0);
   for (const Object& object : objects)
      for (S32 i = std::max(object.startMeshIndex, 0);
           i < object.startMeshIndex + object.numMeshes && i < meshes.size(); ++i)
         written[size_t(i)] = 1;
   for (S32 i = meshes.size() - 1; i >= 0; --i)
      if (written[size_t(i)] && meshes[i] && meshes[i]->parentMesh >= 0 &&
          meshes[i]->parentMesh < i)
         written[size_t(meshes[i]->parentMesh)] = 1;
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
