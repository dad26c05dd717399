#pragma once
// TSShape: the loaded, shared description of one 3-D shape, read from a
// ".dts" file (tsShapeRead.cpp) and drawn and animated by shape instances.
//
// A shape is a forest of node trees (subtrees), each with the objects that
// hang on its nodes (and the decals of those objects).  An object has one
// mesh per object detail; a detail level names a subtree and the object
// detail drawn for it, finest first.  Sequences animate nodes, objects and
// decals through key arrays that they index by a base and their member
// counts (key j of member m at base + m x numKeyframes + j).  Every
// nameIndex indexes `names`; -1 means none.
//
// Memory.  The fixed arrays (TSFixedArray: a pointer and a count) and the
// meshes live in one block, `memoryBlock`, sized exactly by the counting
// pass of the reader; growable arrays are vectors.  A shape changes after
// loading only through sequence import, trigger naming, the reading of its
// image-file lists and the collision data it builds on request.
//
// Every loaded shape satisfies what the reader checks: parents, objects,
// decals, subtrees, details and names index what exists, node parents form
// no cycle, every object and decal has its default state, sequences' key
// ranges lie inside the key arrays, and every mesh's indices lie inside its
// vertices.  Code may index by them freely.
//
// Main thread only; the reader's buffer and `readVersion` are class-wide.

#include "core/resourceDict.h"
#include "math/mBox.h"
#include "ts/tsIntegerSet.h"
#include "ts/tsTransform.h"

#include <vector>

class ResourceMgr;
class Stream;
class TSMaterialList;
class TSMesh;

/// A view of count elements inside a shape's memory block.
template <class T>
struct TSFixedArray
{
   T* address = nullptr;
   S32 count = 0;

   S32 size() const { return count; }
   bool empty() const { return count == 0; }
   T& operator[](S32 index) { return address[index]; }
   const T& operator[](S32 index) const { return address[index]; }
   T* begin() { return address; }
   T* end() { return address + count; }
   const T* begin() const { return address; }
   const T* end() const { return address + count; }
   void set(void* at, S32 n)
   {
      address = static_cast<T*>(at);
      count = at ? n : 0;
   }
};

class TSShape : public ResourceObj
{
public:
   static constexpr S32 MaxNodes = TSIntegerSet::MaxSize;
   /// Named triggers and their name-hash slots.
   static constexpr S32 TriggerSlots = 254;
   static constexpr S32 MaxSequenceNames = 16;

   struct Node
   {
      S32 nameIndex;
      S32 parentIndex;
      S32 firstObject;  ///< rebuilt by init
      S32 firstChild;   ///< rebuilt by init
      S32 nextSibling;  ///< rebuilt by init
   };

   struct Object
   {
      S32 nameIndex;
      S32 numMeshes;
      S32 startMeshIndex; ///< meshes start .. start + numMeshes - 1, one per object detail
      S32 nodeIndex;
      S32 nextSibling;    ///< rebuilt by init
      S32 firstDecal;     ///< rebuilt by init
   };

   struct Decal
   {
      S32 nameIndex;
      S32 numMeshes;
      S32 startMeshIndex;
      S32 objectIndex;
      S32 nextSibling; ///< rebuilt by init
   };

   struct IflMaterial
   {
      S32 nameIndex;    ///< the list file's name
      S32 materialSlot; ///< the placeholder material
      S32 firstFrame;   ///< the rest is filled by readIflMaterials
      S32 firstFrameOffTimeIndex;
      S32 numFrames;
   };

   struct ObjectState
   {
      F32 visibility;
      S32 frameIndex;
      S32 matFrameIndex;
   };

   struct DecalState
   {
      S32 frameIndex;
   };

   struct Detail
   {
      S32 nameIndex;
      S32 subTreeNum;      ///< negative for a billboard detail
      S32 objectDetailNum;
      F32 size;            ///< an instance draws the first detail whose size is below its own
      F32 averageError;
      F32 maxError;
      S32 polyCount;       ///< recomputed by init
   };

   struct Trigger
   {
      bool on;              ///< the state set when passed forward
      bool invertOnReverse; ///< the state is inverted when passed backward
      S32 index;            ///< the trigger's bit in an instance's fired triggers
      F32 pos;              ///< position in the sequence, 0 to 1
      StringTableEntry stringA;
      StringTableEntry stringB;
   };

   /// Sequence flags.
   enum SequenceFlags : U32
   {
      UniformScale = 0x1,
      AlignedScale = 0x2,
      ArbitraryScale = 0x4,
      AnyScale = 0x7,
      Blend = 0x8,
      Cyclic = 0x10,
      MakePath = 0x20,
      HasDefaultPose = 0x100,
   };

