/*
 * Boxes and zone managers that record how a scene graph drives them. Once a box is entered, a
 * render pass calls prepRenderImage, which logs the request and hands new images to the state;
 * drawing those images comes back through renderObject, and shadow passes log through
 * prepShadowRenderImage. The log and the deletion count are shared by the whole program, so the
 * fixture resets both before a test.
 */
#include "sceneTestObjects.h"

#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>

namespace scenetest {

IMPLEMENT_CO_NETOBJECT(SceneBox);

int CountedImage::deleted = 0;

std::vector<std::string>& sceneLog()
{
   static std::vector<std::string> log;
   return log;
}

// The object box is centred on the origin and the transform carries the centre: centre y 20 with
// half extent 1 spans y 19 to 21. Type mask 1 means a pass asking for 0x2 leaves the box out.
SceneBox::SceneBox(const char* name, const Point3F& centre, const Point3F& half)
{
   assignName(name);
   mTypeMask = 1;
   mNetFlags |= Ghostable;
   mObjBox = Box3F(-half.x, -half.y, -half.z, half.x, half.y, half.z);
   MatrixF transform;
   transform.setPosition(centre);
   setTransform(transform);
}

void SceneBox::enter(SceneGraph& graph)
{
   graph.getContainer().addObject(this);
   graph.addObjectToScene(this);
}

void SceneBox::place(const Point3F& centre)
{
   MatrixF transform;
   transform.setPosition(centre);
   setTransform(transform);
}

void SceneBox::setBox(const Box3F& box)
{
   mObjBox = box;
   // Reapplies the current transform for the new box, through a copy so that the argument does not
   // alias the member.
   setTransform(MatrixF(mObjToWorld));
}

void SceneBox::setNetFlag(U32 flag, bool on)
{
   if (on)
      mNetFlags |= flag;
   else
      mNetFlags &= ~flag;
}

bool SceneBox::prepRenderImage(SceneState* state, U32 key, U32, bool)
{
   // Logged before the checks, so a box that is asked but then rejected still shows up.
   sceneLog().push_back(std::string("prep ") + getName());
   if (!takeRenderState(state, key))
      return false;
   if (!state->isObjectRendered(this))
      return false;
   for (const ImageSpec& spec : images)
   {
      CountedImage* image = new CountedImage;
      image->tag = spec.tag;
      image->obj = this;
      image->isTranslucent = spec.translucent;
      image->sortType = spec.sortType;
      image->translucentKey = spec.translucentKey;
      image->opaqueKey = spec.opaqueKey;
      // Must come before the overrides below, or it would replace the point they set.
      state->setImageRefPoint(this, image);
      if (spec.hasPoint)
         image->points[0] = spec.point;
      if (spec.sortType == SortTypePlane)
      {
         image->plane = spec.plane;
         // Overwrites points[0] too, so a plane image ignores hasPoint.
         std::copy(spec.corners, spec.corners + 4, image->points);
      }
      state->insertRenderImage(image);
   }
   return false;
}

void SceneBox::renderObject(SceneState*, SceneRenderImage* image)
{
   const CountedImage* counted = dynamic_cast<CountedImage*>(image);
   sceneLog().push_back(std::string("draw ") + getName() + " " + (counted ? counted->tag : ""));
   if (onDraw)
   {
      // Emptying onDraw before the call lets the callback render the graph again without
      // recursing, and the local keeps the callable alive meanwhile.
      std::function<void()> once;
      once.swap(onDraw);
      once();
   }
}

void SceneBox::prepShadowRenderImage(SceneState*, Lighting::Light* light)
{
   sceneLog().push_back(std::string("shadow ") + getName() + " " +
                        std::to_string(S32(light->position.x)));
}

// --- the zone manager ------------------------------------------------------------------

ZoneBox::ZoneBox(const char* name, const Point3F& centre, const Point3F& half, U32 zones)
    : SceneBox(name, centre, half), zoneCount(zones), replyCount(zones)
{
}

ZoneBox::~ZoneBox()
{
   // Done here because a virtual call from a base destructor would no longer reach
   // ZoneBox::onSceneRemove.
   if (mSceneManager)
      mSceneManager->removeObjectFromScene(this);
}

bool ZoneBox::findOverlappingZones(SceneObject*, U32* zones, U32& numZones)
{
   // The count reported may exceed what is written. Replies wrap around: 3 zones starting at 1
   // with replyCount 5 give 1, 2, 3, 1, 2.
   const U32 written = std::min(replyCount, SceneObject::MaxObjectZones);
   for (U32 i = 0; i < written; ++i)
      zones[i] = U32(mZoneRangeStart) + replyOffset + i % zoneCount;
   numZones = replyCount;
   return askEarlier;
}

U32 ZoneBox::findPointZone(const Point3F& point)
{
   return getWorldBox().containsPoint(point) ? U32(mZoneRangeStart) : 0;
}

bool ZoneBox::scopeZones(const Point3F&, F32, bool* zoneScopeState)
{
   for (U32 i = 0; i < zoneCount; ++i)
      zoneScopeState[mZoneRangeStart + i] = true;
   return false;
}

bool ZoneBox::prepRenderImage(SceneState* state, U32 key, U32 startZone, bool modify)
{
   if (!modify)
      return SceneBox::prepRenderImage(state, key, startZone, modify);
   sceneLog().push_back(std::string("root ") + getName());
   for (U32 i = 0; i < zoneCount; ++i)
      if (SceneZoneState* zone = state->getZoneState(mZoneRangeStart + i))
      {
         const SceneZoneState& base = state->getBaseZoneState();
         std::copy(base.frustum, base.frustum + 4, zone->frustum);
         zone->viewport = base.viewport;
         zone->render = true;
      }
   // Remembering the key yields true once per pass; key 0 matches the initial value and yields
   // false.
   if (continueAsRoot && key != lastRootKey)
   {
      lastRootKey = key;
      return true;
   }
   return false;
}

bool ZoneBox::onSceneAdd(SceneGraph* graph)
{
   mSceneManager = graph;
   graph->addZoneManager(this, zoneCount);
   graph->zoneObject(this);
   return true;
}

void ZoneBox::onSceneRemove()
{
   // Uses mSceneManager before the parent's handler runs, so nothing depends on what that leaves
   // in it.
   mSceneManager->removeZoneManager(this);
   Parent::onSceneRemove();
}

// --- the fixture ---------------------------------------------------------------------------

void SceneTest::lookAlongY(const Point3F& eye, F32 far)
{
   MatrixF view;
   // Moves the world by the negated eye without turning it: from eye y 5, a point at y 15 lands at
   // y 10.
   view.setPosition(-eye);
   setMatrix(MatrixView, &view);
   loadIdentityMatrix(MatrixWorld);
   setFrustum(-0.1f, 0.1f, -0.1f, 0.1f, 0.1f, far);
   setViewportRect(RectF(0, 0, 200, 200));
}

std::vector<U32> zonesOf(const SceneObject& object)
{
   std::vector<U32> zones;
   for (const SceneObjectRef* ref = object.getZoneRefHead(); ref; ref = ref->nextInObj)
      zones.push_back(ref->zone);
   return zones;
}

std::vector<SceneObject*> membersOf(const SceneGraph& graph, U32 zone)
{
   std::vector<SceneObject*> members;
   // An absent head gives an empty list.
   if (const SceneObjectRef* head = graph.getZoneHead(zone))
      for (const SceneObjectRef* ref = head->nextInBin; ref; ref = ref->nextInBin)
         members.push_back(ref->object);
   return members;
}

} // namespace scenetest
