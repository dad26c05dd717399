/*
 * Turns the bytes of a sound project into a ProjectDesc and back. readProject drives a Reader,
 * which holds the position and the first error; after an error its reads do nothing but fail, so
 * steps can follow one another and be checked later. Categories and groups are read before events,
 * because events refer to them by index. The caller gets either a fully checked project or an
 * empty one with a reason. encodeProject writes the same fields in the same order, so a change to
 * the layout must be made on both sides.
 */
#include "audio/fmodProject.h"

#include "platform/platform.h"

#include <cstring>
#include <unordered_set>

namespace FMOD {

namespace {

// Four separate characters rather than a string literal, so that sizeof(Magic) counts no
// terminator when encodeProject writes it.
const U8 Magic[4] = {'S', 'P', 'R', 'J'};

/// Smallest encoded record of each table: a one-byte name plus its words.
constexpr U32 MinNodeBytes = 2 + 4;
// A length byte, one character and five words make 22 bytes. These minimums must follow the record
// layout: too large a value would refuse valid files.
constexpr U32 MinEventBytes = 2 + 5 * 4;

/// Reads fields in order; the first field that does not fit or does not
/// validate stops the reader with its reason.
class Reader
{
public:
   Reader(const U8* data, U32 size) : mData(data), mSize(size) {}

   // An empty mError means no failure, so every reason passed to fail() must have text.
   bool failed() const { return !mError.empty(); }
   const std::string& error() const { return mError; }
   U32 left() const { return mSize - mPos; }

   bool fail(const std::string& why)
   {
      // The first reason is kept, as later failures are mostly its consequences. The result is
      // always false, so that callers can return it directly.
      if (mError.empty())
         mError = why;
      return false;
   }

   bool bytes(U8* out, U32 count)
   {
      if (failed())
         return false;
      // Compares with what is left instead of adding count to mPos, a sum that could wrap. This
      // keeps mPos within mSize, so left() cannot underflow.
      if (count > left())
         return fail("truncated");
      memCopy(out, mData + mPos, count);
      mPos += count;
      return true;
   }

   bool u32(U32& out)
   {
      U8 b[4];
      if (!bytes(b, 4))
         return false;
      // Built byte by byte, so the host's byte order does not matter: 02 01 00 00 gives 258. The
      // casts keep the top byte's shift out of signed int.
      out = U32(b[0]) | U32(b[1]) << 8 | U32(b[2]) << 16 | U32(b[3]) << 24;
      return true;
   }

   bool name(std::string& out)
   {
      U8 length;
      if (!bytes(&length, 1))
         return false;
      if (length == 0)
         return fail("empty name");
      if (length > left())
         return fail("truncated");
      const char* text = reinterpret_cast<const char*>(mData + mPos);
      // Bytes from 0x80 up are refused whether char is signed or not: they are either below 0x20
      // or above 0x7E.
      for (U32 i = 0; i < length; ++i)
         if (text[i] < 0x20 || text[i] > 0x7E || text[i] == '/')
            return fail("bad character in a name");
      out.assign(text, length);
      mPos += length;
      return true;
   }

