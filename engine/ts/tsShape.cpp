// TSShape: lifetime, the set-up after loading, lookups, the trigger table,
// image-file lists and bounds.
#include "ts/tsShape.h"

#include "core/crc.h"
#include "core/resourceFacade.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/ts_local.h"

#include <algorithm>
#include <cstring>

bool TSShape::initOnRead = true;
S32 TSShape::numSkipLoadDetails = 0;
// Sequence::read() takes the file version from here and not from a parameter, so it must be set
// before any sequence is read.
S32 TSShape::readVersion = -1;

namespace {

/// Lines of an image-file list hold at most this many bytes.
constexpr U32 IflLineSize = 512;
/// Image-file lists count their frames at this rate.
constexpr F32 IflFramesPerSecond = 30.0f;

ResourceObj* createShape()
{
   return new TSShape;
}

// The checksum is taken from the stream before parsing but stored only once read() has succeeded.
// Since clear() zeroes mCRC, storing it last also keeps it if loading clears the shape.
bool readShape(ResourceObj* resource, Stream& stream)
{
   TSShape* shape = static_cast<TSShape*>(resource);
   const U32 crc = calculateCRCStream(&stream, 0xFFFFFFFF);
   if (!shape->read(stream))
      return false;
   shape->mCRC = crc;
   return true;
}

} // namespace

TSShape::TSShape()
{
   // Zero marks a slot without a name, so findTriggerSlot() called with hash 0 finds a cleared
   // slot.
   std::memset(triggerNameHashes, 0, sizeof(triggerNameHashes));
}

TSShape::~TSShape()
{
   clear();
}

void TSShape::clear()
{
   // Meshes are destroyed in place, without delete. This has to come before the memory block is
   // freed and before the mesh array is reset, since the loop walks that array.
   for (TSMesh* mesh : meshes)
      if (mesh)
         mesh->~TSMesh();
   freeConvexHullData();
   // Swapping with an empty temporary gives the storage back, whereas the vector's own clear()
   // would keep its capacity.
   std::vector<ConvexHullData*>().swap(convexHullData);
   memFree(memoryBlock);
   memoryBlock = nullptr;
   memoryBlockSize = 0;
   nodes = {};
   objects = {};
   decals = {};
   iflMaterials = {};
   objectStates = {};
   decalStates = {};
   subTreeFirstNode = {};
   subTreeFirstObject = {};
   subTreeFirstDecal = {};
   subTreeNumNodes = {};
   subTreeNumObjects = {};
   subTreeNumDecals = {};
   details = {};
   defaultRotations = {};
   defaultTranslations = {};
   defaultScales = {};
   defaultNodeVisibilities = {};
   subTreeFirstTranslucentObject = {};
   meshes = {};
   if (materialList)
      materialList->release();
   // Null means "no materials" to initTranslucency(), readIflMaterials() and
   // preloadMaterialList(), which all test for it.
   materialList = nullptr;

   std::vector<Sequence>().swap(sequences);
   nodeRotations.clear();
   nodeTranslations.clear();
   nodeUniformScales.clear();
   nodeAlignedScales.clear();
   nodeArbitraryScaleRots.clear();
   nodeArbitraryScaleFactors.clear();
   nodeVisibilities.clear();
   groundRotations.clear();
   groundTranslations.clear();
   triggers.clear();
   fileTriggerCount = 0;
   iflFrameOffTimes.clear();
   names.clear();
   poseTranslations.clear();
   poseRotations.clear();
   poseScales.clear();
   poseVisibilities.clear();
   std::memset(triggerNameHashes, 0, sizeof(triggerNameHashes));
   radius = tubeRadius = 0.0f;
   center = Point3F();
   bounds = Box3F();
   exporterVersion = 0;
   smallestVisibleSize = 0.0f;
   smallestVisibleDL = -1;
   // This also drops IflInit, so a shape filled again reads its image-file lists anew.
   flags = 0;
   sequencesConstructed = false;
   mCRC = 0;
}

void TSShape::registerResourceType(ResourceMgr& manager)
{
   manager.registerType(".dts", createShape, readShape);
}

