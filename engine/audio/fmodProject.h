#pragma once
// The sound project file: the groups, categories and events of one project,
// in a binary format of our own that tools/mksoundproj writes from a small
// text description and the sound kit reads (EventSystem::load).
//
// Layout, little-endian, field by field:
//
//   "SPRJ"                        4 bytes
//   version                       u32, 1
//   project name                  string
//   category count                u32, then per category:
//      name                       string
//      parent                     u32: NoIndex (under the root "master") or an earlier category
//   group count                   u32, then per group:
//      name                       string
//      parent                     u32: NoIndex (top level) or an earlier group
//   event count                   u32, then per event:
//      name                       string
//      group                      u32: a group
//      category                   u32: NoIndex ("master") or a category
//      system id                  u32, unique in the project
//      duration                   u32 milliseconds, or Looping
//      maximum instances          u32, 1..MaxInstances
//
//   string = u8 length (1..255), then that many bytes: printable ASCII
//            without '/' (names join into paths).
//
// Parents come before their children, so neither tree can hold a cycle.
// Names are unique among siblings, ignoring letter case, since lookups
// ignore it; a top-level category may not be called "master".  Counts are
// checked against the bytes left before anything is allocated, and nothing
// may follow the last event.

#include "platform/types.h"

#include <string>
#include <vector>

namespace FMOD {

struct ProjectDesc
{
   static constexpr U32 NoIndex = 0xFFFFFFFFu;
   static constexpr U32 Looping = 0xFFFFFFFFu;
   static constexpr U32 MaxInstances = 64;
   /// Records of each table, far above any real project.
   static constexpr U32 MaxRecords = 65535;
   static constexpr U32 Version = 1;

   struct Node
   {
      std::string name;
      U32 parent = NoIndex;
   };
   struct EventDesc
   {
      std::string name;
      U32 group = 0;
      U32 category = NoIndex;
      U32 systemId = 0;
      U32 duration = 0;
      U32 maxInstances = 1;
   };

   std::string name;
   std::vector<Node> categories;
   std::vector<Node> groups;
   std::vector<EventDesc> events;
};

/// Validates and reads a project; on failure gives false and says why in
/// error (one line, no file name).
bool readProject(const U8* data, U32 size, ProjectDesc& out, std::string& error);

/// Encodes a description as it stands, checking nothing: writers read the
/// result back through readProject to know that it loads.
void encodeProject(const ProjectDesc& project, std::vector<U8>& out);

} // namespace FMOD
