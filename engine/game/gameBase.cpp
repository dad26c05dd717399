// GameBase: the place in a process list and the base answers to a game
// connection.
#include "game/gameBase.h"

#include "game/processList.h"

IMPLEMENT_CO_NETOBJECT(GameBase);

GameBase::GameBase()
{
   mNetFlags |= Ghostable;
   mTypeMask |= GameBaseObjectType;
   mProcessLink.object = this;
}

GameBase::~GameBase() { mProcessLink.unlink(); }

bool GameBase::onAdd()
{
   if (!Parent::onAdd())
      return false;
   (isGhost() ? gClientProcessList : gServerProcessList).addObject(this);
   return true;
}

void GameBase::onRemove()
{
   mProcessLink.unlink();
   Parent::onRemove();
}

void GameBase::processTick(const Move*) { mLastDelta = 0.0f; }

void GameBase::interpolateTick(F32 delta) { mLastDelta = delta; }

void GameBase::advanceTime(F32 seconds) { mLastFrameTime = seconds; }

void GameBase::getCameraTransform(F32*, MatrixF* transform) { *transform = getRenderTransform(); }