   /// What advancing a sequence makes dirty in an instance.
   enum DirtyFlags : U32
   {
      TransformDirty = 0x01,
      NodeVisibilityDirty = 0x02,
      FrameDirty = 0x04,
      MatFrameDirty = 0x08,
      DecalDirty = 0x10,
      IflDirty = 0x20,
   };

   struct Sequence
   {
      Sequence();

      /// Reads one record in the layout of readVersion; false when the stream
      /// ends or a set is damaged.
      bool read(Stream& stream, bool readNameIndex);
      /// Writes one record in the layout of the given version (14 and later).
      void write(Stream& stream, bool writeNameIndex, S32 version = 29) const;
      /// Recomputes dirtyFlags from the sets.
      void computeDirtyFlags();
      /// The scale flags the key kind reads: aligned, else arbitrary, else uniform.
      U32 getScaleKeyKind() const;
      bool answersTo(S32 nameIndex) const;

      S32 nameIndices[MaxSequenceNames];
      S32 nameCount = 0;
      S32 numKeyframes = 0;
      /// The first key of a record of version 16 or older, kept for its conversion.
      S32 firstKey = 0;
      F32 duration = 0.0f;
      S32 baseRotation = 0;
      S32 baseTranslation = 0;
      S32 baseScale = 0;
      S32 baseNodeVisibility = 0;
      S32 baseObjectState = 0;
      S32 baseDecalState = 0;
      S32 firstGroundFrame = 0;
      S32 numGroundFrames = 0;
      S32 firstTrigger = 0;
      S32 numTriggers = 0;
      F32 toolBegin = 0.0f;
      S32 basePoseRotation = 0;
      S32 basePoseTranslation = 0;
      S32 basePoseScale = 0;
      S32 basePoseVisibility = 0;
      bool hasNamedTriggers = false;
      TSIntegerSet rotationMatters;      ///< by node
      TSIntegerSet translationMatters;   ///< by node
      TSIntegerSet scaleMatters;         ///< by node
      TSIntegerSet nodeVisibilityMatters; ///< by node
      TSIntegerSet visibilityMatters;    ///< by object
      TSIntegerSet frameMatters;         ///< by object
      TSIntegerSet matFrameMatters;      ///< by object
      TSIntegerSet decalMatters;         ///< by decal
      TSIntegerSet iflMatters;           ///< by IFL material
      S32 priority = 0;
      U32 flags = 0;
      U32 dirtyFlags = 0;
      /// Per shape node, the sequence file's node whose default pose applies, or -1.
      std::vector<S32> nodeToPoseIndex;
      /// Per shape node, its place among the nodes whose visibility this
      /// sequence animates, or -1.
      std::vector<S32> nodeToVisibilityKeyIndex;
   };

   /// The convex hull of one detail, built on request.
   struct ConvexHullData
   {
      std::vector<Point3F> vertices;
      std::vector<Point3F> faceNormals;
      /// Per vertex: its neighbourhood as single bytes (TSShape::buildConvexHullData).
      std::vector<std::vector<U8>> emitStrings;
   };

   enum ShapeFlags : U32
   {
      ScaleKindMask = 0x7,
      IflInit = 0x40, ///< the image-file lists have been read
   };

   TSShape();
   ~TSShape() override;
   TSShape(const TSShape&) = delete;
   TSShape& operator=(const TSShape&) = delete;

   // --- reading and writing (tsShapeRead.cpp, tsShapeWrite.cpp) ------------------

   /// Replaces the shape with the one the stream holds.  False, with one
   /// console error, when the stream holds no shape this program reads; the
   /// shape is then empty.
   bool read(Stream& stream);
   /// Writes the shape in the current version.
   bool write(Stream& stream) const;
   /// Writes the shape in an earlier layout (19 to 29): what the tools that
   /// make test content use.  Things the version cannot hold are left out.
   bool writeVersion(Stream& stream, S32 version) const;
   /// The three streams that a file of version 18 or older becomes: the
   /// buffer of the direct versions, which the assembly then reads.
   struct OldShapeBuffers
   {
      std::vector<U32> words;
      std::vector<S16> halves;
      std::vector<U8> bytes;
   };
   /// Converts a stream of version 18 or older after its version word
   /// (tsShapeOld.cpp); its sequences and material list go straight into
   /// the shape.  False when the stream is damaged.
   bool readOldShape(Stream& stream, OldShapeBuffers& out);
   /// Writes the shape in the layout of version 14 to 18, for the tools that
   /// make test content; false for other versions.  Merge indices and meshes
   /// that share another's arrays cannot be written there and are left out.
   bool writeOldShape(Stream& stream, S32 version) const;
   /// Builds the shape from the shape buffer's streams; false when they are
   /// damaged (the buffer is failed).
   bool assembleShape();
   /// Fills the shape buffer's write arrays from the shape.
   void disassembleShape(S32 version = 29) const;
   /// Whether mesh i is left out at load for the skipped details.
   /// Reads the skinned meshes of files before version 23 (after the names)
   /// and makes them objects of their own (filling pass).
   struct ShapeCounts;
   bool assembleOldSkins(const ShapeCounts& counts, S32 skippedDetails);
   bool isMeshSkipped(S32 meshIndex, S32& objectCursor, S32& decalCursor, S32 skippedDetails) const;

