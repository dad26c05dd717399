// Script functions that read a character's emitter slots, place its
// footsteps and list the particle forces, for golden scripts (scriptrun registers them; the game never
// does).
#include "console/console.h"
#include "console/sim.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/particleForce.h"
#include "game/player.h"
#include "platform/platform.h"

#include <string>

/// "DATABLOCK node MOUNT hidden:B emitting:B colours:N" of the slot of that
/// very object (server or client copy); "" for an empty slot or a bad index.
ConsoleFunction(testPlayerEmitterSlot, const char*, 3, 3, "testPlayerEmitterSlot(player, slot)")
{
   auto* player = dynamic_cast<Player*>(Sim::findObject(argv[1]));
   const S32 index = strToInt(argv[2]);
   if (!player || index < 0 || index >= S32(Player::NumEmitterSlots))
      return "";
   const Player::EmitterSlot& slot = player->getEmitterSlot(U32(index));
   auto* emitter = dynamic_cast<NewParticleEmitter*>(slot.emitter.getObject());
   if (!emitter)
      return "";
   const char* name = emitter->getDataBlock() && emitter->getDataBlock()->getName()
                          ? emitter->getDataBlock()->getName()
                          : "";
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "%s node %d mount %d hidden:%d emitting:%d colours:%u", name, slot.node, slot.mountSlot,
             S32(slot.emitWhenHidden), S32(emitter->isEmitting()), emitter->getOverrideColorCount());
   return out;
}

/// The id of the emitter in the slot, 0 for none.
ConsoleFunction(testPlayerEmitter, S32, 3, 3, "testPlayerEmitter(player, slot)")
{
   auto* player = dynamic_cast<Player*>(Sim::findObject(argv[1]));
   const S32 index = strToInt(argv[2]);
   if (!player || index < 0 || index >= S32(Player::NumEmitterSlots))
      return 0;
   SimObject* emitter = player->getEmitterSlot(U32(index)).emitter;
   return emitter ? S32(emitter->getId()) : 0;
}

ConsoleFunction(testPlayerFootstep, void, 5, 5, "testPlayerFootstep(player, left, right, sideOffset)")
{
   if (auto* player = dynamic_cast<Player*>(Sim::findObject(argv[1])))
      player->placeFootstep(strToBool(argv[2]), strToBool(argv[3]), strToFloat(argv[4]));
}

/// Damage an attack computed and has not applied yet.
ConsoleFunction(testSetPrecalculatedDamage, void, 3, 3, "testSetPrecalculatedDamage(shape, amount)")
{
   if (auto* shape = dynamic_cast<ShapeBase*>(Sim::findObject(argv[1])))
      shape->setPrecalculatedDamage(strToInt(argv[2]), 1.0f, 1.0f);
}

/// "ID amount A radius R flat B reversed B" per object in the particle-force
/// list, in list order, one line each.
ConsoleFunction(testParticleForces, const char*, 1, 1, "testParticleForces()")
{
   std::string text;
   for (SceneObject* object : ParticleForce::getForces())
   {
      const ParticleForce* force = object->getParticleForceInterface();
      char line[160];
      if (force)
         strFormat(line, sizeof(line), "%d amount %g radius %g flat %d reversed %d", S32(object->getId()),
                   force->amount, force->radius, S32(force->flat), S32(force->reversed));
      else
         strFormat(line, sizeof(line), "%d no force", S32(object->getId()));
      if (!text.empty())
         text += "\n";
      text += line;
   }
   char* out = Con::getReturnBuffer(U32(text.size() + 1));
   strFormat(out, U32(text.size() + 1), "%s", text.c_str());
   return out;
}
