#pragma once
// TSShapeInstance: what one object showing a shared TSShape holds of its own:
// the transform of every node, per-object visibility and frames, the
// current detail level, the material list it draws with (the shape's or a
// private copy whose toon shaders can be recoloured), motion trails, and the
// render context it publishes while it draws.
//
// Node transforms are in shape space (each node's default rotation,
// translation and scale carried by its parent's, parents in index order)
// unless keepNodeTransformsLocal is set, when they stay relative to the
// parent.
//
// Animation (tsThread.cpp, tsAnimate.cpp).  Threads play the shape's
// sequences; advancing one ORs its sequence's dirty bits into one word per
// subtree, and animateDetail recomputes only the channels whose bits are set
// for the subtree a detail draws: 0x01 node transforms, 0x02 visibility,
// 0x04 frames, 0x08 material frames, 0x10 reserved, 0x20 IFL frames, 0x40
// thread order.  Node animation uses per-node scratch arrays shared by all
// instances; a transition's start pose is what the previous node pass left
// there, so node animation is not re-entrant.
//
// Details run from finest (0) to coarsest; currentDetail -1 draws nothing.
// A shape whose smallest visible detail is set and whose detail 0 carries a
// maximum error of 0 or more is chosen by error, any other by pixel size.
//
// Rendering and collision are not re-entrant: while an instance draws, its
// node transforms, detail, intra-detail and scale are published in one
// class-wide render context that meshes and collision code read.  Main
// thread only.

#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "math/mMatrix.h"
#include "ts/tsMesh.h"
#include "ts/tsShape.h"

#include <memory>
#include <vector>

class AbstractPolyList;
class GBitmap;
namespace Lighting {
class Manager;
}
class ResourceObj;
class Shader;
class Stream;
class TSMaterialList;
class TSShapeInstance;
struct DetailLevelRecord;
struct FeatureSet;
struct RayHit;

/// One sequence played on one instance: a position from 0 to 1, a time
/// scale, the key frames around the position, an optional timed transition
/// from what the thread played before, and the path of its last advance
/// (which fires triggers and moves the ground).  Made and freed only by its
/// instance; the instance's operations change it.
class TSThread
{
   friend class TSShapeInstance;

public:
   TSShapeInstance* getOwner() const { return mOwner; }
   const TSShape::Sequence& getSequence() const;
   S32 getSequenceIndex() const { return mSequence; }
   S32 getPriority() const { return mPriority; }
   F32 getPosition() const { return mPosition; }
   F32 getTimeScale() const { return mTimeScale; }
   S32 getKeyFrame1() const { return mKeyFrame1; }
   S32 getKeyFrame2() const { return mKeyFrame2; }
   F32 getKeyFraction() const { return mKeyFraction; }
   bool isInTransition() const { return mInTransition; }
   F32 getTransitionPosition() const { return mTransitionPosition; }
   F32 getPathStart() const { return mPathStart; }
   F32 getPathEnd() const { return mPathEnd; }
   S32 getPathLoop() const { return mPathLoop; }

   /// The two key frames and the fraction between them at a position.
   static void pickKeyFrames(F32 position, const TSShape::Sequence& sequence, S32& keyFrame1,
                             S32& keyFrame2, F32& keyFraction);
   /// The ground transform of the thread's sequence at a position: the
   /// identity at 0, the last ground key at 1.
   void groundMatrixAt(F32 position, MatrixF* out) const;

private:
   explicit TSThread(TSShapeInstance* owner);
   /// Takes a sequence without touching the transition.
   void selectSequence(S32 sequence, F32 position);
   /// The sequence's duration, or the transition's while in one.
   F32 getDuration() const;
   void advancePos(F32 delta);
   void fireTriggers();
   void fireTriggers(F32 a, F32 b);

