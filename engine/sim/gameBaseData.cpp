#include "sim/gameBaseData.h"

IMPLEMENT_CO_DATABLOCK(GameBaseData);

bool GameBaseData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   return Parent::preload(server, errorBuffer);
}

void GameBaseData::packData(BitStream* stream) { Parent::packData(stream); }

void GameBaseData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   mPacked = true;
}
