#include "console/simFieldDictionary.h"

#include "console/consoleDictionary.h"
#include "console/sim_local.h"
#include "console/textStack.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstdlib>

namespace {

LastingRecordPool<SimFieldDictionary::Entry> sEntryPool;

inline SimRecordPool<SimFieldDictionary::Entry>& entryPool() { return sEntryPool.get(); }

void releaseValue(SimFieldDictionary::Entry* entry)
{
   if (entry->text != entry->inlineValue)
      memFree(entry->text);
}

/// Stores a text of that size (terminator included) in a new heap block:
/// the entry's room is too small for it.
[[gnu::noinline]] void storeLongerText(SimFieldDictionary::Entry* entry, const char* value,
                                       std::size_t size)
{
   // Heap blocks are padded so that a value that grows a little does not
   // reallocate every time.
   const std::size_t room = (size + 15) & ~std::size_t(15);
   char* block = static_cast<char*>(memAlloc(room));
   if (!block)
      std::abort();  // out of memory: nothing sensible is left to do
   memCopy(block, value, size);
   releaseValue(entry);
   entry->text = block;
   entry->room = U32(room);
}

/// Stores a text of that length in an entry, reusing the room it has.  The
/// text may be the entry's own value or a part of it: that always fits, so
/// it is moved in place and never freed first.
[[gnu::always_inline]] inline void storeText(SimFieldDictionary::Entry* entry, const char* value,
                                             std::size_t length)
{
   const std::size_t size = length + 1;
   if (size > entry->room)
      storeLongerText(entry, value, size);
   else if (size <= 16)
      memMoveShort(entry->text, value, U32(size));
   else
      memMove(entry->text, value, size);
}

/// Stores a text and notes the short integer it spells, if it does (read in
/// the pass that measures it).
[[gnu::always_inline]] inline void storeValue(SimFieldDictionary::Entry* entry, const char* value)
{
   S32 whole;
   U32 length;
   bool unsignedDigits;
   // A short integer starts with a digit or a sign: most texts are read no further.
   if ((U32(U8(value[0])) - '0' < 10 || value[0] == '-' || value[0] == '+') &&
       Dictionary::Entry::readShortInteger(value, whole, length, unsignedDigits))
   {
      entry->kind = SimFieldDictionary::Entry::TextAndWhole;
      entry->whole = whole;
      storeText(entry, value, length);
      return;
   }
   entry->kind = SimFieldDictionary::Entry::TextOnly;
   storeText(entry, value, strLength(value));
}

void freeEntry(SimFieldDictionary::Entry* entry)
{
   releaseValue(entry);
   entryPool().free(entry);
}

/// A record made a new entry of that name, with the empty text.
[[gnu::always_inline]] inline SimFieldDictionary::Entry* initEntry(SimFieldDictionary::Entry* entry,
                                                                   StringTableEntry slotName)
{
   entry->slotName = slotName;
   entry->text = entry->inlineValue;
   entry->room = SimFieldDictionary::InlineValueSize;
   entry->next = nullptr;
   entry->kind = SimFieldDictionary::Entry::TextOnly;
   entry->whole = 0;
   entry->inlineValue[0] = 0;
   return entry;
}

/// A new entry of that name, with the empty text.
[[gnu::always_inline]] inline SimFieldDictionary::Entry* makeEntry(StringTableEntry slotName)
{
   return initEntry(entryPool().alloc(), slotName);
}

} // namespace

namespace {

/// The buckets of names found lately, by the name's address.  Every object
/// of a kind gives its fields the same few names, and hashing their texts
/// again for each object would cost more than the rest of making an entry.
/// A slot counts only for the string table it was filled under.
struct KnownBucket
{
   StringTableEntry name = nullptr;
   U32 generation = 0;
   U32 bucket = 0;
};
constexpr U32 KnownBucketSlots = 64;
KnownBucket sKnownBuckets[KnownBucketSlots];

[[gnu::noinline]] U32 learnBucket(KnownBucket& known, StringTableEntry slotName, U32 generation)
{
   const U32 bucket = StringTable::hashString(slotName) % SimFieldDictionary::HashTableSize;
   known.name = slotName;
   known.generation = generation;
   known.bucket = bucket;
   return bucket;
}

/// SimFieldDictionary::bucketOf, without a call for a name found lately.
inline U32 fieldBucket(StringTableEntry slotName)
{
   KnownBucket& known =
       sKnownBuckets[U32(reinterpret_cast<std::uintptr_t>(slotName) >> 3) % KnownBucketSlots];
   const U32 generation = StringTable::generation();
   if (known.name == slotName && known.generation == generation)
      return known.bucket;
   return learnBucket(known, slotName, generation);
}

LastingRecordPool<SimFieldDictionary> sDictionaryPool;

inline SimRecordPool<SimFieldDictionary>& dictionaryPool() { return sDictionaryPool.get(); }

} // namespace

