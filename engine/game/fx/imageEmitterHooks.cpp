// Lets mounted images (a layer below) name particle emitter and debris
// datablocks, start and release their emitters and launch shell casings.
// The hook record is constant-initialised, so filling it during static
// initialisation depends on no order.
#include "console/console.h"
#include "game/fx/debris.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/shapeBaseImageData.h"

namespace {

// Creates an emitter for a datablock and returns it registered, or null after deleting the one
// that failed. The cast is unchecked, so block must be a NewParticleEmitterDataBlock, which is
// what the asEmitterData hook hands out.
SimObject* startEmitter(SimDataBlock* block, bool warn)
{
   auto* data = static_cast<NewParticleEmitterDataBlock*>(block);
   NewParticleEmitter* emitter = data->createEmitter();
   emitter->setDataBlock(data);
   if (emitter->registerObject())
      return emitter;
   if (warn)
      Con::warnf("Could not register emitter for particle of class: %s", data->getName() ? data->getName() : "");
   delete emitter;
   return nullptr;
}

// Datablock and transform are set before registration, and init starts the motion only after it
// succeeds. A failure deletes the debris and returns false without a warning. The block must be a
// DebrisData, as asDebrisData gives it.
bool launchDebris(SimDataBlock* block, const MatrixF& transform, const Point3F& position,
                  const Point3F& velocity)
{
   auto* data = static_cast<DebrisData*>(block);
   Debris* debris = new Debris;
   debris->onNewDataBlock(data);
   debris->setTransform(transform);
   if (!debris->registerObject())
   {
      delete debris;
      return false;
   }
   debris->init(position, velocity);
   return true;
}

// Constructing this one object during static initialisation fills the hook record; nothing else
// refers to it.
const struct RegisterImageEmitterHooks
{
   RegisterImageEmitterHooks()
   {
      ShapeBaseImageData::EmitterHooks& hooks = ShapeBaseImageData::smEmitterHooks;
      // The dynamic_cast yields null for an object of another type, so callers can use the result
      // as a type test before startEmitter.
      hooks.asEmitterData = [](SimObject* object) -> SimDataBlock* {
         return dynamic_cast<NewParticleEmitterDataBlock*>(object);
      };
      hooks.startEmitter = startEmitter;
      hooks.emitterDataOf = [](SimObject* object) -> SimDataBlock* {
         auto* emitter = dynamic_cast<NewParticleEmitter*>(object);
         return emitter ? emitter->getDataBlock() : nullptr;
      };
      // Objects that are not emitters are ignored.
      hooks.deleteWhenEmpty = [](SimObject* object) {
         if (auto* emitter = dynamic_cast<NewParticleEmitter*>(object))
            emitter->deleteWhenEmpty();
      };
      hooks.asDebrisData = [](SimObject* object) -> SimDataBlock* { return dynamic_cast<DebrisData*>(object); };
      hooks.launchDebris = launchDebris;
   }
} gRegisterImageEmitterHooks;

} // namespace
