#include "sim/netStringTable.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platform.h"

NetStringTable* gNetStringTable = nullptr;

namespace {

/// Tagged string constants of compiled code enter the table, which is made
/// at the first one when start-up has not made it.
U32 addScriptTaggedString(const char* text)
{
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
   delete gNetStringTable;
   gNetStringTable = nullptr;
}

NetStringTable::NetStringTable()
{
   for (U32& bucket : mBuckets)
      bucket = 0;
   grow();
}

NetStringTable::~NetStringTable() { memFree(mEntries); }

void NetStringTable::grow()
{
   // The new entries join the free list in order; entry 0 is never handed
   // out, so a table starts its list at 1.
   U32 oldSize = mSize;
   U32 newSize = oldSize ? oldSize * 2 : InitialEntries;
   mEntries = static_cast<Entry*>(memRealloc(mEntries, newSize * sizeof(Entry)));
   for (U32 i = oldSize; i < newSize; ++i)
      mEntries[i] = {nullptr, 0, 0, i + 1 < newSize ? i + 1 : EndOfList};
   mFirstFree = oldSize ? oldSize : 1;
   mSize = newSize;
}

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

   if (mFirstFree == EndOfList)
      grow();
   U32 id = mFirstFree;
   mFirstFree = mEntries[id].next;

   U32 length = U32(strLength(text));
   char* copy = static_cast<char*>(mStorage.alloc(length + 1));
   memCopy(copy, text, length + 1);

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

void NetStringTable::removeString(U32 id)
{
   if (!isLive(id) || !mEntries[id].refCount)
      return;
   if (--mEntries[id].refCount == 0 && mEntries[id].scriptRefCount == 0)
      freeEntry(id);
}

void NetStringTable::freeEntry(U32 id)
{
   U32 bucket = StringTable::hashString(mEntries[id].string) % HashBuckets;
   for (U32* link = &mBuckets[bucket]; *link; link = &mEntries[*link].next)
   {
      if (*link == id)
      {
         *link = mEntries[id].next;
         break;
      }
   }
   // The text stays in the storage until the table goes.
   mEntries[id].next = mFirstFree;
   mFirstFree = id;
}

const char* NetStringTable::lookupString(U32 id) const
{
   return isLive(id) ? mEntries[id].string : nullptr;
}

void NetStringTable::formatTag(char* buffer, U32 id)
{
   buffer[0] = 1;
   strFormat(buffer + 1, TagTextSize - 1, "%u", id);
}
