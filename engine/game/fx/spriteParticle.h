#pragma once
// Sprite particles: the textured quads of the particle system (smoke,
// sparks, glows, dust), drawn into the batch their emitter opened.
//
// A sprite is a billboard (it faces the camera and turns with its spin,
// read in degrees) or a quad stretched along its velocity or its emission
// frame's up axis.  With displacement allowed, its drawn position trails
// its simulated one: every update it steps `driftSpeed` units a second
// toward a target that particle forces push aside (particleForce.h), and
// with `useDriftColor` its colour shifts toward `driftColor` with the
// distance still to go (unclamped; the byte conversion clamps when drawn).

#include "game/fx/textureParticle.h"

class SpriteParticleDataBlock;

class SpriteParticle : public TextureParticle
{
   typedef TextureParticle Parent;

public:
   void init(const MatrixF& transform, const Point3F& emitterVelocity,
             NewParticleDataBlock* dataBlock, SimSet* group) override;
   void update(U32 ms) override;
   void render(const ParticleView& view) override;

   SpriteParticleDataBlock* spriteData = nullptr;
   Point3F drawnPosition = Point3F(0.0f, 0.0f, 0.0f);
   Point3F targetPosition = Point3F(0.0f, 0.0f, 0.0f);
   /// The particle's own share added to every force's amount.
   F32 displacementAmount = 0.0f;
   /// This step's colour.
   ColorF color;
};

class SpriteParticleDataBlock : public TextureParticleDataBlock
{
   typedef TextureParticleDataBlock Parent;

public:
   NewParticle* AllocateParticle(NewParticleEmitter* emitter) override;
   void ReleaseParticle(NewParticle* particle) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(SpriteParticleDataBlock);

   U32 getPoolBlockCount() const;

   // "sprite toggles"
   bool billboard = false;
   // "displacement"
   bool allowDisplacement = false;
   /// Each particle adds a random share of 0..variance to every force.
   F32 displacementVariance = 1.0f;
   /// Units a second the drawn position moves toward its target.
   F32 driftSpeed = 1.0f;
   bool useDriftColor = false;
   /// The distance at which the colour reaches driftColor.
   F32 maxSpeed = 1.0f;
   ColorF driftColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);

private:
   ParticlePool<SpriteParticle> mPool;
};
