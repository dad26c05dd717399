// Rendering a scene graph: the camera from the render device, the traversal
// of the visible zones, the render query over the container, the shadow
// passes and the drawing of the state tree.
#include "render/draw2D.h"
#include "render/frustum.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/sceneObjectContainer.h"

#include <algorithm>
#include <cmath>

namespace {

/// The render-instance list's frame, bracketing each traversal (the shape
/// layer registers it).
void (*sBeginRenderListFrame)() = nullptr;
void (*sEndRenderListFrame)() = nullptr;

/// The graph whose renderScene runs: what a destroyed object must be taken
/// out of.
SceneGraph* sRenderingGraph = nullptr;

/// The search box grows by this on every side.
constexpr F32 SearchBoxMargin = 5.0f;

/// The visibility scale within 0.5 to 1 (not a number counts as 0.5).
F32 clampedVisibilityScale(F32 scale)
{
   if (scale > 1.0f)
      return 1.0f;
   // A scale that is not a number fails this test as well as the one above and so ends at 0.5;
   // asking for scale < 0.5 first would let it through.
   return scale >= 0.5f ? scale : 0.5f;
}

/// From the point to the nearest point of the box, squared.
F32 distanceSqToBox(const Point3F& p, const Box3F& box)
{
   F32 sum = 0.0f;
   for (S32 axis = 0; axis < 3; ++axis)
   {
      const F32 v = p[axis];
      // An axis on which the point lies between the two faces adds nothing, so a point inside the
      // box is at distance 0. With the box from 2 to 6 on an axis and the point at 9, that axis
      // adds 3 * 3 = 9.
      const F32 d = v < box.min[axis] ? box.min[axis] - v : (v > box.max[axis] ? v - box.max[axis] : 0.0f);
      sum += d * d;
   }
   return sum;
}

// What the container search hands its callback through the void pointer, since a lambda passed as
// a plain function cannot capture. It lives on the stack of traverseZones, so it is good only for
// the length of the search.
struct SearchKey
{
   QueryFrustum* query;
   SceneState* state;
};

} // namespace

// Either hook may be null; renderScene tests each one before calling it. The pair is shared by all
// graphs.
void SceneGraph::setRenderListHooks(void (*beginFrame)(), void (*endFrame)())
{
   sBeginRenderListFrame = beginFrame;
   sEndRenderListFrame = endFrame;
}

// Nulls the object in the candidates of every pass of the rendering graph, nested ones included.
// Entries are overwritten, not erased, because traverseZones may be walking the same list by index
// and skips nulls. Outside renderScene there is nothing to do.
void SceneGraph::forgetDestroyedObject(SceneObject* object)
{
   SceneGraph* graph = sRenderingGraph;
   if (!graph)
      return;
   for (const auto& pass : graph->mPasses)
   {
      for (QueryFrustum& query : pass->queries)
         std::replace(query.candidates.begin(), query.candidates.end(), object,
                      static_cast<SceneObject*>(nullptr));
      if (pass->rootState)
         pass->rootState->forgetObject(object);
   }
}

// The scratch of the innermost running renderScene: the first call uses level 0, a call nested in
// it level 1. Each entry is held by pointer, so a reference to an outer pass stays valid when a
// nested one makes the vector grow.
SceneGraph::PassScratch& SceneGraph::currentPass()
{
   const U32 level = mPassesRunning ? mPassesRunning - 1 : 0;
   while (mPasses.size() <= level)
      mPasses.push_back(std::make_unique<PassScratch>());
   return *mPasses[level];
}

