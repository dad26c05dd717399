// What golden scripts need of triggers, zones and markers that script cannot
// reach: the character's contact hook (potentialEnterObject), the trigger's
// leave clock, a zone's containment test, whether a marker is in the scene,
// and the object editor's call after an edit.
#include "console/console.h"
#include "game/missionMarker.h"
#include "game/physicalZone.h"
#include "game/trigger.h"
#include "platform/platform.h"

ConsoleFunction(testTriggerEnter, void, 4, 4, "testTriggerEnter(trigger, object, alreadyTouching)")
{
   Trigger* trigger = dynamic_cast<Trigger*>(Sim::findObject(argv[1]));
   GameBase* object = dynamic_cast<GameBase*>(Sim::findObject(argv[2]));
   if (trigger && object)
      trigger->potentialEnterObject(object, strToBool(argv[3]));
}

ConsoleFunction(testTriggerClock, const char*, 2, 2, "testTriggerClock(trigger)")
{
   Trigger* trigger = dynamic_cast<Trigger*>(Sim::findObject(argv[1]));
   if (!trigger)
      return "";
   char* buffer = Con::getReturnBuffer(64);
   strFormat(buffer, 64, "%u %u", trigger->getLastThink(), trigger->getCurrTick());
   return buffer;
}

ConsoleFunction(testTriggerTouches, bool, 3, 3, "testTriggerTouches(trigger, object)")
{
   Trigger* trigger = dynamic_cast<Trigger*>(Sim::findObject(argv[1]));
   SceneObject* object = dynamic_cast<SceneObject*>(Sim::findObject(argv[2]));
   return trigger && trigger->testObject(object);
}

ConsoleFunction(testZoneContains, bool, 3, 3, "testZoneContains(zone, object)")
{
   PhysicalZone* zone = dynamic_cast<PhysicalZone*>(Sim::findObject(argv[1]));
   SceneObject* object = dynamic_cast<SceneObject*>(Sim::findObject(argv[2]));
   return zone && zone->testObject(object);
}

ConsoleFunction(testZoneActive, bool, 2, 2, "testZoneActive(zone)")
{
   PhysicalZone* zone = dynamic_cast<PhysicalZone*>(Sim::findObject(argv[1]));
   return zone && zone->isActive();
}

ConsoleFunction(testMarkerInScene, bool, 2, 2, "testMarkerInScene(marker)")
{
   MissionMarker* marker = dynamic_cast<MissionMarker*>(Sim::findObject(argv[1]));
   return marker && marker->getContainer() != nullptr;
}

ConsoleFunction(testInspectPostApply, void, 2, 2, "testInspectPostApply(object)")
{
   // What the object editor calls after it changed fields.
   if (SimObject* object = Sim::findObject(argv[1]))
      object->inspectPostApply();
}