void TSShape::setTexturePath(const char* path)
{
   TSMaterialList::shapeTexturePath = path ? StringTable->insert(path) : nullptr;
}

// --- init ----------------------------------------------------------------------

void TSShape::init()
{
   // Node trees: children in node order, whatever order parents come in.
   std::vector<S32> lastChild(size_t(nodes.size()), -1);
   // Old links are wiped first, so init() can run again on the same shape. A link of -1 ends a
   // chain.
   for (Node& node : nodes)
      node.firstObject = node.firstChild = node.nextSibling = -1;
   for (S32 i = 0; i < nodes.size(); ++i)
   {
      const S32 parent = nodes[i].parentIndex;
      if (parent < 0)
         continue;
      // Appends at the tail: if nodes 1 and 3 both have parent 0, node 0 gets firstChild 1 and
      // node 1 gets nextSibling 3. Nodes without a parent are not linked to each other.
      if (lastChild[parent] < 0)
         nodes[parent].firstChild = i;
      else
         nodes[lastChild[parent]].nextSibling = i;
      lastChild[parent] = i;
   }

   // Objects on their nodes, decals on their objects, in order.
   std::vector<S32> lastObject(size_t(nodes.size()), -1);
   // firstDecal is reset here, so the decal loop has to come after this one.
   for (Object& object : objects)
      object.nextSibling = object.firstDecal = -1;
   for (S32 i = 0; i < objects.size(); ++i)
   {
      const S32 node = objects[i].nodeIndex;
      if (node < 0)
         continue;
      if (lastObject[node] < 0)
         nodes[node].firstObject = i;
      else
         objects[lastObject[node]].nextSibling = i;
      lastObject[node] = i;
   }
   std::vector<S32> lastDecal(size_t(objects.size()), -1);
   for (S32 i = 0; i < decals.size(); ++i)
   {
      decals[i].nextSibling = -1;
      const S32 object = decals[i].objectIndex;
      if (object < 0)
         continue;
      if (lastDecal[object] < 0)
         objects[object].firstDecal = i;
      else
         decals[lastDecal[object]].nextSibling = i;
      lastDecal[object] = i;
   }

   updateScaleKind();

   // The named-trigger table; entries beyond the file's own start cleared.
   if (triggers.size() < size_t(TriggerSlots))
      triggers.resize(TriggerSlots, Trigger{false, false, 0, 0.0f, nullptr, nullptr});
   // Wiped at every init(), so trigger names have to be entered again afterwards.
   std::memset(triggerNameHashes, 0, sizeof(triggerNameHashes));

   // Details whose meshes were left out draw the next coarser detail's.
   for (S32 d = std::min(smallestVisibleDL, details.size() - 1) - 1; d >= 0; --d)
      if (d < numSkipLoadDetails && (details[d].subTreeNum != details[d + 1].subTreeNum ||
                                     details[d].objectDetailNum != details[d + 1].objectDetailNum))
      {
         // Going down lets a replacement travel: with smallestVisibleDL 3 and two details skipped,
         // detail 1 takes the values of 2, then detail 0 takes those same values from 1. Detail 2
         // is not below the skip count and keeps its own.
         details[d].subTreeNum = details[d + 1].subTreeNum;
         details[d].objectDetailNum = details[d + 1].objectDetailNum;
      }

   for (Detail& detail : details)
   {
      const S32 subTree = detail.subTreeNum;
      if (subTree < 0)
         continue;
      // Counted from zero each time. Details with a negative subtree have no meshes to count and
      // keep the number they had.
      detail.polyCount = 0;
      const S32 first = subTreeFirstObject[subTree];
      // An object with too few meshes for this detail, or a null one in its place, adds nothing.
      for (S32 o = first; o < first + subTreeNumObjects[subTree]; ++o)
         if (objects[o].numMeshes > detail.objectDetailNum)
            if (const TSMesh* mesh = meshes[objects[o].startMeshIndex + detail.objectDetailNum])
               detail.polyCount += mesh->getNumPolys();
   }

   // The vector holds raw pointers, so the hulls must be freed before assign() overwrites them.
   freeConvexHullData();
   convexHullData.assign(size_t(details.size()), nullptr);

   // Each object's meshes share one run of merge save slots.
   S32 mergeStart = 0;
   for (const Object& object : objects)
   {
      S32 largest = 0;
      for (S32 m = 0; m < object.numMeshes; ++m)
         if (TSMesh* mesh = meshes[object.startMeshIndex + m])
         {
            // If one object's meshes have 12 and 30 merge indices, both start at 0 and the next
            // object's meshes start at 30.
            mesh->mergeBufferStart = mergeStart;
            largest = std::max(largest, mesh->mergeIndices.size());
         }
      mergeStart += largest;
   }

   initTranslucency();
}

