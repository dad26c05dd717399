#pragma once
// The dynamic fields of one object: names that the object's class does not
// declare, created by assignment.
//
// 19 buckets; an entry's bucket is the hash of its name's text (so the order
// every walk sees is the same in every run, whatever the addresses), and
// within a bucket entries stay in creation order.  Walks go bucket 0 to 18,
// each bucket first to last.  Names are interned without regard to case, so
// two names that differ only in case are one field.
//
// Entries come from one pool shared by every dictionary and go back to it
// when removed, never to the heap.  A value lives in its entry when it fits
// (most values are numbers, ids and short names) and in a heap block owned by
// the entry otherwise; storing a value reuses the room the entry already has,
// so a value handed out earlier reads the new value, or nothing valid once
// its field is removed.  Main thread only.

#include "platform/types.h"

class SimFieldDictionary
{
public:
   enum
   {
      HashTableSize = 19,
      /// Bytes of value text an entry holds itself, terminator included.
      InlineValueSize = 36,
      RecentSlots = 4,
   };

   struct Entry
   {
      StringTableEntry slotName;
      /// inlineValue or a heap block of `room` bytes.
      char* value;
      Entry* next;
      U32 room;
      char inlineValue[InlineValueSize];
   };

   SimFieldDictionary();
   ~SimFieldDictionary();
   SimFieldDictionary(const SimFieldDictionary&) = delete;
   SimFieldDictionary& operator=(const SimFieldDictionary&) = delete;

   /// A non-empty value replaces or creates the entry; an empty one removes it.
   void setFieldValue(StringTableEntry slotName, const char* value);
   /// The stored value, or nullptr when the name has no entry.
   const char* getFieldValue(StringTableEntry slotName) const;
   /// Copies every entry of the other dictionary, in its walk order.
   void assignFrom(const SimFieldDictionary* other);

   /// Goes up by one whenever an entry is created or removed.
   U32 getVersion() const { return mVersion; }
   U32 getFieldCount() const;

   static U32 bucketOf(StringTableEntry slotName);

private:
   friend class SimFieldDictionaryIterator;

   Entry* findEntry(StringTableEntry slotName) const;
   /// Where an entry's slot in the recent-lookup cache is (by the name's address).
   static U32 recentSlot(StringTableEntry slotName)
   {
      return U32(reinterpret_cast<std::uintptr_t>(slotName) >> 4) & (RecentSlots - 1);
   }

   Entry* mHashTable[HashTableSize];
   /// Entries found lately, so that a script touching the same few fields
   /// again and again skips hashing their names.  Only ever a shortcut: a
   /// slot counts only when its entry's name is the one asked for, and
   /// removing an entry clears its slot.
   mutable Entry* mRecent[RecentSlots];
   U32 mVersion = 0;
};

/// Walks a dictionary's entries in its fixed order; a null dictionary walks nothing.
class SimFieldDictionaryIterator
{
public:
   explicit SimFieldDictionaryIterator(const SimFieldDictionary* dictionary);

   /// The current entry, or nullptr when the walk is over.
   SimFieldDictionary::Entry* operator*() const { return mEntry; }
   SimFieldDictionary::Entry* operator->() const { return mEntry; }
   SimFieldDictionaryIterator& operator++();

private:
   const SimFieldDictionary* mDictionary;
   S32 mBucket = -1;
   SimFieldDictionary::Entry* mEntry = nullptr;
};
