// The tagged-string table, its handles, and the script functions over it.
#include "sim/netStringTable.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>

// Stores each distinct text once and identifies it by its index in an entry array. Hash buckets
// find a text's entry, and the same next field chains live entries within a bucket and unused ones
// in the free list. Code and script hold separate reference counts, and an entry is freed when
// both reach zero. Handles manage code references automatically, while the script functions work
// on script's count and turn ids into tag text and back. Texts live outside the array, in blocks
// recycled by size, so growing the array does not move them.
NetStringTable* gNetStringTable = nullptr;

namespace {

/// Tagged string constants of compiled code enter the table, which is made
/// at the first one when start-up has not made it.
U32 addScriptTaggedString(const char* text)
{
   // The reference addString takes is not given back here; it goes to the caller with the id.
   NetStringTable::create();
   return gNetStringTable->addString(text);
}

[[maybe_unused]] const bool sScriptTagsRegistered =
    (Con::setTaggedStringAdder(&addScriptTaggedString), true);

} // namespace

void NetStringTable::create()
{
   if (!gNetStringTable)
      gNetStringTable = new NetStringTable;
}

void NetStringTable::destroy()
{
   // With the pointer null, a handle released later just clears its index.
   delete gNetStringTable;
   gNetStringTable = nullptr;
}

NetStringTable::NetStringTable()
{
   for (U32& bucket : mBuckets)
      bucket = 0;
   grow();
   // Id 0 can then mean both "no string" and the end of a bucket chain.
   mFirstFree = 1;  // entry 0 is never handed out
}

NetStringTable::~NetStringTable()
{
   // Own blocks of long texts go with their entries; the chunks go with mStorage.
   for (U32 id = 1; id < mSize; ++id)
      if (isLive(id))
         freeText(mEntries[id].string);
   memFree(mEntries);
}

// Call this only when no free entry is left, since it replaces the free-list head. The array may
// move, so no Entry reference may be held across the call.
void NetStringTable::grow()
{
   // The new entries are chained in order as free entries; the last ends the
   // chain.
   U32 oldSize = mSize;
   U32 newSize = oldSize ? oldSize * 2 : U32(InitialEntries);
   mEntries = static_cast<Entry*>(memRealloc(mEntries, newSize * sizeof(Entry)));
   for (U32 i = oldSize; i < newSize; ++i)
      mEntries[i] = {nullptr, 0, 0, i + 1 < newSize ? i + 1 : U32(EndOfList)};
   mFirstFree = oldSize;
   mSize = newSize;
}

// --- text storage --------------------------------------------------------------------

S32 NetStringTable::textClass(U32 bytes)
{
   // Block sizes double with each class: if the smallest is B bytes, B + 1 bytes take class 1, a
   // block of 2B. A result of -1 means the text gets an allocation of its own.
   U32 block = SmallestTextBlock;
   for (S32 k = 0; k < S32(TextClasses); ++k, block <<= 1)
      if (bytes <= block)
         return k;
   return -1;
}

char* NetStringTable::allocText(U32 bytes)
{
   S32 k = textClass(bytes);
   if (k < 0)
   {
      mStorageBytes += bytes;
      return static_cast<char*>(memAlloc(bytes));
   }
   // A free block's first bytes hold the pointer to the next free block of its class, so even the
   // smallest block must have room for a pointer. Reused blocks are already counted in
   // mStorageBytes.
   if (void* reused = mFreeText[k])
   {
      mFreeText[k] = *static_cast<void**>(reused);
      return static_cast<char*>(reused);
   }
   U32 block = U32(SmallestTextBlock) << k;
   mStorageBytes += block;
   return static_cast<char*>(mStorage.alloc(block));
}

void NetStringTable::freeText(char* text)
{
   // The class is worked out again from the text's length, so a stored text must never be edited
   // to another length.
   U32 bytes = U32(strLength(text)) + 1;
   S32 k = textClass(bytes);
   if (k < 0)
   {
      mStorageBytes -= bytes;
      memFree(text);
      return;
   }
   *reinterpret_cast<void**>(text) = mFreeText[k];
   mFreeText[k] = text;
}

// --- entries -------------------------------------------------------------------------

