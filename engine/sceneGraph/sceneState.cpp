// SceneState: construction, zone clip planes, the visibility and query tests,
// haze and the projections objects draw with.  The image lists and their
// drawing are in sceneDrawImages.cpp.
#include "sceneGraph/sceneState.h"

#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

/// Below this a point lies behind a plane.
constexpr F32 PlaneEpsilon = 0.005f;

/// The plane through p with normal (a - p) x (b - p), horizontal through p
/// when the three points give no normal.
PlaneF planeThrough(const Point3F& p, const Point3F& a, const Point3F& b)
{
   // The order of a and b decides which way the normal faces, so swapping them turns the plane
   // round. buildFrustumPlanes picks its arguments with this in mind.
   Point3F normal = mCross(a - p, b - p);
   const F32 length = normal.len();
   // Coincident or collinear points give length 0, which the division below could not take. The
   // negated test also catches a length that is not a number.
   if (!(length > 0.0f))
      return PlaneF(0.0f, 0.0f, 1.0f, -p.z);
   normal *= 1.0f / length;
   return PlaneF(p, normal);
}

} // namespace

// Fills the planes in the order left, top, right, bottom, far, for corners given as left-top,
// left-bottom, right-top, right-bottom. The four side planes all pass through the eye and there is
// no near plane, so what lies between the eye and the near distance still counts as inside.
void buildFrustumPlanes(PlaneF planes[SceneZoneState::ClipPlaneCount], const Point3F& eye,
                        const Point3F corners[4])
{
   planes[0] = planeThrough(corners[0], eye, corners[1]);
   planes[1] = planeThrough(corners[2], eye, corners[0]);
   planes[2] = planeThrough(corners[3], eye, corners[2]);
   planes[3] = planeThrough(corners[1], eye, corners[3]);
   // The far plane comes from the corners alone, so the eye's side of it shows whether the winding
   // is mirrored.
   planes[4] = planeThrough(corners[2], corners[0], corners[3]);
   // A mirrored frustum winds the other way: turn every plane so that the
   // inside is positive.
   if (planes[4].distToPlane(eye) <= -PlaneEpsilon)
      for (U32 i = 0; i < SceneZoneState::ClipPlaneCount; ++i)
         planes[i] = PlaneF(-planes[i].x, -planes[i].y, -planes[i].z, -planes[i].d);
}

// --- construction ------------------------------------------------------------------------

SceneState::SceneState(SceneState* parent, U32 zoneCount, F64 left, F64 right, F64 bottom,
                       F64 top, F64 nearDistance, F64 farDistance, const RectI& viewport,
                       const Point3F& cameraPosition, const Point3F& cameraForward,
                       const MatrixF& viewMatrix, F32 fogDistance, F32 visibleDistance,
                       const ColorF& fogColor, F32 visibilityScale)
{
   // Room is reserved only at construction. A restarted state empties its lists but keeps their
   // capacity, so reusing one state saves allocations.
   mTranslucentTree.reserve(NodeReserve);
   mOpaqueImages.reserve(OpaqueReserve);
   mPlaneImages.reserve(TreeReserve);
   mPointImages.reserve(TreeReserve);
   mPreTreeImages.reserve(SideReserve);
   mPostTreeImages.reserve(SideReserve);
   setup(parent, zoneCount, left, right, bottom, top, nearDistance, farDistance, viewport,
         cameraPosition, cameraForward, viewMatrix, fogDistance, visibleDistance, fogColor,
         visibilityScale);
}

SceneState::~SceneState() { clear(); }

// Makes a used state ready for another pass. clear must come first: setup does not touch the
// children, image lists or portals, so leftovers of the last pass would be drawn again.
void SceneState::restart(SceneState* parent, U32 zoneCount, F64 left, F64 right, F64 bottom,
                         F64 top, F64 nearDistance, F64 farDistance, const RectI& viewport,
                         const Point3F& cameraPosition, const Point3F& cameraForward,
                         const MatrixF& viewMatrix, F32 fogDistance, F32 visibleDistance,
                         const ColorF& fogColor, F32 visibilityScale)
{
   clear();
   setup(parent, zoneCount, left, right, bottom, top, nearDistance, farDistance, viewport,
         cameraPosition, cameraForward, viewMatrix, fogDistance, visibleDistance, fogColor,
         visibilityScale);
}