U32 SimFieldDictionary::bucketOf(StringTableEntry slotName) { return fieldBucket(slotName); }

void* SimFieldDictionary::operator new(std::size_t) { return dictionaryPool().alloc(); }

void SimFieldDictionary::operator delete(void* block, std::size_t)
{
   dictionaryPool().free(static_cast<SimFieldDictionary*>(block));
}

void SimFieldDictionary::destroy(SimFieldDictionary* dictionary)
{
   if (!dictionary)
      return;
   dictionary->~SimFieldDictionary();
   dictionaryPool().free(dictionary);
}

SimFieldDictionary::~SimFieldDictionary()
{
   if (isSmall())
   {
      const U32 count = mSmallCount;
      for (U32 i = 0; i < count; ++i)
         freeEntry(mSmall[i]);
      return;
   }
   for (U32 used = mUsedBuckets; used; used &= used - 1)
   {
      Entry* head = mHashTable[__builtin_ctz(used)];
      while (head)
      {
         Entry* next = head->next;
         freeEntry(head);
         head = next;
      }
   }
}

void SimFieldDictionary::Entry::writeWholeText()
{
   // Every entry has room for "%d" of any 32-bit value.
   static_assert(InlineValueSize >= 12, "room for a whole number's text");
   TextStack::formatInt(text, whole);
   kind = TextAndWhole;
}

SimFieldDictionary::Entry* SimFieldDictionary::findEntrySlowly(StringTableEntry slotName) const
{
   if (isSmall())
   {
      for (U32 i = 0; i < mSmallCount; ++i)
         if (mSmall[i]->slotName == slotName)
         {
            mRecent[recentSlot(slotName)] = mSmall[i];
            return mSmall[i];
         }
      return nullptr;
   }
   for (Entry* walk = bucketHead(fieldBucket(slotName)); walk; walk = walk->next)
      if (walk->slotName == slotName)
      {
         mRecent[recentSlot(slotName)] = walk;
         return walk;
      }
   return nullptr;
}

inline SimFieldDictionary::Entry* SimFieldDictionary::addToSmall(StringTableEntry slotName,
                                                                 Entry* record)
{
   // Creation order: the walk puts it in bucket order.
   Entry* entry = initEntry(record, slotName);
   const U32 count = mSmallCount;
   mSmall[count] = entry;
   mSmallCount = count + 1;
   mRecent[recentSlot(slotName)] = entry;
   mVersion++;
   return entry;
}

SimFieldDictionary::Entry* SimFieldDictionary::findOrAddUnrecentEntry(StringTableEntry slotName)
{
   // The usual way (a few names, a freed entry record to reuse) makes no
   // call, so it saves no registers; the others are calls of their own.
   const U32 count = mSmallCount;
   if (!isSmall())
      return findOrAddHashed(slotName);
   for (U32 i = 0; i < count; ++i)
      if (mSmall[i]->slotName == slotName)
      {
         mRecent[recentSlot(slotName)] = mSmall[i];
         return mSmall[i];
      }
   if (count == SmallSize)
      return addPastSmall(slotName);
   SimRecordPool<Entry>* pool = sEntryPool.made();
   Entry* record = pool ? pool->allocFreed() : nullptr;
   if (!record)
      return addToSmallSlowly(slotName);
   return addToSmall(slotName, record);
}

SimFieldDictionary::Entry* SimFieldDictionary::addToSmallSlowly(StringTableEntry slotName)
{
   return addToSmall(slotName, entryPool().alloc());
}

SimFieldDictionary::Entry* SimFieldDictionary::findOrAddHashed(StringTableEntry slotName)
{
   return addToHashed(slotName, fieldBucket(slotName));
}

SimFieldDictionary::Entry* SimFieldDictionary::addPastSmall(StringTableEntry slotName)
{
   becomeHashed();
   return addToHashed(slotName, fieldBucket(slotName));
}

