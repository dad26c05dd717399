/*
 * Registers a decal kind's fields with the console, checks their values and carries them from
 * server to client. Script fills the fields, preload corrects or refuses them, packData writes
 * them and unpackData reads them back. The texture is loaded in preload alone, by name, so on a
 * client the name has to have arrived before preload runs.
 */
#include "sceneGraph/decalData.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "sceneGraph/decalManager.h"

IMPLEMENT_CO_DATABLOCK(DecalData);

namespace {

const EnumTable::Enums sPriorities[] = {
   {DecalData::PriorityLow, "Low"},
   {DecalData::PriorityMedium, "Medium"},
   {DecalData::PriorityHigh, "High"},
};
const EnumTable sPriorityTable(3, sPriorities);

} // namespace

DecalData::DecalData() : textureName(StringTable->insert("")) {}

// Ageing, sorting and drawing all read through a decal's dataBlock pointer, so no decal may
// outlive this object.
DecalData::~DecalData()
{
   if (gDecalManager)
      gDecalManager->removeDecalsOf(this);
}

void DecalData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("sizeX", TypeF32, Offset(sizeX, DecalData));
   addField("sizeY", TypeF32, Offset(sizeY, DecalData));
   addField("sizeVariance", TypeF32, Offset(sizeVariance, DecalData));
   addField("scaleOverTime", TypeF32, Offset(scaleOverTime, DecalData));
   addField("scaleOverTimeLifePCT", TypeF32, Offset(scaleOverTimeLifePCT, DecalData));
   addField("textureName", TypeFilename, Offset(textureName, DecalData));
   addField("SelfIlluminated", TypeBool, Offset(selfIlluminated, DecalData));
   addField("LifeSpan", TypeS32, Offset(lifeSpan, DecalData));
   // Script uses the table's names; evictDecal compares the integers behind them, so Low must stay
   // the smallest.
   addField("priority", TypeEnum, Offset(priority, DecalData), 1, &sPriorityTable);
}

bool DecalData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   if (sizeX < 0.0f)
   {
      Con::warnf("DecalData::preload: sizeX < 0");
      sizeX = 0.0f;
   }
   if (sizeY < 0.0f)
   {
      Con::warnf("DecalData::preload: sizeY < 0");
      sizeY = 0.0f;
   }
   if (!textureName || !textureName[0])
   {
      Con::errorf("No texture name for decal!");
      return false;
   }
   // The name is required on both sides, but the server never loads the texture.
   if (server)
      return true;
   if (!texture.load(textureName, MeshTexture))
   {
      Con::errorf("Unable to load texture: %s for decal!", textureName);
      return false;
   }
   return true;
}

// Nothing in the stream names the fields, so unpackData must read the same ones in the same order
// and widths, the parent's first.
void DecalData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(sizeX);
   stream->write(sizeY);
   stream->write(sizeVariance);
   stream->write(scaleOverTime);
   stream->write(scaleOverTimeLifePCT);
   stream->writeString(textureName, 255);
   stream->write(U8(selfIlluminated ? 1 : 0));
   stream->write(lifeSpan);
   stream->write(priority);
}

void DecalData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&sizeX);
   stream->read(&sizeY);
   stream->read(&sizeVariance);
   stream->read(&scaleOverTime);
   stream->read(&scaleOverTimeLifePCT);
   textureName = stream->readSTString();
   // The flag travels as a whole byte; any nonzero value reads as true.
   U8 illuminated = 0;
   stream->read(&illuminated);
   selfIlluminated = illuminated != 0;
   stream->read(&lifeSpan);
   stream->read(&priority);
}

// A field naming a decal datablock.
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeDecalDataPtr, DecalData);