U32 NetStringTable::addString(const char* text)
{
   if (!text)
      text = "";
   U32 bucket = StringTable::hashString(text) % HashBuckets;
   for (U32 id = mBuckets[bucket]; id; id = mEntries[id].next)
   {
      if (strCompare(mEntries[id].string, text) == 0)
      {
         mEntries[id].refCount++;
         return id;
      }
   }

   U32 id = mFirstFree;
   mFirstFree = mEntries[id].next;
   // Growing as soon as the last free entry is taken keeps mFirstFree usable for the next call. It
   // must also come before the reference to the entry is bound below.
   if (mFirstFree == EndOfList)
      grow();

   U32 bytes = U32(strLength(text)) + 1;
   char* copy = allocText(bytes);
   memCopy(copy, text, bytes);

   Entry& e = mEntries[id];
   e.string = copy;
   e.refCount = 1;
   e.scriptRefCount = 0;
   e.next = mBuckets[bucket];
   mBuckets[bucket] = id;
   return id;
}

void NetStringTable::incStringRef(U32 id)
{
   if (isLive(id))
      mEntries[id].refCount++;
}

void NetStringTable::incStringRefScript(U32 id)
{
   if (isLive(id))
      mEntries[id].scriptRefCount++;
}

// With one code and one script reference, dropping either keeps the entry; dropping the other
// frees it. The zero check keeps an unmatched removal from wrapping the unsigned count.
void NetStringTable::removeString(U32 id, bool script)
{
   if (!isLive(id))
      return;
   Entry& e = mEntries[id];
   U32& count = script ? e.scriptRefCount : e.refCount;
   if (count == 0)
   {
      if (script)
         Con::errorf("removeTaggedString failed!  Ref count is already 0 for string: %s", e.string);
      return;
   }
   if (--count == 0 && e.refCount == 0 && e.scriptRefCount == 0)
      freeEntry(id);
}

void NetStringTable::freeEntry(U32 id)
{
   Entry& e = mEntries[id];
   // The bucket comes from hashing the text, so the entry must be unlinked before its text is
   // freed.
   U32 bucket = StringTable::hashString(e.string) % HashBuckets;
   for (U32* link = &mBuckets[bucket]; *link; link = &mEntries[*link].next)
   {
      if (*link == id)
      {
         *link = e.next;
         break;
      }
   }
   freeText(e.string);
   e.string = nullptr;
   e.next = mFirstFree;
   // The id just freed is the next one handed out, so an id kept without a reference can come to
   // name a different text.
   mFirstFree = id;
}

const char* NetStringTable::lookupString(U32 id) const
{
   // The pointer is good only while the entry has a reference.
   return isLive(id) ? mEntries[id].string : nullptr;
}

void NetStringTable::expandString(U32 id, char* buffer, U32 bufferSize, U32 argc,
                                  const char** argv) const
{
   // For id 7, text "Hi %1!" and argument "Bob", the result is the tag byte followed by "7 Hi
   // Bob!". Output that does not fit is cut off.
   if (bufferSize == 0)
      return;
   U32 at = U32(strFormat(buffer, bufferSize, "%c%u ", TagPrefix, id));
   if (at >= bufferSize)
      return;
   const char* text = lookupString(id);
   if (!text)
   {
      strCopyN(buffer + at, "<NULL>", bufferSize - at - 1);
      buffer[bufferSize - 1] = 0;
      return;
   }

   const U32 last = bufferSize - 1;  // the byte kept for the terminator
   for (const char* walk = text; *walk && at < last; ++walk)
   {
      if (walk[0] == '%' && walk[1] >= '1' && walk[1] <= '9')
      {
         U32 n = U32(walk[1] - '1');
         ++walk;
         // A missing argument expands to nothing; walk is already on the digit, and the loop's own
         // step passes it.
         if (n >= argc)
            continue;
         const char* arg = argv[n];
         if (arg[0] == TagPrefix)
         {
            // A tag argument arrives as its expanded text after the tag.
            const char* blank = strFindCharConst(arg, ' ');
            arg = blank ? blank + 1 : "";
         }
         while (*arg && at < last)
            buffer[at++] = *arg++;
         continue;
      }
      buffer[at++] = *walk;
   }
   buffer[at] = 0;
}

// The buffer must hold TagTextSize bytes.
void NetStringTable::formatTag(char* buffer, U32 id)
{
   buffer[0] = TagPrefix;
   strFormat(buffer + 1, TagTextSize - 1, "%u", id);
}

U32 NetStringTable::parseId(const char* text)
{
   // The C library's reading (leading blanks, a sign, digits), kept within
   // what an id can be.
   errno = 0;
   char* end;
   long long value = std::strtoll(text, &end, 10);
   // Trailing text is accepted, so the "7 Hi Bob!" of an expanded tag gives 7. No digits, "-3" and
   // "4294967296" all give 0.
   if (end == text || errno == ERANGE || value <= 0 || value > 0xFFFFFFFFll)
      return 0;
   return U32(value);
}

