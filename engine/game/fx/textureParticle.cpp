/*
 * Gives each particle one texture slot of its datablock and groups particles by texture and blend
 * mode for drawing. The datablock carries its names across the stream, unpackData reading in the
 * order packData writes, and loadResources turns them into textures and a count. A particle's init
 * picks the starting slot, updateSpin may move it with age, and DrawKey and BeginParticles both
 * read that slot, so particles with equal keys can share one batch.
 */
#include "game/fx/textureParticle.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/fx/particleDraw.h"
#include "game/fx/particleStream_local.h"
#include "math/mRandom.h"

#include <cstdio>

IMPLEMENT_CO_DATABLOCK(TextureParticleDataBlock);

TextureParticleDataBlock::TextureParticleDataBlock()
{
   textureName[0] = StringTable->insert("dovik/data/particles/glow");
   for (U32 slot = 1; slot < TextureSlots; ++slot)
      textureName[slot] = StringTable::EmptyString;
   isBatchRendered = true;
   hasTransparency = true;
}

void TextureParticleDataBlock::initPersistFields()
{
   addGroup("textures");
   addField("textureName", TypeString, Offset(textureName, TextureParticleDataBlock), TextureSlots,
            nullptr);
   addField("animateTexture", TypeBool, Offset(animateTexture, TextureParticleDataBlock));
   addField("animationRate", TypeS32, Offset(animationRate, TextureParticleDataBlock));
   addField("randomTexture", TypeBool, Offset(randomTexture, TextureParticleDataBlock));
   endGroup("textures");
   addGroup("toggles");
   addField("inverseAlpha", TypeBool, Offset(inverseAlpha, TextureParticleDataBlock));
   endGroup("toggles");
   inheritFields(&Parent::initPersistFields);
}

bool TextureParticleDataBlock::loadResources(char error[ErrorSize])
{
   // A failed parent load or a missing texture does not stop the loop: the remaining slots are
   // still tried, and the false result is kept to the end.
   bool loaded = Parent::loadResources(error);
   textureCount = 0;
   for (U32 slot = 0; slot < TextureSlots; ++slot)
   {
      // An empty name keeps whatever the slot held.
      if (!textureName[slot] || !textureName[slot][0])
         continue;
      if (textures[slot].load(textureName[slot], MeshTexture))
         ++textureCount;
      else
      {
         std::snprintf(error, ErrorSize, "Missing particle texture: %s", textureName[slot]);
         loaded = false;
      }
   }
   return loaded;
}

void TextureParticleDataBlock::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeFlagByte(stream, animateTexture);
   stream->write(animationRate);
   writeFlagByte(stream, randomTexture);
   writeFlagByte(stream, inverseAlpha);
   for (StringTableEntry name : textureName)
      stream->writeString(name ? name : "");
}

void TextureParticleDataBlock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   animateTexture = readFlagByte(stream);
   stream->read(&animationRate);
   randomTexture = readFlagByte(stream);
   inverseAlpha = readFlagByte(stream);
   for (StringTableEntry& name : textureName)
   {
      char text[256] = {};
      stream->readString(text);
      name = StringTable->insert(text);
   }
}

void TextureParticle::init(const MatrixF& transform, const Point3F& emitterVelocity,
                           NewParticleDataBlock* dataBlock, SimSet* group)
{
   Parent::init(transform, emitterVelocity, dataBlock, group);
   textureData = static_cast<TextureParticleDataBlock*>(dataBlock);
   textureIndex = 0;
   // The unsigned cast keeps the remainder from going negative, and the count test prevents a
   // modulo by zero. With animateTexture set as well, updateSpin replaces this pick.
   if (textureData->randomTexture && textureData->textureCount != 0)
      textureIndex = U32(globalRandom.randI()) % textureData->textureCount;
}

void TextureParticle::updateSpin(F32 seconds)
{
   Parent::updateSpin(seconds);
   const U32 count = textureData->textureCount;
   if (!textureData->animateTexture || count == 0)
      return;
   // Frame k shows from age k / rate seconds on, looping.
   const S64 frame = S64(F64(age) * F64(textureData->animationRate) * 0.001);
   // The second modulo keeps the slot in range when a negative rate makes the frame negative. With
   // 4 textures at rate 25, age 220 gives 5.5, so frame 5 and slot 1; at rate -25 frame -5 leaves
   // -1, which becomes slot 3.
   textureIndex = U32(((frame % S64(count)) + S64(count)) % S64(count));
}

S32 TextureParticle::DrawKey()
{
   const U32 handle = textureData->getTextureHandle(textureIndex) & 0x7FFFFFFFu;
   // Handle 5 gives 5 with inverseAlpha and -6 without; with no texture the keys are 0 and -1, so
   // the blend modes stay apart.
   return textureData->inverseAlpha ? S32(handle) : ~S32(handle);
}

void TextureParticle::BeginParticles(U32 count)
{
   getParticleDrawPath().beginBatch(textureData->inverseAlpha ? 1 : 2,
                                    textureData->getTextureHandle(textureIndex), count);
}

void TextureParticle::EndParticles() { getParticleDrawPath().endBatch(); }
