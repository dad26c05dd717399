// Any bytes as a sound project: read them, and when they read, encode the
// result and check it gives the same bytes; then load them through the
// sound kit from a file and play, stop and free everything they name.
#include "audio/fmodKit.h"
#include "audio/fmodProject.h"
#include "core/stringTable.h"
#include "fuzzFiles.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The same bytes go through two readers that must agree: first in memory, then the event system
// loading them from a scratch file. The description from the first drives playback in the second,
// since its names form the paths looked up there. Any disagreement, or memory still counted after
// release, aborts.
void exercise(FMOD::EventSystem es, FMOD::EventProject project, const FMOD::ProjectDesc& desc)
{
   FMOD::EventCategory master;
   es.getCategory("master", &master);
   S32 events = 0;
   master.getNumEvents(&events);
   for (const FMOD::ProjectDesc::EventDesc& e : desc.events)
   {
      std::string path = e.name;
      // Climbs from the event's own group to the outermost, putting each name in front: event e in
      // group b under a becomes a/b/e, and the project's name then goes before that.
      for (U32 g = e.group; g != FMOD::ProjectDesc::NoIndex; g = desc.groups[g].parent)
         path = desc.groups[g].name + "/" + path;
      path = desc.name + "/" + path;
      FMOD::Event event;
      if (es.getEvent(path.c_str(), FMOD::EventModeDefault, &event) != FMOD::Ok)
         abort();
      event.start();
   }
   es.update();
   master.stopAllEvents();
   S32 groups = 0;
   project.getNumGroups(&groups);
   for (S32 i = 0; i < groups; ++i)
   {
      FMOD::EventGroup group;
      project.getGroupByIndex(i, false, &group);
      group.loadEventData(FMOD::EventResourceAll, 0);
      group.freeEventData(FMOD::Event(), true);
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (StringTable::create(), true);
   static ScratchFile scratch("/tmp/fuzzSoundProjectXXXXXX");
   (void)started;
   if (size > 1 << 20)
      return 0;

   FMOD::ProjectDesc desc;
   std::string error;
   bool read = FMOD::readProject(data, U32(size), desc, error);
   // Error text must be present exactly when the read failed.
   if (read != error.empty())
      abort();
   if (read)
   {
      std::vector<U8> again;
      FMOD::encodeProject(desc, again);
      if (again.size() != size || std::memcmp(again.data(), data, size) != 0)
         abort();
   }

   scratch.write(data, size);
   FMOD::EventSystem es;
   FMOD::EventSystem_Create(&es);
   es.init(32, 0, nullptr, 0);
   FMOD::EventProject project;
   FMOD::RESULT loaded = es.load(scratch.path.c_str(), nullptr, &project);
   if ((loaded == FMOD::Ok) != read)
      abort();
   if (read)
      exercise(es, project, desc);
   // Must precede the memory count below, which expects nothing left allocated.
   es.release();
   // Starting at -1 makes a call that leaves it unset abort too.
   S32 current = -1;
   FMOD::Memory_GetStats(&current, nullptr);
   if (current != 0)
      abort();
   return 0;
}
