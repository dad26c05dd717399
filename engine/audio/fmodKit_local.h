#pragma once
// Inside the sound kit: the object tables behind the handles, the kit's
// memory blocks, and the one entry point every call passes through (the
// test switch's forced results and call log).  Nothing outside engine/audio's
// kit files includes this.

#include "audio/fmodKit.h"
#include "audio/fmodProject.h"

#include <memory>
#include <string>
#include <vector>

namespace FMOD::detail {

// --- handle tables ------------------------------------------------------------------
//
// An id is (generation << 16) | (slot + 1): never 0, and with generations
// kept below 0x8000 never negative as a signed number.  Removing an object
// bumps its slot's generation, so every id that named it goes stale.

constexpr U32 MaxSlots = 0xFFFF;
constexpr U32 MaxGeneration = 0x7FFF;

template <class T>
class HandleTable
{
public:
   /// The new object's id, or 0 when the table is full (the object is freed).
   U32 add(std::unique_ptr<T> object)
   {
      U32 slot;
      if (!mFree.empty())
      {
         slot = mFree.back();
         mFree.pop_back();
      }
      else
      {
         if (mSlots.size() >= MaxSlots)
            return 0;
         slot = U32(mSlots.size());
         mSlots.push_back(Slot());
      }
      mSlots[slot].object = std::move(object);
      return mSlots[slot].generation << 16 | (slot + 1);
   }

   T* find(U32 id) const
   {
      U32 slot = (id & 0xFFFF) - 1;
      if ((id & 0xFFFF) == 0 || slot >= mSlots.size())
         return nullptr;
      const Slot& s = mSlots[slot];
      return s.generation == id >> 16 ? s.object.get() : nullptr;
   }

   void remove(U32 id)
   {
      if (!find(id))
         return;
      U32 slot = (id & 0xFFFF) - 1;
      Slot& s = mSlots[slot];
      s.object.reset();
      s.generation = s.generation == MaxGeneration ? 1 : s.generation + 1;
      mFree.push_back(slot);
   }

   U32 liveCount() const { return U32(mSlots.size() - mFree.size()); }

private:
   struct Slot
   {
      std::unique_ptr<T> object;
      U32 generation = 1;
   };
   std::vector<Slot> mSlots;
   std::vector<U32> mFree;
};

// --- memory ----------------------------------------------------------------------------

/// A block of kit memory, taken through the memory hooks and counted.
class Block
{
public:
   Block() = default;
   explicit Block(U32 size);
   ~Block();
   Block(Block&& other) noexcept : mData(other.mData), mSize(other.mSize)
   {
      other.mData = nullptr;
      other.mSize = 0;
   }
   Block& operator=(Block&& other) noexcept;
   Block(const Block&) = delete;
   Block& operator=(const Block&) = delete;

   /// False when the hook gave no memory.
   bool valid() const { return mData != nullptr || mSize == 0; }
   U8* data() const { return mData; }
   U32 size() const { return mSize; }

private:
   U8* mData = nullptr;
   U32 mSize = 0;
};

/// What the kit charges for the memory it stands for (fixed, so that what
/// the statistics show depends on the project and the calls alone).
constexpr U32 EventSystemBytes = 16 * 1024;
constexpr U32 ChannelBytes = 64;
constexpr U32 EventDataBytes = 2 * 1024;  ///< per event of a loaded group
constexpr U32 InstanceBytes = 512;

// --- objects ----------------------------------------------------------------------------

struct SoundObj
{
   U32 system = 0;
   Block data;
   static constexpr U32 UnknownLength = 0xFFFFFFFFu;
   U32 lengthMs = UnknownLength;
};

struct ChannelObj
{
   U32 system = 0;
   U32 sound = 0;
   U32 startMs = 0;
   S32 loopCount = 0;
   bool paused = false;
};

struct SystemObj
{
   U32 eventSystem = 0;
   bool initialised = false;
   S32 driver = 0;
   bool driverChosen = false;
   S32 speakerMode = SpeakerModeStereo;
   U32 dspBufferLength = 512;
   S32 dspBufferCount = 4;
   S32 sampleRate = 48000;
   S32 format = FormatPcm16;
   S32 outputChannels = 0;
   S32 inputChannels = 0;
   S32 resampler = 1;
   S32 hardwareChannels[4] = {0, 32, 0, 32};
   S32 maxChannels = 0;
   Block channelArea;
   std::vector<U32> sounds;
   std::vector<U32> channels;
};

struct CategoryObj
{
   U32 eventSystem = 0;
   std::string name;
   U32 parent = 0;                 ///< 0 for "master"
   std::vector<U32> children;
   std::vector<U32> events;        ///< the events (info handles) filed here
   bool paused = false;
   bool muted = false;
   F32 volume = 1.0f;
   S32 index = 0;                  ///< among its siblings
};

struct GroupObj
{
   U32 eventSystem = 0;
   std::string name;
   U32 parent = 0;
   std::vector<U32> children;
   std::vector<U32> events;        ///< info handles
   S32 index = 0;
   bool loaded = false;
   Block eventData;
};

/// An event (info handle) or one instance of it.
struct EventObj
{
   U32 eventSystem = 0;
   bool infoOnly = false;
   U32 definition = 0;             ///< instances: their event's info handle

