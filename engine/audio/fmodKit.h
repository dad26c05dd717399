#pragma once
// The sound kit: a silent virtual mixer and an event system, the two kits the
// game's sound is written against.  It plays nothing through a device: it
// keeps the state the game can observe (what plays, where, how loud, which
// categories are paused or muted, how far a channel has played) and moves
// that state forward by one clock, so the game runs unchanged on a machine
// without sound hardware.
//
// Objects and handles.  Every kit object (system, sound, channel, event
// system, project, group, category, event) is reached through a small value
// handle holding a 32-bit id: the object's slot in its table and the slot's
// generation.  A default handle is null; a handle whose object has gone
// (released system, freed group data, finished channel) is stale.  Every call
// on a null or stale handle returns ErrInvalidHandle and changes nothing, so
// a handle kept too long is an error code, never a dangling pointer.  Ids are
// never 0 and never have the top bit set.
//
// Results.  Every call returns a RESULT: Ok (0), or a failure code.  Out
// parameters are set to null or 0 when a call fails; null out pointers are
// allowed wherever a value is optional.
//
// Events.  A project (our own manifest format, see fmodProject.h) names
// groups, categories and events.  Paths are the project name followed by the
// group path and the event name ("dovik_ep2/test/beep"); category paths are
// relative to the root category "master" ("ingame/dialog_pause").  Lookups
// ignore letter case.  getEvent in the default mode hands out an instance of
// the event: a new one while the event has fewer than its maximum, else an
// idle one, else the oldest playing one, which is stopped first.  Asking for
// an instance loads its group's data when that is not loaded.  An instance
// plays for its event's duration (looping events until stopped), counting
// only time in which neither it nor one of its categories is paused; when
// its time has run out, EventSystem::update ends it and calls its callback
// with EventCallbackFinished, on the calling thread.  A category's pause,
// mute and volume apply to its sub-categories too.
//
// Time.  The kit reads one clock, in milliseconds: the game's virtual clock
// unless a test installs another (setClock), so that tests decide when
// events finish and channels advance.
//
// Memory.  The kit takes its memory through the hooks given to
// Memory_Initialize (the C heap until then) and counts the bytes it holds:
// its work areas, the project, each loaded group's event data, each event
// instance and the data of each sound.
//
// Threads: the main thread only.

#include "platform/types.h"

namespace FMOD {

typedef S32 RESULT;

enum : RESULT
{
   Ok = 0,
   ErrInvalidHandle = 1,   ///< null or stale handle
   ErrInvalidParam = 2,    ///< an argument out of range, or the wrong kind of object
   ErrNotReady = 3,        ///< the system is not initialised, or already is
   ErrFileNotFound = 4,
   ErrFileBad = 5,         ///< a project that does not validate
   ErrMemory = 6,
   ErrNoFreeChannel = 7,
   ErrFormat = 8,          ///< a sound format the mixer does not take
   ErrNotFound = 9,        ///< no group or category of that path
   ErrSpeakerMode = 57,    ///< the output cannot run in the chosen speaker mode
   ErrEventNotFound = 88,
};

/// The lowest version with everything the game relies on.
constexpr U32 MinimumVersion = 0x41803;

enum : S32
{
   SpeakerModeMono = 1,
   SpeakerModeStereo = 2,
   SpeakerModeQuad = 3,
   SpeakerMode5Point1 = 5,
};

/// Driver capability bits.
enum : U32
{
   CapsWantsLargeBuffer = 0x2,  ///< the driver needs a larger DSP buffer to play smoothly
};

/// Sample formats.
enum : S32
{
   FormatNone = 0,
   FormatPcm16 = 2,
   FormatPcmFloat = 5,
   FormatMpeg = 10,
};

/// Sound types (CreateSoundExInfo::suggestedSoundType).
enum : S32
{
   SoundTypeUnknown = 0,
   SoundTypeMpeg = 13,
};

/// createSound mode bits.
enum : U32
{
   ModeCreateCompressedSample = 0x200,
   ModeOpenMemory = 0x800,
   ModeOpenRaw = 0x1000,
};

/// Channel::getPosition units.
enum : U32
{
   TimeUnitMs = 1,
};

/// System::playSound: let the mixer pick the channel.
constexpr S32 ChannelFree = -1;

/// EventSystem::getEvent modes.
enum : U32
{
   EventModeDefault = 0,
   EventModeInfoOnly = 4,  ///< the event itself, for its information: cannot be started
};

/// Event callback types.
enum : S32
{
   EventCallbackFinished = 4,
};

/// The init flags the game starts the event system with (the silent kit
/// reads none of them).
constexpr U32 GameInitFlags = 2;

/// EventGroup::loadEventData: all of a group's event data.
constexpr S32 EventResourceAll = 2;

struct Vector
{
   F32 x = 0.0f, y = 0.0f, z = 0.0f;
};

struct CreateSoundExInfo
{
   S32 cbsize = sizeof(CreateSoundExInfo);
   U32 length = 0;            ///< bytes of data
   U32 fileOffset = 0;
   S32 numChannels = 0;       ///< raw data: 1 or 2
   S32 defaultFrequency = 0;  ///< raw data: samples a second
   S32 format = FormatNone;
   S32 suggestedSoundType = SoundTypeUnknown;
};

struct EventInfo
{
   S32 systemId = 0;
   S32 channelsPlaying = 0;  ///< instances playing and not paused
   S32 instancesActive = 0;  ///< instances playing, paused or not
};

class Event;
class EventCategory;
class EventGroup;
class EventProject;
class Sound;
class Channel;

typedef RESULT (*EventCallback)(Event event, S32 type, void* param1, void* param2,
                                void* userData);
typedef void* (*AllocCallback)(U32 size, U32 type);
typedef void* (*ReallocCallback)(void* block, U32 size, U32 type);
typedef void (*FreeCallback)(void* block, U32 type);

/// The handle part every kit handle shares.
class Handle
{
public:
   U32 getId() const { return mId; }
   explicit operator bool() const { return mId != 0; }
   bool operator==(const Handle& other) const { return mId == other.mId; }

protected:
   Handle() = default;
   explicit Handle(U32 id) : mId(id) {}
   U32 mId = 0;
};

/// The low-level mixer.
class System : public Handle
{
public:
   System() = default;
   explicit System(U32 id) : Handle(id) {}

