#pragma once
// Player: the character class.  This is its least form, enough for the
// cameras, the game view and the statistics: the construction bits, the
// movement lock, the client copy under the player's control driving the
// camera effects from its advanceTime, the level check that takes a level
// statistics entry's ratings, and the block hook "onBlockOpponent".  It
// also answers the control-player question and the movement lock that
// lower layers ask through hooks.

#include "game/playerData.h"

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

   /// Takes the level, hit points, ratings and speed of the entry that fits
   /// (the top one when none does), noting what rose; false when the
   /// experience or level is below the entry's.
   bool checkForLevelUp() override;
   /// Raises "onBlockOpponent" on a server object.
   void onBlockOpponent() override;

   /// A locked character ignores new move destinations.
   void setMovementLocked(bool locked) { mMovementLocked = locked; }
   bool isMovementLocked() const { return mMovementLocked; }

   static void consoleInit();
   DECLARE_CONOBJECT(Player);

private:
   bool mMovementLocked = false;
};
