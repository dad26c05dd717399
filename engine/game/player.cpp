// The character's least form: construction bits, the movement lock, the
// camera effects driven from the control object, and the hooks through
// which lower layers find the controlled character.
#include "game/player.h"

#include "console/sim.h"
#include "console/simSet.h"
#include "game/cameraFX.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "math/mRandom.h"
#include "sim/gameConnection.h"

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

bool Player::checkForLevelUp()
{
   const LevelStatValues* entry = statsOf(getLevelStatObject());
   if (!entry)
      entry = statsOf(getTopLevelStatObject());
   mIncreaseFlags = 0;
   for (S32& amount : mIncreaseAmounts)
      amount = 0;
   if (!entry || entry->XP > mExperience || entry->level < mLevel)
      return false;
   mLevel = entry->level;

   struct Rating
   {
      S32* value;
      S32 entryValue;
      U32 flag;
   } ratings[] = {
      {&mMaxHitPoints, entry->hitPoints, HitPointsIncreased},
      {&mCombatRating, entry->combat, CombatIncreased},
      {&mMagicRating, entry->magic, MagicIncreased},
      {&mToughness, entry->toughness, ToughnessIncreased},
   };
   for (U32 i = 0; i < 4; ++i)
   {
      Rating& rating = ratings[i];
      if (rating.entryValue > *rating.value)
      {
         mIncreaseFlags |= rating.flag;
         mIncreaseAmounts[i] = rating.entryValue - *rating.value;
      }
      *rating.value = rating.entryValue;
   }

   // A speed range draws the speed anew (also downwards); a plain speed
   // only ever raises it.
   if (entry->minSpeed > 0 && entry->maxSpeed > 0)
   {
      if (entry->minSpeed > mSpeed)
         mIncreaseFlags |= SpeedIncreased;
      const S32 speed = entry->maxSpeed > entry->minSpeed
                            ? getRandomInt(entry->minSpeed, entry->maxSpeed)
                            : entry->minSpeed;
      mIncreaseAmounts[4] = speed - mSpeed;
      mSpeed = speed;
   }
   else if (entry->speed > mSpeed)
   {
      mIncreaseFlags |= SpeedIncreased;
      mIncreaseAmounts[4] = entry->speed - mSpeed;
      mSpeed = entry->speed;
   }
   return true;
}

void Player::onBlockOpponent()
{
   if (!isGhost())
      statCallback("onBlockOpponent");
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
