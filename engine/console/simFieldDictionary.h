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
// Most objects have a few fields, so a dictionary starts in a small form:
// one array of up to SmallSize entries in creation order, which a lookup
// scans without hashing the name, and which a walk reads in that same
// order (by bucket, then creation).  The entry that would overflow it turns
// the dictionary into the hashed form for good, each bucket's list built
// from the array in order, so no walk can tell which form it reads.
//
// Entries come from one pool shared by every dictionary and go back to it
// when removed, never to the heap.  A value lives in its entry when it fits
// (most values are numbers, ids and short names) and in a heap block owned by
// the entry otherwise; storing a value reuses the room the entry already has,
// so a value handed out earlier reads the new text stored there, the old one
// while a number stored since is unwritten, or nothing valid once its field
// is removed.
//
// Numbers: a field whose text is a short integer (one to nine digits after an
// optional sign, as Dictionary::Entry::readShortInteger reads it) keeps that
// number beside the text, so that the interpreter reads it back without
// parsing.  The interpreter may also store a whole number below 1e9 in
// magnitude as a number alone (setFieldWhole): its text, "%d" of it, is
// written into the entry when something first reads the text (getValue), so
// every reader sees exactly the text an assignment of that text would have
// left.  Main thread only.

#include "platform/types.h"

#include <cstddef>

class SimFieldDictionary
{
public:
   enum
   {
      HashTableSize = 19,
      /// Entries the small form holds before the dictionary becomes hashed.
      SmallSize = 8,
      /// Bytes of value text an entry holds itself, terminator included.
      InlineValueSize = 36,
      RecentSlots = 4,
   };

   struct Entry
   {
      enum : U8
      {
         TextOnly,       ///< the text is no short integer
         TextAndWhole,   ///< the text reads as the integer `whole`
         WholeUnwritten  ///< the text is "%d" of `whole`, not written yet
      };

      StringTableEntry slotName;
      /// inlineValue or a heap block of `room` bytes; stale while WholeUnwritten.
      char* text;
      Entry* next;
      U32 room;
      S32 whole;
      U8 kind;
      char inlineValue[InlineValueSize];

      /// The field's text, written first if the entry holds it as a number.
      const char* getValue()
      {
         if (kind == WholeUnwritten)
            writeWholeText();
         return text;
      }
      /// Whether the text reads as a short integer, and which.
      bool getWhole(S32& value) const
      {
         value = whole;
         return kind != TextOnly;
      }

   private:
      void writeWholeText();
   };

   /// The buckets are read only once their bit is set (bucketHead), so
   /// only the recent slots start cleared.
   SimFieldDictionary() : mRecent{} {}
   ~SimFieldDictionary();
   SimFieldDictionary(const SimFieldDictionary&) = delete;
   SimFieldDictionary& operator=(const SimFieldDictionary&) = delete;
   /// Dictionaries come and go with short-lived objects: they are kept in
   /// a pool of their own rather than on the heap.
   static void* operator new(std::size_t size);
   static void operator delete(void* block, std::size_t size);
   /// delete of a dictionary (nullptr too), its destruction and the return
   /// of its block in one call.
   static void destroy(SimFieldDictionary* dictionary);

   /// A non-empty value replaces or creates the entry; an empty one removes it.
   void setFieldValue(StringTableEntry slotName, const char* value);
   /// Stores "%d" of a whole number below 1e9 in magnitude, leaving the text
   /// unwritten until it is read.  A field stored or read lately (a counter
   /// a script keeps updating) is found here, without a call.
   void setFieldWhole(StringTableEntry slotName, S32 whole)
   {
      Entry* entry = mRecent[recentSlot(slotName)];
      if (!entry || entry->slotName != slotName)
         entry = findOrAddUnrecentEntry(slotName);
      entry->kind = Entry::WholeUnwritten;
      entry->whole = whole;
   }
   /// The stored value, or nullptr when the name has no entry.
   const char* getFieldValue(StringTableEntry slotName) const;
   /// The entry of that name, or nullptr.
   Entry* findEntry(StringTableEntry slotName) const
   {
      Entry* recent = mRecent[recentSlot(slotName)];
      if (recent && recent->slotName == slotName)
         return recent;
      return findEntrySlowly(slotName);
   }
   /// Copies every entry of the other dictionary, in its walk order.
   void assignFrom(const SimFieldDictionary* other);

   /// Goes up by one whenever an entry is created or removed.
   U32 getVersion() const { return mVersion; }
   U32 getFieldCount() const;

   static U32 bucketOf(StringTableEntry slotName);

private:
   friend class SimFieldDictionaryIterator;

   Entry* findEntrySlowly(StringTableEntry slotName) const;
   /// The entry of that name, made (with the empty text) if it has none.
   Entry* findOrAddEntry(StringTableEntry slotName)
   {
      Entry* recent = mRecent[recentSlot(slotName)];
      if (recent && recent->slotName == slotName)
         return recent;
      return findOrAddUnrecentEntry(slotName);
   }
   /// findOrAddEntry of a name its recent slot does not hold.
   Entry* findOrAddUnrecentEntry(StringTableEntry slotName);
   /// The entry of a name the full small form lacks, in the hashed form it becomes.
   [[gnu::noinline]] Entry* addPastSmall(StringTableEntry slotName);
   /// findOrAddUnrecentEntry of the hashed form.
   [[gnu::noinline]] Entry* findOrAddHashed(StringTableEntry slotName);
   /// Makes the record an entry of that name, last of the small form, which has room.
   Entry* addToSmall(StringTableEntry slotName, Entry* record);
   /// addToSmall of a record from the pool's chunks.
   [[gnu::noinline]] Entry* addToSmallSlowly(StringTableEntry slotName);
   Entry* addToHashed(StringTableEntry slotName, U32 bucket);
   /// Moves the small form's entries into buckets, keeping the walk order.
   void becomeHashed();
   void removeEntry(StringTableEntry slotName);

   enum : U32
   {
      /// mSmallCount of a dictionary in the hashed form.
      Hashed = ~0u,
   };
   bool isSmall() const { return mSmallCount != Hashed; }
   /// Where an entry's slot in the recent-lookup cache is (by the name's address).
   static U32 recentSlot(StringTableEntry slotName)
   {
      return U32(reinterpret_cast<std::uintptr_t>(slotName) >> 4) & (RecentSlots - 1);
   }

   /// The first entry of a bucket, or nullptr.
   Entry* bucketHead(U32 bucket) const
   {
      return (mUsedBuckets & (1u << bucket)) ? mHashTable[bucket] : nullptr;
   }

   static_assert(HashTableSize <= 32, "a bit of mUsedBuckets for each bucket");
   static_assert(SmallSize <= HashTableSize, "the small form fits in the buckets' room");
   union
   {
      /// Hashed form: bucket b holds a list only while bit b of
      /// mUsedBuckets is set; the bit is set once the bucket has held an
      /// entry, so that emptying a dictionary touches only the buckets it used.
      Entry* mHashTable[HashTableSize];
      /// Small form: the first mSmallCount are the entries, in creation order.
      Entry* mSmall[SmallSize];
   };
   U32 mUsedBuckets = 0;
   /// Entries of the small form, or Hashed.
   U32 mSmallCount = 0;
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
   /// The bucket walked; in the small form also the entry's index.
   S32 mBucket = -1;
   S32 mIndex = -1;
   SimFieldDictionary::Entry* mEntry = nullptr;
};
