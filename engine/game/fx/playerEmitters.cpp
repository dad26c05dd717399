// The particle side of a character's eight emitter slots: attaching an
// emitter (a running one of the same datablock on the same node restarts
// instead, unless the datablock is stackable), and each frame's emission at
// the slot's node; and the particle force every character answers with its
// datablock's record.  The hook record is constant-initialised, so filling it
// during static initialisation depends on no order.
#include "console/console.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/particleForce.h"
#include "game/fx/statePropInstance.h"
#include "game/player.h"
#include "math/mOrientation.h"

#include <algorithm>
#include <vector>

namespace {

// Gives null for an empty slot and for an object of another class, so callers must test the
// result.
NewParticleEmitter* emitterOf(const Player::EmitterSlot& slot)
{
   return dynamic_cast<NewParticleEmitter*>(slot.emitter.getObject());
}

/// The slot takes the place and the emitter restarts, its colours the
/// character's blood when asked.
void fillSlot(Player* player, Player::EmitterSlot& slot, NewParticleEmitter* emitter, const Player::EmitterSlot& place,
              bool useBloodColours)
{
   slot.emitter = emitter;
   slot.mountSlot = place.mountSlot;
   slot.node = place.node;
   slot.offset = place.offset;
   slot.direction = place.direction;
   slot.useNodeOrientation = place.useNodeOrientation;
   slot.emitWhenHidden = place.emitWhenHidden;
   // A restarted emitter may still carry the colours of its last use, so they are dropped even
   // when no blood colours follow.
   emitter->clearOverrideColors();
   if (useBloodColours && player->getDataBlock())
   {
      PlayerData* data = player->getDataBlock();
      for (U32 i = 0, count = data->getBloodColorCount(); i < count; ++i)
         emitter->addOverrideColor(data->getBloodColor(i));
   }
   // Needed for a reused emitter, which may have been stopped while its particles were still
   // alive.
   emitter->setEmitting(true);
   emitter->resetAge();
}

// Returns the index of the slot used, or -1 when the block is no emitter datablock, every slot is
// busy or the new emitter fails to register. A restart is tried first, unless alwaysNew or a
// stackable datablock rules it out.
S32 attachEmitter(Player* player, SimDataBlock* block, const Player::EmitterSlot& place, bool useBloodColours,
                  bool alwaysNew)
{
   auto* data = dynamic_cast<NewParticleEmitterDataBlock*>(block);
   if (!data)
      return -1;
   if (!alwaysNew && !data->stackable)
      for (U32 i = 0; i < Player::NumEmitterSlots; ++i)
      {
         Player::EmitterSlot& slot = player->getEmitterSlot(i);
         NewParticleEmitter* emitter = emitterOf(slot);
         if (emitter && !emitter->isFinished() && emitter->getDataBlock() == data && slot.node == place.node)
         {
            fillSlot(player, slot, emitter, place, useBloodColours);
            return S32(i);
         }
      }

   S32 free = -1;
   for (U32 i = 0; i < Player::NumEmitterSlots && free < 0; ++i)
   {
      Player::EmitterSlot& slot = player->getEmitterSlot(i);
      NewParticleEmitter* emitter = emitterOf(slot);
      // Only an emitter that is unfinished and still emitting holds its slot; a stopped one gives
      // it up even if some of its particles are alive.
      if (emitter && !emitter->isFinished() && emitter->isEmitting())
         continue;
      // The displaced emitter is told to delete itself once empty instead of being deleted here,
      // so its remaining particles can live out their time.
      if (emitter)
         emitter->deleteWhenEmpty();
      slot.emitter = nullptr;
      free = S32(i);
   }
   if (free < 0)
   {
      Con::errorf("TOO MANY SPRAY EMITTERS!");
      return -1;
   }

   NewParticleEmitter* emitter = data->createEmitter();
   // The datablock must be set before registration, because a planar emitter looks it up by id in
   // onAdd and refuses to register without it.
   emitter->setDataBlock(data);
   if (!emitter->registerObject())
   {
      Con::warnf("Could not register emitter for particle of class: %s", data->getName() ? data->getName() : "");
      // An emitter that failed to register is still owned here. The slot was emptied above, so it
      // holds no dangling pointer.
      delete emitter;
      return -1;
   }
   fillSlot(player, player->getEmitterSlot(U32(free)), emitter, place, useBloodColours);
   return free;
}

/// Where the slot's effect sits this frame.
MatrixF slotTransform(Player* player, const Player::EmitterSlot& slot)
{
   const MatrixF direction = createOrientFromUpDir(slot.direction);
   const Point3F& scale = player->getScale();
   MatrixF result = direction;
   // A mount slot of -1 means the character itself; other values name a prop mounted on it. In
   // both cases a node of -1, or one past the shape's node count, leaves the effect at the
   // object's own transform.
   if (slot.mountSlot == -1)
   {
      result = player->getRenderTransform();
      TSShapeInstance* instance = player->getShapeInstance();
      if (slot.node != -1 && instance && slot.node < S32(instance->getShape()->nodes.size()))
      {
         MatrixF node;
         instance->getNodeTransform(&node, slot.node);
         // The position is read and scaled before identity() can wipe it. Without
         // useNodeOrientation the effect thus follows the node's place but keeps the character's
         // orientation.
         const Point3F position = node.getPosition() * scale;
         if (!slot.useNodeOrientation)
            node.identity();
         node.setPosition(position);
         result.mul(node);
      }
      // Multiplied last, so the slot's direction is relative to the node, or to the character when
      // no node is used.
      result.mul(direction);
   }
   else
   {
      // The prop is looked up through the character's server object, while the mount transform
      // comes from this copy. The server object, the mounted entry and the prop's class may each
      // fail to match, and prop is then null.
      Player* server = player->getServerObject();
      MountedStateProp* mounted = server ? server->findStatePropInstance(slot.mountSlot) : nullptr;
      auto* prop = mounted ? dynamic_cast<StatePropInstance*>(mounted->getPropObject()) : nullptr;
      if (prop)
      {
         player->getMountTransform(slot.mountSlot, &result);
         TSShapeInstance* instance = prop->getShapeInstance();
         if (slot.node != -1 && instance && slot.node < S32(instance->getShape()->nodes.size()))
         {
            MatrixF node;
            instance->getNodeTransform(&node, slot.node);
            result.mul(node);
         }
         result.mul(direction);
      }
   }
   // Normalising first keeps scale out of the axes, so the offset is scaled once, by the
   // character's scale: offset (0, 0, 1) at scale 2 moves the effect 2 units along its own Z axis.
   result.normalize();
   result.setPosition(result.getPosition() + result.mulV(slot.offset * scale));
   return result;
}

void updateSlots(Player* player, F32 dt)
{
   // Whole milliseconds only, with the fraction dropped: 0.0166 s becomes 16 ms, and a frame under
   // 1 ms becomes 0. The test also turns a negative time into 0 before the unsigned conversion.
   const U32 ms = dt > 0.0f ? U32(dt * 1000.0f) : 0;
   for (U32 i = 0; i < Player::NumEmitterSlots; ++i)
   {
      Player::EmitterSlot& slot = player->getEmitterSlot(i);
      NewParticleEmitter* emitter = emitterOf(slot);
      if (!emitter || (!slot.emitWhenHidden && player->isHidden()))
         continue;
      const MatrixF transform = slotTransform(player, slot);
      emitter->setScale(player->getScale());
      emitter->emitParticles(true, transform, player->getVelocity(), ms, nullptr);
   }
}

/// Script may change the datablock's force fields at any time, so the
/// record is brought up to date whenever it is asked for.
ParticleForce* particleForceOf(PlayerData* data)
{
   // The record is created on first request and then reused, so the datablock's characters share
   // one record and the returned pointer stays the same until it is freed through the
   // freeParticleForce hook.
   if (!data->particleForceRecord)
      data->particleForceRecord = new ParticleForce;
   ParticleForce* force = data->particleForceRecord;
   force->active = data->particleForceActive;
   force->reversed = data->particleForceReversed;
   force->flat = data->particleForce2D;
   force->amount = data->particleForceAmount;
   force->radius = data->particleForceRadius;
   return force;
}

// Constructing this object at namespace scope fills the hook table during static initialisation,
// and the character code then reaches the functions above through it.
const struct RegisterPlayerEmitterHooks
{
   RegisterPlayerEmitterHooks()
   {
      Player::EffectHooks& hooks = Player::smEffectHooks;
      hooks.attachEmitter = attachEmitter;
      hooks.updateSlots = updateSlots;
      // The hook takes a plain SimObject; the cast makes null or an object of another class a
      // no-op, here and in deleteWhenEmpty.
      hooks.setEmitting = [](SimObject* object, bool emitting) {
         if (auto* emitter = dynamic_cast<NewParticleEmitter*>(object))
            emitter->setEmitting(emitting);
      };
      hooks.deleteWhenEmpty = [](SimObject* object) {
         if (auto* emitter = dynamic_cast<NewParticleEmitter*>(object))
            emitter->deleteWhenEmpty();
      };
      hooks.particleForceOf = particleForceOf;
      hooks.freeParticleForce = [](ParticleForce* force) { delete force; };
      hooks.addForce = ParticleForce::addForce;
      hooks.removeForce = ParticleForce::removeForce;
      // Lets a caller ask first, since adding twice or removing an unlisted object logs an error.
      hooks.hasForce = [](SceneObject* object) {
         const std::vector<SceneObject*>& forces = ParticleForce::getForces();
         return std::find(forces.begin(), forces.end(), object) != forces.end();
      };
   }
} gRegisterPlayerEmitterHooks;

} // namespace
