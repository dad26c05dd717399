#pragma once
// Attack moves: the two legs of a melee attack.  The attacker approaches a
// point in front of its target, strikes, and returns to where it started
// (its return marker, or the spot it stood on).  A move carries those legs
// for one character and tells script when each has ended:
//
//   start / startPositioned   begin the approach (active, approaching)
//   update, approach ended    "onAnticipateStart" on the owner's current
//                             attack, once per approach
//   finish                    begin the return (active, not approaching)
//   update, return ended      "onAttackComplete" on the owner's datablock;
//                             the move is idle again
//   reset                     idle at once, without a callback
//
// A start while a move is active does nothing, except that a summon's
// approach starts again (the walk and the base move; the slide has no such
// exception).  A finish while idle does nothing.  Everything acts on the
// server copy only: a missing owner or a client ghost leaves the move as
// it is.
//
// PlayerAttackMove keeps the geometry and raises the callbacks; it moves
// nothing.  PlayerAttackWalk gives its owner walk destinations, so both legs
// are ordinary walks, and a leg ends on the first tick the owner stands.
// PlayerAttackSlide moves its owner itself along a straight line with a
// timer, turning it from its starting heading to the target's.  Every
// Player owns a walk; the other two exist as registered classes only.
//
// A callback may delete the owner, and the owner deletes its move: the
// state is settled before each callback and nothing is touched after it.

#include "console/consoleObject.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

class BitStream;
class Player;

class PlayerAttackMove : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   /// Milliseconds of one server tick.
   static constexpr F32 TickMs = 32.0f;

   PlayerAttackMove() = default;
   ~PlayerAttackMove() override = default;

   void setOwner(Player* owner) { mOwner = owner; }
   Player* getOwner() const { return mOwner; }

   /// Back to idle without a callback.
   virtual void reset();
   /// Approach a point distance in front of the target position (see
   /// getApproachPoint) over duration milliseconds.
   virtual void start(F32 duration, F32 distance, bool faceNow, const Point3F& targetPosition);
   /// Approach the given point; facing is the walk's direction on arrival
   /// (the slide's end angles).
   virtual void startPositioned(const Point3F& endPoint, const Point3F& facing, F32 duration, bool faceNow);
   /// Begin the return over duration milliseconds.
   virtual void finish(F32 duration);
   /// One server tick while active.
   virtual void update() {}
   virtual void packMove(BitStream* stream);
   virtual void unpackMove(BitStream* stream);
   virtual void getTransformAndVelocity(MatrixF* transform, Point3F* velocity);
   /// Whether the move sets its owner's transform itself.
   virtual bool drivesTransform() { return false; }

   /// The point at distance from the target on the line towards the owner;
   /// the owner's own position for a distance of 0 or less.
   Point3F getApproachPoint(F32 distance, const Point3F& targetPosition) const;

   bool isActive() const { return mActive; }
   bool isApproaching() const { return mApproaching; }
   bool isAnticipateNotified() const { return mAnticipateNotified; }
   F32 getDuration() const { return mDuration; }
   const Point3F& getStartPoint() const { return mStartPoint; }
   const Point3F& getEndPoint() const { return mEndPoint; }
   const Point3F& getMoveVelocity() const { return mVelocity; }
   const Point3F& getStartFacing() const { return mStartFacing; }

   DECLARE_CONOBJECT(PlayerAttackMove);

protected:
   /// The owner is a server copy the move may act on.
   bool canAct() const;
   /// The end of the current leg: "onAnticipateStart" once per approach,
   /// "onAttackComplete" after the return.
   void notify();

   Player* mOwner = nullptr;
   bool mActive = false;
   bool mApproaching = false;
   bool mAnticipateNotified = false;
   /// Milliseconds of the current leg.
   F32 mDuration = 0.0f;
   /// Where the approach began and the return ends.
   Point3F mStartPoint{0.0f, 0.0f, 0.0f};
   Point3F mEndPoint{0.0f, 0.0f, 0.0f};
   /// Displacement of the current leg per second.
   Point3F mVelocity{0.0f, 0.0f, 0.0f};
   /// The forward axis of the return marker (or the owner) when the
   /// approach began.
   Point3F mStartFacing{0.0f, 0.0f, 0.0f};
};

class PlayerAttackWalk : public PlayerAttackMove
{
   typedef PlayerAttackMove Parent;

public:
   void start(F32 duration, F32 distance, bool faceNow, const Point3F& targetPosition) override;
   void startPositioned(const Point3F& endPoint, const Point3F& facing, F32 duration, bool faceNow) override;
   void finish(F32 duration) override;
   void update() override;

   DECLARE_CONOBJECT(PlayerAttackWalk);

private:
   /// Walks the owner to the point and faces the direction on arrival, or
   /// (when no walk begins) at once if turnNow.
   void walkTo(const Point3F& point, const Point3F& facing, bool turnNow);
};

class PlayerAttackSlide : public PlayerAttackMove
{
   typedef PlayerAttackMove Parent;

public:
   void reset() override;
   void start(F32 duration, F32 distance, bool faceNow, const Point3F& targetPosition) override;
   void startPositioned(const Point3F& endPoint, const Point3F& facing, F32 duration, bool faceNow) override;
   void finish(F32 duration) override;
   void update() override;
   void packMove(BitStream* stream) override;
   void unpackMove(BitStream* stream) override;
   void getTransformAndVelocity(MatrixF* transform, Point3F* velocity) override;
   bool drivesTransform() override { return mActive; }

   /// The heading (radians about the vertical axis, 0 to 2 pi) of a
   /// direction: 0 along +y, pi/2 along +x.
   static F32 headingOf(const Point3F& direction);

   F32 getRemaining() const { return mRemaining; }
   const Point3F& getEndRotation() const { return mEndRotation; }

   DECLARE_CONOBJECT(PlayerAttackSlide);

private:
   /// Milliseconds left of the current leg.
   F32 mRemaining = 0.0f;
   /// Angles in radians; the third is the heading at the end point.
   Point3F mEndRotation{0.0f, 0.0f, 0.0f};
};
