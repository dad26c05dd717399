#pragma once
// Player: the character class.  This is its least form, enough for the
// cameras and the game view: the construction bits, the movement lock, and
// the client copy under the player's control driving the camera effects
// from its advanceTime.  It also answers the control-player question and
// the movement lock that lower layers ask through hooks.

#include "game/shapeBase.h"

class PlayerData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   DECLARE_CONOBJECT(PlayerData);
};

class Player : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   static constexpr U32 PhysicsCategory = 0x100800;
   static constexpr U32 PhysicsCollide = 0xfcff;

   Player();

   bool onAdd() override;
   void onRemove() override;
   bool onNewDataBlock(GameBaseData* block) override;
   /// The control object's client copy advances the camera effects.
   void advanceTime(F32 dt) override;

   /// A locked character ignores new move destinations.
   void setMovementLocked(bool locked) { mMovementLocked = locked; }
   bool isMovementLocked() const { return mMovementLocked; }

   static void consoleInit();
   DECLARE_CONOBJECT(Player);

private:
   bool mMovementLocked = false;
};
