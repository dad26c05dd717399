// The sound kit's memory (hooks and statistics), its clock, and the entry
// every call passes through with the test switch behind it.
#include "audio/fmodKitTest.h"
#include "audio/fmodKit_local.h"

#include "platform/platform.h"
#include "platform/platformTime.h"

#include <cstdarg>
#include <cstdlib>
#include <map>
#include <deque>

namespace FMOD {

namespace {

void* heapAlloc(U32 size, U32) { return std::malloc(size); }
void* heapRealloc(void* block, U32 size, U32) { return std::realloc(block, size); }
void heapFree(void* block, U32) { std::free(block); }

struct MemoryState
{
   AllocCallback alloc = heapAlloc;
   ReallocCallback realloc = heapRealloc;
   FreeCallback free = heapFree;
   // Sum of the requested sizes of live blocks, without the allocator's own overhead. It must
   // reach zero before the hooks can change.
   S64 current = 0;
   S64 maximum = 0;
};

// Built on first use, so a block created during another file's static initialisation still finds
// its hooks set.
MemoryState& memory()
{
   static MemoryState state;
   return state;
}

ClockFunction sClock = nullptr;

constexpr U32 DefaultVersion = 0x41A00;

struct SwitchState
{
   std::vector<detail::DriverEntry> drivers{{"Virtual output", 0, SpeakerModeStereo}};
   U32 version = DefaultVersion;
   // Results still to be forced, queued by call name. An emptied queue is erased, so an entry
   // found here has at least one result to hand out.
   std::map<std::string, std::deque<RESULT>> forced;
   bool recording = false;
   std::vector<std::string> log;
   bool recordingStarts = false;
   std::vector<Test::StartedEvent> started;
};

SwitchState& switches()
{
   static SwitchState state;
   return state;
}

// The totals are 64-bit but the stats call reports S32, so 3,000,000,000 bytes reads as
// 2,147,483,647 instead of turning negative.
S32 clampToS32(S64 bytes) { return bytes > 0x7FFFFFFF ? 0x7FFFFFFF : S32(bytes); }

} // namespace

// --- memory ------------------------------------------------------------------------

namespace detail {

Block::Block(U32 size)
{
   if (size == 0)
      return;
   MemoryState& m = memory();
   mData = static_cast<U8*>(m.alloc(size, 0));
   // The size is recorded only after the hook succeeds, so a failed allocation adds nothing to the
   // totals.
   if (!mData)
      return;
   mSize = size;
   memFill(mData, 0, size);
   m.current += size;
   if (m.current > m.maximum)
      m.maximum = m.current;
}

Block::~Block()
{
   if (!mData)
      return;
   MemoryState& m = memory();
   m.free(mData, 0);
   m.current -= mSize;
}

Block& Block::operator=(Block&& other) noexcept
{
   if (this != &other)
   {
      // The old buffer moves into a local whose destructor frees it and lowers the total at the
      // end of this scope, after the new buffer has been taken over.
      Block dropped(std::move(*this));
      mData = other.mData;
      mSize = other.mSize;
      other.mData = nullptr;
      other.mSize = 0;
   }
   return *this;
}

Kit& kit()
{
   static Kit state;
   return state;
}

void noteStartedEvent(const std::string& path, const Vector& position, U32 timeMs)
{
   SwitchState& s = switches();
   if (s.recordingStarts)
      s.started.push_back({path, position, timeMs});
}

// Returns true when a queued result was written to forced, and the caller should return that
// instead of doing its work. On false, forced is left untouched.
bool enterCall(RESULT& forced, const char* call, const char* format, ...)
{
   SwitchState& s = switches();
   // Logging comes before the forced lookup, so a call that is made to fail still appears in the
   // log, for example as "Memory_Initialize(0, 0x10)".
   if (s.recording)
   {
      char args[256];
      va_list list;
      va_start(list, format);
      strFormatV(args, sizeof(args), format, list);
      va_end(list);
      s.log.push_back(std::string(call) + "(" + args + ")");
   }
   // Skips building a string key for the lookup in the usual case where nothing is forced.
   if (s.forced.empty())
      return false;
   auto it = s.forced.find(call);
   if (it == s.forced.end())
      return false;
   forced = it->second.front();
   it->second.pop_front();
   if (it->second.empty())
      s.forced.erase(it);
   return true;
}

bool enterCall(RESULT& forced, const char* call) { return enterCall(forced, call, "%s", ""); }

const std::vector<DriverEntry>& drivers() { return switches().drivers; }

U32 kitVersion() { return switches().version; }

} // namespace detail

RESULT Memory_Initialize(void* pool, S32 poolLength, AllocCallback alloc,
                         ReallocCallback realloc, FreeCallback free, U32 memoryTypeFlags)
{
   FMOD_KIT_CALL("Memory_Initialize", "%d, 0x%x", poolLength, memoryTypeFlags);
   // Only hooks are supported, not a caller's pool, and all three must be given together.
   if (pool || poolLength != 0 || !alloc || !realloc || !free)
      return ErrInvalidParam;
   MemoryState& m = memory();
   // Blocks taken through the old hooks must go back through them.
   if (m.current != 0)
      return ErrNotReady;
   // The maximum is not reset, so it still covers blocks taken through the earlier hooks.
   m.alloc = alloc;
   m.realloc = realloc;
   m.free = free;
   return Ok;
}

// Either pointer may be null when the caller wants only one figure.
RESULT Memory_GetStats(S32* current, S32* maximum)
{
   FMOD_KIT_CALL("Memory_GetStats");
   if (current)
      *current = clampToS32(memory().current);
   if (maximum)
      *maximum = clampToS32(memory().maximum);
   return Ok;
}

// --- clock ---------------------------------------------------------------------------

void setClock(ClockFunction clock) { sClock = clock; }

U32 getClockMilliseconds() { return sClock ? sClock() : getVirtualMilliseconds(); }

// --- test switch -------------------------------------------------------------------------

namespace Test {

void setDrivers(const std::vector<Driver>& list)
{
   std::vector<detail::DriverEntry>& d = switches().drivers;
   d.clear();
   for (const Driver& driver : list)
      d.push_back({driver.name, driver.caps, driver.speakerMode});
}

void setVersion(U32 version) { switches().version = version; }

// Appends to results already queued. After forcing ErrNotReady and then Ok, the first call gets
// ErrNotReady, the second Ok, and the third runs normally.
void forceResults(const char* call, const std::vector<RESULT>& results)
{
   std::deque<RESULT>& queue = switches().forced[call];
   queue.insert(queue.end(), results.begin(), results.end());
   // The lookup above creates an entry even for an empty list, and enterCall would then take the
   // front of an empty queue.
   if (queue.empty())
      switches().forced.erase(call);
}

void recordCalls(bool on) { switches().recording = on; }

const std::vector<std::string>& callLog() { return switches().log; }

void clearCallLog() { switches().log.clear(); }

void recordStartedEvents(bool on) { switches().recordingStarts = on; }

const std::vector<StartedEvent>& startedEvents() { return switches().started; }

void clearStartedEvents() { switches().started.clear(); }

// Restores the default driver and version, drops logs and forced results, and returns to the
// virtual clock. Memory hooks and totals stay, since live blocks still depend on them.
void reset()
{
   switches() = SwitchState();
   sClock = nullptr;
}

} // namespace Test

} // namespace FMOD
