// The sound kit's event system: the project with its groups, categories and
// events, event instances and their time, and the finished callback.
#include "audio/fmodKitTest.h"
#include "audio/fmodKit_local.h"

#include "console/console.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "platform/platform.h"

#include <cmath>

namespace FMOD {

using namespace detail;

namespace {

/// Project files beyond this are refused before anything is read.
constexpr U32 MaxProjectBytes = 16 * 1024 * 1024;
// Upper limit init accepts: 4096 channels pass, 4097 give ErrInvalidParam. It is checked before
// the channel area is sized from the number.
constexpr S32 MaxChannels = 4096;

EventSystemObj* findEventSystem(U32 id) { return kit().eventSystems.find(id); }

// Finds an event system for calls that need init to have run. The handle is tested before the
// initialised flag, so a stale handle gives ErrInvalidHandle and a live but uninitialised system
// gives ErrNotReady. The result is written in every case, and null comes back exactly when it is
// not Ok.
EventSystemObj* readyEventSystem(U32 id, RESULT& result)
{
   EventSystemObj* es = findEventSystem(id);
   result = !es ? ErrInvalidHandle : !es->initialised ? ErrNotReady : Ok;
   return result == Ok ? es : nullptr;
}

// b is a segment inside a longer path and does not end at length, so the sizes are compared first
// and then just that many characters. Without the size test "test" would match a stored name
// "testing".
bool sameName(const std::string& a, const char* b, std::size_t length)
{
   return a.size() == length && strCompareNoCaseN(a.c_str(), b, length) == 0;
}

/// Splits a path at '/'; empty segments stay (and then match nothing).
std::vector<std::pair<const char*, std::size_t>> splitPath(const char* path)
{
   // The parts point into the caller's path, so they are valid only as long as that string is.
   // There is at least one part, even for an empty path, which is why callers may read parts[0]
   // unchecked. "a//b" gives "a", "" and "b".
   std::vector<std::pair<const char*, std::size_t>> parts;
   const char* start = path;
   for (const char* p = path;; ++p)
   {
      if (*p == '/' || *p == 0)
      {
         parts.push_back({start, std::size_t(p - start)});
         if (*p == 0)
            break;
         start = p + 1;
      }
   }
   return parts;
}

// Gives the id of the first listed object with this name, ignoring case, or 0 when there is none.
// Ids that no longer resolve are skipped. With two siblings of the same name the one added earlier
// wins.
template <class Obj>
U32 findChild(const std::vector<U32>& ids, const char* name, std::size_t length,
              const HandleTable<Obj>& table)
{
   for (U32 id : ids)
      if (const Obj* obj = table.find(id); obj && sameName(obj->name, name, length))
         return id;
   return 0;
}

// Climbs from the category through its parents until an id no longer resolves, above the master
// category. The pause of a parent is not copied down to its children, so it has to be looked up
// this way each time.
bool categoryChainPaused(U32 category)
{
   for (const CategoryObj* c = kit().categories.find(category); c;
        c = kit().categories.find(c->parent))
      if (c->paused)
         return true;
   return false;
}

// An instance holds no category of its own: it is reached through the event the instance was made
// from. The instance's own flag and those of the category chain stay separate, so lifting a
// category's pause leaves an instance that was paused by itself still paused.
bool instancePaused(const EventObj& instance)
{
   if (instance.paused)
      return true;
   const EventObj* event = kit().events.find(instance.definition);
   return event && categoryChainPaused(event->category);
}

// Visits the instances of a project's events, playing or not. The lists are walked in place, so f
// must not create or free instances; update gathers its callbacks first and runs them after the
// walk for this reason.
template <class F>
void forEachInstance(const ProjectObj& project, F f)
{
   for (U32 eventId : project.events)
      if (EventObj* event = kit().events.find(eventId))
         for (U32 instanceId : event->instances)
            if (EventObj* instance = kit().events.find(instanceId))
               f(instanceId, *instance);
}

/// Credits every playing, unpaused instance with the time since it was last
/// credited: called before anything changes what is paused, and by update.
void settleTime(const EventSystemObj& es)
{
   // Before a project is loaded there are no instances, so there is nothing to credit.
   const ProjectObj* project = kit().projects.find(es.project);
   if (!project)
      return;
   U32 now = getClockMilliseconds();
   forEachInstance(*project, [now](U32, EventObj& instance) {
      if (!instance.playing)
         return;
      // The tick moves on for paused instances too, so paused time is dropped and not credited
      // later. Started at 1000, paused at 1200 and resumed at 1700, an instance gets 200 ms at the
      // pause, nothing at the resume and 300 ms at an update at 2000: 500 ms in all. The unsigned
      // difference stays right when the millisecond clock wraps once between two ticks.
      if (!instancePaused(instance))
         instance.playedMs += now - instance.lastTickMs;
      instance.lastTickMs = now;
   });
}

void settleTimeOf(U32 eventSystem)
{
   if (const EventSystemObj* es = findEventSystem(eventSystem))
      settleTime(*es);
}

// Removing the instances from the table is what makes the handles to them stale. The event itself
// stays and can hand out new instances afterwards.
void freeEventInstances(EventObj& event)
{
   for (U32 instance : event.instances)
      kit().events.remove(instance);
   event.instances.clear();
}

// Works down the group tree. The instances go together with the data, because a loaded group is
// what takeInstance guarantees for each instance it hands out. A later request for an event loads
// the data of its group again.
void freeGroupData(GroupObj& group)
{
   for (U32 eventId : group.events)
      if (EventObj* event = kit().events.find(eventId))
         freeEventInstances(*event);
   group.eventData = Block();
   group.loaded = false;
   for (U32 child : group.children)
      if (GroupObj* sub = kit().groups.find(child))
         freeGroupData(*sub);
}

bool loadGroupData(GroupObj& group, bool withSubGroups)
{
   if (!group.loaded)
   {
      // The block is stored only once it is known to be valid, so a failed allocation leaves the
      // group unloaded and a later call can try again.
      Block data(U32(group.events.size()) * EventDataBytes);
      if (!data.valid())
         return false;
      group.eventData = std::move(data);
      group.loaded = true;
   }
   // Runs for a group that was loaded already as well, since getting one event loads its own group
   // and not the sub-groups. When a sub-group fails, the groups loaded before it stay loaded.
   if (withSubGroups)
      for (U32 child : group.children)
         if (GroupObj* sub = kit().groups.find(child); sub && !loadGroupData(*sub, true))
            return false;
   return true;
}

// Marks the instances as not playing and does no more: their handles stay valid, they can be
// started again, and no finished callback follows. Events filed under sub-categories are reached
// by the recursion, as each category lists only its own.
void stopCategoryEvents(const CategoryObj& category)
{
   for (U32 eventId : category.events)
      if (EventObj* event = kit().events.find(eventId))
         for (U32 instanceId : event->instances)
            if (EventObj* instance = kit().events.find(instanceId))
               instance->playing = false;
   for (U32 child : category.children)
      if (const CategoryObj* sub = kit().categories.find(child))
         stopCategoryEvents(*sub);
}

// Takes the project apart from its flat id lists, so no tree has to be walked. An id of 0 finds
// nothing and returns, which lets release call this without a project loaded. It does not reset
// the event system's project id; load does that itself when building fails.
void releaseProject(U32 id)
{
   ProjectObj* project = kit().projects.find(id);
   if (!project)
      return;
   // Instances are reachable only through the list of their event, so they are freed before the
   // event is removed.
   for (U32 eventId : project->events)
   {
      if (EventObj* event = kit().events.find(eventId))
         freeEventInstances(*event);
      kit().events.remove(eventId);
   }
   for (U32 group : project->allGroups)
      kit().groups.remove(group);
   for (U32 category : project->allCategories)
      kit().categories.remove(category);
   // The master category belongs to the event system and outlives the project. Its lists are
   // emptied so that they keep no ids of categories and events that are gone.
   if (EventSystemObj* es = findEventSystem(project->eventSystem))
      if (CategoryObj* master = kit().categories.find(es->master))
      {
         master->children.clear();
         master->events.clear();
      }
   kit().projects.remove(id);
}

/// Fills a project's tables from its description; false when a table is full.
bool buildProject(ProjectObj& project, U32 eventSystem, U32 master, const ProjectDesc& desc)
{
   // These turn the description's indices into table ids. A node may name only a parent that comes
   // before it in the description, because the parent's id is read from here while the node is
   // being built.
   std::vector<U32> categories, groups;
   for (const ProjectDesc::Node& node : desc.categories)
   {
      auto category = std::make_unique<CategoryObj>();
      category->eventSystem = eventSystem;
      category->name = node.name;
      category->parent = node.parent == ProjectDesc::NoIndex ? master : categories[node.parent];
      CategoryObj* parent = kit().categories.find(category->parent);
      category->index = S32(parent->children.size());
      U32 id = kit().categories.add(std::move(category));
      if (!id)
         return false;
      // The id is recorded as soon as it exists, in the parent and in the project's own list. If a
      // later add fails, releaseProject finds everything built so far through the project's lists.
      parent->children.push_back(id);
      categories.push_back(id);
      project.allCategories.push_back(id);
   }
   for (const ProjectDesc::Node& node : desc.groups)
   {
      auto group = std::make_unique<GroupObj>();
      group->eventSystem = eventSystem;
      group->name = node.name;
      // Top-level groups are listed in the project and nested ones in their parent. The index is
      // the position in that list, so the third child of a group gets index 2.
      std::vector<U32>* siblings = &project.groups;
      if (node.parent != ProjectDesc::NoIndex)
      {
         group->parent = groups[node.parent];
         siblings = &kit().groups.find(group->parent)->children;
      }
      group->index = S32(siblings->size());
      U32 id = kit().groups.add(std::move(group));
      if (!id)
         return false;
      siblings->push_back(id);
      groups.push_back(id);
      project.allGroups.push_back(id);
   }
   for (const ProjectDesc::EventDesc& e : desc.events)
   {
      auto event = std::make_unique<EventObj>();
      event->eventSystem = eventSystem;
      // Marks the event itself, as opposed to an instance of it. Both kinds live in the same
      // table, and findInstance tells them apart by this flag.
      event->infoOnly = true;
      event->name = e.name;
      event->group = groups[e.group];
      // An event without a category is filed under the master category, so pausing or stopping the
      // master reaches it too.
      event->category = e.category == ProjectDesc::NoIndex ? master : categories[e.category];
      event->systemId = e.systemId;
      event->durationMs = e.duration;
      event->maxInstances = e.maxInstances;
      GroupObj* group = kit().groups.find(event->group);
      event->index = S32(group->events.size());
      U32 id = kit().events.add(std::move(event));
      if (!id)
         return false;
      group->events.push_back(id);
      kit().categories.find(kit().events.find(id)->category)->events.push_back(id);
      project.events.push_back(id);
   }
   return true;
}

// Resolves project, groups and event name to an event id, or 0. At least three parts are needed,
// since an event sits in a group and not directly in the project. For "project/test/beep" the
// first part must be the project's name, the loop runs once for "test", and "beep" is then sought
// in that group. No instance is made and no data is loaded.
U32 findEvent(const EventSystemObj& es, const char* path)
{
   const ProjectObj* project = kit().projects.find(es.project);
   if (!project || !path)
      return 0;
   auto parts = splitPath(path);
   if (parts.size() < 3 || !sameName(project->name, parts[0].first, parts[0].second))
      return 0;
   const std::vector<U32>* groups = &project->groups;
   const GroupObj* group = nullptr;
   for (std::size_t i = 1; i + 1 < parts.size(); ++i)
   {
      group = kit().groups.find(findChild(*groups, parts[i].first, parts[i].second, kit().groups));
      if (!group)
         return 0;
      groups = &group->children;
   }
   return findChild(group->events, parts.back().first, parts.back().second, kit().events);
}

/// An instance of an event: a new one below the event's maximum, else the
/// first idle one, else the oldest playing one, stopped.  Loads the group's
/// data when it is not loaded.
RESULT takeInstance(U32 eventId, Event* out)
{
   // The id must be that of a live event; the callers take it from a lookup or from a category's
   // list. Only the event's own group is loaded here, not its sub-groups.
   EventObj* event = kit().events.find(eventId);
   GroupObj* group = kit().groups.find(event->group);
   if (!loadGroupData(*group, false))
      return ErrMemory;
   // With a maximum of 2 the first two requests make new instances, even when the first one is
   // idle by then. The third request is the first to reuse one.
   if (event->instances.size() < event->maxInstances)
   {
      auto instance = std::make_unique<EventObj>();
      instance->eventSystem = event->eventSystem;
      instance->definition = eventId;
      instance->memory = Block(InstanceBytes);
      if (!instance->memory.valid())
         return ErrMemory;
      U32 id = kit().events.add(std::move(instance));
      if (!id)
         return ErrMemory;
      event->instances.push_back(id);
      *out = Event(id);
      return Ok;
   }
   // The search starts from the largest serial, so a playing instance with any smaller one
   // replaces it. With all playing and serials 7, 4 and 9, the one with 4 was started first and is
   // chosen; an idle one ends the search at once. The reused instance keeps its id, so older
   // handles to it still work and now mean the same instance.
   U32 chosen = 0;
   U64 oldest = ~U64(0);
   for (U32 id : event->instances)
   {
      const EventObj* instance = kit().events.find(id);
      if (!instance->playing)
      {
         chosen = id;
         break;
      }
      if (instance->startSerial < oldest)
      {
         oldest = instance->startSerial;
         chosen = id;
      }
   }
   kit().events.find(chosen)->playing = false;
   *out = Event(chosen);
   return Ok;
}

// The shared last step of the lookups by path, system id and category index. In info mode the
// event's own id is handed out, which loads nothing and uses up no instance. Modes other than the
// two handled here are refused.
RESULT lookUp(U32 eventId, U32 mode, Event* event)
{
   if (mode == EventModeInfoOnly)
   {
      *event = Event(eventId);
      return Ok;
   }
   if (mode != EventModeDefault)
      return ErrInvalidParam;
   return takeInstance(eventId, event);
}

/// The instance behind a handle; info handles are not instances.
EventObj* findInstance(U32 id, RESULT& result)
{
   EventObj* instance = kit().events.find(id);
   result = !instance ? ErrInvalidHandle : instance->infoOnly ? ErrInvalidParam : Ok;
   return result == Ok ? instance : nullptr;
}

// A NaN has to be refused before clamping: both comparisons in clampVolume are false for it, so it
// would come out unchanged and be stored.
bool validVolume(F32 volume) { return !std::isnan(volume); }

F32 clampVolume(F32 volume) { return volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume; }

// Counts an event's playing instances, and among them those not held by a pause of their own or of
// a category. Mute and volume play no part, so a muted instance still counts as audible here.
void countInstances(const EventObj& event, S32& playing, S32& audible)
{
   playing = audible = 0;
   for (U32 id : event.instances)
      if (const EventObj* instance = kit().events.find(id); instance && instance->playing)
      {
         ++playing;
         if (!instancePaused(*instance))
            ++audible;
      }
}

} // namespace

// --- creation ------------------------------------------------------------------------

RESULT EventSystem_Create(EventSystem* eventSystem)
{
   // The out handle is nulled before anything is checked, so a caller that ignores the result
   // holds a null handle after a failure. The other calls that hand out handles do the same.
   if (eventSystem)
      *eventSystem = EventSystem();
   FMOD_KIT_CALL("EventSystem_Create");
   if (!eventSystem)
      return ErrInvalidParam;
   auto es = std::make_unique<EventSystemObj>();
   es->workArea = Block(EventSystemBytes);
   if (!es->workArea.valid())
      return ErrMemory;
   // The pointer is taken before ownership moves to the table, because es is empty afterwards. The
   // entry has to be in the table first, as createSystem is given its id; when that fails the
   // entry is removed again, so no half-made event system stays behind.
   EventSystemObj* raw = es.get();
   U32 id = kit().eventSystems.add(std::move(es));
   if (!id)
      return ErrMemory;
   raw->system = createSystem(id);
   if (!raw->system)
   {
      kit().eventSystems.remove(id);
      return ErrMemory;
   }
   *eventSystem = EventSystem(id);
   return Ok;
}

RESULT NetEventSystem_Init(EventSystem, U16 port)
{
   FMOD_KIT_CALL("NetEventSystem_Init", "%u", unsigned(port));
   return Ok;
}

RESULT NetEventSystem_Update()
{
   FMOD_KIT_CALL("NetEventSystem_Update");
   return Ok;
}

RESULT NetEventSystem_Shutdown()
{
   FMOD_KIT_CALL("NetEventSystem_Shutdown");
   return Ok;
}

// --- EventSystem ------------------------------------------------------------------------

RESULT EventSystem::getSystemObject(System* system)
{
   // Readiness is not checked here, so the low-level system can be fetched and set up before init.
   if (system)
      *system = System();
   FMOD_KIT_CALL("EventSystem::getSystemObject");
   EventSystemObj* es = findEventSystem(mId);
   if (!es)
      return ErrInvalidHandle;
   if (system)
      *system = System(es->system);
   return Ok;
}

RESULT EventSystem::init(S32 maxChannels, U32 initFlags, void* extraDriverData, U32 eventFlags)
{
   FMOD_KIT_CALL("EventSystem::init", "%d, %u, %u", maxChannels, initFlags, eventFlags);
   EventSystemObj* es = findEventSystem(mId);
   if (!es)
      return ErrInvalidHandle;
   // A second init is refused with the same code that other calls give before the first one.
   if (es->initialised)
      return ErrNotReady;
   if (maxChannels < 1 || maxChannels > MaxChannels)
      return ErrInvalidParam;
   SystemObj* system = kit().systems.find(es->system);
   Block channelArea(U32(maxChannels) * ChannelBytes);
   auto master = std::make_unique<CategoryObj>();
   master->eventSystem = mId;
   master->name = "master";
   U32 masterId = kit().categories.add(std::move(master));
   // Both allocations are judged together before either object is changed, so after a failure the
   // event system is still uninitialised and init can be called again.
   if (!channelArea.valid() || !masterId)
   {
      kit().categories.remove(masterId);
      return ErrMemory;
   }
   system->channelArea = std::move(channelArea);
   system->maxChannels = maxChannels;
   system->initialised = true;
   es->master = masterId;
   es->initialised = true;
   return Ok;
}

RESULT EventSystem::release()
{
   FMOD_KIT_CALL("EventSystem::release");
   EventSystemObj* es = findEventSystem(mId);
   if (!es)
      return ErrInvalidHandle;
   // The project goes first, while the master category it clears is still there. The event
   // system's own entry goes last, because es is read up to then. An event system that was never
   // initialised can be released as well.
   releaseProject(es->project);
   kit().categories.remove(es->master);
   releaseSystem(es->system);
   kit().eventSystems.remove(mId);
   return Ok;
}

RESULT EventSystem::update()
{
   FMOD_KIT_CALL("EventSystem::update");
   RESULT result;
   EventSystemObj* es = readyEventSystem(mId, result);
   if (!es)
      return result;
   // Time is credited first, so the test below sees play time up to this moment.
   settleTime(*es);

   struct Finished
   {
      U32 id;
      EventCallback callback;
      void* userData;
   };
   // Holds copies of what each callback needs, gathered before any of them runs. An instance that
   // ended may have been freed by an earlier callback, and its handle is then stale but still
   // harmless to pass on.
   std::vector<Finished> finished;
   if (const ProjectObj* project = kit().projects.find(es->project))
      forEachInstance(*project, [&finished](U32 id, EventObj& instance) {
         const EventObj* event = kit().events.find(instance.definition);
         // An instance ends once its play time reaches the duration: with 500 ms it still plays at
         // 499 and ends at 500. This is the only place that leads to a finished callback; stopping
         // an instance or freeing its group's data gives none.
         if (!instance.playing || event->durationMs == ProjectDesc::Looping ||
             instance.playedMs < event->durationMs)
            return;
         instance.playing = false;
         if (instance.callback)
            finished.push_back({id, instance.callback, instance.userData});
      });
   updateSystem(es->system);

   // Callbacks may play, stop or release anything: nothing above is used
   // after the first one runs.
   for (const Finished& f : finished)
      f.callback(Event(f.id), EventCallbackFinished, nullptr, nullptr, f.userData);
   return Ok;
}

RESULT EventSystem::setMediaPath(const char* path)
{
   FMOD_KIT_CALL("EventSystem::setMediaPath", "%s", path ? path : "");
   EventSystemObj* es = findEventSystem(mId);
   if (!es)
      return ErrInvalidHandle;
   es->mediaPath = path ? path : "";
   return Ok;
}

RESULT EventSystem::load(const char* fileName, void* loadInfo, EventProject* project)
{
   if (project)
      *project = EventProject();
   FMOD_KIT_CALL("EventSystem::load", "%s", fileName ? fileName : "");
   RESULT result;
   EventSystemObj* es = readyEventSystem(mId, result);
   if (!es)
      return result;
   // loadInfo has to be null, and a second project is refused while one is loaded.
   if (!fileName || loadInfo || es->project)
      return ErrInvalidParam;

   // The two strings are joined as they are, so the media path must end with its own separator:
   // "sound/" and "a.prj" give "sound/a.prj".
   std::string path = es->mediaPath + fileName;
   Stream* stream = ResourceMgr::getShared()->openStream(path.c_str(), false);
   if (!stream)
      return ErrFileNotFound;
   U32 size = stream->getStreamSize();
   std::vector<U8> bytes;
   std::string error;
   // The size is tested before the buffer is allocated. All outcomes meet below, where the stream
   // is deleted once and a single message is logged. An empty file skips the read and is left to
   // readProject to judge.
   if (size > MaxProjectBytes)
      error = "too large";
   else
   {
      bytes.resize(size);
      if (size && !stream->read(size, bytes.data()))
         error = "unreadable";
   }
   delete stream;
   ProjectDesc desc;
   if (error.empty())
      readProject(bytes.data(), U32(bytes.size()), desc, error);
   if (!error.empty())
   {
      Con::errorf("Sound project %s: %s", path.c_str(), error.c_str());
      return ErrFileBad;
   }

   auto object = std::make_unique<ProjectObj>();
   object->eventSystem = mId;
   object->name = desc.name;
   object->fileData = Block(size);
   if (!object->fileData.valid())
      return ErrMemory;
   memCopy(object->fileData.data(), bytes.data(), size);
   ProjectObj* raw = object.get();
   U32 id = kit().projects.add(std::move(object));
   if (!id)
      return ErrMemory;
   // Set before the tables are built and put back to 0 when building fails, so that a failed load
   // does not block the next one.
   es->project = id;
   if (!buildProject(*raw, mId, es->master, desc))
   {
      releaseProject(id);
      es->project = 0;
      return ErrMemory;
   }
   if (project)
      *project = EventProject(id);
   return Ok;
}

RESULT EventSystem::getCategory(const char* path, EventCategory* category)
{
   if (category)
      *category = EventCategory();
   FMOD_KIT_CALL("EventSystem::getCategory", "%s", path ? path : "");
   RESULT result;
   EventSystemObj* es = readyEventSystem(mId, result);
   if (!es)
      return result;
   if (!path || !category)
      return ErrInvalidParam;
   // The path "master" alone names the root, and other paths start below it without naming it.
   // "ingame/dialog_pause" looks for "ingame" among the master's children and then for
   // "dialog_pause" among the children of that one. An empty segment counts as a name of its own
   // and is not skipped.
   U32 id = es->master;
   if (strCompareNoCase(path, "master") != 0)
      for (const auto& [name, length] : splitPath(path))
      {
         const CategoryObj* parent = kit().categories.find(id);
         id = findChild(parent->children, name, length, kit().categories);
         if (!id)
            return ErrNotFound;
      }
   *category = EventCategory(id);
   return Ok;
}

RESULT EventSystem::getGroup(const char* path, bool cacheEvents, EventGroup* group)
{
   if (group)
      *group = EventGroup();
   FMOD_KIT_CALL("EventSystem::getGroup", "%s, %d", path ? path : "", cacheEvents);
   RESULT result;
   EventSystemObj* es = readyEventSystem(mId, result);
   if (!es)
      return result;
   if (!path || !group)
      return ErrInvalidParam;
   // The first part must be the project's name, so at least two parts are needed. Each further
   // part is sought among the children of the group found before it. cacheEvents has no influence
   // on the result.
   const ProjectObj* project = kit().projects.find(es->project);
   auto parts = splitPath(path);
   if (!project || parts.size() < 2 || !sameName(project->name, parts[0].first, parts[0].second))
      return ErrNotFound;
   const std::vector<U32>* siblings = &project->groups;
   U32 id = 0;
   for (std::size_t i = 1; i < parts.size(); ++i)
   {
      id = findChild(*siblings, parts[i].first, parts[i].second, kit().groups);
      if (!id)
         return ErrNotFound;
      siblings = &kit().groups.find(id)->children;
   }
   *group = EventGroup(id);
   return Ok;
}

RESULT EventSystem::getEvent(const char* path, U32 mode, Event* event)
{
   if (event)
      *event = Event();
   FMOD_KIT_CALL("EventSystem::getEvent", "%s, %u", path ? path : "", mode);
   RESULT result;
   EventSystemObj* es = readyEventSystem(mId, result);
   if (!es)
      return result;
   if (!path || !event)
      return ErrInvalidParam;
   U32 id = findEvent(*es, path);
   if (!id)
      return ErrEventNotFound;
   const RESULT looked = lookUp(id, mode, event);
   RESULT found;
   // The path is kept as the caller wrote it, and start passes it on when it notes the event. An
   // info-only handle is refused by findInstance, so the shared event is left unchanged.
   if (looked == Ok && *event)
      if (EventObj* instance = findInstance(event->getId(), found))
         instance->path = path;
   return looked;
}

RESULT EventSystem::getEventBySystemID(U32 systemId, U32 mode, Event* event)
{
   if (event)
      *event = Event();
   FMOD_KIT_CALL("EventSystem::getEventBySystemID", "%u, %u", systemId, mode);
   RESULT result;
   EventSystemObj* es = readyEventSystem(mId, result);
   if (!es)
      return result;
   if (!event)
      return ErrInvalidParam;
   // Goes through the events in the order they were built, so the first one wins if two share a
   // system id.
   if (const ProjectObj* project = kit().projects.find(es->project))
      for (U32 id : project->events)
         if (kit().events.find(id)->systemId == systemId)
            return lookUp(id, mode, event);
   return ErrEventNotFound;
}

RESULT EventSystem::set3DListenerAttributes(S32 listener, const Vector* position,
                                            const Vector* velocity, const Vector* forward,
                                            const Vector* up)
{
   FMOD_KIT_CALL("EventSystem::set3DListenerAttributes", "%d", listener);
   RESULT result;
   EventSystemObj* es = readyEventSystem(mId, result);
   if (!es)
      return result;
   // There is one listener, number 0. Null vectors leave the stored value as it was.
   if (listener != 0)
      return ErrInvalidParam;
   if (position)
      es->listenerPosition = *position;
   if (velocity)
      es->listenerVelocity = *velocity;
   if (forward)
      es->listenerForward = *forward;
   if (up)
      es->listenerUp = *up;
   return Ok;
}

// --- EventProject and EventGroup -------------------------------------------------------------

RESULT EventProject::getNumGroups(S32* count)
{
   if (count)
      *count = 0;
   FMOD_KIT_CALL("EventProject::getNumGroups");
   const ProjectObj* project = kit().projects.find(mId);
   if (!project)
      return ErrInvalidHandle;
   if (count)
      *count = S32(project->groups.size());
   return Ok;
}

RESULT EventProject::getGroupByIndex(S32 index, bool cacheEvents, EventGroup* group)
{
   if (group)
      *group = EventGroup();
   FMOD_KIT_CALL("EventProject::getGroupByIndex", "%d, %d", index, cacheEvents);
   const ProjectObj* project = kit().projects.find(mId);
   if (!project)
      return ErrInvalidHandle;
   if (!group || index < 0 || index >= S32(project->groups.size()))
      return ErrInvalidParam;
   *group = EventGroup(project->groups[index]);
   return Ok;
}

RESULT EventGroup::getInfo(S32* index, const char** name)
{
   if (index)
      *index = 0;
   if (name)
      *name = nullptr;
   FMOD_KIT_CALL("EventGroup::getInfo");
   const GroupObj* group = kit().groups.find(mId);
   if (!group)
      return ErrInvalidHandle;
   if (index)
      *index = group->index;
   // The pointer leads into the group's own string, so it must not be used after the project has
   // been released.
   if (name)
      *name = group->name.c_str();
   return Ok;
}

RESULT EventGroup::loadEventData(S32 resource, U32 mode)
{
   FMOD_KIT_CALL("EventGroup::loadEventData", "%d, %u", resource, mode);
   GroupObj* group = kit().groups.find(mId);
   if (!group)
      return ErrInvalidHandle;
   // Which resource and mode are asked for makes no difference: the group and all its sub-groups
   // are loaded. Groups that have their data already are left as they are.
   return loadGroupData(*group, true) ? Ok : ErrMemory;
}

RESULT EventGroup::freeEventData(Event event, bool waitUntilReady)
{
   FMOD_KIT_CALL("EventGroup::freeEventData", "%u, %d", event.getId(), waitUntilReady);
   GroupObj* group = kit().groups.find(mId);
   if (!group)
      return ErrInvalidHandle;
   // Freeing the data of one event alone is not supported.
   if (event)
      return ErrInvalidParam;
   freeGroupData(*group);
   return Ok;
}

// --- EventCategory ------------------------------------------------------------------------------

#define FIND_CATEGORY(var)                                                                        \
   CategoryObj* var = kit().categories.find(mId);                                                 \
   if (!var)                                                                                      \
   return ErrInvalidHandle

RESULT EventCategory::getInfo(S32* index, const char** name)
{
   if (index)
      *index = 0;
   if (name)
      *name = nullptr;
   FMOD_KIT_CALL("EventCategory::getInfo");
   FIND_CATEGORY(category);
   if (index)
      *index = category->index;
   if (name)
      *name = category->name.c_str();
   return Ok;
}

RESULT EventCategory::setPaused(bool paused)
{
   FMOD_KIT_CALL("EventCategory::setPaused", "%d", paused);
   FIND_CATEGORY(category);
   // Time has to be credited under the old pause state before the flag changes. Otherwise the next
   // credit would judge the whole stretch by the new state: a pause would lose the time already
   // played, and a resume would count the time spent paused.
   settleTimeOf(category->eventSystem);
   category->paused = paused;
   return Ok;
}

RESULT EventCategory::getPaused(bool* paused)
{
   if (paused)
      *paused = false;
   FMOD_KIT_CALL("EventCategory::getPaused");
   FIND_CATEGORY(category);
   if (!paused)
      return ErrInvalidParam;
   *paused = category->paused;
   return Ok;
}

RESULT EventCategory::setMute(bool mute)
{
   FMOD_KIT_CALL("EventCategory::setMute", "%d", mute);
   FIND_CATEGORY(category);
   // Nothing is credited here, because muted instances go on playing and their time runs as
   // before.
   category->muted = mute;
   return Ok;
}

RESULT EventCategory::getMute(bool* mute)
{
   if (mute)
      *mute = false;
   FMOD_KIT_CALL("EventCategory::getMute");
   FIND_CATEGORY(category);
   if (!mute)
      return ErrInvalidParam;
   *mute = category->muted;
   return Ok;
}

RESULT EventCategory::setVolume(F32 volume)
{
   FMOD_KIT_CALL("EventCategory::setVolume", "%g", volume);
   FIND_CATEGORY(category);
   if (!validVolume(volume))
      return ErrInvalidParam;
   category->volume = clampVolume(volume);
   return Ok;
}

RESULT EventCategory::getVolume(F32* volume)
{
   if (volume)
      *volume = 0.0f;
   FMOD_KIT_CALL("EventCategory::getVolume");
   FIND_CATEGORY(category);
   if (!volume)
      return ErrInvalidParam;
   *volume = category->volume;
   return Ok;
}

RESULT EventCategory::stopAllEvents()
{
   FMOD_KIT_CALL("EventCategory::stopAllEvents");
   FIND_CATEGORY(category);
   stopCategoryEvents(*category);
   return Ok;
}

RESULT EventCategory::getNumEvents(S32* count)
{
   if (count)
      *count = 0;
   FMOD_KIT_CALL("EventCategory::getNumEvents");
   FIND_CATEGORY(category);
   if (count)
      *count = S32(category->events.size());
   return Ok;
}

// In the default mode this takes an instance just as getEvent does: it may load the group's data,
// and at the event's maximum it may stop the oldest playing instance. To look through a category
// without such effects, use EventModeInfoOnly.
RESULT EventCategory::getEventByIndex(S32 index, U32 mode, Event* event)
{
   if (event)
      *event = Event();
   FMOD_KIT_CALL("EventCategory::getEventByIndex", "%d, %u", index, mode);
   FIND_CATEGORY(category);
   if (!event || index < 0 || index >= S32(category->events.size()))
      return ErrInvalidParam;
   return lookUp(category->events[index], mode, event);
}

RESULT EventCategory::getNumCategories(S32* count)
{
   if (count)
      *count = 0;
   FMOD_KIT_CALL("EventCategory::getNumCategories");
   FIND_CATEGORY(category);
   if (count)
      *count = S32(category->children.size());
   return Ok;
}

RESULT EventCategory::getCategoryByIndex(S32 index, EventCategory* out)
{
   if (out)
      *out = EventCategory();
   FMOD_KIT_CALL("EventCategory::getCategoryByIndex", "%d", index);
   FIND_CATEGORY(category);
   if (!out || index < 0 || index >= S32(category->children.size()))
      return ErrInvalidParam;
   *out = EventCategory(category->children[index]);
   return Ok;
}

// --- Event -------------------------------------------------------------------------------------

#define FIND_INSTANCE(var)                                                                        \
   RESULT found_;                                                                                 \
   EventObj* var = findInstance(mId, found_);                                                     \
   if (!var)                                                                                      \
   return found_

RESULT Event::start()
{
   FMOD_KIT_CALL("Event::start");
   FIND_INSTANCE(instance);
   EventSystemObj* es = findEventSystem(instance->eventSystem);
   // Starting an instance that already plays sends it back to its beginning and makes it the
   // newest, so takeInstance will pick the others before it. The tick is set to now because
   // settleTime passes over idle instances and leaves theirs old. The pause flag is not touched:
   // an instance started while paused stays at 0 ms until it is resumed.
   instance->playing = true;
   instance->playedMs = 0;
   instance->lastTickMs = getClockMilliseconds();
   instance->startSerial = es ? es->nextStartSerial++ : 0;
   detail::noteStartedEvent(instance->path, instance->position, instance->lastTickMs);
   return Ok;
}

RESULT Event::stop(bool immediate)
{
   FMOD_KIT_CALL("Event::stop", "%d", immediate);
   FIND_INSTANCE(instance);
   // The instance stays in its event's list as an idle one, ready to be started again or handed
   // out by takeInstance. immediate makes no difference.
   instance->playing = false;
   return Ok;
}

RESULT Event::setPaused(bool paused)
{
   FMOD_KIT_CALL("Event::setPaused", "%d", paused);
   FIND_INSTANCE(instance);
   // As with a category's pause, the time so far is credited before the flag changes.
   settleTimeOf(instance->eventSystem);
   instance->paused = paused;
   return Ok;
}

RESULT Event::getPaused(bool* paused)
{
   if (paused)
      *paused = false;
   FMOD_KIT_CALL("Event::getPaused");
   FIND_INSTANCE(instance);
   if (!paused)
      return ErrInvalidParam;
   *paused = instance->paused;
   return Ok;
}

RESULT Event::setVolume(F32 volume)
{
   FMOD_KIT_CALL("Event::setVolume", "%g", volume);
   FIND_INSTANCE(instance);
   if (!validVolume(volume))
      return ErrInvalidParam;
   instance->volume = clampVolume(volume);
   return Ok;
}

RESULT Event::set3DAttributes(const Vector* position, const Vector* velocity,
                              const Vector* orientation)
{
   FMOD_KIT_CALL("Event::set3DAttributes", "%g %g %g", position ? position->x : 0.0f,
                 position ? position->y : 0.0f, position ? position->z : 0.0f);
   FIND_INSTANCE(instance);
   if (position)
      instance->position = *position;
   if (velocity)
      instance->velocity = *velocity;
   if (orientation)
      instance->orientation = *orientation;
   return Ok;
}

RESULT Event::getInfo(S32* index, const char** name, EventInfo* info)
{
   if (index)
      *index = 0;
   if (name)
      *name = nullptr;
   if (info)
      *info = EventInfo();
   FMOD_KIT_CALL("Event::getInfo");
   const EventObj* found = kit().events.find(mId);
   if (!found)
      return ErrInvalidHandle;
   // An instance carries no name, index or system id, so these are read from its event. The event
   // is there as long as the instance is, since instances are freed before their event.
   const EventObj& event = found->infoOnly ? *found : *kit().events.find(found->definition);
   if (index)
      *index = event.index;
   if (name)
      *name = event.name.c_str();
   if (info)
   {
      info->systemId = S32(event.systemId);
      S32 audible;
      countInstances(event, info->instancesActive, audible);
      // With three instances playing and one of them paused, instancesActive is 3 on every handle.
      // channelsPlaying is 2 on the info handle, 1 on an unpaused instance and 0 on the paused
      // one.
      info->channelsPlaying = found->infoOnly ? audible
                              : found->playing && !instancePaused(*found) ? 1
                                                                          : 0;
   }
   return Ok;
}

RESULT Event::setCallback(EventCallback callback, void* userData)
{
   FMOD_KIT_CALL("Event::setCallback");
   FIND_INSTANCE(instance);
   instance->callback = callback;
   instance->userData = userData;
   return Ok;
}

// --- test switch: event state ---------------------------------------------------------------------

namespace Test {

// Credits time first, so playedMs is current without an update. It ends nothing: an instance past
// its duration still shows as playing until update runs.
bool getEventState(Event event, EventState& out)
{
   RESULT result;
   const EventObj* instance = findInstance(event.getId(), result);
   if (!instance)
      return false;
   settleTimeOf(instance->eventSystem);
   out.playing = instance->playing;
   out.paused = instance->paused;
   out.volume = instance->volume;
   out.position = instance->position;
   out.playedMs = instance->playedMs;
   return true;
}

S32 countPlaying(EventSystem eventSystem, const char* path)
{
   RESULT result;
   const EventSystemObj* es = readyEventSystem(eventSystem.getId(), result);
   // Goes through findEvent and not getEvent, so counting neither makes an instance nor stops one.
   // An unknown path or an event system that is not ready counts as 0.
   const U32 id = es ? findEvent(*es, path) : 0;
   const EventObj* event = id ? kit().events.find(id) : nullptr;
   if (!event)
      return 0;
   settleTime(*es);
   S32 playing, audible;
   countInstances(*event, playing, audible);
   return playing;
}

// Works out what an event in this category is subject to: volumes multiply up to the master, and
// one paused or muted level is enough. A category at 0.5 below a parent at 0.8, with the master at
// 1, gives 0.4.
bool getCategoryEffect(EventCategory category, F32& volume, bool& paused, bool& muted)
{
   const CategoryObj* c = kit().categories.find(category.getId());
   if (!c)
      return false;
   volume = 1.0f;
   paused = muted = false;
   for (; c; c = kit().categories.find(c->parent))
   {
      volume *= c->volume;
      paused = paused || c->paused;
      muted = muted || c->muted;
   }
   return true;
}

bool getListener(EventSystem eventSystem, Vector& position, Vector& forward, Vector& up)
{
   const EventSystemObj* es = findEventSystem(eventSystem.getId());
   if (!es)
      return false;
   position = es->listenerPosition;
   forward = es->listenerForward;
   up = es->listenerUp;
   return true;
}

U32 liveEventSystems() { return kit().eventSystems.liveCount(); }

} // namespace Test

} // namespace FMOD