   S32 mPriority = 0;
   TSShapeInstance* mOwner;
   /// An index, not a pointer: importing sequences may move the shape's array.
   S32 mSequence = 0;
   F32 mPosition = 0.0f;
   F32 mTimeScale = 1.0f;
   S32 mKeyFrame1 = 0;
   S32 mKeyFrame2 = 0;
   F32 mKeyFraction = 0.0f;
   bool mBlendSuppressed = false;
   bool mInTransition = false;
   F32 mTransitionDuration = 0.0f;
   F32 mTransitionPosition = 0.0f;
   F32 mTransitionDirection = 1.0f;
   F32 mTransitionPlayRate = 1.0f;
   TSIntegerSet mPriorRotationNodes;
   TSIntegerSet mPriorTranslationNodes;
   TSIntegerSet mPriorScaleNodes;
   S32 mPriorSequence = 0;
   F32 mPriorPosition = 0.0f;
   F32 mPathStart = 0.0f;
   F32 mPathEnd = 0.0f;
   S32 mPathLoop = 0;
   bool mRecordsPath = false;
};

class TSShapeInstance
{
public:
   static constexpr S32 MaxMotionTrails = 128;
   /// Lights a mesh may be drawn with.
   static constexpr U32 MaxMeshLights = 8;

   /// The per-object record; an instance makes only mesh objects.
   class ObjectInstance
   {
   public:
      virtual ~ObjectInstance() = default;
      virtual void render(S32 objectDetail, TSMaterialList* materials);
   };

   class MeshObjectInstance : public ObjectInstance
   {
   public:
      /// Draws the mesh of an object detail with the instance's published
      /// node transform; nothing when faded out, disabled or without that mesh.
      void render(S32 objectDetail, TSMaterialList* materials) override;
      /// The mesh of an object detail, or null.
      TSMesh* getMesh(S32 objectDetail) const;
      const char* getName(const TSShape* shape) const;

      // Collision, in the space of the object's node (tsShapeInstanceCollision.cpp):
      // each forwards to the mesh of the object detail with the object's
      // frame, and answers false (or does nothing) without that mesh or when
      // the object is faded out (visibility 0.01 or less).
      bool buildPolyList(S32 objectDetail, AbstractPolyList* polyList, U32& surfaceKey);
      bool getFeatures(S32 objectDetail, const MatrixF& matrix, const Point3F& direction,
                       FeatureSet* features, U32& surfaceKey);
      void support(S32 objectDetail, const Point3F& direction, F32* maxDot,
                   Point3F* supportPoint);
      bool castRay(S32 objectDetail, const Point3F& start, const Point3F& end, RayHit* hit);
      /// The mesh collision asks, or null (none, or faded out).
      TSMesh* getCollisionMesh(S32 objectDetail) const;

      S32 nodeIndex = -1;
      /// The object's first entry of the shape's meshes (one per object detail).
      TSMesh* const* meshList = nullptr;
      const void* object = nullptr; ///< the shape's TSShape::Object record
      S32 meshCount = 0;
      S32 nameIndex = -1;
      S32 frame = 0;
      S32 matFrame = 0;
      F32 visibility = 1.0f;
      /// The render-device frame at which vertexBuffer was fetched.
      U32 lastRenderFrame = 0;
      U32 vertexBuffer = 0;
      bool enabled = true;
   };

   struct MotionTrailPoint
   {
      Point3F pointA;
      Point3F pointB;
      F32 life = 1.0f;
   };

   struct MotionTrail
   {
      S32 nodeA = -1;
      S32 nodeB = -1;
      ColorF color;
      TextureRef texture;
      F32 fadeRate = 1.0f; ///< 1 / lifetime in seconds
      std::vector<MotionTrailPoint> points; ///< oldest first
   };

   /// Holds a counted reference to the resource (a TSShape); an instance of
   /// anything else shows no shape.
   TSShapeInstance(ResourceObj* shapeResource, bool loadMaterials);
   /// A plain shape the caller keeps alive; no reference is held.
   TSShapeInstance(TSShape* shape, bool loadMaterials);
   virtual ~TSShapeInstance();
   TSShapeInstance(const TSShapeInstance&) = delete;
   TSShapeInstance& operator=(const TSShapeInstance&) = delete;

   // --- lifetime ---------------------------------------------------------------------

   void addUse() { ++mUseCount; }
   /// Never below 0.
   void releaseUse();
   S32 getUseCount() const { return mUseCount; }
   /// What game objects call when their look may change; nothing to do.
   void applySkin() {}
   TSShape* getShape() const { return mShape; }

   // --- materials --------------------------------------------------------------------

