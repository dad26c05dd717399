// Readers of world effects for golden scripts (scriptrun registers these).
//
//   testRecordSoundEvents(on)
//      Starts (or stops) recording the sound kit's event starts; starting
//      clears the record.
//   testSoundEventCount()
//      The starts recorded.
//   testSoundEvent(index)
//      One start as "path x y z ms" (position %g, the kit's clock in ms);
//      "" for an index out of range.
//   testSoundPlaying(path)
//      How many instances of the event of that path play now.
//   testLightRecord(light)
//      The lighting record of a client light: "type mask r g b a radius
//      angle shadow registered" ("" for no light).
//   testEmitterOf(object)
//      The id of the particle emitter of an emitter node, particle light,
//      debris piece (its first slot) or combat item; 0 for none.
//   testDebrisVelocity(piece)
//      A debris piece's velocity "x y z" ("" for no piece).
//   testEmitterParticles(emitter, [fromX, toX])
//      "count minX minY maxX maxY" of the emitter's live particles; with a
//      range, of those whose x lies within it.
#include "audio/fmodKitTest.h"
#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/combatItem.h"
#include "game/fx/debris.h"
#include "game/fx/light.h"
#include "game/fx/particle.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterNode.h"
#include "platform/platform.h"

#include <algorithm>

ConsoleFunction(testRecordSoundEvents, void, 2, 2, "testRecordSoundEvents(on)")
{
   const bool on = strToBool(argv[1]);
   FMOD::Test::recordStartedEvents(on);
   if (on)
      FMOD::Test::clearStartedEvents();
}

ConsoleFunction(testSoundEventCount, S32, 1, 1, "testSoundEventCount()")
{
   return S32(FMOD::Test::startedEvents().size());
}

ConsoleFunction(testSoundPlaying, S32, 2, 2, "testSoundPlaying(path)")
{
   return FMOD::Test::countPlaying(SoundSystem::getEventSystem(), argv[1]);
}

ConsoleFunction(testSoundEvent, const char*, 2, 2, "testSoundEvent(index)")
{
   const auto& events = FMOD::Test::startedEvents();
   const S32 index = strToInt(argv[1]);
   if (index < 0 || size_t(index) >= events.size())
      return "";
   const FMOD::Test::StartedEvent& event = events[size_t(index)];
   char* out = Con::getReturnBuffer(512);
   strFormat(out, 512, "%s %g %g %g %u", event.path.c_str(), event.position.x, event.position.y,
             event.position.z, event.timeMs);
   return out;
}

ConsoleFunction(testLightRecord, const char*, 2, 2, "testLightRecord(light)")
{
   auto* light = dynamic_cast<Light*>(Sim::findObject(argv[1]));
   if (!light)
      return "";
   const Lighting::Light& r = light->getRecord();
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "%u 0x%x %g %g %g %g %g %g %d %d", r.type, r.mask, r.color.red, r.color.green,
             r.color.blue, r.color.alpha, r.radius, r.spotAngle, S32(r.shadowCaster),
             S32(light->isRecordRegistered()));
   return out;
}

ConsoleFunction(testEmitterOf, S32, 2, 2, "testEmitterOf(object)")
{
   SimObject* object = Sim::findObject(argv[1]);
   NewParticleEmitter* emitter = nullptr;
   if (auto* node = dynamic_cast<NewParticleEmitterNode*>(object))
      emitter = node->getEmitter();
   else if (auto* light = dynamic_cast<ParticleLight*>(object))
      emitter = light->getEmitterInstance();
   else if (auto* piece = dynamic_cast<Debris*>(object))
      emitter = piece->getEmitter(0);
   else if (auto* item = dynamic_cast<CombatItem*>(object))
      emitter = item->getEmitter();
   return emitter ? S32(emitter->getId()) : 0;
}

ConsoleFunction(testEmitterParticles, const char*, 2, 4, "testEmitterParticles(emitter, [fromX, toX])")
{
   auto* emitter = dynamic_cast<NewParticleEmitter*>(Sim::findObject(argv[1]));
   if (!emitter)
      return "";
   const bool ranged = argc == 4;
   const F32 fromX = ranged ? F32(strToFloat(argv[2])) : 0.0f;
   const F32 toX = ranged ? F32(strToFloat(argv[3])) : 0.0f;
   U32 count = 0;
   Point3F lo(0.0f, 0.0f, 0.0f), hi(0.0f, 0.0f, 0.0f);
   for (NewParticle* head :
        {emitter->getBatchedParticles(), emitter->getParticles(), emitter->getLocalParticles()})
      for (NewParticle* particle = head; particle; particle = particle->next)
      {
         const Point3F p = particle->getPosition();
         if (ranged && !(p.x >= fromX && p.x <= toX))
            continue;
         if (count++ == 0)
            lo = hi = p;
         lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
         hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
      }
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "%u %g %g %g %g", count, lo.x, lo.y, hi.x, hi.y);
   return out;
}

ConsoleFunction(testDebrisVelocity, const char*, 2, 2, "testDebrisVelocity(piece)")
{
   auto* piece = dynamic_cast<Debris*>(Sim::findObject(argv[1]));
   if (!piece)
      return "";
   const Point3F v = piece->getVelocity();
   char* out = Con::getReturnBuffer(128);
   strFormat(out, 128, "%g %g %g", v.x, v.y, v.z);
   return out;
}
