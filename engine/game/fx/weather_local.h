#pragma once
// What the two lightning kinds share: the strike schedule, the strike
// events' ghost index width, posting to every client, and the box's place
// in an update.

#include "console/sim.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "math/mPoint.h"
#include "sim/netConnection.h"

namespace weather {

/// Ghost indexes in strike events: floorLog2(nextPowerOfTwo(4097)) bits.
constexpr S32 StrikeGhostIndexBits = 13;
/// Strike points as unit floats: trunc(f x 1023).
constexpr S32 StrikeFractionBits = 10;
constexpr U32 TickMs = 32;

/// 60000 / rate ms, the rate taken as unsigned.  1 / 0 is infinite, and
/// converting infinity to an integer is undefined: the schedule's "never"
/// is the 2^31 ms it stood for.
inline U32 strikeInterval(S32 strikesPerMinute)
{
   U32 rate = U32(strikesPerMinute);
   if (rate == 0)
      return 0x80000000u;
   return U32(1.0 / F64(rate) * 60000.0);
}

/// One tick of a schedule: true when a strike is due (the interval has
/// then been taken off the timer).
inline bool tickSchedule(U32& timer, S32 strikesPerMinute)
{
   U32 interval = strikeInterval(strikesPerMinute);
   timer += TickMs;
   if (timer <= interval)
      return false;
   timer -= interval;
   return true;
}

/// Posts the events makeEvent() gives to every connection of the client
/// group, in set order.
template <class MakeEvent>
void postToClients(MakeEvent makeEvent)
{
   SimGroup* clients = Sim::getClientGroup();
   if (!clients)
      return;
   for (U32 i = 0; i < clients->size(); ++i)
      if (auto* connection = dynamic_cast<NetConnection*>((*clients)[i]))
         connection->postNetEvent(makeEvent());
}

inline void writePoint(BitStream* stream, const Point3F& point)
{
   stream->write(point.x);
   stream->write(point.y);
   stream->write(point.z);
}

inline void readPoint(BitStream* stream, Point3F* point)
{
   stream->read(&point->x);
   stream->read(&point->y);
   stream->read(&point->z);
}

} // namespace weather