   /// Takes a counted reference to the list (null for none) and loads its
   /// textures and shaders.
   void setMaterialList(TSMaterialList* list);
   /// A private copy of the shape's list, once; later calls do nothing.
   void cloneMaterialList();
   TSMaterialList* getMaterialList() const { return mMaterialList; }
   /// The shaders of the materials, of one type (kind 0: any), at most max.
   S32 getMaterialShaders(Shader** shaders, S32 max, U32 kind) const;
   /// The shaders a mesh object's current mesh draws with, each once.
   S32 getMeshObjectShaders(Shader** shaders, S32 max, S32 meshObjectIndex) const;

   // --- environment map (tsShapeInstanceRender.cpp) ----------------------------------

   /// The cube map mixed into every material of the instance while it draws
   /// with the map switched on: alpha 0 leaves the surface, 1 shows only the
   /// map.  The materials' own map and weight come back after each draw, so
   /// instances that share the materials are not touched; a texture that is
   /// no cube map is not applied.
   void setEnvironmentMap(const TextureRef& map) { mEnvironmentMap = map; }
   const TextureRef& getEnvironmentMap() const { return mEnvironmentMap; }
   void setEnvironmentMapOn(bool on, F32 alpha);
   bool getEnvironmentMapOn() const { return mEnvironmentMapOn; }
   F32 getEnvironmentMapAlpha() const { return mEnvironmentMapAlpha; }

   // --- details ----------------------------------------------------------------------

   S32 getNumDetails() const;
   S32 getCurrentDetail() const { return mCurrentDetail; }
   F32 getCurrentIntraDetail() const { return mCurrentIntraDetail; }
   /// The detail as given, the intra-detail held to 0..1.
   void setCurrentDetail(S32 detail, F32 intraDetail = 1.0f);
   /// By the distance of the shape's centre under the device's view x world.
   S32 selectCurrentDetail(bool ignoreScale = false);
   /// Never -1 on a shape chosen by size that has a detail.
   S32 selectCurrentDetailByDistance(F32 distance);
   S32 selectCurrentDetailByOffset(const Point3F& offset, F32 scale);
   S32 selectDetailByPixelSize(F32 pixelSize);
   S32 selectDetailByErrorTolerance(F32 tolerance);
   /// Whether detail 0 has opaque, and translucent, objects.
   bool hasSolid() const;
   bool hasTranslucency() const;

   // --- rendering (tsShapeInstanceRender.cpp) ----------------------------------------

   /// The current detail with intra-detail 0; nothing at detail -1.
   virtual void render(const Point3F* scale = nullptr);
   virtual void render(S32 detail, F32 intraDetail, const Point3F* scale = nullptr);
   void renderSkeleton(const MatrixF& objectTransform, const Point3F& scale);
   /// Slot 0..127, or -1 (a node out of range, a lifetime not above 0, every
   /// slot used).  A texture name is loaded as a clamped mesh texture.
   S32 addMotionTrail(S32 nodeA, S32 nodeB, const ColorF& color, const char* textureName,
                      F32 lifetime);
   S32 addMotionTrail(S32 nodeA, S32 nodeB, const ColorF& color, const TextureRef& texture,
                      F32 lifetime);
   void removeMotionTrail(S32 slot);
   void updateMotionTrails(F32 dt, const MatrixF& objectTransform, const Point3F& scale);
   void renderMotionTrails();
   const MotionTrail* getMotionTrail(S32 slot) const;
   /// The instance drawn into an RGBA bitmap of its own (alpha from a black
   /// and a white background); null while the window has no size.  The
   /// camera matrix is inverted in place.  The caller owns the bitmap.
   GBitmap* renderSnapshot(U32 width, U32 height, bool mips, MatrixF& cameraTransform, S32 detail,
                           F32 intraDetail, bool highQuality);
   static GBitmap* renderSnapshot(TSShape* shape, U32 width, U32 height, bool mips,
                                  MatrixF& cameraTransform, S32 detail, F32 intraDetail,
                                  bool highQuality);

   // --- collision (tsShapeInstanceCollision.cpp) --------------------------------------
   // Queries on the objects of one detail (normally a collision detail), in
   // object space; a detail of -1 or without objects answers false, an empty
   // result, or does nothing.

