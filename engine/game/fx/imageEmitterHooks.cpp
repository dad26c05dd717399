// Lets mounted images (a layer below) name particle emitter and debris
// datablocks and release their emitters.  The hook record is constant-initialised, so
// filling it during static initialisation depends on no order.
#include "game/fx/debris.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/shapeBaseImageData.h"

namespace {

const struct RegisterImageEmitterHooks
{
   RegisterImageEmitterHooks()
   {
      ShapeBaseImageData::EmitterHooks& hooks = ShapeBaseImageData::smEmitterHooks;
      hooks.asEmitterData = [](SimObject* object) { return dynamic_cast<NewParticleEmitterDataBlock*>(object); };
      hooks.emitterDataId = [](NewParticleEmitterDataBlock* data) { return S32(data->getId()); };
      hooks.deleteWhenEmpty = [](NewParticleEmitter* emitter) { emitter->deleteWhenEmpty(); };
      hooks.asDebrisData = [](SimObject* object) { return dynamic_cast<DebrisData*>(object); };
      hooks.debrisDataId = [](DebrisData* data) { return S32(data->getId()); };
   }
} gRegisterImageEmitterHooks;

} // namespace
