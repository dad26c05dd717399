#pragma once
// SceneState: the record of one render pass of a scene graph.
//
// It holds the camera (position, forward axis, view matrix), the frustum and
// viewport of every zone seen in the pass (SceneZoneState), the distances
// that limit and fog the view, the render images objects queue
// (sceneRenderImage.h) and child states for views through transform portals.
// renderScene makes the root state, traverseZones fills it, renderStateTree
// draws it.
//
// Camera space: X right, Y forward, Z up.  A frustum is (left, right,
// bottom, top) at the near distance.  Its far corners, scaled by far / near
// and carried into the world by the inverse view matrix, give five planes
// (buildFrustumPlanes): four sides through the eye and the far plane, each
// with the inside of the frustum on its positive side.  A zone's five clip
// planes are built the first time a visibility test in the pass needs them.
//
// Visibility (isObjectRendered): an object is drawn when, in one of its
// zones that is seen this pass, its box lies inside all five clip planes.
// The box test projects the object's render-space box on each normal: with
// d the centre's distance and r the sum of the half extents' projections,
// d <= -r is outside (a box touching a plane from behind is outside).
//
// Main thread only.

#include "math/mBox.h"
#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mPlane.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "sceneGraph/sceneRenderImage.h"

#include <vector>

class SceneObject;
class SceneState;

/// What one global zone looks like in a pass.
struct SceneZoneState
{
   static constexpr U32 ClipPlaneCount = 5;

   /// The zone is seen in this pass.
   bool render = false;
   /// Left, right, bottom, top at the near distance, in camera space.
   F64 frustum[4] = {0.0, 0.0, 0.0, 0.0};
   /// In the render device's viewport units (window pixels).
   RectI viewport;
   bool clipPlanesValid = false;
   PlaneF clipPlanes[ClipPlaneCount];
};

/// A transform portal a zone manager queued: the traversal continues behind
/// it in a child state.
struct PortalRecord
{
   SceneObject* owner;
   U32 portalIndex;
   /// The zone whose state gives the portal's frustum.
   U32 zone;
   /// Where the traversal behind the portal starts.
   Point3F startPoint;
   bool flipCull;
};

/// The view volume of one traversal, for the container search.
struct QueryFrustum
{
   /// The far corners of the base frustum, in the world.
   Point3F corners[4];
   Point3F cameraPosition;
   F32 visibleDistanceSq = 0.0f;
   /// Around the camera position and the four corners.
   Box3F box;
   std::vector<SceneObject*> candidates;
   PlaneF planes[SceneZoneState::ClipPlaneCount];
   SceneState* state = nullptr;
};

/// The five planes of a frustum from the eye and its far corners (left top,
/// left bottom, right top, right bottom), inside positive.  A plane whose
/// three points give no normal becomes horizontal through its first point.
void buildFrustumPlanes(PlaneF planes[SceneZoneState::ClipPlaneCount], const Point3F& eye,
                        const Point3F corners[4]);

class SceneState
{
public:
   /// The images of the lists are kept in capacity ahead of queuing.
   static constexpr U32 OpaqueReserve = 128;
   static constexpr U32 TreeReserve = 128;
   static constexpr U32 SideReserve = 32;
   static constexpr U32 NodeReserve = 64;

   /// fogScale comes from the two distances (1000 when they are equal).
   SceneState(SceneState* parent, U32 zoneCount, F64 left, F64 right, F64 bottom, F64 top,
              F64 nearDistance, F64 farDistance, const RectI& viewport,
              const Point3F& cameraPosition, const Point3F& cameraForward,
              const MatrixF& viewMatrix, F32 fogDistance, F32 visibleDistance,
              const ColorF& fogColor, F32 visibilityScale);
   /// Deletes the child states and every image queued.
   ~SceneState();
   SceneState(const SceneState&) = delete;
   SceneState& operator=(const SceneState&) = delete;

