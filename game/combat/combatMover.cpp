// Combat movers: teleporting, walking and jumping a character onto its mark.
#include "game/combat/combatMover.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "game/player.h"
#include "math/mQuat.h"
#include "platform/platform.h"
#include "physics/vode.h"
#include "sceneGraph/simPath.h"
#include "sim/netConnection.h"

#include <algorithm>
#include <cmath>

namespace {

/// The world's surfaces.
constexpr U32 GroundMask = 255;

bool isFinite(const Point3F& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Sends the top three rows as twelve floats, row by row. readMatrixRows takes them in the same
// order, so the two loops must change together.
void writeMatrixRows(BitStream* stream, const MatrixF& matrix)
{
   for (S32 row = 0; row < 3; ++row)
      for (S32 column = 0; column < 4; ++column)
         stream->write(matrix(row, column));
}

/// The three rows; false when one of the numbers is not finite.
bool readMatrixRows(BitStream* stream, MatrixF* matrix)
{
   bool finite = true;
   // The bottom row is not sent, so it comes from the identity.
   matrix->identity();
   for (S32 row = 0; row < 3; ++row)
      for (S32 column = 0; column < 4; ++column)
      {
         F32 value = 0.0f;
         stream->read(&value);
         // A bad number does not end the loop: all twelve are read whatever they hold, so the
         // stream stands at the right place for what the caller reads next.
         finite = finite && std::isfinite(value);
         (*matrix)(row, column) = value;
      }
   return finite;
}

/// The ghost index of the character on this connection, -1 when it has none.
S32 ghostIndexOf(NetConnection* connection, Player* character)
{
   return connection && character ? connection->getGhostIndex(character) : -1;
}

} // namespace

// --- every mover -----------------------------------------------------------------------

CombatMover* CombatMover::create(S32 kind)
{
   switch (kind)
   {
   case JumpKind: return new CombatJumpMover;
   case WalkKind: return new CombatWalkMover;
   default: return new CombatTeleportMover;
   }
}

Point3F CombatMover::groundSnap(const Point3F& point)
{
   // The upward ray is cast only when the downward one misses. For a point at height 10 the first
   // runs from 10.5 to 4 and the second from 9.5 to 16; starting half a unit above lets a point
   // sunk slightly into the ground, say at 10.3, still find that surface.
   vode::RayCastResult hit;
   if (vode::castRay(&hit, point + Point3F(0.0f, 0.0f, 0.5f), point - Point3F(0.0f, 0.0f, 6.0f), GroundMask,
                     nullptr) ||
       vode::castRay(&hit, point - Point3F(0.0f, 0.0f, 0.5f), point + Point3F(0.0f, 0.0f, 6.0f), GroundMask,
                     nullptr))
      return hit.point;
   return point;
}

void CombatMover::reset()
{
   character = nullptr;
   mark = nullptr;
}

void CombatMover::start(Player* newCharacter, Marker* newMark, F32)
{
   if (!newCharacter || !newMark)
      return;
   // Both references are set before the state change below, so that a derived start can test them
   // after this call and stop if script deleted either object.
   character = newCharacter;
   mark = newMark;
   newCharacter->setProtectionsFromMarker(newMark);
   newCharacter->setReturnMarker(newMark);
   // Script hears of the state change and may delete either: the kinds go
   // on only while both references hold.
   newCharacter->setAnimState(Player::CombatAnticipateState, -1.0f);
}

void CombatMover::packData(NetConnection* connection, BitStream* stream)
{
   if (!stream->writeFlag(character && mark))
      return;
   const S32 index = ghostIndexOf(connection, character);
   // Without a ghost, neither the index nor the transform is written. The reader stops at the same
   // flag.
   if (!stream->writeFlag(index >= 0))
      return;
   stream->writeInt(index, NetConnection::GhostIdBitSize);
   writeMatrixRows(stream, mark->getTransform());
}

void CombatMover::unpackData(NetConnection* connection, BitStream* stream)
{
   character = nullptr;
   // The second flag is read only when the first is set, just as the writer leaves it out after a
   // false first one.
   if (!stream->readFlag() || !stream->readFlag())
      return;
   const S32 index = stream->readInt(NetConnection::GhostIdBitSize);
   // The cast turns a ghost of another class into null. The transform is still read below, to keep
   // the stream in step, and buildPath of a jump mover then leaves its path empty.
   character = connection ? dynamic_cast<Player*>(connection->resolveGhost(index)) : nullptr;
   MatrixF transform;
   if (readMatrixRows(stream, &transform))
      buildPath(transform);
}

// --- teleport and walk ---------------------------------------------------------------------

void CombatTeleportMover::start(Player* newCharacter, Marker* newMark, F32 jumpTime)
{
   CombatMover::start(newCharacter, newMark, jumpTime);
   if (!character || !mark)
      return;
   MatrixF transform = mark->getTransform();
   // Only the position is snapped; the rotation stays the mark's own.
   transform.setPosition(groundSnap(mark->getPosition()));
   character->setTransform(transform);
}

void CombatWalkMover::start(Player* newCharacter, Marker* newMark, F32 jumpTime)
{
   CombatMover::start(newCharacter, newMark, jumpTime);
   if (!character || !mark)
      return;
   // Heading and position are read before the character is sent off, so nothing after that call
   // needs the mark.
   const F32 heading = mark->computeZRotation();
   const Point3F destination = mark->getPosition();
   // A local reference that empties itself if the character is deleted during setMoveDestination,
   // tested before the facing is set. Heading 0 faces along +y (0, 1, 0), a quarter turn along +x
   // (1, 0, 0).
   SimObjectPtr<Player> walker = character;
   walker->setMoveDestination(destination, false, true);
   if (walker)
      walker->setDestinationFacing(Point3F(std::sin(heading), std::cos(heading), 0.0f));
}

bool CombatWalkMover::isMoving()
{
   if (!character)
      return false;
   // The animation state alone decides, not the distance to the mark: a walk that is broken off
   // counts as finished too.
   const S32 state = character->getAnimState();
   return state == Player::MoveState || state == Player::ControllerState;
}

// --- jump ---------------------------------------------------------------------------------

void CombatJumpMover::start(Player* newCharacter, Marker* newMark, F32 jumpTime)
{
   CombatMover::start(newCharacter, newMark, jumpTime);
   if (!character || !mark)
      return;
   postJump = false;
   // A jump of no time (or no number) lands on the first tick: it must
   // land, or the character would keep its gravity off and its small size.
   total = remaining = jumpTime > 0.0f ? jumpTime : TickSeconds;
   buildPath(mark->getTransform());
   character->setGravityEnabled(false);
   // One axis below 1 is enough to make the character travel the curve, growing from this scale.
   const Point3F& scale = character->getScale();
   if (scale.x < 1.0f || scale.y < 1.0f || scale.z < 1.0f)
   {
      scaling = true;
      startScale = scale;
   }
}

void CombatJumpMover::buildPath(const MatrixF& markTransform)
{
   path.clear();
   if (!character)
      return;
   // The start of the curve is wherever this copy of the character stands now; it is not sent, so
   // a receiving mover takes its own copy's position.
   const Point3F from = character->getPosition();
   const QuatF fromRotation(character->getTransform());
   const Point3F to = markTransform.getPosition();
   const QuatF toRotation(markTransform);
   Point3F middle = (from + to) * 0.5f;
   QuatF middleRotation;
   middleRotation.interpolate(fromRotation, toRotation, 0.5f);
   // The midpoint rises by 0.6 of the distance, unless the character is within 0.01 of the mark on
   // each axis. From (0, 0, 0) to (10, 0, 0) it becomes (5, 0, 6).
   const Point3F span = to - from;
   if (span.x * span.x > 0.0001f || span.y * span.y > 0.0001f || span.z * span.z > 0.0001f)
      middle.z += 0.6f * span.len();
   using Knot = CameraSpline::Knot;
   // The mark goes in first, because applyPath takes the front knot as the landing place and runs
   // the curve parameter down to 0 as time runs out.
   path.pushBack(new Knot(to, toRotation, 1.0f, Knot::NORMAL, Knot::SPLINE));
   path.pushBack(new Knot(middle, middleRotation, 1.0f, Knot::NORMAL, Knot::SPLINE));
   path.pushBack(new Knot(from, fromRotation, 1.0f, Knot::NORMAL, Knot::SPLINE));
}

void CombatJumpMover::applyPath()
{
   if (path.isEmpty() || !character)
      return;
   MatrixF transform;
   if (!scaling)
   {
      path.front()->mRotation.setMatrix(&transform);
      transform.setPosition(groundSnap(path.front()->mPosition));
      character->setTransform(transform);
      return;
   }
   Point3F scale(1.0f, 1.0f, 1.0f);
   if (remaining > 0.0f && total > 0.0f)
   {
      // The share of the jump already done. With total 1, remaining 0.25 and a start scale of 0.5,
      // f is 0.75 and the scale 0.875. At landing the branch is skipped and full size stands.
      const F32 f = (total - remaining) / total;
      scale = startScale + (Point3F(1.0f, 1.0f, 1.0f) - startScale) * f;
   }
   SimObjectPtr<Player> jumper = character;
   jumper->setScale(scale);
   if (!jumper)
      return;
   // The curve runs from the mark (0) to the start (knot count - 1).
   const F32 last = F32(path.size() - 1);
   // With three knots, last is 2: 0.25 remaining of 1 gives t = 0.5, three quarters of the way
   // from start to mark.
   F32 t = total > 0.0f ? remaining / total * last : 0.0f;
   // Remaining and total may come off the wire, where remaining can exceed total; the clamp keeps
   // t on the curve, and a quotient that is not finite falls back to the mark.
   t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, last);
   CameraSpline::Knot at;
   path.value(t, &at);
   at.mRotation.setMatrix(&transform);
   transform.setPosition(at.mPosition);
   jumper->setTransform(transform);
}

