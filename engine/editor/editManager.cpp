/*
 * Switches the objects under the root group into editing when the control wakes and out of it when
 * it sleeps, and publishes that state to script as a global variable. It also stores and restores
 * transforms of the local client's control object in numbered slots. CellGroup adds a saved file
 * name to its parent's fields.
 */
#include "editor/editManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/tVector.h"
#include "sim/gameConnection.h"
#include "sim/sceneObject.h"

IMPLEMENT_CONOBJECT(EditManager);
IMPLEMENT_CONOBJECT(CellGroup);

namespace {

/// Calls fn on every object under the root group, nested groups included,
/// that still lives when its turn comes.
template <class Fn>
void forEachObject(Fn fn)
{
   // Ids are gathered first because a callback may delete or add objects, which would upset a
   // running walk. Deleted ones are then skipped by the lookup, and objects added meanwhile are
   // not visited.
   Vector<SimObjectId> ids;
   for (SimGroupIterator walk(Sim::getRootGroup()); *walk; ++walk)
      ids.push_back((*walk)->getId());
   for (SimObjectId id : ids)
      if (SimObject* object = Sim::findObject(id))
         fn(object);
}

/// The control object of the local client's server-side connection, or none.
SceneObject* localControlObject()
{
   GameConnection* connection = nullptr;
   if (!Sim::findObject("LocalClientConnection", connection))
      return nullptr;
   return connection->getControlObject();
}

} // namespace

void EditManager::setWorldEditing(bool editing)
{
   if (editing)
      forEachObject([](SimObject* object) { object->onEditorEnable(); });
   else
      forEachObject([](SimObject* object) { object->onEditorDisable(); });
   // Set after the callbacks, so script they run still reads the previous value.
   Con::setBoolVariable("$editingMission", editing);
}

bool EditManager::onWake()
{
   if (!Parent::onWake())
      return false;
   setWorldEditing(true);
   return true;
}

void EditManager::onSleep()
{
   // Objects leave editing before the parent's sleep, the reverse of the order in onWake.
   setWorldEditing(false);
   Parent::onSleep();
}

void EditManager::setBookmark(S32 slot)
{
   if (slot < 0 || slot >= BookmarkCount)
      return;
   // Without a connection or control object the slot keeps its earlier transform.
   if (SceneObject* object = localControlObject())
      mBookmarks[slot] = object->getTransform();
}

void EditManager::gotoBookmark(S32 slot)
{
   if (slot < 0 || slot >= BookmarkCount)
      return;
   if (SceneObject* object = localControlObject())
      object->setTransform(mBookmarks[slot]);
}

ConsoleMethod(EditManager, setBookmark, void, 3, 3, "")
{
   object->setBookmark(strToInt(argv[2]));
}

ConsoleMethod(EditManager, gotoBookmark, void, 3, 3, "")
{
   object->gotoBookmark(strToInt(argv[2]));
}

CellGroup::CellGroup() : mFileName(StringTable->insert("")) {}

void CellGroup::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("fileName", TypeFilename, Offset(mFileName, CellGroup));
}
