#pragma once
// DecalData: the look of a kind of decal (footprint, scorch or blood mark),
// declared in script and sent to clients, which load its texture.
//
// Wire form after the GameBaseData part: sizeX, sizeY, sizeVariance,
// scaleOverTime, scaleOverTimeLifePCT as 4-byte floats; textureName as a
// short string (interned when read); SelfIlluminated as one byte; LifeSpan
// and priority as 4-byte integers.

#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "sim/gameBaseData.h"

class DecalData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   enum Priority : S32
   {
      PriorityLow = 0,
      PriorityMedium = 1,
      PriorityHigh = 2,
   };

   /// The "LifeSpan" of a new datablock, ms.
   static constexpr S32 DefaultLifeSpan = 5000;

   DecalData();
   /// Its decals leave the decal manager (the others keep their order).
   ~DecalData() override;

   /// Negative sizes become 0; a name is required, and a client loads it.
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(DecalData);

   F32 sizeX = 1.0f;
   F32 sizeY = 1.0f;
   /// Surface decals vary their size by a factor in [1 - v, 1 + v).
   F32 sizeVariance = 0.0f;
   /// The growth reached at scaleOverTimeLifePCT of the life.
   F32 scaleOverTime = 1.0f;
   F32 scaleOverTimeLifePCT = 1.0f;
   StringTableEntry textureName;
   /// Drawn with the additive blend.
   bool selfIlluminated = false;
   S32 lifeSpan = DefaultLifeSpan;
   S32 priority = PriorityMedium;

   /// Loaded by a client's preload.
   TextureRef texture;
};