// Runs one whole pass: camera and viewport from the render device, root state, traversal, shadow
// preparation, drawing, clean-up. The view matrix, frustum and viewport must be set on the device
// beforehand.
void SceneGraph::renderScene(U32 objectMask)
{
   const F32 scale = clampedVisibilityScale(getVisibilityScale());
   // Stored back because traverseZones reads the scale from the graph again and must get the
   // clamped value.
   setVisibilityScale(scale);

   MatrixF view;
   getMatrix(MatrixView, &view);
   MatrixF cameraToWorld = view;
   cameraToWorld.inverse();
   const Point3F cameraPosition = cameraToWorld.getPosition();
   // Column 1 is the camera's Y axis, which points forward in camera space.
   const Point3F cameraForward = cameraToWorld.getColumn3(1);
   mCameraPosition = cameraPosition;

   F32 left, right, bottom, top, nearDistance;
   getFrustum(&left, &right, &bottom, &top, &nearDistance, nullptr);
   const RectF area = getViewportRect();
   const RectI viewport(S32(std::lround(area.point.x)), S32(std::lround(area.point.y)),
                        S32(std::lround(area.extent.x)), S32(std::lround(area.extent.y)));

   // Serves as both the visible distance and the far distance of the root state: 800 at a scale of
   // 0.5 gives 400.
   const F32 visibleDistance = mVisibleDistance * scale;
   // Must come before currentPass, which picks the scratch by this count; otherwise a nested call
   // would restart the state its caller is still using.
   ++mPassesRunning;
   PassScratch& pass = currentPass();
   std::unique_ptr<SceneState>& rootState = pass.rootState;
   if (!rootState)
      rootState.reset(new SceneState(nullptr, mZoneEnd, left, right, bottom, top, nearDistance,
                                     visibleDistance, viewport, cameraPosition, cameraForward,
                                     view, mFogDistance * scale, visibleDistance, mFogColor,
                                     scale));
   else
      rootState->restart(nullptr, mZoneEnd, left, right, bottom, top, nearDistance,
                         visibleDistance, viewport, cameraPosition, cameraForward, view,
                         mFogDistance * scale, visibleDistance, mFogColor, scale);
   SceneState* state = rootState.get();

   // A renderScene started from within another one puts the outer graph back when it ends.
   SceneGraph* outer = sRenderingGraph;
   sRenderingGraph = this;
   U32 zone;
   SceneObject* start = findZoneAt(cameraPosition, zone);
   if (sBeginRenderListFrame)
      sBeginRenderListFrame();
   if (start)
      traverseZones(state, start, zone, 1, objectMask);
   if (sEndRenderListFrame)
      sEndRenderListFrame();

   prepShadowPasses(state);
   renderStateTree(state);
   // Deletes the images and child states now, so that none of them keeps an object pointer between
   // frames; the lists keep their room for the next restart.
   state->clear();
   for (QueryFrustum& query : pass.queries)
      query.candidates.clear();
   --mPassesRunning;
   sRenderingGraph = outer;
}

