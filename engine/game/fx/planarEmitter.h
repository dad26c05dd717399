#pragma once
// PlanarParticleEmitter: an emitter that spreads its emission points over a
// rectangle (`extentX` x `extentY`, full sizes) or a disc (radius
// `extentX`) in the X-Y plane of its emission frame, both scaled by the
// emitter's object scale.  The disc's radius grows linearly with its random
// draw, so points gather toward the centre.  Planar emitters ignore
// override colours and join "MissionCleanup" when that group exists.
//
// Datablock stream after the emitter datablock's: extentX, extentY (4 bytes
// each) and the isCircular flag bit.

#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"

class PlanarParticleEmitterDataBlock : public NewParticleEmitterDataBlock
{
   typedef NewParticleEmitterDataBlock Parent;

public:
   NewParticleEmitter* createEmitter() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(PlanarParticleEmitterDataBlock);

   F32 extentX = 1.0f;
   F32 extentY = 1.0f;
   bool isCircular = false;
};

class PlanarParticleEmitter : public NewParticleEmitter
{
   typedef NewParticleEmitter Parent;

public:
   bool onAdd() override;
   void setDataBlock(NewParticleEmitterDataBlock* dataBlock) override;
   NewParticle** spawnParticle(const MatrixF& transform, const Point3F& velocity,
                               NewParticleDataBlock* dataBlock, SimSet* group) override;
   NewParticle** spawnLocalParticle(NewParticleDataBlock* dataBlock, SimSet* group) override;

   /// A random emission offset in the emitter's frame.
   Point3F drawOffset() const;

   DECLARE_CONOBJECT(PlanarParticleEmitter);

private:
   DataBlockRef<PlanarParticleEmitterDataBlock> mPlanarData;
   S32 mPlanarDataId = 0;
};