// Finds, for each subtree, the first object with a translucent material on any of its meshes,
// whatever the detail level. It depends on objects, meshes and material flags being in place.
void TSShape::initTranslucency()
{
   // Every subtree is scanned (each draws the objects from its first
   // translucent one on as translucent).
   for (S32 s = 0; s < subTreeFirstTranslucentObject.size(); ++s)
   {
      const S32 first = subTreeFirstObject[s];
      const S32 end = first + subTreeNumObjects[s];
      // The end index stands for "none": objects 5 to 8 without translucency give 9. It also
      // remains when there is no material list, as the scan then never starts.
      subTreeFirstTranslucentObject[s] = end;
      bool found = false;
      for (S32 o = first; o < end && !found && materialList; ++o)
         for (S32 m = 0; m < objects[o].numMeshes && !found; ++m)
         {
            const TSMesh* mesh = meshes[objects[o].startMeshIndex + m];
            if (!mesh)
               continue;
            for (const TSMesh::Primitive& primitive : mesh->primitives)
            {
               if (!primitive.hasMaterial())
                  continue;
               const U32 materialFlags = materialList->getFlags(primitive.getMaterial());
               // Materials used only as auxiliary maps do not count.
               if (materialFlags & (TSMaterialList::DetailMapOnly | TSMaterialList::BumpMapOnly |
                                    TSMaterialList::ReflectanceMapOnly))
                  continue;
               if (materialFlags & TSMaterialList::Translucent)
               {
                  subTreeFirstTranslucentObject[s] = o;
                  found = true;
                  // This leaves only the primitive loop; found is what stops the mesh and object
                  // loops.
                  break;
               }
            }
         }
   }
}

// --- lookups -------------------------------------------------------------------

namespace {

// Compares name indices, not text, so a caller holding a string goes through findName() first. The
// first match wins, and -1 means none.
template <class Record>
S32 findByName(const TSFixedArray<Record>& records, S32 nameIndex)
{
   for (S32 i = 0; i < records.size(); ++i)
      if (records[i].nameIndex == nameIndex)
         return i;
   return -1;
}

} // namespace

// The highest scale flag among the sequences wins, so this relies on the numeric order of those
// flags. Starting from AlignedScale makes that the least result, even for a shape without
// sequences. A change to the sequences needs another call.
void TSShape::updateScaleKind()
{
   U32 scaleKind = AlignedScale;
   for (const Sequence& sequence : sequences)
      scaleKind = std::max(scaleKind, sequence.flags & AnyScale);
   flags = (flags & ~ScaleKindMask) | scaleKind;
}

S32 TSShape::findNode(S32 nameIndex) const
{
   return findByName(nodes, nameIndex);
}

S32 TSShape::findObject(S32 nameIndex) const
{
   return findByName(objects, nameIndex);
}

S32 TSShape::findDecal(S32 nameIndex) const
{
   return findByName(decals, nameIndex);
}

S32 TSShape::findIflMaterial(S32 nameIndex) const
{
   return findByName(iflMaterials, nameIndex);
}

S32 TSShape::findDetail(S32 nameIndex) const
{
   return findByName(details, nameIndex);
}

// One sequence can answer to several name indices; the earliest sequence that does is returned.
S32 TSShape::findSequence(S32 nameIndex) const
{
   for (size_t i = 0; i < sequences.size(); ++i)
      if (sequences[i].answersTo(nameIndex))
         return S32(i);
   return -1;
}

S32 TSShape::findName(const char* name) const
{
   for (size_t i = 0; i < names.size(); ++i)
      if (!strCompareNoCase(names[i], name))
         return S32(i);
   return -1;
}