// Fills one state: settles the root zone manager, searches the container for candidates, prepares
// them with zone managers first, then recurses through the portals queued meanwhile. renderScene
// starts it at depth 1.
void SceneGraph::traverseZones(SceneState* state, SceneObject* startObject, U32 startZone,
                               U32 depth, U32 objectMask)
{
   const U32 key = nextTraversalKey();
   const SceneZoneState savedBase = state->getBaseZoneState();

   // Traversal roots: a root that asks to go on hands over to the manager
   // of the zone it stands in (a sound chain is no longer than the managers).
   for (size_t steps = 0; startObject && steps < mZoneManagers.size(); ++steps)
   {
      if (!startObject->prepRenderImage(state, key, startZone, true))
         break;
      if (!nextTraversalRoot(startObject, startZone))
         break;
   }
   // Preparing the roots may change the base zone state; the query frustum below is built from the
   // state as it was on entry.
   state->getBaseZoneState() = savedBase;

   // One query per depth, so the traversal behind a portal does not overwrite the list of the one
   // in front of it.
   QueryFrustum& query = currentPass().queries[std::min(depth, MaxTraversalDepth)];
   query.candidates.clear();
   state->buildQueryFrustum(query);
   const F32 visibleDistance = mVisibleDistance * getVisibilityScale();
   query.visibleDistanceSq = visibleDistance * visibleDistance;

   if (startObject)
   {
      // The overlap of the root's world box and the view volume's box, plus the margin: a root
      // from 0 to 100 and a view from 40 to 300 on one axis give 35 to 105.
      const Box3F& startBox = startObject->getWorldBox();
      const Box3F searchBox(
          std::max(startBox.min.x, query.box.min.x) - SearchBoxMargin,
          std::max(startBox.min.y, query.box.min.y) - SearchBoxMargin,
          std::max(startBox.min.z, query.box.min.z) - SearchBoxMargin,
          std::min(startBox.max.x, query.box.max.x) + SearchBoxMargin,
          std::min(startBox.max.y, query.box.max.y) + SearchBoxMargin,
          std::min(startBox.max.z, query.box.max.z) + SearchBoxMargin);
      SearchKey search{&query, state};
      getContainer().findObjects(
          searchBox, objectMask,
          [](SceneObject* object, void* data) {
             SearchKey& search = *static_cast<SearchKey*>(data);
             QueryFrustum& query = *search.query;
             if (object->isGlobalBounds())
             {
                query.candidates.push_back(object);
                return;
             }
             // Distance first: it is the cheaper test and culls the most.
             const Box3F& box = object->getWorldBox();
             const F32 distanceSq = distanceSqToBox(query.cameraPosition, box);
             // Negated so that a box exactly at the visible distance is rejected, and one whose
             // distance is not a number too.
             if (!(distanceSq < query.visibleDistanceSq))
                return;
             if (!search.state->passesFog(std::sqrt(distanceSq), box.max.z, box.min.z))
                return;
             search.state->testQueryFrustum(object, query);
          },
          &search);
   }

   for (SceneObject* object : query.candidates)
      if (object)
         object->mTraversalState = 0;
   // By index: an object destroyed by another's preparation leaves a null.
   for (size_t i = 0; i < query.candidates.size(); ++i)
      if (SceneObject* object = query.candidates[i]; object && object->mTraversalState == 0)
         prepObjectAfterZones(object, state, key);

   if (depth >= MaxTraversalDepth)
      return;
   // Portals are queued by managers during the preparation; each opens a
   // child state behind it.
   for (size_t i = 0; i < state->getPortals().size(); ++i)
   {
      // Copied, and the size is read anew on each turn, so the loop holds even if the list grows
      // while it runs.
      const PortalRecord portal = state->getPortals()[i];
      const SceneZoneState* portalZone = state->getZoneState(portal.zone);
      if (!portalZone)
         continue;
      Point3F position;
      portal.owner->transformPortalPosition(portal.portalIndex, state->getCameraPosition(),
                                            &position);
      MatrixF modelview;
      portal.owner->transformPortalModelview(portal.portalIndex, state->getViewMatrix(),
                                             &modelview);
      F64 frustum[4];
      RectI viewport;
      if (!portal.owner->computePortalFrustum(portal.portalIndex, portalZone->frustum,
                                              portalZone->viewport, state->getNearDistance(),
                                              state->getFarDistance(), state->getFlipCull(),
                                              frustum, &viewport))
         continue;
      // Behind a portal the graph's own distances hold, unscaled.
      SceneState* child = new SceneState(
          state, mZoneEnd, frustum[0], frustum[1], frustum[2], frustum[3],
          state->getNearDistance(), state->getFarDistance(), viewport, position,
          state->getCameraForward(), modelview, mFogDistance, mVisibleDistance, mFogColor,
          getVisibilityScale());
      // Two flips cancel out: a flipping portal seen through another flipping portal draws with
      // the normal culling again.
      child->setFlipCull(portal.flipCull != state->getFlipCull());
      child->setPortalOwner(portal.owner, S32(portal.portalIndex));
      pushMatrix(MatrixWorld);
      // While the zones behind the portal are traversed, the world matrix is the portal's
      // modelview; the pop gives back the parent's before the next portal.
      setMatrix(MatrixWorld, &modelview);
      U32 zone;
      SceneObject* next = findZoneAt(portal.startPoint, zone);
      traverseZones(child, next, zone, depth + 1, objectMask);
      popMatrix(MatrixWorld);
      // From here the parent owns the child and deletes it in clear or in its destructor.
      state->addChild(child);
   }
}

