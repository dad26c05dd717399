#pragma once
// Shape particles: each particle draws its own instance of the datablock's
// shape (`shapeName`) at its position, scaled by its size and turned about
// the datablock's `rotationAxis` by its spin (degrees), lit by the scene's
// lights at its position.  Only the opaque meshes are drawn unless the
// datablock has `hasTransparency`, then only the translucent ones.  A shape
// that does not load leaves the particles without an instance: they move
// and age and draw nothing.  The pool reuses the particles, not their
// instances: each life makes a new one.

#include "game/fx/particle.h"

class TSShape;
class TSShapeInstance;
class TSShapeParticleDataBlock;

class TSShapeParticle : public NewParticle
{
   typedef NewParticle Parent;

public:
   ~TSShapeParticle() override;

   void init(const MatrixF& transform, const Point3F& emitterVelocity,
             NewParticleDataBlock* dataBlock, SimSet* group) override;
   void render(const ParticleView& view) override;

   TSShapeParticleDataBlock* shapeData = nullptr;
   TSShapeInstance* shapeInstance = nullptr;
};

class TSShapeParticleDataBlock : public NewParticleDataBlock
{
   typedef NewParticleDataBlock Parent;

public:
   ~TSShapeParticleDataBlock() override;

   NewParticle* AllocateParticle(NewParticleEmitter* emitter) override;
   void ReleaseParticle(NewParticle* particle) override;
   bool loadResources(char error[ErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(TSShapeParticleDataBlock);

   StringTableEntry shapeName = nullptr;
   /// A counted reference to the loaded shape, or null.
   TSShape* shape = nullptr;

private:
   ParticlePool<TSShapeParticle> mPool;
};
