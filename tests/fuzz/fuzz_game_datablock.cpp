// Any bytes as the datablock stream of a game datablock arriving at a
// client: the first byte picks the class, the rest is read by its
// unpackData, and the block is then preloaded as a client preloads it.  A
// combat item's block is also registered, since it resolves its emitter's
// id when it is added.
#include "console/console.h"
#include "core/bitStream.h"
#include "game/camera.h"
#include "game/cameraFX.h"
#include "game/flyCamera.h"
#include "game/followCamera.h"
#include "game/fx/debris.h"
#include "game/fx/fireballAtmosphere.h"
#include "game/fx/lightning.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/particleEmitterNode.h"
#include "game/fx/planarEmitter.h"
#include "game/fx/precipitation.h"
#include "game/fx/tsShapeParticle.h"
#include "game/fx/spriteParticle.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropEvent.h"
#include "game/fx/statePropParticle.h"
#include "game/fx/weatherLightning.h"
#include "game/pathCamera.h"
#include "game/planarCamera.h"
#include "game/player.h"
#include "game/shapeBaseImageData.h"
#include "game/staticShape.h"
#include "game/combat/adventureItem.h"
#include "game/combat/aiBehaviourModifier.h"
#include "game/combat/combatItem.h"
#include "game/combat/weaponData.h"
#include "game/trigger.h"
#include "sceneGraph/decalData.h"
#include "sim/contextInterface.h"

#include "fuzzNet.h"

#include <cstdint>
#include <vector>

namespace {

// The first input byte is used up choosing a class, and the bytes after it become the bit stream
// of a newly made block, which is unpacked, preloaded and destroyed within the same call. No
// result is compared with an expected one: a refused block is a normal outcome, and only a crash
// or a hang counts as a failure. The network setup and the silent console listener are made once,
// before the first block.
void quiet(U32, const char*) {}

// The caller owns the returned block. The byte wraps at 45, so 45 picks the same class as 0, and
// 255 gives 255 - 225 = 30, a StatePropParticleLightEvent. Changing the modulus or renumbering a
// case changes what saved inputs mean.
SimDataBlock* make(U8 kind)
{
   switch (kind % 45)
   {
   case 0: return new GameBaseData;
   case 1: return new ShapeBaseData;
   case 2: return new StaticShapeData;
   case 3: return new ScopeAlwaysShapeData;
   case 4: return new ContextDatablock;
   case 5: return new CameraData;
   case 6: return new FlyCameraData;
   case 7: return new FollowCameraData;
   case 8: return new PathCameraData;
   case 9: return new PlanarCameraData;
   case 10: return new CameraShakeData;
   case 11: return new NewParticleDataBlock;
   case 12: return new NewParticleEmitterDataBlock;
   case 13: return new TextureParticleDataBlock;
   case 14: return new SpriteParticleDataBlock;
   case 15: return new DebrisData;
   case 16: return new NewParticleEmitterNodeData;
   case 17: return new PlanarParticleEmitterDataBlock;
   case 18: return new TSShapeParticleDataBlock;
   case 19: return new FireballAtmosphereData;
   case 20: return new TriggerData;
   case 21: return new PlayerData;
   case 22: return new CrapPlayerData;
   case 23: return new ShapeBaseImageData;
   case 24: return new AdventureItemData;
   case 25: return new StatePropState;
   case 26: return new StateProp;
   case 27: return new StatePropEvent;
   case 28: return new StatePropAudioEvent;
   case 29: return new StatePropParticleEvent;
   case 30: return new StatePropParticleLightEvent;
   case 31: return new StatePropCameraShakeEvent;
   case 32: return new StatePropAttackEvent;
   case 33: return new StatePropScriptEvent;
   case 34: return new StatePropBillboardQuadEvent;
   case 35: return new StatePropMotionTrailEvent;
   case 36: return new LightningData;
   case 37: return new WeatherLightningData;
   case 38: return new PrecipitationData;
   case 39: return new WeaponData;
   case 40: return new StatePropParticleDataBlock;
   case 41: return new DecalData;
   case 43: return new BehaviourBaseData;
   case 44: return new AIBehaviourModifierData;
   // Only 42 gets here, as it is the one remainder without a case of its own.
   default: return new CombatItemData;
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // The comma expression runs the setup in order and yields true; being a static's initializer,
   // it runs on the first input only.
   static bool started = (startNetFuzzing(), Con::addOutputListener(quiet), true);
   (void)started;
   // The class byte must exist before data[0] is read; an input of one byte goes on with an empty
   // stream.
   if (size == 0)
      return 0;

   std::vector<U8> bytes(data + 1, data + size);
   BitStream stream(bytes.data(), S32(bytes.size()));
   SimDataBlock* block = make(data[0]);
   // The stream is not checked afterwards, so preload also has to cope with fields filled from a
   // stream that ended early.
   block->unpackData(&stream);
   // The cast is tested first, so other classes are never registered. The flag is also false when
   // registration fails, and it decides below how the block is destroyed.
   const bool registered = dynamic_cast<CombatItemData*>(block) && block->registerObject();
   char error[SimDataBlock::PreloadErrorSize] = {};
   // False asks for the client's side of preloading. The result and the error text are ignored,
   // since arbitrary bytes may well name things that do not exist.
   block->preload(false, error);
   // A registered block has to leave the object system as it is destroyed, which deleteObject
   // does; one that was never registered is simply deleted.
   if (registered)
      block->deleteObject();
   else
      delete block;
   return 0;
}
