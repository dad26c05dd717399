#pragma once
// The character shape of the golden scripts ("man"), made from its
// description once per program, and preloaded character datablocks on it.

#include "gameTestHelpers.h"

#include "game/playerData.h"

#include <fstream>
#include <sstream>

/// Makes "shapes/man.dts" on the first call.
inline void installManShape()
{
   static const bool installed = [] {
      std::ifstream file(GAME_TEST_DATA "/scripts/characters/shapes/man.shape");
      std::stringstream text;
      text << file.rdbuf();
      installShape("shapes/man.dts", text.str().c_str());
      return true;
   }();
   (void)installed;
}

/// The datablock of that name on the man shape, made and preloaded on the
/// first call.
inline PlayerData* manPlayerData(const char* name)
{
   installManShape();
   PlayerData* data = nullptr;
   if (Sim::findObject(name, data))
      return data;
   data = testDataBlock<PlayerData>(name);
   data->shapeName = StringTable->insert("shapes/man.dts");
   char error[SimDataBlock::PreloadErrorSize] = {};
   EXPECT_TRUE(data->preload(true, error)) << error;
   return data;
}