   /// Adds the detail's polygons; the list's transform and scale are restored.
   bool buildPolyList(AbstractPolyList* polyList, S32 detail);
   /// Start and end in object space.  A null hit asks only whether anything
   /// is hit (true at the first mesh hit); otherwise the nearest hit, the
   /// later object winning a tie, with an object-space normal and point.
   bool castRay(const Point3F& start, const Point3F& end, RayHit* hit, S32 detail);
   /// Appends the detail's features, carried by matrix.
   bool getFeatures(const MatrixF& matrix, const Point3F& direction, FeatureSet* features,
                    S32 detail);
   /// The detail's point farthest along the direction; (0, 0, 0) when none.
   Point3F support(const Point3F& direction, S32 detail);
   /// The box of the detail's meshes (frame 0) under their node transforms;
   /// a detail without meshes leaves the box at (1e31 .. -1e31), -1 untouched.
   void computeBounds(S32 detail, Box3F& box);
   /// The text dump of hierarchy, details, sequences and materials, with
   /// CR LF line ends (tsShapeDump.cpp).
   void dump(Stream& stream) const;

   // --- nodes and objects ------------------------------------------------------------

   /// node must be a valid index.
   void getNodeTransform(MatrixF* out, S32 node) const;
   /// The object's node transform, the identity for an object without a node.
   const MatrixF* objectNodeTransform(const MeshObjectInstance& object) const;
   S32 findNearestNode(const Point3F& point) const;
   /// Case-sensitive; null when no object has the name.
   MeshObjectInstance* findMeshObject(const char* name);
   void setKeepNodeTransformsLocal(bool keep);
   bool getKeepNodeTransformsLocal() const { return mKeepNodeTransformsLocal; }

   // --- threads (tsThread.cpp) -------------------------------------------------------

   /// Null when the shape has no sequences; else a thread at sequence 0,
   /// position 0, time scale 1.
   TSThread* addThread();
   /// Null does nothing.
   void destroyThread(TSThread* thread);
   TSThread* getThread(S32 n) const;
   S32 getThreadCount() const { return S32(mThreads.size()); }
   /// A cyclic sequence never sits at 1: positions above 0.9999 become it.
   void setSequence(TSThread* thread, S32 sequence, F32 position);
   /// Cross-fades from the current pose over duration seconds (of scaled
   /// time); 0 s or less changes at once.  With continuePlay false the new
   /// sequence holds its position until the transition ends.
   void transitionToSequence(TSThread* thread, S32 sequence, F32 position, F32 duration,
                             bool continuePlay);
   void clearTransition(TSThread* thread);
   bool isInTransition(TSThread* thread) const { return thread->mInTransition; }
   /// The transition position while in transition, else the position.
   F32 getPos(TSThread* thread) const;
   void setPos(TSThread* thread, F32 position);
   F32 getTimeScale(TSThread* thread) const { return thread->mTimeScale; }
   void setTimeScale(TSThread* thread, F32 timeScale) { thread->mTimeScale = timeScale; }
   S32 getSequence(TSThread* thread) const { return thread->mSequence; }
   /// The transition's duration while in transition, else the sequence's.
   F32 getDuration(TSThread* thread) const { return thread->getDuration(); }
   F32 getPlayDuration(TSThread* thread) const;
   S32 getKeyframeCount(TSThread* thread) const;
   S32 getKeyFrame(TSThread* thread) const { return thread->mKeyFrame1; }
   void setKeyFrame(TSThread* thread, S32 keyFrame);
   F32 getTimeInSequence(TSThread* thread) const;
   void setTimeInSequence(TSThread* thread, F32 seconds);
   bool isThreadAtEnd(TSThread* thread) const;
   void setBlendActive(TSThread* thread, bool active) { thread->mBlendSuppressed = !active; }
   bool isBlendActive(TSThread* thread) const { return !thread->mBlendSuppressed; }
   /// Seconds x time scale / duration; a sequence whose duration is not
   /// positive does not move.
   void advanceThreadTime(F32 seconds, TSThread* thread);
   void advanceTime(F32 seconds);
   void advanceByPosition(F32 delta, TSThread* thread) { thread->advancePos(delta); }
   void advanceByPosition(F32 delta);

   // --- animation (tsAnimate.cpp) ----------------------------------------------------