SimFieldDictionary::Entry* SimFieldDictionary::addToHashed(StringTableEntry slotName, U32 bucket)
{
   // One walk of the bucket finds the entry or its end: new entries go
   // last, keeping creation order within it.
   if (!(mUsedBuckets & (1u << bucket)))
   {
      mHashTable[bucket] = nullptr;
      mUsedBuckets |= 1u << bucket;
   }
   Entry** walk = &mHashTable[bucket];
   for (; *walk; walk = &(*walk)->next)
      if ((*walk)->slotName == slotName)
      {
         mRecent[recentSlot(slotName)] = *walk;
         return *walk;
      }
   Entry* entry = makeEntry(slotName);
   *walk = entry;
   mRecent[recentSlot(slotName)] = entry;
   mVersion++;
   return entry;
}

void SimFieldDictionary::becomeHashed()
{
   // The array shares its room with the buckets.
   Entry* entries[SmallSize];
   const U32 count = mSmallCount;
   for (U32 i = 0; i < count; ++i)
      entries[i] = mSmall[i];
   Entry** tails[HashTableSize];
   mUsedBuckets = 0;
   for (U32 i = 0; i < count; ++i)
   {
      Entry* entry = entries[i];
      const U32 bucket = fieldBucket(entry->slotName);
      if (!(mUsedBuckets & (1u << bucket)))
      {
         mUsedBuckets |= 1u << bucket;
         tails[bucket] = &mHashTable[bucket];
      }
      entry->next = nullptr;
      *tails[bucket] = entry;
      tails[bucket] = &entry->next;
   }
   mSmallCount = Hashed;
}

void SimFieldDictionary::removeEntry(StringTableEntry slotName)
{
   Entry* gone = nullptr;
   if (isSmall())
   {
      U32 at = 0;
      while (at < mSmallCount && mSmall[at]->slotName != slotName)
         at++;
      if (at == mSmallCount)
         return;
      gone = mSmall[at];
      for (--mSmallCount; at < mSmallCount; ++at)
         mSmall[at] = mSmall[at + 1];
   }
   else
   {
      const U32 bucket = fieldBucket(slotName);
      if (!(mUsedBuckets & (1u << bucket)))
         return;
      Entry** walk = &mHashTable[bucket];
      for (; *walk; walk = &(*walk)->next)
         if ((*walk)->slotName == slotName)
            break;
      gone = *walk;
      if (!gone)
         return;
      *walk = gone->next;
   }
   Entry*& recent = mRecent[recentSlot(slotName)];
   if (recent == gone)
      recent = nullptr;
   freeEntry(gone);
   mVersion++;
}

void SimFieldDictionary::setFieldValue(StringTableEntry slotName, const char* value)
{
   if (!value || !*value)
      removeEntry(slotName);
   else
      storeValue(findOrAddEntry(slotName), value);
}

const char* SimFieldDictionary::getFieldValue(StringTableEntry slotName) const
{
   Entry* entry = findEntry(slotName);
   return entry ? entry->getValue() : nullptr;
}

void SimFieldDictionary::assignFrom(const SimFieldDictionary* other)
{
   mVersion++;
   if (!other || other == this)
      return;
   for (SimFieldDictionaryIterator it(other); *it; ++it)
      setFieldValue(it->slotName, it->getValue());
}

U32 SimFieldDictionary::getFieldCount() const
{
   if (isSmall())
      return mSmallCount;
   U32 count = 0;
   for (U32 bucket = 0; bucket < HashTableSize; ++bucket)
      for (Entry* walk = bucketHead(bucket); walk; walk = walk->next)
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
   if (mDictionary->isSmall())
   {
      // The next entry after (mBucket, mIndex) in bucket, then creation, order.
      const U32 count = mDictionary->mSmallCount;
      U32 next = count;
      U32 nextBucket = SimFieldDictionary::HashTableSize;
      for (U32 i = 0; i < count; ++i)
      {
         const U32 bucket = fieldBucket(mDictionary->mSmall[i]->slotName);
         const bool after = S32(bucket) > mBucket || (S32(bucket) == mBucket && S32(i) > mIndex);
         if (after && bucket < nextBucket)
         {
            next = i;
            nextBucket = bucket;
         }
      }
      mEntry = next < count ? mDictionary->mSmall[next] : nullptr;
      mBucket = S32(nextBucket);
      mIndex = S32(next);
      return *this;
   }
   if (mEntry)
      mEntry = mEntry->next;
   while (!mEntry && ++mBucket < SimFieldDictionary::HashTableSize)
      mEntry = mDictionary->bucketHead(U32(mBucket));
   return *this;
}
