#pragma once
// NewParticleEmitterDataBlock: how long an emitter emits and which particle
// datablocks (up to four slots) it emits during which part of its life.  It
// makes its emitters (createEmitter); everything that shows particles names
// one through a field of type TypeNewParticleEmitterDataBlockPtr.
//
// The slots name their particle datablocks; the names are resolved when the
// datablock is added (a missing one is an error, the add succeeds), when a
// client preloads it (a missing one fails the preload, the later slot's
// message winning) and by the script method reload.  Emitters read the
// datablock live, so edits of `lifetime`, `start` and `end` take effect at
// their next emission step.  `stackable` and `boxSizeOverride` are not sent
// to clients.

#include "console/simDatablock.h"
#include "core/stringTable.h"
#include "game/fx/particle.h"

class NewParticleDataBlock;
class NewParticleEmitter;

class NewParticleEmitterDataBlock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   static constexpr U32 SlotCount = 4;

   NewParticleEmitterDataBlock();

   /// A new, unregistered emitter; the caller gives it this datablock
   /// (setDataBlock) and registers it.
   virtual NewParticleEmitter* createEmitter();

   bool onAdd() override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// Resolves the four names; false when a named slot is missing, with the
   /// message of the last such slot in message (PreloadErrorSize bytes);
   /// reportEach prints every one as an error too.
   bool resolveParticles(char* message, bool reportEach);
   NewParticleDataBlock* getParticleData(U32 slot) const
   {
      return slot < SlotCount ? particleDataBlocks[slot] : nullptr;
   }

   static void initPersistFields();
   DECLARE_CONOBJECT(NewParticleEmitterDataBlock);

   /// Emission time of an emitter in ms; 0 emits for ever.
   S32 lifetime = 0;
   /// Read by characters: false reuses a running unfinished emitter.
   bool stackable = false;
   /// Life fractions at which each slot starts and stops (exclusive).
   F32 start[SlotCount] = {0.0f, 0.0f, 0.0f, 0.0f};
   F32 end[SlotCount] = {1.0f, 1.0f, 1.0f, 1.0f};
   StringTableEntry name[SlotCount] = {};
   /// Above 0: the emitter's object box is the cube of this half-size.
   F32 boxSizeOverride = 0.0f;

   /// The resolved slots (none for an empty or unknown name).
   DataBlockRef<NewParticleDataBlock> particleDataBlocks[SlotCount];
};
