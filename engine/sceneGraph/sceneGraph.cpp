// SceneGraph: membership, zone references, zone managers and the point
// query.  Scoping is in sceneScope.cpp, rendering in sceneTraversal.cpp.
#include "sceneGraph/sceneGraph.h"

#include "console/console.h"
#include "sceneGraph/decalManager.h"
#include "sim/sceneObjectContainer.h"

#include <algorithm>

SceneGraph* gClientSceneGraph = nullptr;
SceneGraph* gServerSceneGraph = nullptr;
SceneRoot* gClientSceneRoot = nullptr;
SceneRoot* gServerSceneRoot = nullptr;

namespace {

F32 sVisibilityScale = 1.0f;
U32 sTraversalKey = 0;

/// What a released reference's zone holds.
constexpr U32 NoZone = 0xFFFFFFFFu;

void eraseFirst(std::vector<SceneObject*>& list, SceneObject* object)
{
   auto at = std::find(list.begin(), list.end(), object);
   if (at != list.end())
      list.erase(at);
}

} // namespace

F32 SceneGraph::getVisibilityScale() { return sVisibilityScale; }
void SceneGraph::setVisibilityScale(F32 scale) { sVisibilityScale = scale; }
U32 SceneGraph::getTraversalKey() { return sTraversalKey; }
U32 SceneGraph::nextTraversalKey() { return ++sTraversalKey; }

F32 SceneGraph::getFarPlaneDistance() const
{
   const F32 scale = std::clamp(sVisibilityScale, 0.5f, 1.0f);
   return mVisibleDistance * scale;
}

SceneGraph::SceneGraph(bool isClient) : mIsClient(isClient) {}

SceneGraph::~SceneGraph()
{
   // Objects and managers still in the graph let go of it, so none of them
   // later touches the freed references.
   for (SceneObjectRef* head : mZoneLists)
   {
      if (!head)
         continue;
      for (SceneObjectRef* ref = head->nextInBin; ref; ref = ref->nextInBin)
      {
         ref->object->mZoneRefHead = nullptr;
         ref->object->mNumCurrZones = 0;
         ref->object->mSceneManager = nullptr;
      }
   }
   for (const ZoneManagerEntry& entry : mZoneManagers)
   {
      entry.object->mZoneRangeStart = -1;
      entry.object->mSceneManager = nullptr;
   }
   mZoneEnd = 0;
   mActiveZoneCount = 0;
}

Container& SceneGraph::getContainer() const
{
   return mIsClient ? gClientContainer : gServerContainer;
}

// --- the reference pool ----------------------------------------------------------------------

void SceneGraph::growRefPool()
{
   const U32 size = std::clamp(mRefPoolSize, FirstRefBlockSize, RefBlockSize);
   std::unique_ptr<SceneObjectRef[]> block(new SceneObjectRef[size]);
   for (U32 i = 0; i < size; ++i)
   {
      SceneObjectRef& ref = block[i];
      ref.object = nullptr;
      ref.nextInBin = ref.prevInBin = nullptr;
      ref.zone = NoZone;
      ref.nextInObj = i + 1 < size ? &block[i + 1] : mFreeRefs;
   }
   mFreeRefs = &block[0];
   mRefBlocks.push_back(std::move(block));
   mRefPoolSize += size;
}

SceneObjectRef* SceneGraph::takeRef()
{
   if (!mFreeRefs)
      growRefPool();
   SceneObjectRef* ref = mFreeRefs;
   mFreeRefs = ref->nextInObj;
   ref->nextInObj = nullptr;
   return ref;
}

void SceneGraph::freeRef(SceneObjectRef* ref)
{
   if (ref->prevInBin)
      ref->prevInBin->nextInBin = ref->nextInBin;
   if (ref->nextInBin)
      ref->nextInBin->prevInBin = ref->prevInBin;
   ref->object = nullptr;
   ref->nextInBin = ref->prevInBin = nullptr;
   ref->zone = NoZone;
   ref->nextInObj = mFreeRefs;
   mFreeRefs = ref;
}

// --- membership --------------------------------------------------------------------------------

bool SceneGraph::addObjectToScene(SceneObject* object)
{
   if (object->getType() & DecalManagerTypeBit)
      if (DecalManager* decals = dynamic_cast<DecalManager*>(object))
         mDecalManager = decals;
   if (object->getType() & WaterObjectTypeBit)
      mWaterObjects.push_back(object);
   if (object->getCategoryBits() & ShadowCasterCategoryBit)
      mShadowCasters.push_back(object);
   return object->onSceneAdd(this);
}

