// Moves: quantising, the wire and record forms, and the move variables.
#include "sim/moveManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "platform/platform.h"

#include <cmath>
#include <initializer_list>

// Turns the player's input into moves and carries moves between memory, the network stream and a
// byte record. Input collects in static variables that init binds to script names. sample combines
// them into one Move, rounds it through clamp and unclamp, then clears the one-shot angles and
// remembers the trigger counts, so each call consumes input. pack sends quantised codes, free look
// and triggers, from which unpack rebuilds the floats, while the record form stores both.
const Move NullMove = [] {
   Move move = {};
   // Centre is code 16, so codes left at zero would mean -1 on each axis: full left, backward and
   // down.
   move.px = move.py = move.pz = Move::AxisCentre;
   return move;
}();

F32 MoveManager::mForwardAction = 0.0f;
F32 MoveManager::mBackwardAction = 0.0f;
F32 MoveManager::mUpAction = 0.0f;
F32 MoveManager::mDownAction = 0.0f;
F32 MoveManager::mLeftAction = 0.0f;
F32 MoveManager::mRightAction = 0.0f;
bool MoveManager::mFreeLook = false;
F32 MoveManager::mPitch = 0.0f;
F32 MoveManager::mYaw = 0.0f;
F32 MoveManager::mRoll = 0.0f;
F32 MoveManager::mPitchUpSpeed = 0.0f;
F32 MoveManager::mPitchDownSpeed = 0.0f;
F32 MoveManager::mYawLeftSpeed = 0.0f;
F32 MoveManager::mYawRightSpeed = 0.0f;
F32 MoveManager::mRollLeftSpeed = 0.0f;
F32 MoveManager::mRollRightSpeed = 0.0f;
S32 MoveManager::mTriggerCount[Move::TriggerCount] = {};
S32 MoveManager::mPrevTriggerCount[Move::TriggerCount] = {};

namespace {

constexpr F64 AngleToCode = 10430.378350470453;      // 65536 / 2pi
constexpr F64 CodeToAngle = 9.587379924285257e-05;  // 2pi / 65536
constexpr S32 AngleBits = 16;
constexpr S32 AxisBits = 6;

/// The low 16 bits of the integer part of angle * 65536 / 2pi.  Every finite
/// value has one (fmod is exact); infinities and NaN give 0.
U32 clampAngle(F32 angle)
{
   F64 scaled = std::trunc(F64(angle) * AngleToCode);
   if (!std::isfinite(scaled))
      return 0;
   // Folding comes before the cast because converting an out-of-range double to U32 is undefined.
   // fmod keeps the sign, so negatives move up one turn: -pi/2 scales to -16384 and becomes 49152.
   F64 low = std::fmod(scaled, 65536.0);
   if (low < 0.0)
      low += 65536.0;
   return U32(low);
}

// The S16 cast makes the upper half of the codes negative: 49152 reads as -16384, giving about
// -pi/2.
F32 unclampAngle(U32 code) { return F32(F64(S16(U16(code))) * CodeToAngle); }

S32 clampAxis(F32 value)
{
   // The negated test catches NaN too, since comparisons with NaN are false.
   if (!(value >= -1.0f))  // below -1, or NaN
      return 0;
   if (value > 1.0f)
      return Move::AxisMax;
   // Truncation rounds down to a step of 1/16: 0.3 gives 20.8, so code 20, which comes back as
   // 0.25.
   return S32((value + 1.0f) * 16.0f);
}

// AxisCentre is unsigned; without the cast, codes below 16 would wrap to huge positive values.
F32 unclampAxis(S32 code) { return F32(code - S32(Move::AxisCentre)) * 0.0625f; }

// Shifts fix the byte order whatever the host's is, and the reference parameter moves the caller's
// cursor on by four.
void writeU32(U8*& at, U32 value)
{
   for (U32 i = 0; i < 4; ++i)
      *at++ = U8(value >> (8 * i));
}

U32 readU32(const U8*& at)
{
   U32 value = 0;
   for (U32 i = 0; i < 4; ++i)
      value |= U32(*at++) << (8 * i);
   return value;
}

void writeF32(U8*& at, F32 value)
{
   U32 bits;
   memCopy(&bits, &value, sizeof(bits));
   writeU32(at, bits);
}

F32 readF32(const U8*& at)
{
   U32 bits = readU32(at);
   F32 value;
   memCopy(&value, &bits, sizeof(value));
   return value;
}

} // namespace

void Move::clamp()
{
   pyaw = clampAngle(yaw);
   ppitch = clampAngle(pitch);
   proll = clampAngle(roll);
   px = clampAxis(x);
   py = clampAxis(y);
   pz = clampAxis(z);
}

void Move::unclamp()
{
   yaw = unclampAngle(pyaw);
   pitch = unclampAngle(ppitch);
   roll = unclampAngle(proll);
   x = unclampAxis(px);
   y = unclampAxis(py);
   z = unclampAxis(pz);
}

// Reads the codes, not the floats, so clamp must have run first. id and sendCount do not travel.
void Move::pack(BitStream* stream) const
{
   for (U32 code : {pyaw, ppitch, proll})
      if (stream->writeFlag(code != 0))
         stream->writeInt(S32(code), AngleBits);
   stream->writeInt(px, AxisBits);
   stream->writeInt(py, AxisBits);
   stream->writeInt(pz, AxisBits);
   stream->writeFlag(freeLook);
   for (bool held : trigger)
      stream->writeFlag(held);
}

