#pragma once
// Quat16: a rotation stored in shapes as four S16 components x, y, z, w,
// each the float component times 32767 truncated toward zero; read back as
// stored / 32767.  The identity is (0, 0, 0, 32767).  Two are equal when
// all four components are.

#include "math/mQuat.h"

struct Quat16
{
   static constexpr F32 MaxValue = 32767.0f;

   S16 x = 0;
   S16 y = 0;
   S16 z = 0;
   S16 w = S16(MaxValue);

   void identity() { x = y = z = 0; w = S16(MaxValue); }
   QuatF getQuatF() const
   {
      return QuatF(x * (1.0f / MaxValue), y * (1.0f / MaxValue), z * (1.0f / MaxValue),
                   w * (1.0f / MaxValue));
   }
   /// Components outside -1..1 (or not numbers) are held at the limits.
   void set(const QuatF& q)
   {
      x = store(q.x);
      y = store(q.y);
      z = store(q.z);
      w = store(q.w);
   }
   bool operator==(const Quat16& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
   bool operator!=(const Quat16& o) const { return !(*this == o); }

private:
   static S16 store(F32 value)
   {
      const F32 scaled = value * MaxValue;
      return scaled >= MaxValue ? S16(MaxValue) : scaled > -MaxValue ? S16(scaled) : S16(-MaxValue);
   }
};
static_assert(sizeof(Quat16) == 8, "the stream form of a rotation");
