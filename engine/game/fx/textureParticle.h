#pragma once
// Texture particles: up to four textures per datablock, a texture per
// particle (fixed, random at birth, or stepped over the particle's age at
// `animationRate` frames a second) and the batch hooks through which an
// emitter draws every particle of one texture and blend mode between one
// begin and one end.  The class draws nothing itself (sprite particles do),
// and its datablock yields no particles.
//
// Textures count from slot 0: the count of textures that loaded indexes the
// slots, so a gap in the names hides the textures after it.
//
// Draw key: the texture's device handle (0 for none), inverted for additive
// particles.  Handles carry a serial in their top bits, so only the low 31
// bits (which still name one live texture each) form the key: additive keys
// are then negative and alpha-blended ones positive, and the emitter's
// sort draws every additive batch first.

#include "dgl/textureManager.h"
#include "game/fx/particle.h"
#include "core/stringTable.h"

class TextureParticleDataBlock : public NewParticleDataBlock
{
   typedef NewParticleDataBlock Parent;

public:
   static constexpr U32 TextureSlots = 4;

   TextureParticleDataBlock();

   bool loadResources(char error[ErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(TextureParticleDataBlock);

   /// The device handle of a slot's texture, 0 for none.
   U32 getTextureHandle(U32 slot) const
   {
      return slot < TextureSlots ? textures[slot].getHandle() : 0;
   }

   // "textures"
   StringTableEntry textureName[TextureSlots];
   bool animateTexture = false;
   /// Textures per second while animating.
   S32 animationRate = 25;
   bool randomTexture = false;
   // "toggles"
   /// Alpha blending instead of additive blending.
   bool inverseAlpha = false;

   TextureRef textures[TextureSlots];
   U32 textureCount = 0;
};

class TextureParticle : public NewParticle
{
   typedef NewParticle Parent;

public:
   void init(const MatrixF& transform, const Point3F& emitterVelocity,
             NewParticleDataBlock* dataBlock, SimSet* group) override;
   void BeginParticles(U32 count) override;
   void EndParticles() override;
   S32 DrawKey() override;
   void updateSpin(F32 seconds) override;

   U32 textureIndex = 0;
   TextureParticleDataBlock* textureData = nullptr;
};