U32 NetStringTable::parseTag(const char* text)
{
   return parseId(text[0] == TagPrefix ? text + 1 : text);
}

// --- handles -------------------------------------------------------------------------

NetStringHandle::NetStringHandle(const char* text)
{
   if (gNetStringTable)
      mIndex = gNetStringTable->addString(text);
}

NetStringHandle::NetStringHandle(U32 id)
{
   // A dead id takes no reference.
   if (gNetStringTable && gNetStringTable->isLive(id))
   {
      gNetStringTable->incStringRef(id);
      mIndex = id;
   }
}

NetStringHandle& NetStringHandle::operator=(const NetStringHandle& other)
{
   // The temporary takes its own reference before the move drops the old one, so an entry shared
   // by both sides is never freed in between.
   if (this != &other)
      *this = NetStringHandle(other.mIndex);
   return *this;
}

NetStringHandle& NetStringHandle::operator=(NetStringHandle&& other) noexcept
{
   if (this != &other)
   {
      release();
      mIndex = other.mIndex;
      // The reference moves without a count change; clearing the source keeps it from being
      // released twice.
      other.mIndex = 0;
   }
   return *this;
}

// Takes over a reference the caller already holds, such as the one from addString, where the id
// constructor would add another.
NetStringHandle NetStringHandle::adopt(U32 id)
{
   NetStringHandle handle;
   handle.mIndex = id;
   return handle;
}

const char* NetStringHandle::getString() const
{
   return gNetStringTable ? gNetStringTable->lookupString(mIndex) : nullptr;
}

void NetStringHandle::release()
{
   if (mIndex && gNetStringTable)
      gNetStringTable->removeString(mIndex);
   mIndex = 0;
}

// --- script functions ----------------------------------------------------------------

ConsoleFunction(addTaggedString, const char*, 2, 2, "")
{
   if (!gNetStringTable)
      return "";
   // The table counts the new reference as code's; script's is its own kind.
   U32 id = gNetStringTable->addString(argv[1]);
   // Script's reference must be added before code's is removed, or a new text would be freed at
   // once. Its code and script counts go 1/0, 1/1, 0/1.
   gNetStringTable->incStringRefScript(id);
   gNetStringTable->removeString(id);
   char* tag = Con::getReturnBuffer(NetStringTable::TagTextSize);
   NetStringTable::formatTag(tag, id);
   return tag;
}

// The empty-argument check keeps the read at argv[1] + 1 from starting past the terminator.
ConsoleFunction(removeTaggedString, void, 2, 2, "")
{
   // The id follows the tag's first byte, whatever that byte is.
   if (gNetStringTable && argv[1][0])
      gNetStringTable->removeString(NetStringTable::parseId(argv[1] + 1), true);
}

ConsoleFunction(getTaggedString, const char*, 2, 2, "")
{
   const char* text =
       gNetStringTable ? gNetStringTable->lookupString(NetStringTable::parseTag(argv[1])) : nullptr;
   return text ? text : "";
}

ConsoleFunction(buildTaggedString, const char*, 2, 11, "")
{
   const char* text =
       gNetStringTable ? gNetStringTable->lookupString(NetStringTable::parseTag(argv[1])) : nullptr;
   constexpr U32 ResultSize = 512;
   char* result = Con::getReturnBuffer(ResultSize);
   U32 at = 0;
   // One byte is kept for the terminator, and at + room stays at 511 throughout.
   U32 room = ResultSize - 1;
   for (const char* walk = text ? text : ""; *walk && room; ++walk)
   {
      if (walk[0] == '%' && walk[1] >= '1' && walk[1] <= '9')
      {
         // An argument that is missing or does not fit ends the result.
         S32 n = walk[1] - '0';
         // %1 is argv[2], after the function name and the tag. With only the tag given, argc is 2,
         // so 1 + 1 >= 2 stops at %1.
         if (n + 1 >= argc)
            break;
         U32 length = U32(strLength(argv[n + 1]));
         if (length > room)
            break;
         memCopy(result + at, argv[n + 1], length);
         at += length;
         room -= length;
         ++walk;
         continue;
      }
      result[at++] = *walk;
      room--;
   }
   result[at] = 0;
   return result;
}
