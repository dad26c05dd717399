// A script function that lists what a shape's mounted images started on the
// client (the glass emitters of shots and the state emitters of each image
// slot), for golden scripts (scriptrun registers it; the game never does).
#include "console/console.h"
#include "console/sim.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/shapeBase.h"

namespace {

const char* emitterDataName(SimObject* object)
{
   auto* emitter = dynamic_cast<NewParticleEmitter*>(object);
   const NewParticleEmitterDataBlock* data = emitter ? emitter->getDataBlock() : nullptr;
   return data && data->getName() ? data->getName() : "?";
}

} // namespace

/// One line per occupied glass slot (index, emitter datablock, hit point),
/// then one per occupied state emitter slot (image slot, index, datablock,
/// node, time).
ConsoleFunction(testListImageEmitters, void, 2, 2, "testListImageEmitters(shape)")
{
   ShapeBase* shape = nullptr;
   if (!Sim::findObject(argv[1], shape))
      return;
   for (U32 i = 0; i < ShapeBase::MaxGlassEmitters; ++i)
   {
      const ShapeBase::GlassEmitter& glass = shape->getGlassEmitter(i);
      if (glass.emitter)
         Con::printf("  glass %u: %s at %g %g %g", i, emitterDataName(glass.emitter), glass.point.x,
                     glass.point.y, glass.point.z);
   }
   for (U32 slot = 0; slot < ShapeBase::MaxMountedImages; ++slot)
      for (U32 i = 0; i < MountedImage::MaxImageEmitters; ++i)
      {
         const MountedImage::ImageEmitter& state = shape->getMountedImage(slot).emitter[i];
         if (state.emitter)
            Con::printf("  image %u emitter %u: %s at node %d for %g s", slot, i, emitterDataName(state.emitter),
                        state.node, state.time);
      }
}