void CombatJumpMover::processTick()
{
   if (!character)
      return;
   if (remaining > 0.0f)
   {
      // A jump of 0.1 seconds leaves 0.068, 0.036 and 0.004, then lands on the fourth tick.
      remaining -= TickSeconds;
      if (remaining > 0.0f)
      {
         applyPath();
         return;
      }
      // Exactly zero, so that the applyPath below places the character on the mark at full size.
      remaining = 0.0f;
      // The script call may delete the character, so it is tested again through this reference
      // before each further use.
      SimObjectPtr<Player> jumper = character;
      const char* answer = "";
      if (GameBaseData* data = jumper->getDataBlock())
         answer = Con::executefObject(data, "startPostJumpAnimation", Con::getIntArg(S32(jumper->getId())));
      if (!jumper)
         return;
      postJump = strToBool(answer);
      // The state is read after the script call, so an animation started there is the one waited
      // for.
      if (postJump)
         postJumpState = jumper->getAnimState();
      applyPath();
      if (jumper)
         jumper->clearPhysics();
      return;
   }
   // Reached from the tick after landing onwards; the first change of state ends the wait.
   if (postJump && character->getAnimState() != postJumpState)
      postJump = false;
}

void CombatJumpMover::interpolateTick(F32 delta)
{
   if (!(remaining > 0.0f))
      return;
   // Counted from the stored time rather than the last frame's, so several frames within one tick
   // do not add up. With 0.5 stored and delta 0.25, remaining is 0.5 - 0.75 * 0.032 = 0.476. A
   // delta of zero stores the present time as the new base.
   if (delta > 0.0f)
      remaining = std::max(0.0f, previousRemaining - (1.0f - delta) * TickSeconds);
   else
      previousRemaining = remaining;
   applyPath();
}