   RESULT getVersion(U32* version);
   RESULT getNumDrivers(S32* count);
   /// name: at least nameLength bytes; the name is cut to fit.
   RESULT getDriverInfo(S32 driver, char* name, S32 nameLength);
   RESULT getDriverCaps(S32 driver, U32* caps, S32* minFrequency, S32* maxFrequency,
                        S32* speakerMode);
   RESULT setDriver(S32 driver);
   RESULT setSpeakerMode(S32 speakerMode);
   RESULT setDSPBufferSize(U32 bufferLength, S32 bufferCount);
   RESULT getSoftwareFormat(S32* sampleRate, S32* format, S32* outputChannels,
                            S32* inputChannels, S32* resampler, S32* bits);
   RESULT setSoftwareFormat(S32 sampleRate, S32 format, S32 outputChannels, S32 inputChannels,
                            S32 resampler);
   RESULT setHardwareChannels(S32 min2d, S32 max2d, S32 min3d, S32 max3d);
   /// From memory only (ModeOpenMemory): 16-bit PCM with ModeOpenRaw, or MPEG
   /// data with ModeCreateCompressedSample, which plays silent with no known
   /// length.  The data is copied.
   RESULT createSound(const void* data, U32 mode, const CreateSoundExInfo* info, Sound* sound);
   RESULT playSound(S32 channelIndex, Sound sound, bool paused, Channel* channel);
};

class Sound : public Handle
{
public:
   Sound() = default;
   explicit Sound(U32 id) : Handle(id) {}
   /// Stops its channels and frees it.
   RESULT release();
};

/// One playing sound; stale once it has stopped or played to its end.
class Channel : public Handle
{
public:
   Channel() = default;
   explicit Channel(U32 id) : Handle(id) {}
   RESULT stop();
   /// -1 loops for ever, 0 plays once, n repeats n times.
   RESULT setLoopCount(S32 loopCount);
   RESULT getPosition(U32* position, U32 timeUnit);
};

class EventSystem : public Handle
{
public:
   EventSystem() = default;
   explicit EventSystem(U32 id) : Handle(id) {}

