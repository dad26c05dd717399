#pragma once
// GameState: the one story-progress object of a game.  Scripts create it at
// the start or load of a game; the last server object added is the
// registered one (GameState::instance), cleared again when any server
// GameState is removed.  So far it holds the game's difficulty, which the
// level statistics and the block tables read through the combat hooks
// (0 while no game state exists).

#include "game/combatHooks.h"
#include "sim/netObject.h"

class GameState : public NetObject
{
   typedef NetObject Parent;

public:
   enum Difficulty : S32
   {
      DifficultyAny = 0,
      DifficultyEasy = 1,
      DifficultyNormal = 2,
      DifficultyHard = 3,
      DifficultyInsane = 4,
   };

   bool onAdd() override;
   void onRemove() override;

   /// The registered server game state, or null.
   static GameState* instance;

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(GameState);

   S32 GameDifficulty = DifficultyEasy;
};
