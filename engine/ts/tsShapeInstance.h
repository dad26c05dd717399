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
// parent.  Until animation threads exist the pose is the shape's default.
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

#include <memory>
#include <vector>

class GBitmap;
namespace Lighting {
class Manager;
}
class ResourceObj;
class Shader;
class TSMaterialList;
class TSShape;
struct DetailLevelRecord;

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

   // --- nodes and objects ------------------------------------------------------------

   /// node must be a valid index.
   void getNodeTransform(MatrixF* out, S32 node) const;
   S32 findNearestNode(const Point3F& point) const;
   /// Case-sensitive; null when no object has the name.
   MeshObjectInstance* findMeshObject(const char* name);
   void setKeepNodeTransformsLocal(bool keep);
   bool getKeepNodeTransformsLocal() const { return mKeepNodeTransformsLocal; }
   /// Recomputes every subtree's node transforms and object states.
   void animateAllSubtrees(bool forceFull);

   void setRenderContext(S32 detail, F32 intraDetail, const Point3F* scale);
   static void clearRenderContext();
   static const TSRenderContext& getRenderContext() { return TSMesh::smRenderContext; }

   // --- class-wide -------------------------------------------------------------------

   static void initStatics();
   static void destroyStatics();

   std::vector<MeshObjectInstance> meshObjects;
   std::vector<MatrixF> nodeTransforms;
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
   /// The default pose of the nodes of one subtree, then its objects' states.
   void animateSubtree(S32 subTree);
   MatrixF nodeWorldTransform(S32 node, const Point3F& scale) const;
   bool subtreeRange(S32 detail, S32& first, S32& count, S32& firstTranslucent) const;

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
   std::vector<U32> mSubtreeDirty;
   std::unique_ptr<MotionTrail> mMotionTrails[MaxMotionTrails];
};