   RESULT getSystemObject(System* system);
   RESULT init(S32 maxChannels, U32 initFlags, void* extraDriverData, U32 eventFlags);
   /// Frees everything the event system made, its low-level system included.
   RESULT release();
   /// Ends the instances whose time has run out (calling their callbacks)
   /// and lets the mixer drop finished channels.
   RESULT update();
   RESULT setMediaPath(const char* path);
   /// Reads the project file from the media path through the file layer
   /// (archives first).  One project per event system.
   RESULT load(const char* fileName, void* loadInfo, EventProject* project);
   RESULT getCategory(const char* path, EventCategory* category);
   RESULT getGroup(const char* path, bool cacheEvents, EventGroup* group);
   RESULT getEvent(const char* path, U32 mode, Event* event);
   RESULT getEventBySystemID(U32 systemId, U32 mode, Event* event);
   RESULT set3DListenerAttributes(S32 listener, const Vector* position, const Vector* velocity,
                                  const Vector* forward, const Vector* up);
};

class EventProject : public Handle
{
public:
   EventProject() = default;
   explicit EventProject(U32 id) : Handle(id) {}
   /// Top-level groups.
   RESULT getNumGroups(S32* count);
   RESULT getGroupByIndex(S32 index, bool cacheEvents, EventGroup* group);
};

class EventGroup : public Handle
{
public:
   EventGroup() = default;
   explicit EventGroup(U32 id) : Handle(id) {}
   /// name: valid while the project is loaded.
   RESULT getInfo(S32* index, const char** name);
   /// Loads the event data of the group and its sub-groups.
   RESULT loadEventData(S32 resource, U32 mode);
   /// Frees the event data of the group and its sub-groups (a null event:
   /// all of it); their instances stop and their handles go stale.
   RESULT freeEventData(Event event, bool waitUntilReady);
};

class EventCategory : public Handle
{
public:
   EventCategory() = default;
   explicit EventCategory(U32 id) : Handle(id) {}
   RESULT getInfo(S32* index, const char** name);
   RESULT setPaused(bool paused);
   RESULT getPaused(bool* paused);
   RESULT setMute(bool mute);
   RESULT getMute(bool* mute);
   /// Clamped to 0..1.
   RESULT setVolume(F32 volume);
   RESULT getVolume(F32* volume);
   /// Stops the instances of this category and its sub-categories.
   RESULT stopAllEvents();
   /// Events filed directly under this category.
   RESULT getNumEvents(S32* count);
   RESULT getEventByIndex(S32 index, U32 mode, Event* event);
   RESULT getNumCategories(S32* count);
   RESULT getCategoryByIndex(S32 index, EventCategory* category);
};

/// An event instance, or with EventModeInfoOnly the event itself.
class Event : public Handle
{
public:
   Event() = default;
   explicit Event(U32 id) : Handle(id) {}
   /// Plays the instance from its beginning.
   RESULT start();
   RESULT stop(bool immediate = false);
   RESULT setPaused(bool paused);
   RESULT getPaused(bool* paused);
   /// Clamped to 0..1.
   RESULT setVolume(F32 volume);
   /// Null arguments leave that attribute as it was.
   RESULT set3DAttributes(const Vector* position, const Vector* velocity,
                          const Vector* orientation);
   /// name: valid while the project is loaded.  On an instance the counts
   /// are the instance's own channel and its event's active instances.
   RESULT getInfo(S32* index, const char** name, EventInfo* info);
   /// Replaces the instance's callback.
   RESULT setCallback(EventCallback callback, void* userData);
};

// --- memory -------------------------------------------------------------------

/// Installs the memory hooks; refused while any kit memory is held.  The pool
/// is not supported (null, 0).
RESULT Memory_Initialize(void* pool, S32 poolLength, AllocCallback alloc,
                         ReallocCallback realloc, FreeCallback free, U32 memoryTypeFlags);
/// Bytes held now and the most ever held.
RESULT Memory_GetStats(S32* current, S32* maximum);

// --- creation -------------------------------------------------------------------

RESULT EventSystem_Create(EventSystem* eventSystem);

/// The network tuning server: there is nothing to tune, so these succeed and
/// do nothing.
RESULT NetEventSystem_Init(EventSystem eventSystem, U16 port);
RESULT NetEventSystem_Update();
RESULT NetEventSystem_Shutdown();

// --- clock ----------------------------------------------------------------------

typedef U32 (*ClockFunction)();
/// nullptr restores the game's virtual clock.
void setClock(ClockFunction clock);
U32 getClockMilliseconds();

} // namespace FMOD
