// The attack moves (see playerAttackMove.h): the base geometry and
// callbacks, the walk that moves its owner through walk destinations and
// the slide that places its owner itself.
#include "game/playerAttackMove.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "game/player.h"
#include "math/mMathFn.h"

#include <cmath>

IMPLEMENT_CONOBJECT(PlayerAttackMove);
IMPLEMENT_CONOBJECT(PlayerAttackWalk);
IMPLEMENT_CONOBJECT(PlayerAttackSlide);

namespace {

/// Where a leg of length displacement goes per second over duration ms;
/// all of it at once for no duration.
Point3F legVelocity(const Point3F& displacement, F32 duration)
{
   return duration > 0.0f ? displacement / (duration * 0.001f) : displacement;
}

/// The scene object of the owner's return marker, or null.
SceneObject* returnMarkerOf(Player* owner)
{
   return dynamic_cast<SceneObject*>(owner->getReturnMarker());
}

} // namespace

// --- PlayerAttackMove --------------------------------------------------------------------

bool PlayerAttackMove::canAct() const { return mOwner && !mOwner->isGhost(); }

void PlayerAttackMove::reset()
{
   mActive = false;
   mApproaching = false;
   mAnticipateNotified = false;
   mDuration = 0.0f;
}

Point3F PlayerAttackMove::getApproachPoint(F32 distance, const Point3F& targetPosition) const
{
   const Point3F ownerPosition = mOwner ? mOwner->getPosition() : Point3F(0.0f, 0.0f, 0.0f);
   if (!(distance > 0.0f))
      return ownerPosition;
   Point3F toOwner = ownerPosition - targetPosition;
   // An owner standing on its target has no side to approach from: the
   // target's own position is the point.
   const F32 length = toOwner.len();
   if (!(length > 0.0f))
      return targetPosition;
   return targetPosition + toOwner * (distance / length);
}

void PlayerAttackMove::start(F32 duration, F32 distance, bool faceNow, const Point3F& targetPosition)
{
   (void)faceNow;
   if (!canAct())
      return;
   if (mActive && !mOwner->isSummon())
      return;
   mDuration = duration;
   if (SceneObject* marker = returnMarkerOf(mOwner))
   {
      mStartPoint = marker->getPosition();
      mStartFacing = marker->getTransform().getColumn3(1);
   }
   else
   {
      mStartPoint = mOwner->getPosition();
      mStartFacing = mOwner->getRenderTransform().getColumn3(1);
   }
   mEndPoint = getApproachPoint(distance, targetPosition);
   mVelocity = legVelocity(mEndPoint - mStartPoint, mDuration);
   mActive = true;
   mApproaching = true;
   mAnticipateNotified = false;
}

void PlayerAttackMove::startPositioned(const Point3F& endPoint, const Point3F& facing, F32 duration, bool faceNow)
{
   (void)facing;
   (void)faceNow;
   if (!canAct() || mActive)
      return;
   mDuration = duration;
   mStartPoint = mOwner->getPosition();
   mStartFacing = mOwner->getRenderTransform().getColumn3(1);
   mEndPoint = endPoint;
   mVelocity = legVelocity(mEndPoint - mStartPoint, mDuration);
   mActive = true;
   mApproaching = true;
   mAnticipateNotified = false;
}

void PlayerAttackMove::finish(F32 duration)
{
   if (!mActive)
      return;
   mVelocity = legVelocity(mStartPoint - mEndPoint, duration);
   mDuration = duration;
   mApproaching = false;
}

void PlayerAttackMove::notify()
{
   if (!mOwner)
      return;
   char id[16];
   strFormat(id, sizeof(id), "%d", S32(mOwner->getId()));
   if (mApproaching)
   {
      if (mAnticipateNotified)
         return;
      mAnticipateNotified = true;
      // Without a current attack the end of the approach tells no one.
      if (SimObject* attack = mOwner->getCurrentAttack())
         Con::executefObject(attack, "onAnticipateStart", id);
      return;
   }
   // Idle before script hears of it, so that the callback may start the
   // next attack (or delete the owner, and with it this move).
   mActive = false;
   if (PlayerData* data = mOwner->getDataBlock())
      Con::executefObject(data, "onAttackComplete", id);
}

void PlayerAttackMove::packMove(BitStream* stream)
{
   stream->write(mDuration);
   stream->writeCompressedPoint(mStartPoint, 0.01f);
   stream->writeCompressedPoint(mEndPoint, 0.01f);
}

void PlayerAttackMove::unpackMove(BitStream* stream)
{
   stream->read(&mDuration);
   stream->readCompressedPoint(&mStartPoint, 0.01f);
   stream->readCompressedPoint(&mEndPoint, 0.01f);
}

void PlayerAttackMove::getTransformAndVelocity(MatrixF* transform, Point3F* velocity)
{
   if (!mOwner)
      return;
   *transform = mOwner->getTransform();
   *velocity = mOwner->getVelocity();
}

// --- PlayerAttackWalk --------------------------------------------------------------------