// Children and images are owned here. Deleting a child runs its own clear, so the whole tree of
// states below goes too. An image must be in only one of the five lists, or it would be deleted
// twice.
void SceneState::clear()
{
   for (SceneState* child : mChildren)
      delete child;
   mChildren.clear();
   for (auto* list : {&mOpaqueImages, &mPlaneImages, &mPointImages, &mPreTreeImages,
                      &mPostTreeImages})
   {
      for (SceneRenderImage* image : *list)
         delete image;
      list->clear();
   }
   mPortals.clear();
   mTranslucentTree.clear();
   // The tree is not left empty: node 0 is its root, and a new node is a leaf until a plane splits
   // it.
   mTranslucentTree.emplace_back();
}

void SceneState::setup(SceneState* parent, U32 zoneCount, F64 left, F64 right, F64 bottom,
                       F64 top, F64 nearDistance, F64 farDistance, const RectI& viewport,
                       const Point3F& cameraPosition, const Point3F& cameraForward,
                       const MatrixF& viewMatrix, F32 fogDistance, F32 visibleDistance,
                       const ColorF& fogColor, F32 visibilityScale)
{
   mParent = parent;
   // Each zone gets a fresh state, so neither visibility marks nor clip planes carry over from an
   // earlier pass.
   mZoneStates.assign(zoneCount, SceneZoneState());
   // The constructor gets here without clear having run, so the root leaf is made here as well.
   mTranslucentTree.clear();
   mTranslucentTree.emplace_back();

   mBaseZoneState = SceneZoneState();
   // The order left, right, bottom, top is fixed: computeFarCorners, loadProjection and
   // setupObjectProjection index the array by it.
   const F64 frustum[4] = {left, right, bottom, top};
   std::copy(frustum, frustum + 4, mBaseZoneState.frustum);
   mBaseZoneState.viewport = viewport;

   mCameraPosition = cameraPosition;
   mCameraForward = cameraForward;
   mNearDistance = nearDistance;
   mFarDistance = farDistance;
   mVisibilityScale = visibilityScale;
   mPortalOwner = nullptr;
   mPortalIndex = -1;
   mFlipCull = false;
   mFogColor = fogColor;
   mFogDistance = fogDistance;
   mVisibleDistance = visibleDistance;
   // One over the width of the haze band: fog at 250 and visible at 5000 give 1/4750. Equal
   // distances would divide by zero; the 1000 stands in there, and getHaze returns 0 or 1 before
   // using it.
   mFogScale = visibleDistance != fogDistance ? 1.0f / (visibleDistance - fogDistance) : 1000.0f;
   mViewMatrix = viewMatrix;
   mCameraToWorld = viewMatrix;
   mCameraToWorld.inverse();
}

// --- visibility --------------------------------------------------------------------------

void SceneState::computeFarCorners(const F64* frustum, Point3F corners[4]) const
{
   // The frustum's sides are measured at the near distance, so similar triangles scale them to the
   // far one. With near 0.1 and far 1000 the ratio is 10000, and a left of -0.1 becomes -1000. The
   // near distance must not be zero.
   const F64 ratio = mFarDistance / mNearDistance;
   const F32 left = F32(frustum[0] * ratio), right = F32(frustum[1] * ratio);
   const F32 bottom = F32(frustum[2] * ratio), top = F32(frustum[3] * ratio);
   const F32 far = F32(mFarDistance);
   // Camera space has x to the right, y forward and z up. buildFrustumPlanes depends on this order
   // of corners.
   corners[0] = mCameraToWorld.mulP(Point3F(left, far, top));
   corners[1] = mCameraToWorld.mulP(Point3F(left, far, bottom));
   corners[2] = mCameraToWorld.mulP(Point3F(right, far, top));
   corners[3] = mCameraToWorld.mulP(Point3F(right, far, bottom));
}

