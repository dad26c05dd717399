#pragma once
// State-prop particles: a particle that draws nothing and instead, at its
// birth, makes a StatePropInstance of the datablock's `propName` at its
// position, size, orientation and velocity.  The prop then lives on its own
// (its state machine, its physics) and deletes itself after the particle's
// lifetime; giving the particle back to the pool does not touch it.
//
// The prop's scale is the particle's size per axis times the emitter's
// scale and (1 + the particle's size factor), though the size already holds
// both, and the spin turns the prop as radians; rocks thrown by existing
// emitters are tuned to exactly that.
//
// The StateProp is looked up by name at the first birth after it exists and
// kept from then on, even when the name later moves to another datablock.

#include "console/simObject.h"
#include "game/fx/particle.h"

class StateProp;
class StatePropInstance;
class StatePropParticleDataBlock;

class StatePropParticle : public NewParticle
{
   typedef NewParticle Parent;

public:
   ~StatePropParticle() override;

   void init(const MatrixF& transform, const Point3F& emitterVelocity,
             NewParticleDataBlock* dataBlock, SimSet* group) override;
   /// The prop takes every override colour of the emitter; the colour given
   /// is not used.
   void setOverrideColor(const ColorF& color) override;

   StatePropParticleDataBlock* propData = nullptr;
   /// The prop of the last birth; empty when none was made or it is gone.
   SimObjectPtr<StatePropInstance> prop;
};

class StatePropParticleDataBlock : public NewParticleDataBlock
{
   typedef NewParticleDataBlock Parent;

public:
   StatePropParticleDataBlock();
   ~StatePropParticleDataBlock() override;

   NewParticle* AllocateParticle(NewParticleEmitter* emitter) override;
   void ReleaseParticle(NewParticle* particle) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// The StateProp to spawn: the one found before, else the datablock
   /// named propName when there is one (kept from then on).
   StateProp* findProp();

   static void initPersistFields();
   DECLARE_CONOBJECT(StatePropParticleDataBlock);

   // "Prop"
   StringTableEntry propName = nullptr;
   StringTableEntry initialStateName = nullptr;
   F32 collisionWaitTime = 0.5f;

private:
   SimObjectPtr<StateProp> mProp;
   ParticlePool<StatePropParticle> mPool;
};