void PlayerAttackWalk::walkTo(const Point3F& point, const Point3F& facing, bool turnNow)
{
   // The walk's callbacks may delete the owner, and the owner this move.
   SimObjectPtr<Player> owner(mOwner);
   const bool walking = owner->setMoveDestination(point, true, true);
   if (!owner)
      return;
   if (walking)
      owner->setDestinationFacing(facing);
   else if (turnNow)
      owner->turnToFace(facing);
}

void PlayerAttackWalk::start(F32 duration, F32 distance, bool faceNow, const Point3F& targetPosition)
{
   if (!canAct() || (mActive && !mOwner->isSummon()))
      return;
   Parent::start(duration, distance, faceNow, targetPosition);
   walkTo(mEndPoint, targetPosition - mEndPoint, faceNow);
}

void PlayerAttackWalk::startPositioned(const Point3F& endPoint, const Point3F& facing, F32 duration, bool faceNow)
{
   if (!canAct() || mActive)
      return;
   Parent::startPositioned(endPoint, facing, duration, faceNow);
   walkTo(mEndPoint, facing, faceNow);
}

void PlayerAttackWalk::finish(F32 duration)
{
   if (!mActive)
      return;
   Parent::finish(duration);
   // The dead do not walk back; the next tick ends the return where they lie.
   if (mOwner && mOwner->getHitPoints() > 0)
      walkTo(mStartPoint, mStartFacing, true);
}

void PlayerAttackWalk::update()
{
   // A leg ends on the first tick the owner stands: its walk arrived, or
   // never began.
   if (mActive && canAct() && !mOwner->isWalking())
      notify();
}

// --- PlayerAttackSlide -------------------------------------------------------------------

F32 PlayerAttackSlide::headingOf(const Point3F& direction)
{
   F32 heading = -std::atan2(-direction.x, direction.y);
   while (heading < 0.0f)
      heading += M_2PI_F;
   while (heading >= M_2PI_F)
      heading -= M_2PI_F;
   return heading;
}

void PlayerAttackSlide::reset()
{
   Parent::reset();
   mRemaining = 0.0f;
}

void PlayerAttackSlide::start(F32 duration, F32 distance, bool faceNow, const Point3F& targetPosition)
{
   // Unlike the walk, a slide under way is never restarted, not even a summon's.
   if (!canAct() || mActive)
      return;
   Parent::start(duration, distance, faceNow, targetPosition);
   mRemaining = duration;
   mEndRotation.set(0.0f, 0.0f, headingOf(targetPosition - mEndPoint));
}

void PlayerAttackSlide::startPositioned(const Point3F& endPoint, const Point3F& facing, F32 duration, bool faceNow)
{
   if (!canAct() || mActive)
      return;
   Parent::startPositioned(endPoint, facing, duration, faceNow);
   mRemaining = duration;
   mEndRotation = facing;
}

void PlayerAttackSlide::finish(F32 duration)
{
   if (!mActive)
      return;
   Parent::finish(duration);
   mRemaining = duration;
}

void PlayerAttackSlide::update()
{
   if (!mActive || !canAct())
      return;
   mRemaining = mRemaining > TickMs ? mRemaining - TickMs : 0.0f;
   MatrixF transform;
   Point3F velocity;
   getTransformAndVelocity(&transform, &velocity);
   SimObjectPtr<Player> owner(mOwner);
   mOwner->setTransform(transform);
   if (!owner)
      return;
   mOwner->setVelocity(velocity);
   if (mRemaining == 0.0f)
      notify();
}

void PlayerAttackSlide::getTransformAndVelocity(MatrixF* transform, Point3F* velocity)
{
   // The starting heading comes from the forward axis kept at the start,
   // by the same rule as the heading towards the target.
   const Point3F startRotation(0.0f, 0.0f, headingOf(mStartFacing));
   Point3F position;
   Point3F rotation;
   if (mRemaining > 0.0f && mDuration > 0.0f)
   {
      const F32 t = mRemaining / mDuration;
      if (mApproaching)
      {
         position = mEndPoint + (mStartPoint - mEndPoint) * t;
         rotation = mEndRotation + (startRotation - mEndRotation) * t;
      }
      else
      {
         position = mStartPoint + (mEndPoint - mStartPoint) * t;
         rotation = startRotation + (mEndRotation - startRotation) * t;
      }
      *velocity = mVelocity;
   }
   else
   {
      position = mApproaching ? mEndPoint : mStartPoint;
      rotation = mApproaching ? mEndRotation : startRotation;
      velocity->set(0.0f, 0.0f, 0.0f);
   }
   transform->set(Point3F(0.0f, 0.0f, rotation.z), position);
}

void PlayerAttackSlide::packMove(BitStream* stream)
{
   Parent::packMove(stream);
   stream->write(mRemaining);
   stream->writeCompressedPoint(mEndRotation, 0.01f);
}

void PlayerAttackSlide::unpackMove(BitStream* stream)
{
   Parent::unpackMove(stream);
   stream->read(&mRemaining);
   stream->readCompressedPoint(&mEndRotation, 0.01f);
}