   // Events.
   std::string name;
   U32 group = 0;
   U32 category = 0;
   S32 index = 0;                  ///< among its group's events
   U32 systemId = 0;
   U32 durationMs = 0;
   U32 maxInstances = 1;
   std::vector<U32> instances;

   // Instances.
   Block memory;
   bool playing = false;
   bool paused = false;
   F32 volume = 1.0f;
   Vector position, velocity, orientation;
   U32 playedMs = 0;               ///< unpaused time since start
   U32 lastTickMs = 0;
   U64 startSerial = 0;            ///< orders starts: the smallest is the oldest
   std::string path;               ///< instances: the path they were got by, for the test record
   EventCallback callback = nullptr;
   void* userData = nullptr;
};

struct ProjectObj
{
   U32 eventSystem = 0;
   std::string name;
   Block fileData;
   std::vector<U32> groups;        ///< top level
   std::vector<U32> allGroups;
   std::vector<U32> allCategories;
   std::vector<U32> events;
};

struct EventSystemObj
{
   U32 system = 0;
   bool initialised = false;
   Block workArea;
   std::string mediaPath;
   U32 master = 0;
   U32 project = 0;
   Vector listenerPosition, listenerVelocity, listenerForward, listenerUp;
   U64 nextStartSerial = 1;
};

struct Kit
{
   HandleTable<SystemObj> systems;
   HandleTable<SoundObj> sounds;
   HandleTable<ChannelObj> channels;
   HandleTable<EventSystemObj> eventSystems;
   HandleTable<ProjectObj> projects;
   HandleTable<GroupObj> groups;
   HandleTable<CategoryObj> categories;
   HandleTable<EventObj> events;
};

Kit& kit();

/// Every public call starts here: with the test switch's call log on it
/// records the call; a result forced for the call comes back in forced
/// (and the call must return it at once).
bool enterCall(RESULT& forced, const char* call, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// The same for a call without arguments, which logs as "call()".
bool enterCall(RESULT& forced, const char* call);

#define FMOD_KIT_CALL(call, ...)                                                                   \
   do                                                                                              \
   {                                                                                               \
      RESULT forced_;                                                                              \
      if (::FMOD::detail::enterCall(forced_, call, ##__VA_ARGS__))                                                 \
         return forced_;                                                                           \
   } while (0)

/// The test switch's forced driver list and version (the defaults otherwise).
struct DriverEntry
{
   std::string name;
   U32 caps;
   S32 speakerMode;
};
const std::vector<DriverEntry>& drivers();
U32 kitVersion();

/// Creates and frees a low-level system (the event system owns it).
U32 createSystem(U32 eventSystem);
void releaseSystem(U32 system);
/// Drops the system's channels that have stopped or played to their end.
void updateSystem(U32 system);

/// Adds a start to the test switch's record of started events while it records.
void noteStartedEvent(const std::string& path, const Vector& position, U32 timeMs);

} // namespace FMOD::detail
