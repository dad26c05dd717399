// Scoping: which of the server graph's objects a connection must know about.
//
// From the zone holding the camera, the managers mark the zones seen within
// the distance; every ghostable member of a marked zone whose world sphere
// reaches into the distance is put in scope.  Objects always in scope are
// the connection's own business, not this pass's.
#include "sceneGraph/sceneGraph.h"
#include "sim/netConnection.h"

#include <algorithm>
#include <cmath>

namespace {

bool isScopedHere(const SceneObject* object)
{
   return object->isGhostable() && !object->isScopeAlways();
}

} // namespace

void SceneGraph::scopeScene(const Point3F& position, F32 distance, NetConnection* connection)
{
   U32 zone;
   SceneObject* root = findZoneAt(position, zone);
   if (!root || !connection)
      return;
   if (mZoneFlagCapacity < mZoneEnd)
   {
      mZoneFlags.reset(new bool[mZoneEnd]);
      mZoneFlagCapacity = mZoneEnd;
   }
   bool* flags = mZoneFlags.get();
   std::fill(flags, flags + mZoneEnd, false);
   const U32 key = nextTraversalKey();

   // The chain of traversal roots: a root that asks to go on hands over to
   // the manager of the zone it stands in.  A sound chain is no longer than
   // the managers.
   for (size_t steps = 0; root && steps < mZoneManagers.size(); ++steps)
   {
      if (isScopedHere(root))
         connection->objectInScope(root);
      root->mLastRenderStateKey = key;
      if (!root->scopeZones(position, distance, flags))
         break;
      if (!nextTraversalRoot(root, zone))
         break;
   }

   for (size_t i = 1; i < mZoneManagers.size(); ++i)
   {
      const ZoneManagerEntry& entry = mZoneManagers[i];
      if (entry.object->mLastRenderStateKey != key && entry.firstZone < mZoneEnd &&
          flags[entry.firstZone])
         entry.object->scopeZones(position, distance, flags);
   }

   const F32 distanceSq = distance * distance;
   for (U32 z = 0; z < mZoneEnd; ++z)
   {
      if (!flags[z] || !mZoneLists[z])
         continue;
      for (SceneObjectRef* ref = mZoneLists[z]->nextInBin; ref; ref = ref->nextInBin)
      {
         SceneObject* object = ref->object;
         if (object->mLastRenderStateKey == key)
            continue;
         object->mLastRenderStateKey = key;
         if (!isScopedHere(object))
            continue;
         // The sphere's centre within the distance, or its surface.
         const F32 d2 = (position - object->getWorldSphereCenter()).lenSquared();
         if (d2 < distanceSq || distance > std::sqrt(d2) - object->getWorldSphereRadius())
            connection->objectInScope(object);
      }
   }
}
