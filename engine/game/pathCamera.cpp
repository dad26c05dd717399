// The path camera: its knot window, movement, "onNode" and updates.
#include "game/pathCamera.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/cameraMechanics.h"
#include "platform/platform.h"
#include "sim/netConnection.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Moves a camera along a spline whose knots arrive one at a time from script, and sends its path
// and progress to ghosts. Places are absolute knot numbers while the spline counts from 0, so
// mNodeBase is subtracted before a pose is looked up. Each tick advancePosition changes mPosition,
// poseAt turns it into the transform, and the server copy may then call the datablock; between
// ticks interpolateTick works from the last place and its delta. mSpline, mNodeBase and mNodeCount
// describe one window and have to change together.
IMPLEMENT_CO_DATABLOCK(PathCameraData);
IMPLEMENT_CO_NETOBJECT(PathCamera);

namespace {

// Path time in milliseconds that one processTick call travels.
constexpr S32 TickMs = 32;
// Widths of the packed fields, shared by packUpdate and unpackUpdate, so a change alters the
// packet for both ends. Three bits carry 0 to 7 while State ends at 2, which is why the reader
// checks the range.
constexpr U32 StateBits = 3;
constexpr U32 KnotTypeBits = 2;
constexpr U32 KnotPathBits = 1;

} // namespace

PathCamera::PathCamera()
{
   mTypeMask |= CameraObjectType;
   // Ghosted only while the world is being edited.
   mNetFlags &= ~Ghostable;
   // A place to stand until a transform is set; onAdd makes the first knot from whatever transform
   // is current then.
   mObjToWorld.identity();
   mObjToWorld.setPosition(Point3F(0.0f, 0.0f, 700.0f));
}

bool PathCamera::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Knots pushed before the add are kept. Without any, the camera gets one at its own transform
   // with speed 1, so that poseAt and the clamps against mNodeCount - 1 have a knot to work with.
   if (mSpline.isEmpty())
   {
      const MatrixF& transform = getTransform();
      mSpline.pushBack(new CameraSpline::Knot(transform.getPosition(), QuatF(transform), 1.0f,
                                              CameraSpline::Knot::NORMAL,
                                              CameraSpline::Knot::SPLINE));
      mNodeCount = 1;
   }
   // The object box is built from the scale, and the world box has to be renewed after it.
   mObjBox = cameraObjectBox(mObjScale);
   resetWorldBox();
   // A path camera joins no container; it only refreshes the one it is in.
   if (getContainer())
   {
      removeFromScene();
      addToScene();
   }
   return true;
}

void PathCamera::onRemove()
{
   if (getContainer())
      removeFromScene();
   Parent::onRemove();
}

void PathCamera::onEditorEnable() { mNetFlags |= Ghostable; }

void PathCamera::onEditorDisable() { mNetFlags &= ~Ghostable; }

bool PathCamera::onNewDataBlock(GameBaseData* block)
{
   // A block of another type, or null, gives a null cast and is refused before anything changes.
   PathCameraData* data = dynamic_cast<PathCameraData*>(block);
   if (!data)
      return false;
   mPathData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   scriptOnNewDataBlock();
   return true;
}

void PathCamera::getCameraTransform(F32*, MatrixF* transform) { getRenderEyeTransform(transform); }

bool PathCamera::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   return prepCameraEditImage(this, state, stateKey);
}

void PathCamera::renderObject(SceneState*, SceneRenderImage*) { renderCameraEditBox(this); }

// --- the window ----------------------------------------------------------------------------

void PathCamera::pushBack(CameraSpline::Knot* knot)
{
   // A full window slides: the front knot is deleted and the base rises, so the remaining knots
   // keep their numbers. With knots 0 to 19, another push leaves 1 to 20.
   if (mNodeCount == NodeWindow)
   {
      delete mSpline.remove(mSpline.front());
      ++mNodeBase;
   }
   else
      ++mNodeCount;
   mSpline.pushBack(knot);
   setMaskBits(WindowMask);
   // The place may have lain on the segment just dropped; in that example 0.5 moves to 1, the new
   // front knot.
   if (mPosition < F32(mNodeBase))
   {
      mPosition = F32(mNodeBase);
      setMaskBits(PositionMask);
   }
}