   /// The resource type ".dts": create and read functions.
   static void registerResourceType(ResourceMgr& manager);

   // --- after loading (tsShape.cpp) --------------------------------------------------

   void init();
   void initTranslucency();

   S32 findNode(S32 nameIndex) const;
   S32 findObject(S32 nameIndex) const;
   S32 findDecal(S32 nameIndex) const;
   S32 findIflMaterial(S32 nameIndex) const;
   S32 findDetail(S32 nameIndex) const;
   S32 findSequence(S32 nameIndex) const;
   /// The first name equal to the text without regard to case, or -1.
   S32 findName(const char* name) const;
   const char* getName(S32 index) const { return names[index]; }
   /// Whether any detail's name begins with "collision-" in any case.
   bool hasCollisionDetail() const;

   /// True without a material list; otherwise loads its textures and shaders.
   bool preloadMaterialList();
   /// Reads the image-file lists once (flag IflInit); gives the shape.
   TSShape* readIflMaterials(const char* folder);

   /// The bounds of a detail in the default pose; nothing for -1.
   void computeBounds(S32 detail, Box3F& bounds) const;
   /// Null for -1; else the detail's hull, built on first request.
   ConvexHullData* getConvexHullData(S32 detail);
   /// Asks every mesh of the detail to build its hull; whether all are convex.
   bool buildConvexHull(S32 detail) const;

   static void setTexturePath(const char* path);

   // --- sequence files (tsShapeImport.cpp) -------------------------------------------

   /// Appends the sequences of a sequence file, matching its nodes to the
   /// shape's by name.  The whole file is read and checked first: on any
   /// failure (one console error) the shape is as it was.
   bool importSequences(Stream& stream);
   /// Reads a name: -1 for the empty name (or a damaged one), the index of a
   /// name the shape has, else -1 or, when add is true, the index of the name
   /// appended to `names`.
   S32 readName(Stream& stream, bool add);
   /// Writes a name; the empty name for an index below 0.
   void writeName(Stream& stream, S32 nameIndex) const;
   /// Writes every sequence with all nodes and keys as a sequence file,
   /// version 29 (with the node visibility keys and the default pose that
   /// version holds) or, for the tools that make test content, 22 to 28.
   /// With chosen, only those sequences (indices), in that order; the key
   /// arrays and triggers are written whole.
   bool writeSequenceFile(Stream& stream, S32 version = currentVersion,
                          const std::vector<S32>* chosen = nullptr) const;

   /// Where an old sequence's keys start (key-major order in old files).
   struct OldKey
   {
      S32 nodeKeyBase;
      S32 objectStateBase;
      S32 decalStateBase;
   };
   /// A key array of an old conversion: count elements of elementSize bytes.
   struct KeyRegion
   {
      U8* address;
      S32 count;
      S32 elementSize;
   };
   /// Sets an old sequence's bases from its first old key and reorders its
   /// keys from key-major to member-major in the four regions (rotations,
   /// translations, object states, decal states).  False, changing nothing,
   /// when a range lies outside its region.
   static bool convertOldSequenceKeys(Sequence& sequence, const OldKey& firstKey,
                                      KeyRegion (&regions)[4]);
   /// Reorders keyCount x memberCount elements at start from key-major to
   /// member-major order.
   static void transposeKeys(S32 start, S32 keyCount, S32 memberCount, U8* array,
                             S32 elementSize);

   /// The trigger name hash: h = h x 31 + c over the characters (signed),
   /// capitals lowered.
   static S32 animTriggerNameHash(const char* name);
   /// The first slot from start to 253 holding the hash, or -1.
   S32 findTriggerSlot(S32 hash, S32 start) const;
   StringTableEntry getTriggerString(S32 slot, bool second) const;

