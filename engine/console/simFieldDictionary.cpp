#include "console/simFieldDictionary.h"

#include "console/sim_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"

namespace {

SimRecordPool<SimFieldDictionary::Entry>& entryPool()
{
   static SimRecordPool<SimFieldDictionary::Entry> pool;
   return pool;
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
}

SimFieldDictionary::~SimFieldDictionary()
{
   for (Entry* head : mHashTable)
   {
      while (head)
      {
         Entry* next = head->next;
         memFree(head->value);
         entryPool().free(head);
         head = next;
      }
   }
}

void SimFieldDictionary::setFieldValue(StringTableEntry slotName, const char* value)
{
   Entry** walk = &mHashTable[bucketOf(slotName)];
   for (; *walk; walk = &(*walk)->next)
      if ((*walk)->slotName == slotName)
         break;

   if (!value || !*value)
   {
      if (Entry* gone = *walk)
      {
         *walk = gone->next;
         memFree(gone->value);
         entryPool().free(gone);
         mVersion++;
      }
      return;
   }

   if (Entry* entry = *walk)
   {
      char* copy = strDuplicate(value);
      memFree(entry->value);
      entry->value = copy;
      return;
   }

   // *walk is the end of the bucket: new entries keep creation order.
   Entry* entry = entryPool().alloc();
   entry->slotName = slotName;
   entry->value = strDuplicate(value);
   entry->next = nullptr;
   *walk = entry;
   mVersion++;
}

const char* SimFieldDictionary::getFieldValue(StringTableEntry slotName) const
{
   for (Entry* walk = mHashTable[bucketOf(slotName)]; walk; walk = walk->next)
      if (walk->slotName == slotName)
         return walk->value;
   return nullptr;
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
