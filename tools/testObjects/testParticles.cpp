// Test script functions that make and feed particle emitters (scripts
// cannot feed one themselves), so golden scripts can draw particles with
// testRenderScene.
//
//   testParticleEmitter(emitterDataBlock)
//      A new registered emitter of the datablock (its createEmitter) in the
//      client scene; its id, or 0 with an error when the name is no emitter
//      datablock.
//   testEmitParticles(emitter, transform, ms)
//      One emission step of ms milliseconds ending at the seven-number
//      transform (from the emitter's last position); false with an error
//      for anything but an emitter.
#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/sim.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"

ConsoleFunction(testParticleEmitter, S32, 2, 2, "testParticleEmitter(emitterDataBlock)")
{
   NewParticleEmitterDataBlock* data = nullptr;
   if (!Sim::findObject(argv[1], data))
   {
      Con::errorf("testParticleEmitter: %s is no emitter datablock", argv[1]);
      return 0;
   }
   NewParticleEmitter* emitter = data->createEmitter();
   emitter->setDataBlock(data);
   if (!emitter->registerObject())
   {
      delete emitter;
      return 0;
   }
   return S32(emitter->getId());
}

ConsoleFunction(testEmitParticles, bool, 4, 4, "testEmitParticles(emitter, transform, ms)")
{
   NewParticleEmitter* emitter = nullptr;
   if (!Sim::findObject(argv[1], emitter))
   {
      Con::errorf("testEmitParticles: %s is no emitter", argv[1]);
      return false;
   }
   const S32 ms = strToInt(argv[3]);
   emitter->emitParticles(true, Con::scanTransform(argv[2]), Point3F(0, 0, 0), ms > 0 ? U32(ms) : 0,
                          nullptr);
   return true;
}
