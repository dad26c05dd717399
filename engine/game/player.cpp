// The character's least form: construction bits, the movement lock, the
// camera effects driven from the control object, and the hooks through
// which lower layers find the controlled character.
#include "game/player.h"

#include "console/sim.h"
#include "console/simSet.h"
#include "game/cameraFX.h"
#include "game/controlPlayer.h"
#include "sim/gameConnection.h"

IMPLEMENT_CO_DATABLOCK(PlayerData);
IMPLEMENT_CO_NETOBJECT(Player);

namespace {

/// Marks every character for the physics layer's contact rules.
constexpr U32 CharacterObjectType = 0x2000000;

/// The Player that a client's server-side connection controls.
SceneObject* findControlPlayer()
{
   SimGroup* clients = Sim::getClientGroup();
   if (!clients)
      return nullptr;
   for (U32 i = 0; i < clients->size(); ++i)
      if (auto* connection = dynamic_cast<GameConnection*>((*clients)[i]))
         if (auto* player = dynamic_cast<Player*>(connection->getControlObject()))
            return player;
   return nullptr;
}

void setPlayerMovementLock(SceneObject* object, bool locked)
{
   if (auto* player = dynamic_cast<Player*>(object))
      player->setMovementLocked(locked);
}

} // namespace

Player::Player()
{
   mTypeMask |= PlayerObjectType | CharacterObjectType;
   setCategoryBits(PhysicsCategory);
   setCollisionBits(PhysicsCollide);
}

void Player::consoleInit()
{
   setControlPlayerQuery(findControlPlayer);
   setMovementLockSetter(setPlayerMovementLock);
}

bool Player::onNewDataBlock(GameBaseData* block)
{
   if (!dynamic_cast<PlayerData*>(block) || !Parent::onNewDataBlock(block))
      return false;
   scriptOnNewDataBlock();
   return true;
}

bool Player::onAdd()
{
   if (!Parent::onAdd())
      return false;
   addToScene();
   scriptOnAdd();
   return true;
}

void Player::onRemove()
{
   scriptOnRemove();
   removeFromScene();
   Parent::onRemove();
}

void Player::advanceTime(F32 dt)
{
   Parent::advanceTime(dt);
   if (!isGhost())
      return;
   GameConnection* server = GameConnection::getConnectionToServer();
   if (server && server->getControlObject() == this)
      gCameraFXManager.update(dt);
}