   /// Nothing to do while every subtree's word is clean (a shape standing
   /// still): the check reads no more than the instance's own fields.
   void animate()
   {
      if (!mSubtreesClean)
         animateDetail(mCurrentDetail);
   }
   /// The subtree one detail draws; -1 or a billboard detail does nothing.
   void animateDetail(S32 detail);
   /// Each subtree once, through the first detail that draws it.
   void animateAllSubtrees(bool forceFull);
   /// Node transforms only, of every subtree whose word has 0x01.
   void animateNodeSubtrees(bool forceFull);
   void dirtySubtrees(U32 bits);
   void cleanSubtrees(U32 bits);
   /// mSubtreesClean from the words.
   void noteCleanSubtrees();
   /// Non-blend threads first, higher priority first.
   void sortThreadList();
   /// Bits: 0x01 rotation masked, 0x02/0x04/0x08 x/y/z masked, 0x10 no
   /// blend, 0x20 hands off (always with 0x10), 0x40 callback (with 0x10).
   void setNodeAnimationState(S32 node, U32 state);
   U32 getNodeAnimationState(S32 node) const;
   using NodeCallback = void (*)(TSShapeInstance* instance, MatrixF* transform, S32 node,
                                 void* data);
   void setNodeCallback(NodeCallback callback, void* data)
   {
      mNodeCallback = callback;
      mNodeCallbackData = data;
   }
   bool isVisibilityAnimated(const MeshObjectInstance& object) const;

   /// The ground motion of the ground thread's last advance.
   void animateGround();
   const MatrixF& getGroundTransform() const { return mGroundTransform; }
   /// Identity, then (unless in transition) the motion from start to end.
   void groundDelta(TSThread* thread, F32 start, F32 end, MatrixF* out) const;
   /// In seconds; into groundTransform when out is null.
   void groundDeltaTime(TSThread* thread, F32 startSeconds, F32 endSeconds,
                        MatrixF* out = nullptr);
   bool pickGroundThread();

   // --- triggers (tsAnimate.cpp) -----------------------------------------------------

   /// The first fired trigger of that name (clearing its bit when asked),
   /// with its strings; false writes nothing.
   bool checkAnimTrigger(const char* name, bool clear, StringTableEntry* a = nullptr,
                         StringTableEntry* b = nullptr);
   /// The same by the name's TSShape::animTriggerNameHash, for callers
   /// that ask for fixed names every frame and hash them once.
   bool checkAnimTriggerByHash(S32 nameHash, bool clear, StringTableEntry* a = nullptr,
                               StringTableEntry* b = nullptr);
   /// Indices outside 0 to 255 are ignored.
   void setFiredTrigger(S32 index, bool on);
   bool testFiredTrigger(S32 index, bool clear);
   void clearTriggerStates();
   bool anyFiredTrigger() const;
   bool getLastTriggerPassed() const { return mLastTriggerPassed; }
   void setLastTriggerPassed(bool passed) { mLastTriggerPassed = passed; }
   void setDebugTriggers(bool on) { mDebugTriggers = on; }
   bool getDebugTriggers() const { return mDebugTriggers; }

   void setRenderContext(S32 detail, F32 intraDetail, const Point3F* scale);
   static void clearRenderContext();
   static const TSRenderContext& getRenderContext() { return TSMesh::smRenderContext; }

   // --- class-wide -------------------------------------------------------------------

   static void initStatics();
   static void destroyStatics();

   struct IflMaterialInstance
   {
      const TSShape::IflMaterial* record;
      S32 frame;
   };

   std::vector<MeshObjectInstance> meshObjects;
   /// One per IFL material, only when materials are loaded.
   std::vector<IflMaterialInstance> iflMaterialInstances;
   std::vector<MatrixF> nodeTransforms;
   /// Per node: a game object's mount point held still (1) keeps the world
   /// transform last cached for it while its owner moves.
   std::vector<U8> nodeStationary;
   std::vector<MatrixF> nodeWorldTransforms;
   /// The detail-level cache's record of this instance.
   DetailLevelRecord* detailRecord = nullptr;