   /// Empties the state (images and child states deleted, portals dropped)
   /// and sets it up as the constructor does, keeping the lists' room: the
   /// scene graph reuses one root state from frame to frame.
   void restart(SceneState* parent, U32 zoneCount, F64 left, F64 right, F64 bottom, F64 top,
                F64 nearDistance, F64 farDistance, const RectI& viewport,
                const Point3F& cameraPosition, const Point3F& cameraForward,
                const MatrixF& viewMatrix, F32 fogDistance, F32 visibleDistance,
                const ColorF& fogColor, F32 visibilityScale);
   /// Deletes the images and child states and drops the portals.
   void clear();

   // --- visibility ---------------------------------------------------------------------

   /// Whether the object is seen in one of its zones this pass (see the top
   /// of this file); a global-bounds object in any seen zone is.
   bool isObjectRendered(const SceneObject* object);
   /// Whether the object's render box lies wholly behind one of the planes.
   static bool isBoxOutside(const SceneObject* object, const PlaneF* planes, U32 count);
   void buildZoneClipPlanes(SceneZoneState& zone);
   /// The query's corners, planes and box from the base frustum.
   void buildQueryFrustum(QueryFrustum& query);
   /// Appends the object to the candidates unless one query plane rejects it.
   void testQueryFrustum(SceneObject* object, QueryFrustum& query);

   // --- fog ----------------------------------------------------------------------------

   /// 0 up to the fog distance, rising to 1 (with zero slope) at the visible
   /// distance, 1 beyond it.  The height only matters with fog volumes,
   /// which this engine has none of.
   F32 getHaze(F32 distance, F32 heightDifference) const;
   /// Every box passes: without fog volumes the distance limit alone culls.
   bool passesFog(F32 distance, F32 boxTop, F32 boxBottom) const { return true; }

   // --- drawing ------------------------------------------------------------------------

   /// The projection and viewport of the pass.
   void setupBaseProjection();
   /// The projection and viewport covering the zones the object is seen in.
   void setupObjectProjection(const SceneObject* object);
   /// The image's sort point: the centre of the object's world box.
   void setImageRefPoint(const SceneObject* object, SceneRenderImage* image) const;
   /// Takes the image over and files it by its sort members.
   void insertRenderImage(SceneRenderImage* image);
   /// The prepRenderImage of an object that draws as one opaque image: the
   /// image is queued the first time this state asks with the key, when the
   /// object is seen.
   void queueOpaqueImage(SceneObject* object, U32 stateKey);
   /// The same for an object drawn as one translucent image after all the
   /// others (SortTypeEnd: weather).
   void queueEndImage(SceneObject* object, U32 stateKey);
   /// Sorts and draws every image, calling back each image's object.
   void drawImages();
   void buildTranslucentTree();
   /// Files a plane image down the tree from the node; the owner copy is the
   /// one drawn.
   void insertPlaneImage(U32 node, SceneRenderImage* image, bool owner);
   void drawTranslucentTree(U32 node);

   // --- portals ------------------------------------------------------------------------

   void queuePortal(SceneObject* owner, U32 portalIndex, U32 zone, const Point3F& startPoint,
                    bool flipCull);
   void setPortalOwner(SceneObject* owner, S32 portalIndex);
   void addChild(SceneState* child) { mChildren.push_back(child); }
   void setFlipCull(bool flip) { mFlipCull = flip; }

   /// Takes a destroyed object out of the pass: its images are skipped.
   void forgetObject(const SceneObject* object);

   // --- what the pass knows -------------------------------------------------------------

