// The story-progress object and the difficulty it gives the statistics.
#include "game/combat/gameState.h"

#include "console/console.h"
#include "console/consoleTypes.h"

IMPLEMENT_CO_NETOBJECT(GameState);

GameState* GameState::instance = nullptr;

namespace {

S32 difficultyNow() { return GameState::instance ? GameState::instance->GameDifficulty : 0; }

} // namespace

void GameState::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("PlayerStats");
   addField("GameDifficulty", TypeS32, Offset(GameDifficulty, GameState));
   endGroup("PlayerStats");
}

void GameState::consoleInit()
{
   CombatHooks::Table hooks;
   hooks.currentDifficulty = difficultyNow;
   CombatHooks::registerHooks(hooks);
}

bool GameState::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!isGhost())
      instance = this;
   return true;
}

void GameState::onRemove()
{
   if (!isGhost())
      instance = nullptr;
   Parent::onRemove();
}