void PathCamera::pushFront(CameraSpline::Knot* knot)
{
   // A full window loses its back knot here. The base falls by one in either case, as the new knot
   // takes the number before the old front: 0 to 19 becomes -1 to 18, so knot numbers can be
   // negative.
   if (mNodeCount == NodeWindow)
      delete mSpline.remove(mSpline.back());
   else
      ++mNodeCount;
   --mNodeBase;
   mSpline.pushFront(knot);
   setMaskBits(WindowMask);
   // With base -1 the limit is -1 + 20 - 1 = 18, so a place of 18.6 is pulled back to 18.
   if (mPosition > F32(mNodeBase + NodeWindow - 1))
   {
      mPosition = F32(mNodeBase + NodeWindow - 1);
      setMaskBits(PositionMask);
   }
}

void PathCamera::popFront()
{
   // The last knot stays, so popping cannot leave the spline empty.
   if (mNodeCount <= 1)
      return;
   --mNodeCount;
   delete mSpline.remove(mSpline.front());
}

MatrixF PathCamera::poseAt(F32 s)
{
   // s counts from the window's front knot, so callers subtract mNodeBase first. It is clamped
   // below because a place received from the server can lie outside the window.
   if (mSpline.isEmpty())
      return getTransform();
   CameraSpline::Knot knot;
   mSpline.value(std::clamp(s, 0.0f, F32(mSpline.size() - 1)), &knot);
   MatrixF pose;
   knot.mRotation.setMatrix(&pose);
   pose.setPosition(knot.mPosition);
   return pose;
}

void PathCamera::setPosition(F32 place)
{
   if (!std::isfinite(place))
      place = F32(mNodeBase);
   // With base 5 and 4 knots the range is 5 to 8: a place of 12 becomes 8, which is offset 3 in
   // the spline.
   mPosition = std::clamp(place, F32(mNodeBase), F32(mNodeBase + mNodeCount - 1));
   setTransform(poseAt(mPosition - F32(mNodeBase)));
   setMaskBits(PositionMask);
}

void PathCamera::setTarget(F32 place)
{
   // The side on which the target lies picks the direction, replacing any earlier state. The
   // target is not clamped to the window: one beyond the last knot stays set while the camera
   // waits there for more knots. An equal place, or NaN, which fails both comparisons, stops the
   // camera.
   if (place > mPosition)
   {
      mTarget = place;
      mTargetSet = true;
      mState = Forward;
   }
   else if (place < mPosition)
   {
      mTarget = place;
      mTargetSet = true;
      mState = Backward;
   }
   else
   {
      mTargetSet = false;
      mState = Stop;
   }
   setMaskBits(StateMask);
}

void PathCamera::setState(State state)
{
   // A target set earlier stays set and can still stop the camera in advancePosition.
   mState = state;
   setMaskBits(StateMask);
}

void PathCamera::reset(F32 speed)
{
   if (mSpline.isEmpty())
      return;
   // The new knot is sampled before the clear, because it is interpolated from the old ones.
   auto* knot = new CameraSpline::Knot;
   mSpline.value(std::clamp(mPosition - F32(mNodeBase), 0.0f, F32(mSpline.size() - 1)), knot);
   if (speed != 0.0f)
      knot->mSpeed = speed;
   knot->mType = CameraSpline::Knot::NORMAL;
   knot->mPath = CameraSpline::Knot::SPLINE;
   mSpline.clear();
   mSpline.pushBack(knot);
   // Numbering starts again at 0, so the next knot pushed at the back is number 1.
   mNodeBase = 0;
   mNodeCount = 1;
   mPosition = 0.0f;
   mTargetSet = false;
   mState = Forward;
   // StateMask contains the window's bit 0x40000, so the new window and place go out together with
   // the state.
   setMaskBits(StateMask);
}

