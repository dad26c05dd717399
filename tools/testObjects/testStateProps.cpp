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
//   testStatePropHighlight(instance, color, width)
//      setOutlineHighlight with "r g b a" (0..1) and the width; with the
//      colour "" clearOutlineHighlight.
//   testStatePropToonLine(instance, i)
//      "forceLines r g b a lineWidth" as toon line i's shader answers them
//      now, then "/ r g b a width" of the line's own values; "" when the
//      instance has no line i.
//   testStatePropPhysics(instance)
//      "active kind awake collide category size": the physics-active flag;
//      the kind ("shape" for a collision shape, "sphere", "box" or
//      "capsule" for a body, "geom" for the simple geom, "none"); the
//      body's awake flag (0 without body); the collide and category bits in
//      hex; the body geom's size (a sphere's radius, a box's three lengths,
//      a capsule's radius and length; "-" otherwise).
//   testStatePropPush(instance, velocity, angularVelocity)
//      Sets the velocities of the instance's body (the angular one through
//      the server copy only, as the game does).
//   testStatePropVelocity(instance)
//      "linear angular" velocities as the instance reads them (6 numbers).
//   testStatePropCollisionWait(instance, seconds)
//      Sets the collision wait time.
#include "console/console.h"
#include "console/sim.h"
#include "game/fx/light.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "game/shapeBase.h"
#include "platform/platform.h"
#include "render/shader.h"
#include "testToonLine.h"

#include <cstdio>
#include <ode/ode.h>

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

ConsoleFunction(testStatePropHighlight, void, 4, 4, "testStatePropHighlight(instance, color, width)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return;
   if (!argv[2][0])
   {
      instance->clearOutlineHighlight();
      return;
   }
   ColorF color;
   std::sscanf(argv[2], "%f %f %f %f", &color.red, &color.green, &color.blue, &color.alpha);
   instance->setOutlineHighlight(color, F32(strToFloat(argv[3])));
}

ConsoleFunction(testStatePropToonLine, const char*, 3, 3, "testStatePropToonLine(instance, i)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   const S32 index = strToInt(argv[2]);
   if (!instance || index < 0 || size_t(index) >= instance->getToonLines().size())
      return "";
   const StatePropInstance::ToonLine& line = instance->getToonLines()[size_t(index)];
   return describeToonLine(line);
}

ConsoleFunction(testStatePropPhysics, const char*, 2, 2, "testStatePropPhysics(instance)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return "";
   const char* kind = "none";
   char size[96] = "-";
   dGeomID geom = instance->getBody().geom();
   if (instance->usesCollisionShape())
      kind = "shape";
   else if (geom)
   {
      switch (dGeomGetClass(geom))
      {
      case dSphereClass:
         kind = "sphere";
         strFormat(size, sizeof(size), "%g", F32(dGeomSphereGetRadius(geom)));
         break;
      case dBoxClass:
      {
         kind = "box";
         dVector3 lengths;
         dGeomBoxGetLengths(geom, lengths);
         strFormat(size, sizeof(size), "%g %g %g", F32(lengths[0]), F32(lengths[1]), F32(lengths[2]));
         break;
      }
      default:
      {
         kind = "capsule";
         dReal radius = 0, length = 0;
         dGeomCapsuleGetParams(geom, &radius, &length);
         strFormat(size, sizeof(size), "%g %g", F32(radius), F32(length));
         break;
      }
      }
   }
   else if (instance->getPhysicsGeom())
      kind = "geom";
   char* out = Con::getReturnBuffer(192);
   strFormat(out, 192, "%d %s %d 0x%x 0x%x %s", S32(instance->isPhysicsActive()), kind,
             S32(instance->getBody().isAwake()), instance->getCollisionBits(), instance->getCategoryBits(), size);
   return out;
}

ConsoleFunction(testStatePropPush, void, 4, 4, "testStatePropPush(instance, velocity, angularVelocity)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return;
   Point3F linear(0.0f, 0.0f, 0.0f), angular(0.0f, 0.0f, 0.0f);
   std::sscanf(argv[2], "%g %g %g", &linear.x, &linear.y, &linear.z);
   std::sscanf(argv[3], "%g %g %g", &angular.x, &angular.y, &angular.z);
   instance->setVelocity(linear);
   instance->setAngularVelocity(angular);
}

ConsoleFunction(testStatePropVelocity, const char*, 2, 2, "testStatePropVelocity(instance)")
{
   StatePropInstance* instance = findInstance(argv[1]);
   if (!instance)
      return "";
   const Point3F v = instance->getVelocity();
   const Point3F w = instance->getAngularVelocity();
   char* out = Con::getReturnBuffer(128);
   strFormat(out, 128, "%g %g %g %g %g %g", v.x, v.y, v.z, w.x, w.y, w.z);
   return out;
}

ConsoleFunction(testStatePropCollisionWait, void, 3, 3, "testStatePropCollisionWait(instance, seconds)")
{
   if (StatePropInstance* instance = findInstance(argv[1]))
      instance->setCollisionWaitTime(F32(strToFloat(argv[2])));
}