void Move::unpack(BitStream* stream)
{
   // A clear flag must store 0, because the move may still hold an older code.
   for (U32* code : {&pyaw, &ppitch, &proll})
      *code = stream->readFlag() ? U32(stream->readInt(AngleBits)) : 0;
   for (S32* axis : {&px, &py, &pz})
   {
      *axis = stream->readInt(AxisBits);
      if (*axis > S32(AxisMax))
         *axis = AxisMax;
   }
   freeLook = stream->readFlag();
   for (bool& held : trigger)
      held = stream->readFlag();
   unclamp();
}

// Six codes, six floats and two counters take 56 bytes; free look, six triggers and the zero byte
// make 64. readRecord must keep the same order.
void Move::writeRecord(U8 bytes[RecordSize]) const
{
   U8* at = bytes;
   for (S32 code : {px, py, pz})
      writeU32(at, U32(code));
   for (U32 code : {pyaw, ppitch, proll})
      writeU32(at, code);
   for (F32 value : {x, y, z, yaw, pitch, roll})
      writeF32(at, value);
   writeU32(at, id);
   writeU32(at, sendCount);
   *at++ = freeLook;
   for (bool held : trigger)
      *at++ = held;
   *at = 0;
}

// Codes and floats are both restored as stored; neither is recomputed from the other.
void Move::readRecord(const U8 bytes[RecordSize])
{
   const U8* at = bytes;
   for (S32* code : {&px, &py, &pz})
      *code = S32(readU32(at));
   for (U32* code : {&pyaw, &ppitch, &proll})
      *code = readU32(at);
   for (F32* value : {&x, &y, &z, &yaw, &pitch, &roll})
      *value = readF32(at);
   id = readU32(at);
   sendCount = readU32(at);
   freeLook = *at++ != 0;
   for (bool& held : trigger)
      held = *at++ != 0;
   padding = 0;
}

// --- the move variables -----------------------------------------------------------------

void MoveManager::init()
{
   Con::addVariable("mvForwardAction", TypeF32, &mForwardAction);
   Con::addVariable("mvBackwardAction", TypeF32, &mBackwardAction);
   Con::addVariable("mvUpAction", TypeF32, &mUpAction);
   Con::addVariable("mvDownAction", TypeF32, &mDownAction);
   Con::addVariable("mvLeftAction", TypeF32, &mLeftAction);
   Con::addVariable("mvRightAction", TypeF32, &mRightAction);
   Con::addVariable("mvFreeLook", TypeBool, &mFreeLook);
   Con::addVariable("mvPitch", TypeF32, &mPitch);
   Con::addVariable("mvYaw", TypeF32, &mYaw);
   Con::addVariable("mvRoll", TypeF32, &mRoll);
   Con::addVariable("mvPitchUpSpeed", TypeF32, &mPitchUpSpeed);
   Con::addVariable("mvPitchDownSpeed", TypeF32, &mPitchDownSpeed);
   Con::addVariable("mvYawLeftSpeed", TypeF32, &mYawLeftSpeed);
   Con::addVariable("mvYawRightSpeed", TypeF32, &mYawRightSpeed);
   Con::addVariable("mvRollLeftSpeed", TypeF32, &mRollLeftSpeed);
   Con::addVariable("mvRollRightSpeed", TypeF32, &mRollRightSpeed);
   for (U32 i = 0; i < Move::TriggerCount; ++i)
   {
      char name[32];
      strFormat(name, sizeof(name), "mvTriggerCount%u", i);
      Con::addVariable(name, TypeS32, &mTriggerCount[i]);
   }
}

Move MoveManager::sample()
{
   Move move = NullMove;
   // Speeds persist from move to move, while mPitch, mYaw and mRoll are one-shot amounts cleared
   // below.
   move.pitch = mPitchUpSpeed - mPitchDownSpeed + mPitch;
   move.yaw = mYawLeftSpeed - mYawRightSpeed + mYaw;
   move.roll = mRollRightSpeed - mRollLeftSpeed + mRoll;
   mPitch = mYaw = mRoll = 0.0f;

   // Opposing actions cancel: right 1 and left 1 give 0.
   move.x = mRightAction - mLeftAction;
   move.y = mForwardAction - mBackwardAction;
   move.z = mUpAction - mDownAction;
   move.freeLook = mFreeLook;

   // An odd counter is a held trigger; one that moved from even to even was
   // pressed and released within the tick, which still presses it once.
   for (U32 i = 0; i < Move::TriggerCount; ++i)
   {
      S32 count = mTriggerCount[i];
      S32 last = mPrevTriggerCount[i];
      // Going from 2 to 4 counts as a press, but 3 to 4 is just the release of a trigger already
      // reported held.
      move.trigger[i] = (count & 1) || (!(last & 1) && count != last);
      mPrevTriggerCount[i] = count;
   }

   // Callers get the rounded values, so an axis sum of 1.5 leaves here as 1.
   move.clamp();
   move.unclamp();
   return move;
}