// The planes are a cache of the zone's frustum. Code that changes the frustum afterwards must
// reset clipPlanesValid, since isObjectRendered rebuilds only when it is false.
void SceneState::buildZoneClipPlanes(SceneZoneState& zone)
{
   Point3F corners[4];
   computeFarCorners(zone.frustum, corners);
   buildFrustumPlanes(zone.clipPlanes, mCameraPosition, corners);
   zone.clipPlanesValid = true;
}

// Tests the oriented box against one plane at a time and reports outside only when it lies wholly
// behind a single plane. A box near a frustum edge can be out of view and still pass, which costs
// some drawing but loses nothing visible.
bool SceneState::isBoxOutside(const SceneObject* object, const PlaneF* planes, U32 count)
{
   const Box3F& box = object->getObjBox();
   const Point3F& scale = object->getScale();
   const Point3F half = (box.max - box.min) * 0.5f;
   const MatrixF& transform = object->getRenderTransform();
   // The scale is applied in object space before the transform, and again to the half extents
   // below.
   const Point3F centre = transform.mulP(Point3F(box.getCenter().x * scale.x,
                                                 box.getCenter().y * scale.y,
                                                 box.getCenter().z * scale.z));
   const Point3F xHalf = transform.getColumn3(0) * (half.x * scale.x);
   const Point3F yHalf = transform.getColumn3(1) * (half.y * scale.y);
   const Point3F zHalf = transform.getColumn3(2) * (half.z * scale.z);
   for (U32 i = 0; i < count; ++i)
   {
      const Point3F normal = planes[i].getNormal();
      const F32 d = planes[i].distToPlane(centre);
      // The box's reach along the plane normal. Half extents 2, 1, 1 on the world axes and normal
      // (1, 0, 0) give r = 2: a centre at d = -1.5 is kept, one at d = -3 is outside.
      const F32 r = std::fabs(mDot(normal, xHalf)) + std::fabs(mDot(normal, yHalf)) +
                    std::fabs(mDot(normal, zHalf));
      // Written so that a box that is not a number counts as outside.
      if (!(d > -r))
         return true;
   }
   return false;
}

// One rendered zone whose planes the box reaches is enough. An object without zone references is
// not rendered, even with global bounds.
bool SceneState::isObjectRendered(const SceneObject* object)
{
   for (const SceneObjectRef* ref = object->getZoneRefHead(); ref; ref = ref->nextInObj)
   {
      SceneZoneState* zone = getZoneState(ref->zone);
      if (!zone || !zone->render)
         continue;
      if (!zone->clipPlanesValid)
         buildZoneClipPlanes(*zone);
      if (object->isGlobalBounds())
         return true;
      if (!isBoxOutside(object, zone->clipPlanes, SceneZoneState::ClipPlaneCount))
         return true;
   }
   return false;
}

void SceneState::buildQueryFrustum(QueryFrustum& query)
{
   computeFarCorners(mBaseZoneState.frustum, query.corners);
   query.cameraPosition = mCameraPosition;
   buildFrustumPlanes(query.planes, mCameraPosition, query.corners);
   // Starting from the eye and growing over the four far corners encloses the whole view pyramid,
   // so a search by this box misses nothing inside it.
   Box3F box(mCameraPosition, mCameraPosition);
   for (const Point3F& c : query.corners)
   {
      box.min = Point3F(std::min(box.min.x, c.x), std::min(box.min.y, c.y), std::min(box.min.z, c.z));
      box.max = Point3F(std::max(box.max.x, c.x), std::max(box.max.y, c.y), std::max(box.max.z, c.z));
   }
   query.box = box;
   query.state = this;
}

// Coarser than isObjectRendered: it uses the pass's base frustum and ignores zones. Objects are
// appended without a check for duplicates.
void SceneState::testQueryFrustum(SceneObject* object, QueryFrustum& query)
{
   if (object->isGlobalBounds() ||
       !isBoxOutside(object, query.planes, SceneZoneState::ClipPlaneCount))
      query.candidates.push_back(object);
}

// --- fog -----------------------------------------------------------------------------------

