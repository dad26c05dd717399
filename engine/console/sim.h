#pragma once
// The simulation: every live SimObject, found by id, name or "/" path, the
// root group with the fixed sets and groups other subsystems fill, and the
// timed event queue that runs on simulation time.
//
// Ids: 0 means "none yet" (registration gives the next free one), datablocks
// take 3 to 4098, every other object counts up from 4099, and the root group
// is 4294967295.  Ids are never reused and never shared: registering under an
// id that another object holds is refused.
//
// Simulation time is in milliseconds, unsigned 32-bit, and moves only when the
// frame loop advances it.  The event queue, the clock and the sequence
// counter are guarded by one recursive lock; everything else of the
// simulation belongs to the main thread.

#include "platform/types.h"

class SimObject;
class SimSet;
class SimGroup;
class SimDataBlockGroup;
class SimEvent;

typedef U32 SimObjectId;
typedef U32 SimTime;

enum SimObjectIds : U32
{
   DataBlockObjectIdFirst = 3,
   DataBlockObjectIdLast = 4098,
   DynamicObjectIdFirst = 4099,
   RootGroupId = 0xFFFFFFFFu,
};

namespace Sim {

/// Creates the dictionaries, the event queue and the root group with its
/// fixed sets and groups (ids 4099 to 4114).  Called once at game start-up,
/// after the console.
void init();
/// Unregisters and frees the whole object tree, drops every queued event
/// unprocessed and frees the dictionaries.
void shutdown();
/// True between init and shutdown.
bool isActive();

// --- lookup ----------------------------------------------------------------------

SimObject* findObject(SimObjectId id);
SimObject* findObjectById(SimObjectId id);
/// A name, an id, a "/" path from the root group, or a name or id followed by
/// "/" and a path below that object.
SimObject* findObject(const char* nameIdOrPath);

/// The same lookups, with the class checked: false when nothing of class T is found.
template <class T>
inline bool findObject(const char* nameIdOrPath, T*& object)
{
   object = dynamic_cast<T*>(findObject(nameIdOrPath));
   return object != nullptr;
}
template <class T>
inline bool findObject(SimObjectId id, T*& object)
{
   object = dynamic_cast<T*>(findObject(id));
   return object != nullptr;
}

/// The id the next object registered without one receives.
SimObjectId getNextObjectId();

// --- the fixed sets and groups (null outside init .. shutdown) -----------------------

/// Whether the object is one of the sets and groups above that the program
/// holds by pointer, which live for as long as the simulation runs: script
/// can neither delete them nor move one out of the root group.
bool isFixedObject(const SimObject* object);

SimGroup* getRootGroup();
SimSet* getActiveActionMapSet();
SimSet* getGhostAlwaysSet();
SimSet* getLightSet();
SimSet* getWayPointSet();
SimSet* getfxReplicatorSet();
SimSet* getfxFoliageSet();
SimGroup* getActionMapGroup();
SimGroup* getClientGroup();
SimGroup* getGuiGroup();
SimGroup* getScriptClassGroup();
SimGroup* getGuiDataGroup();
SimGroup* getTCPGroup();
SimGroup* getClientConnectionGroup();
SimGroup* getChunkFileGroup();
SimDataBlockGroup* getDataBlockGroup();
SimSet* getsgMissionLightingFilterSet();

// --- the event queue (any thread) -------------------------------------------------------

/// Queues the event for the destination at the given simulation time and
/// gives its sequence number; the queue owns the event from now on.  Without
/// a destination the event is deleted and the result is 0.
U32 postEvent(SimObject* destination, SimEvent* event, SimTime time);
inline U32 postEvent(SimObjectId destination, SimEvent* event, SimTime time)
{
   return postEvent(findObject(destination), event, time);
}
void cancelEvent(U32 sequence);
/// Takes every queued event aimed at the object out of the queue and deletes it.
void cancelPendingEvents(SimObject* object);
bool isEventPending(U32 sequence);
/// Due time minus the current time; 0 for a number that is not queued.
S32 getEventTimeLeft(U32 sequence);
/// Due time minus posting time; 0 for a number that is not queued.
S32 getScheduleDuration(U32 sequence);
/// Current time minus posting time; 0 for a number that is not queued.
S32 getTimeSinceStart(U32 sequence);

SimTime getCurrentTime();
/// The due time of the earliest queued event; false when none is queued.
bool getNextEventTime(SimTime& time);
/// The time the last or running advance processes up to.
SimTime getTargetTime();
/// Runs every event due up to the time, in time order (equal times first in,
/// first out); each event sees the current time equal to its own due time.
void advanceToTime(SimTime time);
void advanceTime(SimTime delta);

} // namespace Sim