bool CombatJumpMover::isMoving() { return character && (remaining > 0.0f || postJump); }

void CombatJumpMover::packProgress(BitStream* stream) { stream->write(remaining); }

void CombatJumpMover::unpackProgress(BitStream* stream)
{
   stream->read(&remaining);
   checkReceived();
}

void CombatJumpMover::packData(NetConnection* connection, BitStream* stream)
{
   CombatMover::packData(connection, stream);
   // Both times are written even when the common part stopped early, and the reader counts on
   // that. The flags after them repeat the character and ghost tests because the common part does
   // not report where it stopped.
   stream->write(total);
   stream->write(remaining);
   if (!stream->writeFlag(character))
      return;
   if (!stream->writeFlag(ghostIndexOf(connection, character) >= 0))
      return;
   if (!stream->writeFlag(scaling))
      return;
   stream->write(startScale.x);
   stream->write(startScale.y);
   stream->write(startScale.z);
}

void CombatJumpMover::unpackData(NetConnection* connection, BitStream* stream)
{
   // This already builds the path, which needs the character and the transform but none of the
   // times read below.
   CombatMover::unpackData(connection, stream);
   stream->read(&total);
   stream->read(&remaining);
   // Gives interpolateTick a base that matches the received time, should its first delta be above
   // zero.
   previousRemaining = remaining;
   scaling = false;
   if (!stream->readFlag())
      return;
   if (!stream->readFlag())
   {
      path.clear();
      return;
   }
   if (stream->readFlag())
   {
      stream->read(&startScale.x);
      stream->read(&startScale.y);
      stream->read(&startScale.z);
      scaling = true;
   }
   checkReceived();
}

bool CombatJumpMover::checkReceived()
{
   if (!std::isfinite(total) || !std::isfinite(remaining))
   {
      // With no time left, interpolateTick does nothing and the mover does not hold up the fight
      // as a jump in flight.
      total = remaining = previousRemaining = 0.0f;
      return false;
   }
   // A start scale the character could not take: it jumps at full size.
   if (scaling && (!isFinite(startScale) || !(startScale.x > 0.0f && startScale.y > 0.0f && startScale.z > 0.0f)))
      scaling = false;
   return true;
}