F32 SceneState::getHaze(F32 distance, F32) const
{
   if (distance <= mFogDistance)
      return 0.0f;
   if (distance > mVisibleDistance)
      return 1.0f;
   // t runs from 0 at the fog distance to 1 at the visible distance, and the curve rises fast,
   // then flattens. With 250 and 5000, a distance of 2625 gives t = 0.5 and haze 0.75.
   const F32 t = (distance - mFogDistance) * mFogScale;
   const F32 haze = 1.0f - (t - 1.0f) * (t - 1.0f);
   return haze > 1.0f ? 1.0f : haze;
}

// --- projections ---------------------------------------------------------------------------

void SceneState::loadProjection(const F64* frustum, const RectI& viewport) const
{
   loadIdentityMatrix(MatrixProjection);
   setFrustum(F32(frustum[0]), F32(frustum[1]), F32(frustum[2]), F32(frustum[3]),
              F32(mNearDistance), F32(mFarDistance), isOrthoProjection());
   setViewportRect(RectF(F32(viewport.point.x), F32(viewport.point.y), F32(viewport.extent.x),
                         F32(viewport.extent.y)));
}

void SceneState::setupBaseProjection()
{
   loadProjection(mBaseZoneState.frustum, mBaseZoneState.viewport);
}

// An object may span several rendered zones but is drawn with one projection, so this takes the
// smallest frustum and viewport that enclose those of all its rendered zones.
void SceneState::setupObjectProjection(const SceneObject* object)
{
   F64 frustum[4] = {0.0, 0.0, 0.0, 0.0};
   RectI viewport;
   bool any = false;
   for (const SceneObjectRef* ref = object->getZoneRefHead(); ref; ref = ref->nextInObj)
   {
      const SceneZoneState* zone = getZoneState(ref->zone);
      if (!zone || !zone->render)
         continue;
      // The first zone is copied, not merged: the zeros in frustum would otherwise pull an
      // off-centre view out to the axis.
      if (!any)
      {
         std::copy(zone->frustum, zone->frustum + 4, frustum);
         viewport = zone->viewport;
         any = true;
         continue;
      }
      frustum[0] = std::min(frustum[0], zone->frustum[0]);
      frustum[1] = std::max(frustum[1], zone->frustum[1]);
      frustum[2] = std::min(frustum[2], zone->frustum[2]);
      frustum[3] = std::max(frustum[3], zone->frustum[3]);
      // Viewports hold a corner and an extent, so they are merged as edges. Spans starting at 0
      // and 50, each 100 wide, give 0 to 150.
      const S32 x0 = std::min(viewport.point.x, zone->viewport.point.x);
      const S32 y0 = std::min(viewport.point.y, zone->viewport.point.y);
      const S32 x1 = std::max(viewport.point.x + viewport.extent.x,
                              zone->viewport.point.x + zone->viewport.extent.x);
      const S32 y1 = std::max(viewport.point.y + viewport.extent.y,
                              zone->viewport.point.y + zone->viewport.extent.y);
      viewport = RectI(x0, y0, x1 - x0, y1 - y0);
   }
   // Callers ask only for objects that passed isObjectRendered; one that did
   // not gets the pass's own projection.
   if (!any)
   {
      setupBaseProjection();
      return;
   }
   loadProjection(frustum, viewport);
}

void SceneState::setImageRefPoint(const SceneObject* object, SceneRenderImage* image) const
{
   // The first point is the sort point of translucent images and starts uninitialised, so it must
   // be set before the image's distance is measured.
   image->points[0] = object->getWorldBox().getCenter();
}

// --- portals -------------------------------------------------------------------------------

void SceneState::queuePortal(SceneObject* owner, U32 portalIndex, U32 zone,
                             const Point3F& startPoint, bool flipCull)
{
   // Only records the portal; nothing is traversed here, and the owner is kept as a plain pointer.
   mPortals.push_back(PortalRecord{owner, portalIndex, zone, startPoint, flipCull});
}

void SceneState::setPortalOwner(SceneObject* owner, S32 portalIndex)
{
   mPortalOwner = owner;
   mPortalIndex = portalIndex;
}