   /// A count whose records, each at least minBytes long, fit in what is left.
   bool count(U32& out, U32 minBytes, const char* what)
   {
      if (!u32(out))
         return false;
      // Runs before the callers resize their tables, so a short file cannot ask for a large
      // allocation. 1000 events need at least 22000 bytes; with 500 left the count is refused.
      if (out > ProjectDesc::MaxRecords || U64(out) * minBytes > left())
         return fail(std::string("bad ") + what + " count");
      return true;
   }

private:
   const U8* mData;
   U32 mSize;
   U32 mPos = 0;
   std::string mError;
};

/// A name's key among its siblings: lookups ignore letter case.
std::string siblingKey(U32 parent, const std::string& name)
{
   // Parent 3 and "Door" give "3/door". The parent number keeps equal names under different
   // parents apart, and NoIndex is above any real index. Folding A to Z is enough, as names are
   // ASCII.
   std::string key = std::to_string(parent) + "/" + name;
   for (char& c : key)
      if (c >= 'A' && c <= 'Z')
         c = char(c - 'A' + 'a');
   return key;
}

/// Reads one tree table; parents must come first and names be unique among
/// siblings.
bool readNodes(Reader& in, std::vector<ProjectDesc::Node>& nodes, const char* what)
{
   U32 count;
   if (!in.count(count, MinNodeBytes, what))
      return false;
   nodes.resize(count);
   std::unordered_set<std::string> seen;
   for (U32 i = 0; i < count; ++i)
   {
      ProjectDesc::Node& node = nodes[i];
      if (!in.name(node.name) || !in.u32(node.parent))
         return false;
      // Only a lower index is accepted, so a node cannot be its own parent and the first node must
      // be at the top level.
      if (node.parent != ProjectDesc::NoIndex && node.parent >= i)
         return in.fail(std::string(what) + " parent out of order");
      if (!seen.insert(siblingKey(node.parent, node.name)).second)
         return in.fail(std::string("duplicate ") + what + " " + node.name);
   }
   return true;
}

void putU32(std::vector<U8>& out, U32 value)
{
   for (int i = 0; i < 4; ++i)
      out.push_back(U8(value >> (8 * i)));
}

void putName(std::vector<U8>& out, const std::string& name)
{
   // One byte holds the length, so this suits names of 1 to 255 characters, the range the reader
   // takes.
   out.push_back(U8(name.size()));
   out.insert(out.end(), name.begin(), name.end());
}

} // namespace

bool readProject(const U8* data, U32 size, ProjectDesc& out, std::string& error)
{
   out = ProjectDesc();
   Reader in(data, size);
   U8 magic[4];
   U32 version = 0;
   // magic is compared only if it was really read, as it is uninitialised otherwise.
   if (in.bytes(magic, 4) && memcmp(magic, Magic, 4) != 0)
      in.fail("not a sound project");
   if (in.u32(version) && version != ProjectDesc::Version)
      in.fail("unknown version");
   in.name(out.name);
   if (!in.failed() && readNodes(in, out.categories, "category"))
   {
      // The root is implied and not stored, so a top-level category of that name would clash with
      // it. Deeper down the name is allowed.
      for (const ProjectDesc::Node& node : out.categories)
         if (node.parent == ProjectDesc::NoIndex && strCompareNoCase(node.name.c_str(), "master") == 0)
            in.fail("category master is the root");
   }
   if (!in.failed())
      readNodes(in, out.groups, "group");

   U32 count = 0;
   if (!in.failed())
      in.count(count, MinEventBytes, "event");
   if (!in.failed())
      out.events.resize(count);
   std::unordered_set<std::string> names;
   std::unordered_set<U32> ids;
   // A refused count is still stored in count, so the failure test is what keeps the loop off the
   // empty events table.
   for (U32 i = 0; i < count && !in.failed(); ++i)
   {
      ProjectDesc::EventDesc& event = out.events[i];
      if (!in.name(event.name) || !in.u32(event.group) || !in.u32(event.category) ||
          !in.u32(event.systemId) || !in.u32(event.duration) || !in.u32(event.maxInstances))
         break;
      // Every event needs a real group; NoIndex fails here too, while for the category it means
      // the root.
      if (event.group >= out.groups.size())
         in.fail("event group out of range");
      else if (event.category != ProjectDesc::NoIndex && event.category >= out.categories.size())
         in.fail("event category out of range");
      else if (event.maxInstances < 1 || event.maxInstances > ProjectDesc::MaxInstances)
         in.fail("bad instance count");
      else if (!names.insert(siblingKey(event.group, event.name)).second)
         in.fail("duplicate event " + event.name);
      else if (!ids.insert(event.systemId).second)
         in.fail("duplicate system id");
   }
   if (!in.failed() && in.left() != 0)
      in.fail("bytes after the last event");

   if (in.failed())
   {
      error = in.error();
      // Drops whatever was read before the error, so no half-filled project gets out.
      out = ProjectDesc();
      return false;
   }
   return true;
}

void encodeProject(const ProjectDesc& project, std::vector<U8>& out)
{
   out.assign(Magic, Magic + sizeof(Magic));
   putU32(out, ProjectDesc::Version);
   putName(out, project.name);
   // Categories come first, then groups, the order in which readProject expects the two tables.
   for (const std::vector<ProjectDesc::Node>* table : {&project.categories, &project.groups})
   {
      putU32(out, U32(table->size()));
      for (const ProjectDesc::Node& node : *table)
      {
         putName(out, node.name);
         putU32(out, node.parent);
      }
   }
   putU32(out, U32(project.events.size()));
   for (const ProjectDesc::EventDesc& event : project.events)
   {
      putName(out, event.name);
      putU32(out, event.group);
      putU32(out, event.category);
      putU32(out, event.systemId);
      putU32(out, event.duration);
      putU32(out, event.maxInstances);
   }
}

} // namespace FMOD
