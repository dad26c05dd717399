#pragma once
// Combat movers: how the choreographer (combatChoreographer.h) brings one
// character onto its mark when a fight begins.  A mover is a plain object
// owned by the choreographer; its character and mark are references that
// empty themselves when those objects are deleted.
//
// Every start copies the mark's protections to the character, makes the
// mark its return marker and puts it in CombatAnticipate.  Then
//   - a teleport mover sets it on the mark at once (its position snapped to
//     the ground below or above) and is finished;
//   - a walk mover sends it walking to the mark, to face the mark's heading
//     on arrival, and moves while the character walks;
//   - a jump mover places it along a three-knot curve from the mark over a
//     raised midpoint back to the start, walked from the start to the mark
//     over the jump time.  Only a character smaller than full size travels
//     the curve (growing to full size on the way); one at full size stands
//     on its mark from the first tick and waits out the jump time.  On
//     landing the datablock's "startPostJumpAnimation" may hold the mover
//     until the character's animation state changes.
//
// On the wire (the choreographer sends a mover when it is made):
//   common   flag: character and mark set; flag: the character has a ghost
//            on the connection; its ghost index (12 bits); the mark's
//            transform, rows 0 to 2 of four 32-bit floats
//   jump     the common part; total and remaining (32-bit floats); flag:
//            character set; flag: it has a ghost; flag: scaling; the start
//            scale (three floats)
//   progress jump movers only: remaining
// A ghost index that names no character ghost leaves the mover without a
// character.  Received numbers that are not finite are not used.

#include "console/simObject.h"
#include "game/cameraSpline.h"
#include "math/mMatrix.h"

class BitStream;
class Marker;
class NetConnection;
class Player;

class CombatMover
{
public:
   /// The kinds, as the choreographer numbers them on the wire.
   enum Kind : S32
   {
      JumpKind = 0,
      TeleportKind = 1,
      WalkKind = 2,
   };
   /// One server tick.
   static constexpr F32 TickSeconds = 0.032f;

   virtual ~CombatMover() = default;
   /// Drops the character and the mark.
   virtual void reset();
   /// Nothing unless both are given (see the file's comment).
   virtual void start(Player* character, Marker* mark, F32 jumpTime);
   virtual bool isMoving() = 0;
   virtual void processTick() {}
   virtual void interpolateTick(F32 delta) {}
   virtual void packProgress(BitStream* stream) {}
   virtual void packData(NetConnection* connection, BitStream* stream);
   virtual void unpackProgress(BitStream* stream) {}
   virtual void unpackData(NetConnection* connection, BitStream* stream);
   virtual void buildPath(const MatrixF& markTransform) {}

   Player* getCharacter() const { return character; }
   Marker* getMark() const { return mark; }

   /// A mover of the kind: 0 jump, 2 walk, anything else teleport.
   static CombatMover* create(S32 kind);
   /// The ground under the point (a ray from 0.5 above to 6 below), else
   /// the ground over it (0.5 below to 6 above), else the point itself.
   static Point3F groundSnap(const Point3F& point);

protected:
   SimObjectPtr<Player> character;
   SimObjectPtr<Marker> mark;
};

class CombatTeleportMover : public CombatMover
{
public:
   void start(Player* character, Marker* mark, F32 jumpTime) override;
   bool isMoving() override { return false; }
};

class CombatWalkMover : public CombatMover
{
public:
   void start(Player* character, Marker* mark, F32 jumpTime) override;
   bool isMoving() override;
};

class CombatJumpMover : public CombatMover
{
public:
   void start(Player* character, Marker* mark, F32 jumpTime) override;
   bool isMoving() override;
   void processTick() override;
   void interpolateTick(F32 delta) override;
   void packProgress(BitStream* stream) override;
   void packData(NetConnection* connection, BitStream* stream) override;
   void unpackProgress(BitStream* stream) override;
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void buildPath(const MatrixF& markTransform) override;

   F32 getRemaining() const { return remaining; }
   F32 getTotal() const { return total; }
   bool isScaling() const { return scaling; }
   bool isPostJump() const { return postJump; }
   S32 getKnotCount() const { return path.size(); }

private:
   /// Places the character for the current remaining time.
   void applyPath();
   /// The received numbers are usable.
   bool checkReceived();

   F32 remaining = 0.0f;
   F32 total = 0.0f;
   CameraSpline path;
   F32 previousRemaining = 0.0f;
   bool scaling = false;
   bool postJump = false;
   /// No state: the post-jump animation has not started.
   S32 postJumpState = 17;
   Point3F startScale{1.0f, 1.0f, 1.0f};
};
