#pragma once
// The sound kit's test switch: what a test can force on the kit (its driver
// list, its version, the result of any call) and what it can read of the
// kit's state that the kit's own calls do not give back.  The game never
// touches it; reset() returns everything to the defaults.

#include "audio/fmodKit.h"

#include <string>
#include <vector>

namespace FMOD::Test {

struct Driver
{
   std::string name;
   U32 caps = 0;
   S32 speakerMode = SpeakerModeStereo;
};

/// Default: one driver, "Virtual output", no capability bits, stereo.
void setDrivers(const std::vector<Driver>& drivers);
void setVersion(U32 version);
/// The next calls of that name ("System::setDriver", "EventSystem::init",
/// ...) return these results, one each, without doing anything.
void forceResults(const char* call, const std::vector<RESULT>& results);
/// With recording on, every call is logged as "Class::name(arguments)".
void recordCalls(bool on);
const std::vector<std::string>& callLog();
void clearCallLog();
/// An event instance's start: the path it was got by, its position then
/// and the kit's clock (ms).
struct StartedEvent
{
   std::string path;
   Vector position;
   U32 timeMs = 0;
};
/// With recording on, every Event::start is added to the record.
void recordStartedEvents(bool on);
const std::vector<StartedEvent>& startedEvents();
void clearStartedEvents();
/// Defaults back, forced results and log dropped, the virtual clock restored.
void reset();

// --- state ---------------------------------------------------------------------

struct SystemState
{
   bool initialised = false;
   bool driverChosen = false;  ///< setDriver was called
   S32 driver = 0;
   S32 speakerMode = 0;
   U32 dspBufferLength = 0;
   S32 dspBufferCount = 0;
   S32 sampleRate = 0;
   S32 format = 0;
   S32 hardwareChannels[4] = {};
   S32 maxChannels = 0;
};
/// False for a null or stale system.
bool getSystemState(System system, SystemState& out);

struct EventState
{
   bool playing = false;
   bool paused = false;
   F32 volume = 0.0f;
   Vector position;
   U32 playedMs = 0;
};
bool getEventState(Event event, EventState& out);
/// How many instances of the event of that path play now (0 for no such
/// event); takes no instance, unlike getEvent.
S32 countPlaying(EventSystem eventSystem, const char* path);

/// Volume, pause and mute with every parent category's applied.
bool getCategoryEffect(EventCategory category, F32& volume, bool& paused, bool& muted);

bool getListener(EventSystem eventSystem, Vector& position, Vector& forward, Vector& up);

/// Live objects of each kind, to see that nothing is left behind.
U32 liveSounds();
U32 liveChannels();
U32 liveEventSystems();

} // namespace FMOD::Test