   // --- data, in declaration order ---------------------------------------------------

   S32 triggerNameHashes[TriggerSlots];

   TSFixedArray<Node> nodes;
   TSFixedArray<Object> objects;
   TSFixedArray<Decal> decals;
   TSFixedArray<IflMaterial> iflMaterials;
   TSFixedArray<ObjectState> objectStates;
   TSFixedArray<DecalState> decalStates;
   TSFixedArray<S32> subTreeFirstNode;
   TSFixedArray<S32> subTreeFirstObject;
   TSFixedArray<S32> subTreeFirstDecal;
   TSFixedArray<S32> subTreeNumNodes;
   TSFixedArray<S32> subTreeNumObjects;
   TSFixedArray<S32> subTreeNumDecals;
   TSFixedArray<Detail> details;
   TSFixedArray<Quat16> defaultRotations;
   TSFixedArray<Point3F> defaultTranslations;
   TSFixedArray<Point3F> defaultScales;
   TSFixedArray<F32> defaultNodeVisibilities;
   TSFixedArray<S32> subTreeFirstTranslucentObject;
   /// Null where a mesh is absent or was skipped.
   TSFixedArray<TSMesh*> meshes;

   std::vector<Sequence> sequences;

   std::vector<Quat16> nodeRotations;
   std::vector<Point3F> nodeTranslations;
   std::vector<F32> nodeUniformScales;
   std::vector<Point3F> nodeAlignedScales;
   std::vector<Quat16> nodeArbitraryScaleRots;
   std::vector<Point3F> nodeArbitraryScaleFactors;
   std::vector<F32> nodeVisibilities;
   std::vector<Quat16> groundRotations;
   std::vector<Point3F> groundTranslations;

   /// The file's own triggers first (fileTriggerCount of them), then at least
   /// up to TriggerSlots entries after init.
   std::vector<Trigger> triggers;
   S32 fileTriggerCount = 0;
   std::vector<F32> iflFrameOffTimes;
   /// One per detail; null until built.
   std::vector<ConvexHullData*> convexHullData;
   std::vector<StringTableEntry> names;

   std::vector<Point3F> poseTranslations;
   std::vector<Quat16> poseRotations;
   std::vector<Point3F> poseScales;
   std::vector<F32> poseVisibilities;

   U8* memoryBlock = nullptr;
   U32 memoryBlockSize = 0;
   /// Counted reference; null until read.
   TSMaterialList* materialList = nullptr;

   F32 radius = 0.0f;
   F32 tubeRadius = 0.0f;
   Point3F center;
   Box3F bounds;
   S32 exporterVersion = 0;
   F32 smallestVisibleSize = 0.0f;
   S32 smallestVisibleDL = -1;
   U32 flags = 0;
   bool sequencesConstructed = false;
   /// The CRC-32 of the file the shape was loaded from (0 for a shape made
   /// in memory): what image datablocks compare between server and client.
   U32 mCRC = 0;

   // --- class-wide -------------------------------------------------------------------

   /// init runs at the end of every read.
   static bool initOnRead;
   /// How many of the finest details have their meshes left out at load.
   static S32 numSkipLoadDetails;
   /// The version of the stream being read; mesh readers branch on it.
   static S32 readVersion;
   static constexpr S32 currentVersion = 29;
   /// The oldest version read directly.
   static constexpr S32 oldestDirectVersion = 19;
   /// The oldest version the content tools write.
   static constexpr S32 oldestWrittenVersion = 14;

private:
   /// Frees everything: the shape is as constructed.
   void clear();
   void freeConvexHullData();
   /// Builds detail's hull record (null entry); see tsShapeHull.cpp.
   ConvexHullData* buildConvexHullData(S32 detail) const;
   /// Checks the mesh ranges of objects and decals, the subtrees and the
   /// details (both passes, before the meshes are read).
   bool validateRecords(S32 nodeCount, S32 meshCount) const;
   /// Checks the rest once the shape is whole: names, parents, links between
   /// records, sequences against the key arrays.
   bool validate() const;
   /// triggerCount: how many trigger entries its run may reach.
   bool validateSequence(const Sequence& sequence, S32 triggerCount) const;
   /// The scale-kind bits of `flags`: the largest any sequence animates, at
   /// least aligned; the other bits are kept.
   void updateScaleKind();
   /// The material-list block of a shape file (an empty list without one).
   void writeMaterialBlock(Stream& stream, S32 version) const;
   /// The body of importSequences; it may leave the shape half-changed.
   bool readSequenceFile(Stream& stream);
};