// --- movement ----------------------------------------------------------------------------

namespace
{
/// The knot a place lies on. Places come from scripts and peers, so one far beyond any knot
/// number (or no number at all) is held at the ends of the range instead of overflowing.
S32 knotOf(F32 place)
{
   const F32 whole = std::trunc(place);
   // The comparison is negated so that NaN, which fails it, is caught here too and does not reach
   // the cast, whose result would be undefined.
   if (!(whole > -2147483648.0f))
      return std::numeric_limits<S32>::min();
   // A float cannot hold 2147483647 exactly, so the test is against the next value, 2147483648,
   // which is already too large for S32.
   if (whole >= 2147483648.0f)
      return std::numeric_limits<S32>::max();
   return S32(whole);
}
} // namespace

bool PathCamera::advancePosition(S32 ms)
{
   const F32 before = mPosition;
   mPositionDelta = mPosition;
   if (mSpline.isEmpty())
      return false;
   const F32 base = F32(mNodeBase);
   // A ghost may have been sent a place outside its window, and a script a place that is no
   // number (clamp passes NaN through).
   const F32 offset = mPosition - base;
   const F32 here = std::isfinite(offset) ? std::clamp(offset, 0.0f, F32(mSpline.size() - 1)) : 0.0f;
   if (mState == Forward)
   {
      // The spline is asked in offsets from the front knot. Travel ends at the last knot, but the
      // state stays Forward, so the camera moves on once more knots are pushed.
      F32 s = std::min(mSpline.advanceTime(here, ms), F32(mNodeCount - 1));
      // A negative speed far beyond the curve's length carries the place below every float;
      // it stops at the window's first knot (an infinite place would make the next
      // interpolation no number).
      if (!std::isfinite(s))
         s = 0.0f;
      mPosition = base + s;
      // Landing exactly on the target removes the overshoot: with a target of 7, a step to 7.2
      // ends at 7.
      if (mTargetSet && mPosition >= mTarget)
      {
         mPosition = mTarget;
         mTargetSet = false;
         mState = Stop;
      }
   }
   else if (mState == Backward)
   {
      F32 s = std::max(mSpline.advanceTime(here, -ms), 0.0f);
      // max has already turned a negative infinity into 0, so what is left here is positive
      // infinity or NaN, and both go to the last knot.
      if (!std::isfinite(s))
         s = F32(mNodeCount - 1);
      mPosition = base + s;
      if (mTargetSet && mPosition <= mTarget)
      {
         mPosition = mTarget;
         mTargetSet = false;
         mState = Stop;
      }
   }

   mLastPosition = mPosition;
   // Old minus new, so interpolation runs from the old place at delta 1 to the new one at delta 0.
   // A step from 2 to 2.25 stores -0.25, and delta 0.5 draws at 2.125.
   mPositionDelta = before - mPosition;
   // Whole parts are compared: 3.9 to 4.1 reports a knot, 4.1 to 4.3 does not. Several knots
   // passed in one step still give a single true.
   return knotOf(mPosition) != knotOf(before);
}

void PathCamera::processTick(const Move* move)
{
   Parent::processTick(move);
   // Ghosts advance here as well, so they keep travelling between updates; only the server copy
   // reports knots.
   const bool passedKnot = advancePosition(TickMs);
   setTransform(poseAt(mPosition - F32(mNodeBase)));
   // Last: the callback may delete the camera.
   if (passedKnot && isServerObject() && mPathData)
   {
      // Sixteen characters hold any S32: -2147483648 needs 11 and the terminator.
      char id[16], number[16];
      strFormat(id, sizeof(id), "%d", S32(getId()));
      strFormat(number, sizeof(number), "%d", knotOf(mPosition));
      Con::executefObject(mPathData, "onNode", id, number);
   }
}