void SceneGraph::removeObjectFromScene(SceneObject* object)
{
   if (!object->getSceneManager())
      return;
   // The records are looked up whatever the object's bits say now: bits
   // changed since it was added must not leave a pointer to it behind.
   if (mDecalManager && static_cast<SceneObject*>(mDecalManager) == object)
      mDecalManager = nullptr;
   eraseFirst(mWaterObjects, object);
   eraseFirst(mShadowCasters, object);
   object->onSceneRemove();
}

void SceneGraph::zoneObject(SceneObject* object)
{
   assignZones(object);
   if (object->mZoneRangeStart != -1)
      rezoneObjectsIn(object->getWorldBox(), object);
}

void SceneGraph::releaseZoneRefs(SceneObject* object)
{
   SceneObjectRef* ref = object->mZoneRefHead;
   while (ref)
   {
      SceneObjectRef* next = ref->nextInObj;
      freeRef(ref);
      ref = next;
   }
   object->mZoneRefHead = nullptr;
   object->mNumCurrZones = 0;
}

void SceneGraph::assignZones(SceneObject* object)
{
   releaseZoneRefs(object);

   U32 zones[SceneObject::MaxObjectZones];
   U32 zoneCount = 0;
   const Box3F& box = object->getWorldBox();
   for (size_t i = mZoneManagers.size(); i-- > 0;)
   {
      SceneObject* manager = mZoneManagers[i].object;
      if (manager == object)
         continue;
      if (!dynamic_cast<SceneRoot*>(manager))
      {
         const Box3F& managerBox = manager->getWorldBox();
         if (!box.isOverlapped(managerBox))
            continue;
         // An object around the whole manager is not inside any of its zones.
         if (box.min.x <= managerBox.min.x && box.min.y <= managerBox.min.y &&
             box.min.z <= managerBox.min.z && box.max.x >= managerBox.max.x &&
             box.max.y >= managerBox.max.y && box.max.z >= managerBox.max.z)
            continue;
      }

      U32 reply[SceneObject::MaxObjectZones];
      U32 replyCount = 0;
      const bool askEarlier = manager->findOverlappingZones(object, reply, replyCount);
      if (U64(zoneCount) + replyCount > SceneObject::MaxObjectZones)
         Con::errorf("Zone Overflow!  Object will NOT render correctly.  Copying out as many "
                     "as possible");
      // The reply has room for MaxObjectZones: a larger count was not written.
      replyCount = std::min(replyCount, SceneObject::MaxObjectZones);
      for (U32 k = 0; k < replyCount && zoneCount < SceneObject::MaxObjectZones; ++k)
         // A number that names no live zone would link into nothing.
         if (getZoneHead(reply[k]))
            zones[zoneCount++] = reply[k];
      if (!askEarlier)
         break;
   }

   object->mNumCurrZones = zoneCount;
   for (U32 i = 0; i < zoneCount; ++i)
   {
      SceneObjectRef* head = mZoneLists[zones[i]];
      SceneObjectRef* ref = takeRef();
      ref->object = object;
      ref->zone = zones[i];
      ref->prevInBin = head;
      ref->nextInBin = head->nextInBin;
      if (head->nextInBin)
         head->nextInBin->prevInBin = ref;
      head->nextInBin = ref;
      ref->nextInObj = object->mZoneRefHead;
      object->mZoneRefHead = ref;
   }
}

void SceneGraph::rezoneObjectsIn(const Box3F& box, SceneObject* except)
{
   // Collected first: zoning asks managers, which must not meet a
   // container walk in progress.  Managers come and go rarely, so the list
   // is the call's own.
   std::vector<SceneObject*> objects;
   getContainer().findObjects(
       box, 0xFFFFFFFFu,
       [](SceneObject* object, void* key) {
          static_cast<std::vector<SceneObject*>*>(key)->push_back(object);
       },
       &objects);
   for (SceneObject* object : objects)
      if (object != except && object->mSceneManager == this)
         assignZones(object);
}

// --- zone managers -----------------------------------------------------------------------------

void SceneGraph::addZoneManager(SceneObject* object, U32 zoneCount)
{
   const U32 first = mZoneEnd;
   mZoneEnd += zoneCount;
   mActiveZoneCount += zoneCount;
   for (U32 i = 0; i < zoneCount; ++i)
   {
      SceneObjectRef* head = takeRef();
      head->object = object;
      head->zone = first + i;
      mZoneLists.push_back(head);
   }
   mZoneManagers.push_back(ZoneManagerEntry{object, first, zoneCount});
   object->mZoneRangeStart = S32(first);
   rezoneObjectsIn(object->getWorldBox(), object);
}

