// Simulation start-up and shutdown: the dictionaries, the event queue, and
// the root group with the fixed sets and groups the rest of the program
// fills (ids 4099 to 4114, in creation order).

#include "console/sim.h"

#include "console/console.h"
#include "console/knownCast.h"
#include "console/simDatablock.h"
#include "console/simSet.h"
#include "console/sim_local.h"

namespace {

/// A fixed group: duplicates and anonymous members forbidden, named,
/// registered, and in the root group.
template <class T>
T* makeFixedGroup(const char* name)
{
   T* group = new T;
   group->setAllowDuplicates(false);
   group->setAllowAnonymous(false);
   group->registerObject(name);
   Sim::getRootGroup()->addObject(group);
   return group;
}

SimSet* makeFixedSet(const char* name)
{
   SimSet* set = new SimSet;
   set->registerObject(name);
   Sim::getRootGroup()->addObject(set);
   return set;
}

const char* getDataFieldService(SimObject* object, StringTableEntry field, const char* index)
{
   return object->getDataField(field, index);
}

const char* getNameService(SimObject* object) { return object->getName(); }

U32 getIdService(SimObject* object) { return object->getId(); }

AbstractClassRep* getClassRepService(SimObject* object) { return object->getClassRep(); }

SimObject* findObjectService(const char* text) { return Sim::findObject(text); }

} // namespace

namespace Sim {

void init()
{
   SimState& s = state();
   if (s.active)
      return;

   initEventQueue();
   s.idDictionary = new SimIdDictionary;
   s.nameDictionary = new SimGlobalNameDictionary;
   SimDataBlock::resetCounters();

   SimGroup* root = new SimGroup;
   root->setAllowDuplicates(false);
   root->setAllowAnonymous(false);
   root->registerObject("RootGroup", RootGroupId);
   s.rootGroup = root;
   s.nextObjectId = DynamicObjectIdFirst;

   s.activeActionMapSet = makeFixedSet("ActiveActionMapSet");
   s.ghostAlwaysSet = makeFixedSet("GhostAlwaysSet");
   s.lightSet = makeFixedSet("LightSet");
   s.wayPointSet = makeFixedSet("WayPointSet");
   s.fxReplicatorSet = makeFixedSet("fxReplicatorSet");
   s.fxFoliageSet = makeFixedSet("fxFoliageSet");
   s.actionMapGroup = makeFixedGroup<SimGroup>("ActionMapGroup");
   s.clientGroup = makeFixedGroup<SimGroup>("ClientGroup");
   s.guiGroup = makeFixedGroup<SimGroup>("GuiGroup");
   s.scriptClassGroup = makeFixedGroup<SimGroup>("ScriptClassGroup");
   s.guiDataGroup = makeFixedGroup<SimGroup>("GuiDataGroup");
   s.tcpGroup = makeFixedGroup<SimGroup>("TCPGroup");
   s.clientConnectionGroup = makeFixedGroup<SimGroup>("ClientConnectionGroup");
   s.chunkFileGroup = makeFixedGroup<SimGroup>("ChunkFileGroup");
   s.dataBlockGroup = makeFixedGroup<SimDataBlockGroup>("DataBlockGroup");
   s.sgMissionLightingFilterSet = makeFixedSet("sgMissionLightingFilterSet");

   // GUI controls are mostly unnamed.
   s.guiGroup->setAllowAnonymous(true);

   Con::SimServices services;
   services.findObject = &findObjectService;
   services.getDataField = &getDataFieldService;
   services.getName = &getNameService;
   services.getId = &getIdService;
   services.getClassRep = &getClassRepService;
   Con::setSimServices(services);
   Con::setMainThreadCallHandler(&handOffToMainThread);
   s.active = true;
}

void shutdown()
{
   SimState& s = state();
   if (!s.active)
      return;
   Con::setMainThreadCallHandler(nullptr);

   // Unregisters the whole tree (each group's members from the highest id
   // down), then frees it the same way.
   s.shuttingDown = true;
   s.rootGroup->deleteObject();

   delete s.nameDictionary;
   delete s.idDictionary;
   s = SimState();

   shutdownEventQueue();
   Con::setSimServices(Con::SimServices());
}

bool isFixedObject(const SimObject* object)
{
   const SimState& s = state();
   if (!s.active || s.shuttingDown || !object)
      return false;
   // Each of them is a set: most objects asked about are none.
   static KnownCast<SimSet> asSet;
   if (!asSet(const_cast<SimObject*>(object)))
      return false;
   // The ones the program reaches through the getters below; the others
   // are found by name, and script may remove them (a ScriptClass then
   // finds no ScriptClassGroup).
   const SimObject* fixed[] = {s.rootGroup,      s.activeActionMapSet, s.ghostAlwaysSet, s.lightSet,
                               s.wayPointSet,    s.actionMapGroup,     s.clientGroup,    s.guiGroup,
                               s.guiDataGroup,   s.tcpGroup,           s.dataBlockGroup};
   for (const SimObject* candidate : fixed)
      if (candidate == object)
         return true;
   return false;
}

SimGroup* getRootGroup() { return state().rootGroup; }
SimSet* getActiveActionMapSet() { return state().activeActionMapSet; }
SimSet* getGhostAlwaysSet() { return state().ghostAlwaysSet; }
SimSet* getLightSet() { return state().lightSet; }
SimSet* getWayPointSet() { return state().wayPointSet; }
SimSet* getfxReplicatorSet() { return state().fxReplicatorSet; }
SimSet* getfxFoliageSet() { return state().fxFoliageSet; }
SimGroup* getActionMapGroup() { return state().actionMapGroup; }
SimGroup* getClientGroup() { return state().clientGroup; }
SimGroup* getGuiGroup() { return state().guiGroup; }
SimGroup* getScriptClassGroup() { return state().scriptClassGroup; }
SimGroup* getGuiDataGroup() { return state().guiDataGroup; }
SimGroup* getTCPGroup() { return state().tcpGroup; }
SimGroup* getClientConnectionGroup() { return state().clientConnectionGroup; }
SimGroup* getChunkFileGroup() { return state().chunkFileGroup; }
SimDataBlockGroup* getDataBlockGroup() { return state().dataBlockGroup; }
SimSet* getsgMissionLightingFilterSet() { return state().sgMissionLightingFilterSet; }

} // namespace Sim