   /// Set around render by callers that draw in separate passes.
   static bool smRenderTranslucentOnly;
   static bool smRenderOpaqueOnly;
   /// The texture every mesh draws with instead of its own, when set.
   static TextureRef smOverrideTexture;
   /// The lights meshes are drawn with, narrowed to each mesh's box; none
   /// leaves the lighting as it is.
   static Lighting::Manager* smLightManager;
   static constexpr F32 DetailErrorFactor = 5.0f;
   static constexpr S32 SnapshotSupersampleLimit = 2;

private:
   void setUp(bool loadMaterials);
   void markDetailTextureMeshes();
   friend class TSThread;

   static constexpr S32 FiredTriggerBits = 256;

   void animateNodes(S32 subTree);
   void animateVisibility(S32 subTree);
   void animateFrames(S32 subTree, bool materialFrames);
   void animateIfls();
   /// scaleDone: the nodes whose scale is settled (see tsAnimate.cpp).
   void applyDefaultScales(TSIntegerSet& scaleDone, S32 first, S32 end,
                           const TSThread* poseThread);
   void applyAnimatedScales(const TSThread& thread, TSIntegerSet& scaleDone, S32 first, S32 end);
   void applyTransitions(S32 first, S32 end);
   void applyNodeScales(S32 first, S32 end);
   void applyBlend(const TSThread& thread, S32 first, S32 end);
   /// Stores the last node pass's pose as the start of every running
   /// transition and restarts them for their remaining time.
   void captureTransitionStart();
   void rebuildTransitionSets();
   /// The nodes a transitioning thread had and has join the transition sets.
   void addTransitionNodes(const TSThread& thread);
   /// The first thread whose sequence carries a default pose, or null.
   const TSThread* findPoseThread() const;
   void addGroundMotion(const TSThread& thread, F32 start, F32 end, MatrixF& ground) const;
   /// The shape stores animated scale as arbitrary, else as aligned.
   bool isArbitraryScale() const;
   MatrixF nodeWorldTransform(S32 node, const Point3F& scale) const;
   bool subtreeRange(S32 detail, S32& first, S32& count, S32& firstTranslucent) const;
   /// The objects of a detail's subtree that exist, and its object detail;
   /// false when there are none.
   bool queryRange(S32 detail, S32& first, S32& end, S32& objectDetail) const;
   /// Reports collision-detail objects whose names do not start with Col or LOSCol.
   void checkCollisionNames() const;

   TSShape* mShape = nullptr;
   /// Counted; null for an instance of a plain shape.
   ResourceObj* mShapeResource = nullptr;
   /// Counted; null without materials.
   TSMaterialList* mMaterialList = nullptr;
   S32 mCurrentDetail = 0;
   F32 mCurrentIntraDetail = 1.0f;
   S32 mUseCount = 0;
   bool mKeepNodeTransformsLocal = false;
   bool mScaleAnimated = true;
   bool mDebugTriggers = false;
   bool mLastTriggerPassed = false;
   /// Every word of mSubtreeDirty is 0: set where the words are cleared,
   /// reset where bits are set.
   bool mSubtreesClean = false;
   std::vector<U32> mSubtreeDirty;

   std::vector<TSThread*> mThreads; ///< owned
   std::vector<TSThread*> mTransitioningThreads;
   TSIntegerSet mTransitionRotationNodes;
   TSIntegerSet mTransitionTranslationNodes;
   TSIntegerSet mTransitionScaleNodes;
   TSIntegerSet mMaskedRotationNodes;
   TSIntegerSet mMaskedPosXNodes;
   TSIntegerSet mMaskedPosYNodes;
   TSIntegerSet mMaskedPosZNodes;
   TSIntegerSet mNoBlendNodes;
   TSIntegerSet mHandsOffNodes;
   TSIntegerSet mCallbackNodes;
   U32 mFiredTriggers[FiredTriggerBits / 32] = {};
   NodeCallback mNodeCallback = nullptr;
   void* mNodeCallbackData = nullptr;
   std::vector<Quat16> mTransitionStartRotations;
   std::vector<Point3F> mTransitionStartTranslations;
   std::vector<Point3F> mTransitionStartScales;
   std::vector<Quat16> mTransitionStartScaleRotations;
   MatrixF mGroundTransform;
   TSThread* mGroundThread = nullptr;
   TextureRef mEnvironmentMap;
   bool mEnvironmentMapOn = false;
   F32 mEnvironmentMapAlpha = 0.0f;
   std::unique_ptr<MotionTrail> mMotionTrails[MaxMotionTrails];
};