void SceneGraph::removeZoneManager(SceneObject* object)
{
   auto entry = std::find_if(mZoneManagers.begin(), mZoneManagers.end(),
                             [object](const ZoneManagerEntry& e) { return e.object == object; });
   if (entry == mZoneManagers.end())
      return;

   for (U32 zone = entry->firstZone; zone < entry->firstZone + entry->zoneCount; ++zone)
   {
      SceneObjectRef* head = mZoneLists[zone];
      mZoneLists[zone] = nullptr;
      // Each member loses this one membership from its own list.
      while (SceneObjectRef* ref = head->nextInBin)
      {
         SceneObject* member = ref->object;
         SceneObjectRef** link = &member->mZoneRefHead;
         while (*link && *link != ref)
            link = &(*link)->nextInObj;
         if (*link)
         {
            *link = ref->nextInObj;
            member->mNumCurrZones--;
         }
         freeRef(ref);
      }
      freeRef(head);
   }
   mActiveZoneCount -= entry->zoneCount;
   mZoneManagers.erase(entry);
   object->mZoneRangeStart = -1;

   // The outdoor zone goes only when the graph does: nothing to re-zone.
   if (dynamic_cast<SceneRoot*>(object))
      return;
   rezoneObjectsIn(object->getWorldBox(), object);
}

SceneObject* SceneGraph::getZoneManager(U32 zone) const
{
   const SceneObjectRef* head = getZoneHead(zone);
   return head ? head->object : nullptr;
}

bool SceneGraph::nextTraversalRoot(SceneObject*& root, U32& zone) const
{
   if (root->mNumCurrZones != 1)
   {
      const char* name = root->getName();
      Con::errorf("Error, must have one and only one zone to be a traversal root.  %s has %d",
                  name ? name : "", S32(root->mNumCurrZones));
   }
   const SceneObjectRef* first = root->mZoneRefHead;
   if (!first)
      return false;
   zone = first->zone;
   root = getZoneManager(zone);
   return true;
}

SceneObject* SceneGraph::findZoneAt(const Point3F& point, U32& zone)
{
   zone = 0;
   if (mZoneManagers.empty())
      return nullptr;
   SceneObject* current = mZoneManagers[0].object;
   U32 currentZone = 0;
   // Each step moves into a manager inside the current zone, so a sound
   // nesting settles within as many steps as there are managers.
   for (size_t steps = 0; steps < mZoneManagers.size(); ++steps)
   {
      bool moved = false;
      for (size_t i = 1; i < mZoneManagers.size(); ++i)
      {
         SceneObject* manager = mZoneManagers[i].object;
         const SceneObjectRef* first = manager->mZoneRefHead;
         if (!first || first->zone != currentZone)
            continue;
         const U32 found = manager->findPointZone(point);
         if (found != 0 && getZoneHead(found))
         {
            currentZone = found;
            current = manager;
            moved = true;
            break;
         }
      }
      if (!moved)
         break;
   }
   zone = currentZone;
   return current;
}

// --- the root ----------------------------------------------------------------------------------

SceneRoot::SceneRoot()
{
   mObjBox = Box3F(-1e10f, -1e10f, -1e10f, 1e10f, 1e10f, 1e10f);
   resetWorldBox();
}

SceneRoot::~SceneRoot()
{
   if (mSceneManager)
      mSceneManager->removeObjectFromScene(this);
}

bool SceneRoot::findOverlappingZones(SceneObject*, U32* zones, U32& numZones)
{
   zones[0] = U32(mZoneRangeStart);
   numZones = 1;
   return false;
}

bool SceneRoot::scopeZones(const Point3F&, F32, bool* zoneScopeState)
{
   if (mZoneRangeStart >= 0)
      zoneScopeState[mZoneRangeStart] = true;
   return false;
}

bool SceneRoot::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   mLastRenderState = state;
   mLastRenderStateKey = stateKey;
   if (SceneZoneState* zone = state->getZoneState(U32(mZoneRangeStart)))
   {
      const SceneZoneState& base = state->getBaseZoneState();
      std::copy(base.frustum, base.frustum + 4, zone->frustum);
      zone->viewport = base.viewport;
      zone->render = true;
   }
   return false;
}

bool SceneRoot::onSceneAdd(SceneGraph* graph)
{
   mSceneManager = graph;
   graph->addZoneManager(this, 1);
   return true;
}

void SceneRoot::onSceneRemove()
{
   mSceneManager->removeZoneManager(this);
   mZoneRangeStart = -1;
   mSceneManager = nullptr;
}