bool TSShape::hasCollisionDetail() const
{
   for (const Detail& detail : details)
      if (!strCompareNoCaseN(names[detail.nameIndex], "collision-", 10))
         return true;
   return false;
}

bool TSShape::preloadMaterialList()
{
   // A shape without materials has nothing to load and counts as a success.
   return !materialList || materialList->load(MeshTexture, getFolder(), true);
}

// --- triggers ------------------------------------------------------------------------

S32 TSShape::animTriggerNameHash(const char* name)
{
   // Unsigned, so long names wrap round instead of overflowing. "ab" gives 97 * 31 + 98 = 3105,
   // and so does "AB", since capitals are folded first.
   U32 hash = 0;
   for (const char* p = name; *p; ++p)
   {
      // The cast to S8 gives bytes above 127 the same value whether plain char is signed or not.
      S32 c = S8(*p);
      if (c >= 'A' && c <= 'Z')
         c += 32;
      hash = hash * 31 + U32(c);
   }
   return S32(hash);
}

// To go on past a hit, for instance when two names share a hash, call again with the returned slot
// plus one. A negative start counts as 0.
S32 TSShape::findTriggerSlot(S32 hash, S32 start) const
{
   for (S32 slot = std::max(start, 0); slot < TriggerSlots; ++slot)
      if (triggerNameHashes[slot] == hash)
         return slot;
   return -1;
}

StringTableEntry TSShape::getTriggerString(S32 slot, bool second) const
{
   // Checked against the table's real size, because before init() it may hold fewer than
   // TriggerSlots entries.
   if (slot < 0 || size_t(slot) >= triggers.size())
      return nullptr;
   return second ? triggers[slot].stringB : triggers[slot].stringA;
}

// --- image-file lists ------------------------------------------------------------

TSShape* TSShape::readIflMaterials(const char* folder)
{
   // Without the flag a second call would append every frame again. A shape that still lacks a
   // material list returns before the flag is set, so a later call can do the work.
   if ((flags & IflInit) || !materialList)
      return this;
   for (IflMaterial& ifl : iflMaterials)
   {
      // Frames go at the end of the material list, so the size before the first push is where this
      // list's run begins; the off times work the same way.
      ifl.firstFrame = S32(materialList->size());
      ifl.numFrames = 0;
      ifl.firstFrameOffTimeIndex = S32(iflFrameOffTimes.size());

      char name[256];
      // The slashes are changed in a copy, so the shape's own name table stays as it was. Names
      // beyond 255 bytes are cut.
      strFormat(name, sizeof(name), "%s", names[ifl.nameIndex]);
      for (char* p = name; *p; ++p)
         if (*p == '\\')
            *p = '/';
      char path[256];
      TSLocal::joinFolder(path, sizeof(path), folder, name);
      Stream* stream = ResourceFacade::openStream(path);
      if (!stream || stream->getStatus() != Stream::StreamOk)
      {
         // With no frames to show, the entry points back at its own material slot, and the
         // remaining lists are still read.
         ifl.firstFrame = ifl.materialSlot;
         ResourceFacade::closeStream(stream);
         continue;
      }

      // Each line: a frame's image name and how many frames (at 30 a
      // second) it shows; a count below 1 means 1.
      S64 total = 0;
      while (stream->getStatus() == Stream::StreamOk)
      {
         char line[IflLineSize];
         stream->readLine(reinterpret_cast<U8*>(line), sizeof(line));
         const Stream::Status status = stream->getStatus();
         // End of stream is let through so that a last line without a newline is still used; the
         // loop condition then ends the reading.
         if (status != Stream::StreamOk && status != Stream::StreamEOS)
            break;
         for (char* p = line; *p; ++p)
            if (*p == '\t')
               *p = ' ';
         char* frameName = line;
         while (*frameName == ' ')
            ++frameName;
         // "fire01.png 3" becomes the name "fire01" with count 3, while "fire02.png" alone gets
         // count 1.
         char* rest = std::strchr(frameName, ' ');
         S32 count = 1;
         if (rest)
         {
            *rest++ = 0;
            while (*rest == ' ')
               ++rest;
            count = std::max(strToInt(rest), 1);
         }
         // Blank lines add neither a material nor an off time, which keeps the two runs in step.
         if (!frameName[0])
            continue;
         if (char* dot = std::strchr(frameName, '.'))
            *dot = 0;
         materialList->pushMaterial(frameName, TSMaterialList::IflFrame, -1, -1, -1, 1.0f, 1.0f);
         total += count;
         // Each time is when the frame ends, measured from the start of its list: counts 3 and 6
         // give 0.1 and 0.3 seconds. Dividing the whole total keeps rounding errors from adding
         // up.
         iflFrameOffTimes.push_back(F32(total) / IflFramesPerSecond);
         ++ifl.numFrames;
      }
      ResourceFacade::closeStream(stream);
   }
   initTranslucency();
   // Set even if some lists could not be opened, so those are not tried again until clear().
   flags |= IflInit;
   return this;
}