void PathCamera::interpolateTick(F32 delta)
{
   // Calls GameBase directly, past ShapeBase. The place is interpolated and the pose looked up
   // again, so the drawn camera follows the curve and not a straight line between two tick poses.
   GameBase::interpolateTick(delta);
   setRenderTransform(poseAt(mLastPosition + delta * mPositionDelta - F32(mNodeBase)));
}

// --- network ---------------------------------------------------------------------------------

U32 PathCamera::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   Parent::packUpdate(connection, mask, stream);
   // The four masks of this class share the bit 0x40000, so setting any one of them sends all four
   // blocks. The tests differ only when a base class marks bit 0x1 or 0x2 alone.
   if (stream->writeFlag(mask & StateMask))
      stream->writeInt(mState, StateBits);
   if (stream->writeFlag(mask & PositionMask))
      stream->write(mPosition);
   if (stream->writeFlag(mask & TargetMask))
      if (stream->writeFlag(mTargetSet))
         stream->write(mTarget);
   if (stream->writeFlag(mask & WindowMask))
   {
      stream->write(mNodeBase);
      // The reader expects this many knots, while the loop writes mSpline.size() of them, so the
      // two must be equal or the rest of the stream is misread.
      stream->write(mNodeCount);
      CameraSpline::Knot* knot = mSpline.front();
      for (S32 i = 0; i < mSpline.size(); ++i, knot = knot->next)
      {
         for (F32 value : {knot->mPosition.x, knot->mPosition.y, knot->mPosition.z,
                           knot->mRotation.x, knot->mRotation.y, knot->mRotation.z,
                           knot->mRotation.w, knot->mSpeed})
            stream->write(value);
         stream->writeInt(knot->mType, KnotTypeBits);
         stream->writeInt(knot->mPath, KnotPathBits);
      }
   }
   stream->writeFlag(connection == getControllingClient() && !(mask & InitialUpdateMask));
   return 0;
}

void PathCamera::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   if (stream->readFlag())
      mState = State(stream->readInt(StateBits));
   if (mState > Stop)
   {
      NetConnection::setLastError("Invalid packet PathCamera::unpackUpdate()");
      return;
   }
   if (stream->readFlag())
   {
      F32 place = 0.0f;
      stream->read(&place);
      // A place that is no number would reach the spline as an index.
      if (!std::isfinite(place))
      {
         NetConnection::setLastError("Invalid packet PathCamera::unpackUpdate()");
         return;
      }
      mPosition = place;
      // With no delta left, the ghost jumps to the received place and is not drawn sliding from
      // the old one.
      mLastPosition = mPosition;
      mPositionDelta = 0.0f;
   }
   if (stream->readFlag())
   {
      mTargetSet = stream->readFlag();
      if (mTargetSet)
         stream->read(&mTarget);
      if (mTargetSet && !std::isfinite(mTarget))
      {
         NetConnection::setLastError("Invalid packet PathCamera::unpackUpdate()");
         return;
      }
   }
   if (stream->readFlag())
   {
      S32 base = 0, count = 0;
      stream->read(&base);
      stream->read(&count);
      // The window never holds more; a larger count is a damaged packet.
      if (!stream->isValid() || count < 1 || count > NodeWindow)
      {
         NetConnection::setLastError("Invalid packet PathCamera::unpackUpdate()");
         return;
      }
      mSpline.clear();
      for (S32 i = 0; i < count; ++i)
      {
         auto* knot = new CameraSpline::Knot;
         for (F32* value : {&knot->mPosition.x, &knot->mPosition.y, &knot->mPosition.z,
                            &knot->mRotation.x, &knot->mRotation.y, &knot->mRotation.z,
                            &knot->mRotation.w, &knot->mSpeed})
            stream->read(value);
         const S32 type = stream->readInt(KnotTypeBits);
         // Two bits can carry a value above KINK; it falls back to NORMAL and does not fail the
         // packet.
         knot->mType = type > CameraSpline::Knot::KINK ? CameraSpline::Knot::NORMAL
                                                       : CameraSpline::Knot::Type(type);
         knot->mPath = CameraSpline::Knot::Path(stream->readInt(KnotPathBits));
         if (!stream->isValid())
         {
            // The spline does not own the knot before pushBack, so it has to be deleted on each
            // early exit.
            delete knot;
            break;
         }
         const bool finite = std::isfinite(knot->mPosition.x) && std::isfinite(knot->mPosition.y) &&
                             std::isfinite(knot->mPosition.z) && std::isfinite(knot->mSpeed);
         if (!finite)
         {
            delete knot;
            NetConnection::setLastError("Invalid packet PathCamera::unpackUpdate()");
            return;
         }
         mSpline.pushBack(knot);
      }
      // Knots so far apart that the curve's length overflows leave no number to travel by
      // (each place along it would come out as none).
      if (!std::isfinite(mSpline.getDistance(F32(mSpline.size() - 1))))
      {
         NetConnection::setLastError("Invalid packet PathCamera::unpackUpdate()");
         return;
      }
      mNodeBase = base;
      // Taken from the spline and not from count, because the loop stops early when the stream
      // runs out.
      mNodeCount = mSpline.size();
   }
   // The value is not used, but the bit must be consumed to keep the stream in step with
   // packUpdate.
   stream->readFlag();
}

