/*
 * Exposes an emitter datablock's fields to script, sends it to clients and turns the particle
 * datablock names of its slots into pointers. Only the names travel: packData writes them,
 * unpackData stores them, and resolveParticles looks them up on the receiving side. The pointers
 * are therefore as fresh as the last onAdd, preload or reload, and changing a name alone leaves
 * the old pointer in use. packData and unpackData must keep the same order and types, since the
 * values are written without tags.
 */
#include "game/fx/particleEmitterData.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/fx/particle.h"
#include "game/fx/particleEmitter.h"

#include <cstdio>

IMPLEMENT_CO_DATABLOCK(NewParticleEmitterDataBlock);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeNewParticleEmitterDataBlockPtr, NewParticleEmitterDataBlock);

NewParticleEmitterDataBlock::NewParticleEmitterDataBlock()
{
   for (StringTableEntry& slotName : name)
      slotName = StringTable::EmptyString;
}

void NewParticleEmitterDataBlock::initPersistFields()
{
   addGroup("particles");
   addField("lifetime", TypeS32, Offset(lifetime, NewParticleEmitterDataBlock));
   addField("stackable", TypeBool, Offset(stackable, NewParticleEmitterDataBlock));
   addField("start", TypeF32, Offset(start, NewParticleEmitterDataBlock), SlotCount, nullptr);
   addField("end", TypeF32, Offset(end, NewParticleEmitterDataBlock), SlotCount, nullptr);
   addField("name", TypeString, Offset(name, NewParticleEmitterDataBlock), SlotCount, nullptr);
   addField("boxSizeOverride", TypeF32, Offset(boxSizeOverride, NewParticleEmitterDataBlock));
   endGroup("particles");
   inheritFields(&Parent::initPersistFields);
}

NewParticleEmitter* NewParticleEmitterDataBlock::createEmitter() { return new NewParticleEmitter; }

bool NewParticleEmitterDataBlock::resolveParticles(char* message, bool reportEach)
{
   bool found = true;
   for (U32 slot = 0; slot < SlotCount; ++slot)
   {
      // Cleared first, so a name that is now empty or unknown leaves the slot null instead of
      // keeping the earlier datablock; emitParticles skips null slots.
      particleDataBlocks[slot] = nullptr;
      if (!name[slot] || !name[slot][0])
         continue;
      // The cast also gives null for an object of another class, which then counts as missing.
      particleDataBlocks[slot] = dynamic_cast<NewParticleDataBlock*>(Sim::findObject(name[slot]));
      if (particleDataBlocks[slot])
         continue;
      found = false;
      const char* own = getName();
      std::snprintf(message, PreloadErrorSize, "%s is missing particle datablock: %s",
                    own ? own : "", name[slot]);
      if (reportEach)
         Con::errorf("%s", message);
   }
   return found;
}

bool NewParticleEmitterDataBlock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The datablock is usable without a missing slot: the slot emits nothing.
   char message[PreloadErrorSize] = {};
   resolveParticles(message, true);
   return true;
}

bool NewParticleEmitterDataBlock::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   // A server passes without a lookup here; its onAdd has already reported missing names.
   if (server)
      return true;
   return resolveParticles(errorBuffer, false);
}

void NewParticleEmitterDataBlock::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(lifetime);
   for (U32 slot = 0; slot < SlotCount; ++slot)
   {
      stream->write(start[slot]);
      stream->write(end[slot]);
      stream->writeString(name[slot] ? name[slot] : "");
   }
}

void NewParticleEmitterDataBlock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&lifetime);
   for (U32 slot = 0; slot < SlotCount; ++slot)
   {
      stream->read(&start[slot]);
      stream->read(&end[slot]);
      char text[256] = {};
      stream->readString(text);
      // The name is interned because text is a local buffer that is gone after this pass of the
      // loop.
      name[slot] = StringTable->insert(text);
   }
}

ConsoleMethod(NewParticleEmitterDataBlock, reload, void, 2, 2, "")
{
   char message[SimDataBlock::PreloadErrorSize] = {};
   // With reportEach false only the last missing slot is printed, even if several are missing.
   if (!object->resolveParticles(message, false))
      Con::errorf("%s", message);
}
