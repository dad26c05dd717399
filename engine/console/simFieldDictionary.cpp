#include "console/simFieldDictionary.h"

#include "console/sim_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstdlib>

namespace {

SimRecordPool<SimFieldDictionary::Entry>& entryPool()
{
   static SimRecordPool<SimFieldDictionary::Entry> pool;
   return pool;
}

void releaseValue(SimFieldDictionary::Entry* entry)
{
   if (entry->value != entry->inlineValue)
      memFree(entry->value);
}

/// Stores a text in an entry, reusing the room it has.  The text may be the
/// entry's own value or a part of it: that always fits, so it is moved in
/// place and never freed first.
void storeValue(SimFieldDictionary::Entry* entry, const char* value)
{
   const std::size_t size = strLength(value) + 1;
   if (size <= entry->room)
   {
      if (size <= 16)
         memMoveShort(entry->value, value, U32(size));
      else
         memMove(entry->value, value, size);
      return;
   }
   // Heap blocks are padded so that a value that grows a little does not
   // reallocate every time.
   const std::size_t room = (size + 15) & ~std::size_t(15);
   char* block = static_cast<char*>(memAlloc(room));
   if (!block)
      std::abort();  // out of memory: nothing sensible is left to do
   memCopy(block, value, size);
   releaseValue(entry);
   entry->value = block;
   entry->room = U32(room);
}

void freeEntry(SimFieldDictionary::Entry* entry)
{
   releaseValue(entry);
   entryPool().free(entry);
}

} // namespace

U32 SimFieldDictionary::bucketOf(StringTableEntry slotName)
{
   return StringTable::hashString(slotName) % HashTableSize;
}

SimFieldDictionary::SimFieldDictionary()
{
   for (Entry*& head : mHashTable)
      head = nullptr;
   for (Entry*& recent : mRecent)
      recent = nullptr;
}

SimFieldDictionary::~SimFieldDictionary()
{
   for (Entry* head : mHashTable)
   {
      while (head)
      {
         Entry* next = head->next;
         freeEntry(head);
         head = next;
      }
   }
}

SimFieldDictionary::Entry* SimFieldDictionary::findEntry(StringTableEntry slotName) const
{
   Entry*& recent = mRecent[recentSlot(slotName)];
   if (recent && recent->slotName == slotName)
      return recent;
   for (Entry* walk = mHashTable[bucketOf(slotName)]; walk; walk = walk->next)
      if (walk->slotName == slotName)
      {
         recent = walk;
         return walk;
      }
   return nullptr;
}

void SimFieldDictionary::setFieldValue(StringTableEntry slotName, const char* value)
{
   if (!value || !*value)
   {
      Entry** walk = &mHashTable[bucketOf(slotName)];
      for (; *walk; walk = &(*walk)->next)
         if ((*walk)->slotName == slotName)
            break;
      if (Entry* gone = *walk)
      {
         *walk = gone->next;
         Entry*& recent = mRecent[recentSlot(slotName)];
         if (recent == gone)
            recent = nullptr;
         freeEntry(gone);
         mVersion++;
      }
      return;
   }

   if (Entry* entry = findEntry(slotName))
   {
      storeValue(entry, value);
      return;
   }

   // New entries go to the end of their bucket: creation order within it.
   Entry** walk = &mHashTable[bucketOf(slotName)];
   while (*walk)
      walk = &(*walk)->next;
   Entry* entry = entryPool().alloc();
   entry->slotName = slotName;
   entry->value = entry->inlineValue;
   entry->room = InlineValueSize;
   entry->next = nullptr;
   storeValue(entry, value);
   *walk = entry;
   mRecent[recentSlot(slotName)] = entry;
   mVersion++;
}

const char* SimFieldDictionary::getFieldValue(StringTableEntry slotName) const
{
   Entry* entry = findEntry(slotName);
   return entry ? entry->value : nullptr;
}

void SimFieldDictionary::assignFrom(const SimFieldDictionary* other)
{
   mVersion++;
   if (!other || other == this)
      return;
   for (SimFieldDictionaryIterator it(other); *it; ++it)
      setFieldValue(it->slotName, it->value);
}

U32 SimFieldDictionary::getFieldCount() const
{
   U32 count = 0;
   for (Entry* head : mHashTable)
      for (Entry* walk = head; walk; walk = walk->next)
         count++;
   return count;
}

SimFieldDictionaryIterator::SimFieldDictionaryIterator(const SimFieldDictionary* dictionary)
    : mDictionary(dictionary)
{
   if (mDictionary)
      operator++();
}

SimFieldDictionaryIterator& SimFieldDictionaryIterator::operator++()
{
   if (!mDictionary)
      return *this;
   if (mEntry)
      mEntry = mEntry->next;
   while (!mEntry && ++mBucket < SimFieldDictionary::HashTableSize)
      mEntry = mDictionary->mHashTable[mBucket];
   return *this;
}