// --- script methods --------------------------------------------------------------------------

CameraSpline::Knot* makePathCameraKnot(const char* transform, const char* speed, const char* type,
                                       const char* path)
{
   // Defaults for numbers the scan does not fill: a string with only a position gives no rotation.
   Point3F position(0.0f, 0.0f, 0.0f);
   Point3F axis(0.0f, 0.0f, 1.0f);
   F32 angle = 0.0f;
   strScan(transform, "%g %g %g %g %g %g %g", &position.x, &position.y, &position.z, &axis.x,
           &axis.y, &axis.z, &angle);
   auto* knot = new CameraSpline::Knot;
   knot->mPosition = position;
   knot->mRotation.setFromAngAxis(AngAxisF(axis, angle));
   knot->mSpeed = strToFloat(speed);
   if (!strcasecmp(type, "Position Only"))
      knot->mType = CameraSpline::Knot::POSITION_ONLY;
   else if (!strcasecmp(type, "Kink"))
      knot->mType = CameraSpline::Knot::KINK;
   else
      knot->mType = CameraSpline::Knot::NORMAL;
   // strcasecmp returns 0 on a match, so any text except "Linear" selects SPLINE.
   knot->mPath = strcasecmp(path, "Linear") ? CameraSpline::Knot::SPLINE : CameraSpline::Knot::LINEAR;
   return knot;
}

ConsoleMethod(PathCamera, setPosition, void, 3, 3, "") { object->setPosition(strToFloat(argv[2])); }

ConsoleMethod(PathCamera, setTarget, void, 3, 3, "") { object->setTarget(strToFloat(argv[2])); }

ConsoleMethod(PathCamera, setState, void, 3, 3, "")
{
   // Any other word, a misspelled one included, stops the camera.
   if (!strcasecmp(argv[2], "forward"))
      object->setState(PathCamera::Forward);
   else if (!strcasecmp(argv[2], "backward"))
      object->setState(PathCamera::Backward);
   else
      object->setState(PathCamera::Stop);
}

ConsoleMethod(PathCamera, reset, void, 2, 3, "")
{
   // Without an argument the knot gets speed 1; an explicit 0 keeps the speed interpolated at the
   // current place.
   object->reset(argc > 2 ? strToFloat(argv[2]) : 1.0f);
}

ConsoleMethod(PathCamera, pushBack, void, 6, 6, "")
{
   object->pushBack(makePathCameraKnot(argv[2], argv[3], argv[4], argv[5]));
}

ConsoleMethod(PathCamera, pushFront, void, 6, 6, "")
{
   object->pushFront(makePathCameraKnot(argv[2], argv[3], argv[4], argv[5]));
}

ConsoleMethod(PathCamera, popFront, void, 2, 2, "") { object->popFront(); }
