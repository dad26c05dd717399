#pragma once
// Clocks.
//
// Real time: milliseconds of a monotonic clock counted from the platform
// layer's start (the first clock query of the process), whether or not SDL is
// running; tests may pin it (pinRealMilliseconds) so that wall-clock effects
// become exact.  Wall time: getLocalTime, from the system clock and the local time
// zone.  Game time: the virtual clock, 0 at start and advanced only by the
// main loop's time-event handler, so it stands still while the game is not
// processing time events.

#include "platform/types.h"

struct LocalTime
{
   U8 sec;       ///< 0-59 (60 on a leap second)
   U8 min;       ///< 0-59
   U8 hour;      ///< 0-23
   U8 month;     ///< 0-11
   U8 monthday;  ///< 1-31
   U8 weekday;   ///< 0 Sunday
   U16 year;     ///< years since 1900
   U16 yearday;  ///< 0-365
   bool isdst;
};

U32 getRealMilliseconds();
/// For tests: from now on getRealMilliseconds returns exactly this value
/// until it is pinned again; a negative value lets the monotonic clock run
/// again (from where it would have been).
void pinRealMilliseconds(S64 milliseconds);
/// getRealMilliseconds() * 1000: microseconds at millisecond resolution.
F64 getRealMicroseconds();

U32 getVirtualMilliseconds();
void advanceVirtualTime(U32 milliseconds);

void getLocalTime(LocalTime& out);

/// Suspends the calling thread for at least the given milliseconds (none for 0 or less).
void platformDelay(S32 milliseconds);

/// Posts the frame's time event carrying the real milliseconds since the
/// previous call (0 on the first call).  Main thread, once per frame.
void postTimeEvent();
/// For tests: every later time event carries this many milliseconds instead
/// of the real time, so the test sets the pace of the virtual clock (and of
/// everything that runs on it); a negative value goes back to real time.
void setFixedFrameTime(S32 milliseconds);
/// For tests: getLocalTime answers a copy of this record instead of the
/// system clock; none goes back to the clock.
void setFixedLocalTime(const LocalTime* time);
