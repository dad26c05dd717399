/*
 * Keeps two function pointers installed by the character layer and forwards queries and movement
 * locks through them, answering null or doing nothing while either is unset.
 */
#include "game/controlPlayer.h"

namespace {
ControlPlayerQuery sQuery = nullptr;
MovementLockSetter sMovementLock = nullptr;
} // namespace

SceneObject* getControlPlayer() { return sQuery ? sQuery() : nullptr; }

void setControlPlayerQuery(ControlPlayerQuery query) { sQuery = query; }

void setMovementLockSetter(MovementLockSetter setter) { sMovementLock = setter; }

void lockControlPlayerMovement(bool locked)
{
   if (SceneObject* player = getControlPlayer(); player && sMovementLock)
      sMovementLock(player, locked);
}
