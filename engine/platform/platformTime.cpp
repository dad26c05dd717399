// Real, virtual and wall clocks, and the frame's time event.
#include "platform/platformTime.h"

#include "platform/gameInterface.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

U64 monotonicMilliseconds()
{
   using namespace std::chrono;
   return U64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

U32 gVirtualTime = 0;
U32 gLastTimeEvent = 0;
bool gTimeEventPosted = false;
S32 gFixedFrameTime = -1;  ///< set by tests; negative: real time
S64 gPinnedRealTime = -1;  ///< set by tests; negative: the monotonic clock

} // namespace

U32 getRealMilliseconds()
{
   // SDL's tick count restarts whenever SDL is started (and counts from boot
   // before that), so real time keeps its own origin: the first query.
   static const U64 origin = monotonicMilliseconds();
   if (gPinnedRealTime >= 0)
      return U32(gPinnedRealTime);
   return U32(monotonicMilliseconds() - origin);
}

void pinRealMilliseconds(S64 milliseconds) { gPinnedRealTime = milliseconds < 0 ? -1 : milliseconds; }

F64 getRealMicroseconds() { return F64(getRealMilliseconds()) * 1000.0; }

U32 getVirtualMilliseconds() { return gVirtualTime; }

void advanceVirtualTime(U32 milliseconds) { gVirtualTime += milliseconds; }

void platformDelay(S32 milliseconds)
{
   if (milliseconds > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {
bool gLocalTimeFixed = false;
LocalTime gFixedLocalTime = {};
} // namespace

void setFixedLocalTime(const LocalTime* time)
{
   gLocalTimeFixed = time != nullptr;
   if (time)
      gFixedLocalTime = *time;
}

void getLocalTime(LocalTime& out)
{
   if (gLocalTimeFixed)
   {
      out = gFixedLocalTime;
      return;
   }
   std::time_t now = std::time(nullptr);
   struct tm local = {};
   ::localtime_r(&now, &local);
   out.sec = U8(local.tm_sec);
   out.min = U8(local.tm_min);
   out.hour = U8(local.tm_hour);
   out.month = U8(local.tm_mon);
   out.monthday = U8(local.tm_mday);
   out.weekday = U8(local.tm_wday);
   out.year = U16(local.tm_year);
   out.yearday = U16(local.tm_yday);
   out.isdst = local.tm_isdst > 0;
}

void postTimeEvent()
{
   U32 now = getRealMilliseconds();
   if (!gTimeEventPosted)
   {
      gLastTimeEvent = now;
      gTimeEventPosted = true;
   }
   TimeEvent event;
   event.header.type = TimeEventType;
   event.header.size = sizeof(TimeEvent);
   event.elapsedTime = gFixedFrameTime >= 0 ? U32(gFixedFrameTime) : now - gLastTimeEvent;
   gLastTimeEvent = now;
   if (Game)
      Game->postEvent(&event.header);
}

void setFixedFrameTime(S32 milliseconds) { gFixedFrameTime = milliseconds; }