   SceneState* getParent() const { return mParent; }
   SceneZoneState& getBaseZoneState() { return mBaseZoneState; }
   const SceneZoneState& getBaseZoneState() const { return mBaseZoneState; }
   U32 getZoneCount() const { return U32(mZoneStates.size()); }
   /// Zone numbers at or beyond the count name no zone: null.
   SceneZoneState* getZoneState(U32 zone)
   {
      return zone < mZoneStates.size() ? &mZoneStates[zone] : nullptr;
   }
   const Point3F& getCameraPosition() const { return mCameraPosition; }
   const Point3F& getCameraForward() const { return mCameraForward; }
   const MatrixF& getViewMatrix() const { return mViewMatrix; }
   F64 getNearDistance() const { return mNearDistance; }
   F64 getFarDistance() const { return mFarDistance; }
   /// For an object that sets up its own projection beyond the pass's.
   void setFarDistance(F64 distance) { mFarDistance = distance; }
   F32 getVisibilityScale() const { return mVisibilityScale; }
   F32 getFogDistance() const { return mFogDistance; }
   F32 getVisibleDistance() const { return mVisibleDistance; }
   F32 getFogScale() const { return mFogScale; }
   const ColorF& getFogColor() const { return mFogColor; }
   bool getFlipCull() const { return mFlipCull; }
   SceneObject* getPortalOwner() const { return mPortalOwner; }
   S32 getPortalIndex() const { return mPortalIndex; }
   const std::vector<SceneState*>& getChildren() const { return mChildren; }
   const std::vector<PortalRecord>& getPortals() const { return mPortals; }

   const std::vector<SceneRenderImage*>& getOpaqueImages() const { return mOpaqueImages; }
   const std::vector<SceneRenderImage*>& getPlaneImages() const { return mPlaneImages; }
   const std::vector<SceneRenderImage*>& getPointImages() const { return mPointImages; }
   const std::vector<SceneRenderImage*>& getPreTreeImages() const { return mPreTreeImages; }
   const std::vector<SceneRenderImage*>& getPostTreeImages() const { return mPostTreeImages; }
   const std::vector<TranslucentNode>& getTranslucentTree() const { return mTranslucentTree; }

private:
   void setup(SceneState* parent, U32 zoneCount, F64 left, F64 right, F64 bottom, F64 top,
              F64 nearDistance, F64 farDistance, const RectI& viewport,
              const Point3F& cameraPosition, const Point3F& cameraForward,
              const MatrixF& viewMatrix, F32 fogDistance, F32 visibleDistance,
              const ColorF& fogColor, F32 visibilityScale);
   /// The four far corners of a frustum, in the world.
   void computeFarCorners(const F64* frustum, Point3F corners[4]) const;
   /// Loads a projection of the frustum and the viewport.
   void loadProjection(const F64* frustum, const RectI& viewport) const;
   /// Calls back the objects of the images in order (skipping forgotten ones).
   static void renderImages(SceneState* state, SceneRenderImage* const* images, size_t count);
   /// Draws one leaf's chain, sorted.
   void drawLeaf(SceneRenderImage* chain);

   std::vector<TranslucentNode> mTranslucentTree;
   std::vector<SceneZoneState> mZoneStates;
   std::vector<SceneRenderImage*> mOpaqueImages;
   std::vector<SceneRenderImage*> mPlaneImages;
   std::vector<SceneRenderImage*> mPointImages;
   std::vector<SceneRenderImage*> mPreTreeImages;
   std::vector<SceneRenderImage*> mPostTreeImages;
   std::vector<SceneState*> mChildren;
   std::vector<PortalRecord> mPortals;
   /// Scratch of the tree walks and the leaf sort, kept for reuse.
   std::vector<SceneRenderImage*> mLeafImages;
   std::vector<U32> mNodeStack;

   SceneZoneState mBaseZoneState;
   Point3F mCameraPosition;
   Point3F mCameraForward;
   F64 mNearDistance = 0.0;
   F64 mFarDistance = 0.0;
   F32 mVisibilityScale = 1.0f;
   SceneState* mParent = nullptr;
   SceneObject* mPortalOwner = nullptr;
   S32 mPortalIndex = -1;
   ColorF mFogColor;
   F32 mFogDistance = 0.0f;
   F32 mVisibleDistance = 0.0f;
   F32 mFogScale = 0.0f;
   bool mFlipCull = false;
   MatrixF mViewMatrix;
   /// The inverse of the view matrix: camera space to the world.
   MatrixF mCameraToWorld;
};
