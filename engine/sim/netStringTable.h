#pragma once
// NetStringTable: the process's one table of tagged strings.  A tagged string
// is a text the program names by a small id, so that a connection can send
// it once and then refer to it by number; script holds one as its tag text,
// the byte 1 followed by the decimal id.
//
// Ids start at 1 (0 means no string) and are reused once both reference
// counts of an entry have dropped to zero.  Texts match case-sensitively.
// Main thread only.

#include "core/dataChunker.h"
#include "platform/types.h"

class NetStringTable
{
public:
   /// Room for a tag text: the byte 1, up to ten digits and a terminator.
   static constexpr U32 TagTextSize = 12;

   /// The one table, made at start-up (after the string table) and freed at
   /// shutdown; null outside that span.
   static void create();
   static void destroy();

   /// The id of an equal text with one more reference, or a new entry holding one.
   U32 addString(const char* text);
   /// One more code reference of a live entry.
   void incStringRef(U32 id);
   /// Drops one code reference; the entry goes when no reference is left.
   void removeString(U32 id);
   /// The text of a live entry, or null.
   const char* lookupString(U32 id) const;

   /// Writes the tag text of an id ("\x01" and the decimal id) into a buffer
   /// of at least TagTextSize bytes.
   static void formatTag(char* buffer, U32 id);

private:
   NetStringTable();
   ~NetStringTable();
   NetStringTable(const NetStringTable&) = delete;
   NetStringTable& operator=(const NetStringTable&) = delete;

   enum : U32
   {
      HashBuckets = 2128,
      InitialEntries = 16,
      EndOfList = 0xFFFFFFFFu,
   };

   struct Entry
   {
      const char* string;
      U32 refCount;
      U32 scriptRefCount;
      U32 next;  ///< hash-bucket chain of a live entry, free-list chain of a free one
   };

   bool isLive(U32 id) const
   {
      return id && id < mSize && (mEntries[id].refCount || mEntries[id].scriptRefCount);
   }
   void freeEntry(U32 id);
   void grow();

   Entry* mEntries = nullptr;
   U32 mSize = 0;
   U32 mFirstFree = 1;
   U32 mBuckets[HashBuckets];
   /// Texts are copied here and stay until the table goes.
   ChunkAllocator mStorage{65536};
};

extern NetStringTable* gNetStringTable;