// Prepares the managers of the object's zones before the object, so that the zones they mark as
// seen are known when its visibility is tested. The marks are 0 for waiting, 1 for in progress and
// 2 for done; mark 1 ends the recursion when two managers stand in each other's zones. An object
// in no zone is marked done without being prepared.
void SceneGraph::prepObjectAfterZones(SceneObject* object, SceneState* state, U32 key)
{
   if (object->mNumCurrZones == 0)
   {
      object->mTraversalState = 2;
      return;
   }
   object->mTraversalState = 1;
   for (const SceneObjectRef* ref = object->mZoneRefHead; ref; ref = ref->nextInObj)
   {
      SceneObject* manager = getZoneManager(ref->zone);
      if (manager && manager->mTraversalState == 0)
         prepObjectAfterZones(manager, state, key);
   }
   object->mTraversalState = 2;
   object->prepRenderImage(state, key, 0xFFFFFFFFu, false);
}

// For every shadow light whose box meets the view, lets the casters overlapping that box prepare
// their shadow images. It runs before renderStateTree, while the state can still take images.
void SceneGraph::prepShadowPasses(SceneState* state)
{
   Lighting::Light* lights[MaxShadowLights];
   const U32 lightCount = mLightManager.getShadowCasters(lights, MaxShadowLights);
   if (!lightCount)
      return;
   MatrixF projection, view;
   getMatrix(MatrixProjection, &projection);
   getMatrix(MatrixView, &view);
   Frustum frustum;
   frustum.setFromMatrix(projection * view);
   for (U32 i = 0; i < lightCount; ++i)
   {
      const Lighting::Light* light = lights[i];
      // The light's reach as a box: radius 10 at height 5 spans -5 to 15 in height.
      const Point3F reach(light->radius, light->radius, light->radius);
      const Box3F lightBox(light->position - reach, light->position + reach);
      if (classifyBoxFrustum(frustum.getPlanes(), lightBox.min, lightBox.max) == BoxOutside)
         continue;
      // By index: a caster's preparation may leave the list shorter.
      for (size_t k = 0; k < mShadowCasters.size(); ++k)
         if (mShadowCasters[k]->getWorldBox().isOverlapped(lightBox))
            mShadowCasters[k]->prepShadowRenderImage(state, lights[i]);
   }
   frustumTestHook();
}

// Draws children before their parent, so the deepest views behind portals come first. A state
// without a portal owner draws directly; the others are bracketed by the owner's two hooks.
void SceneGraph::renderStateTree(SceneState* state)
{
   for (size_t i = 0; i < state->getChildren().size(); ++i)
      renderStateTree(state->getChildren()[i]);
   SceneObject* owner = state->getPortalOwner();
   if (!owner)
   {
      state->drawImages();
      return;
   }
   pushMatrix(MatrixProjection);
   const U32 portalIndex = U32(state->getPortalIndex());
   owner->portalHookA(portalIndex, state, state->getParent());
   // Only a flipped state changes the cull mode here, relying on setCullMode to return the mode it
   // replaces; the saved mode is set again after drawing in both cases.
   const S32 oldCull = state->getFlipCull() ? setCullMode(1) : getCullMode();
   state->drawImages();
   setCullMode(oldCull);
   owner->portalHookB(portalIndex, state, state->getParent());
   popMatrix(MatrixProjection);
}
