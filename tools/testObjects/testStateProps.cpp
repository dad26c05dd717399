// Readers of state-prop instances for golden scripts (scriptrun registers
// these; the game never does).
//
//   testStatePropClock(instance)
//      "STATE elapsed position ended fired sent": the state's name ("-" for
//      none), the ms in the state, the position in the sequence (0..1), the
//      ended flag, the fired mask in hex and the state-sent flag.
//   testStatePropSlot(instance, slot)
//      "emitter light active age" of an event slot: the ids of its emitter
//      and particle light (0 for none), its active flag and the emitter's
//      age in ms.
//   testStatePropGroup(event)
//      The id of a particle event's particle group, 0 for none.
//   testStatePropMount(instance)
//      "shape node": the id of the shape the prop is mounted on (0 for none)
//      and the mount point.
//   testStatePropTrail(event)
//      The handle of a motion-trail event's last trail.
//   testStatePropCopy(instance)
//      The id of the other copy (client copy of a server copy and the other
//      way round), 0 for none.
//   testStatePropSelfDelete(instance, seconds)
//      The server copy deletes itself after that time (0: never).
//   testStatePropFlags(instance)
//      "joint hidden": the joint-display and hidden flags.
//   testNetDirtyMask(object)
//      The update bits a network object has marked since the last send.
#include "console/console.h"
#include "console/sim.h"
#include "game/fx/light.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "game/shapeBase.h"
#include "platform/platform.h"

namespace {

StatePropInstance* findInstance(const char* text)
{
   return dynamic_cast<StatePropInstance*>(Sim::findObject(text));
}

} // namespace

ConsoleFunction(testStatePropClock, const char*, 2, 2, "testStatePropClock(instance)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return "";
   StatePropState* state = instance->getState();
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "%s %g %g %d 0x%x %d", state && state->name ? state->name : "-",
             instance->getElapsed(), instance->getPositionInRange(), S32(instance->isEnded()),
             instance->getFiredMask(), S32(instance->isStateSent()));
   return out;
}

ConsoleFunction(testStatePropSlot, const char*, 3, 3, "testStatePropSlot(instance, slot)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   const S32 slot = strToInt(argv[2]);
   if (!instance || slot < 0 || slot >= S32(StatePropInstance::MaxEvents))
      return "";
   const EventSlot& eventSlot = instance->getEventSlot(U32(slot));
   NewParticleEmitter* emitter = eventSlot.emitter;
   ParticleLight* light = eventSlot.light;
   char* out = Con::getReturnBuffer(64);
   strFormat(out, 64, "%d %d %d %u", emitter ? S32(emitter->getId()) : 0, light ? S32(light->getId()) : 0,
             S32(eventSlot.active), emitter ? emitter->getAge() : 0u);
   return out;
}

ConsoleFunction(testStatePropGroup, S32, 2, 2, "testStatePropGroup(event)")
{
   auto* event = dynamic_cast<StatePropParticleEvent*>(Sim::findObject(argv[1]));
   SimGroup* group = event ? event->getParticleGroup() : nullptr;
   return group ? S32(group->getId()) : 0;
}

ConsoleFunction(testStatePropMount, const char*, 2, 2, "testStatePropMount(instance)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return "";
   ShapeBase* mount = instance->getMountObject();
   char* out = Con::getReturnBuffer(64);
   strFormat(out, 64, "%d %d", mount ? S32(mount->getId()) : 0, instance->getMountNode());
   return out;
}

ConsoleFunction(testStatePropTrail, S32, 2, 2, "testStatePropTrail(event)")
{
   auto* event = dynamic_cast<StatePropMotionTrailEvent*>(Sim::findObject(argv[1]));
   return event ? event->getTrailHandle() : -1;
}

ConsoleFunction(testStatePropCopy, S32, 2, 2, "testStatePropCopy(instance)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return 0;
   StatePropInstance* other = instance->isGhost() ? instance->getServerCopy() : instance->getClientCopy();
   return other && other != instance ? S32(other->getId()) : 0;
}

ConsoleFunction(testNetDirtyMask, S32, 2, 2, "testNetDirtyMask(object)")
{
   auto* object = dynamic_cast<NetObject*>(Sim::findObject(argv[1]));
   return object ? S32(object->getDirtyMask()) : 0;
}

ConsoleFunction(testStatePropSelfDelete, void, 3, 3, "testStatePropSelfDelete(instance, seconds)")
{
   if (StatePropInstance* instance = findInstance(argv[1]))
      instance->setSelfDeleteTime(F32(strToFloat(argv[2])));
}

ConsoleFunction(testStatePropFlags, const char*, 2, 2, "testStatePropFlags(instance)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return "";
   char* out = Con::getReturnBuffer(64);
   strFormat(out, 64, "%d %d", S32(instance->getJointDisplay()), S32(instance->isHidden()));
   return out;
}
