#pragma once
// Moves: one quantised sample of the player's input, taken once per 32 ms
// tick on the client.  The client queues its moves on its connection to the
// server, runs them at once on its own copy of the control object and sends
// each until the server acknowledges it; the server runs them on the control
// object, one per tick (gameConnection.h has the queue and its flow control).
//
// Both ends must compute with the same values, so a move is always
// quantised (clamp) and then taken back from its quantised form (unclamp)
// before anyone uses it:
//
//   angles  p = low 16 bits of trunc(angle * 65536 / 2pi), in double
//           precision; back: p as a signed 16-bit number * 2pi / 65536, so
//           an angle comes back in -pi..pi
//   axes    p = 0 below -1 (and for NaN), 32 above 1, else
//           trunc((value + 1) * 16); back: (p - 16) / 16
//
// A move on the wire (pack), in bit order:
//
//   1 (+16)  yaw present; its quantised value
//   1 (+16)  pitch present; its quantised value
//   1 (+16)  roll present; its quantised value
//   6 x 3    the quantised x, y, z axes
//   1        free look
//   6 x 1    triggers 0 to 5
//
// so a move with no angles costs 28 bits.  The 64-byte record form
// (writeRecord, readRecord) is what demo files hold: the fields in the order
// of the struct, little-endian, and one byte of padding.

#include "platform/types.h"

class BitStream;

struct Move
{
   enum : U32
   {
      TriggerCount = 6,
      /// Bytes of the record form.
      RecordSize = 64,
      /// The quantised axis of a value of 0.
      AxisCentre = 16,
      /// The largest quantised axis: a value of 1.
      AxisMax = 32,
   };

   S32 px;  ///< quantised axes, 0 to 32
   S32 py;
   S32 pz;
   U32 pyaw;  ///< quantised angles, low 16 bits used
   U32 ppitch;
   U32 proll;
   F32 x;  ///< sideways, right positive, -1 to 1
   F32 y;  ///< forward positive
   F32 z;  ///< up positive
   F32 yaw;  ///< changes in radians
   F32 pitch;
   F32 roll;
   U32 id;         ///< move number
   U32 sendCount;  ///< packets it has been written into
   bool freeLook;
   bool trigger[TriggerCount];
   U8 padding;

   /// Quantises the axes and angles.
   void clamp();
   /// Takes the axes and angles back from their quantised form.
   void unclamp();
   void pack(BitStream* stream) const;
   /// Reads what pack wrote and unquantises; an axis code above 32 (six bits
   /// allow 63) counts as 32, so an axis never leaves -1..1.
   void unpack(BitStream* stream);

   /// The record form, field by field.
   void writeRecord(U8 bytes[RecordSize]) const;
   void readRecord(const U8 bytes[RecordSize]);
};
static_assert(sizeof(Move) == Move::RecordSize, "a move is a 64-byte record");

/// Every axis at its centre, everything else 0.
extern const Move NullMove;

/// The input side of moves: the move variables that key bindings and
/// scripts set, bound to script globals by init.
class MoveManager
{
public:
   /// Binds the move variables (game initialisation).
   static void init();

   static F32 mForwardAction;
   static F32 mBackwardAction;
   static F32 mUpAction;
   static F32 mDownAction;
   static F32 mLeftAction;
   static F32 mRightAction;
   static bool mFreeLook;
   /// Added to one move, then back to 0.
   static F32 mPitch;
   static F32 mYaw;
   static F32 mRoll;
   static F32 mPitchUpSpeed;
   static F32 mPitchDownSpeed;
   static F32 mYawLeftSpeed;
   static F32 mYawRightSpeed;
   static F32 mRollLeftSpeed;
   static F32 mRollRightSpeed;
   /// Press counters: odd while held; every press adds one, every release one.
   static S32 mTriggerCount[Move::TriggerCount];
   /// The counters as the last move saw them.
   static S32 mPrevTriggerCount[Move::TriggerCount];

   /// The move the variables give now (clamped and unclamped); the one-shot
   /// angles go back to 0 and the counters are remembered.
   static Move sample();
};