// --- bounds ------------------------------------------------------------------------

void TSShape::computeBounds(S32 detail, Box3F& box) const
{
   // A detail out of range leaves the caller's box untouched.
   if (detail < 0 || detail >= details.size())
      return;
   // The box starts inside out, so the first mesh replaces both corners. It stays that way if the
   // detail has no subtree or no vertices, so callers must expect min above max.
   box.min.set(1.0e31f, 1.0e31f, 1.0e31f);
   box.max.set(-1.0e31f, -1.0e31f, -1.0e31f);
   const S32 subTree = details[detail].subTreeNum;
   if (subTree < 0)
      return;

   // Default-pose transforms of every node, parents first whatever their
   // order in the array.
   static std::vector<MatrixF> sTransforms;
   // Scratch space kept between calls, so two calls must not overlap. The marks are cleared each
   // time because the matrices may belong to another shape.
   static std::vector<U8> sDone;
   if (sTransforms.size() < size_t(nodes.size()))
      sTransforms.resize(size_t(nodes.size()));
   sDone.assign(size_t(nodes.size()), 0);
   std::vector<S32> chain;
   auto transformOf = [&](S32 node) -> const MatrixF& {
      chain.clear();
      // Climbs to the root or the nearest finished ancestor, then works back down. For 5 under 2
      // under 0 it computes 0, 2, 5; a later request for 6 under 2 computes only 6. The parent
      // links must not form a loop.
      for (S32 n = node; n >= 0 && !sDone[n]; n = nodes[n].parentIndex)
         chain.push_back(n);
      for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      {
         const S32 n = *it;
         MatrixF local;
         defaultRotations[n].getQuatF().setMatrix(&local);
         local.setPosition(defaultTranslations[n]);
         local.scale(defaultScales[n]);
         const S32 parent = nodes[n].parentIndex;
         // The parent's matrix is ready by now: it was either done earlier or came before this
         // node in the reversed chain.
         sTransforms[n] = parent >= 0 ? sTransforms[parent] * local : local;
         sDone[n] = 1;
      }
      return sTransforms[node];
   };

   const S32 objectDetail = details[detail].objectDetailNum;
   const S32 first = subTreeFirstObject[subTree];
   for (S32 o = first; o < first + subTreeNumObjects[subTree]; ++o)
   {
      const Object& object = objects[o];
      // The object has no mesh this far down its run, and indexing on would reach another object's
      // meshes.
      if (object.numMeshes <= objectDetail)
         continue;
      TSMesh* mesh = meshes[object.startMeshIndex + objectDetail];
      if (!mesh || mesh->verts.empty())
         continue;
      Box3F meshBox;
      mesh->computeBounds(object.nodeIndex >= 0 ? transformOf(object.nodeIndex) : MatrixF(),
                          meshBox);
      // Widens the box corner by corner, so the order of the objects does not matter.
      box.min.set(std::min(box.min.x, meshBox.min.x), std::min(box.min.y, meshBox.min.y),
                  std::min(box.min.z, meshBox.min.z));
      box.max.set(std::max(box.max.x, meshBox.max.x), std::max(box.max.y, meshBox.max.y),
                  std::max(box.max.z, meshBox.max.z));
   }
}
