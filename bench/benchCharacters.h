#pragma once
// The character of the tests' "characters" folder for the character
// benchmarks: the shape of tests/scripts/characters/shapes/man.shape built
// into the resource cache as "shapes/man.dts", a PlayerData of it, and
// characters of that datablock.
// Needs GAME_SOURCE_DIR; exits the program when either cannot be made.
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "game/player.h"
#include "game/playerData.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

/// A registered, preloaded PlayerData of the man shape; prepare sets its
/// fields before the preload.
template <class Prepare>
PlayerData* makeManData(const char* name, Prepare prepare)
{
   if (!ResourceMgr::getShared()->find("shapes/man.dts"))
   {
      std::ifstream file(GAME_SOURCE_DIR "/tests/scripts/characters/shapes/man.shape");
      std::stringstream text;
      text << file.rdbuf();
      std::string error;
      TSShape* shape = buildShapeFromText(text.str().c_str(), error);
      if (!shape)
      {
         std::fprintf(stderr, "man.shape: %s\n", error.c_str());
         std::exit(1);
      }
      shape->setPath("shapes/man.dts");
      ResourceMgr::getShared()->add(shape);
   }
   PlayerData* data = new PlayerData;
   data->shapeName = StringTable->insert("shapes/man.dts");
   prepare(data);
   data->assignId();
   data->registerObject(name);
   char preloadError[SimDataBlock::PreloadErrorSize] = {};
   if (!data->preload(true, preloadError))
   {
      std::fprintf(stderr, "%s preload: %s\n", name, preloadError);
      std::exit(1);
   }
   return data;
}

/// A registered character of the datablock standing at the point, with 10
/// hit points.
inline Player* placeCharacter(PlayerData* data, const Point3F& at)
{
   Player* player = new Player;
   player->setDataBlock(data);
   MatrixF place;
   place.setPosition(at);
   player->setTransform(place);
   player->registerObject();
   player->setHitPoints(10, false);
   return player;
}

/// A client copy made by hand: a ghost of its server copy.
struct ClientCopy : Player
{
   explicit ClientCopy(Player* server)
   {
      mNetFlags |= IsGhost;
      setServerObject(server);
   }
};
