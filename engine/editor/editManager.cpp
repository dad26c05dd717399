#include "editor/editManager.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "platform/tVector.h"

namespace {

/// Calls fn on every object under the root group that still lives when its
/// turn comes.
template <class Fn>
void forEachObject(Fn fn)
{
   Vector<SimObjectId> ids;
   for (SimSetIterator walk(Sim::getRootGroup()); *walk; ++walk)
      ids.push_back((*walk)->getId());
   for (SimObjectId id : ids)
      if (SimObject* object = Sim::findObject(id))
         fn(object);
}

} // namespace

void EditManager::onWake()
{
   Con::setBoolVariable("$editingMission", true);
   forEachObject([](SimObject* object) { object->onEditorEnable(); });
}

void EditManager::onSleep()
{
   Con::setBoolVariable("$editingMission", false);
   forEachObject([](SimObject* object) { object->onEditorDisable(); });
}
