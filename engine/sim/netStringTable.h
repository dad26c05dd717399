#pragma once
// NetStringTable: the process's one table of tagged strings.  A tagged
// string is a text the program names by a small id, so that a connection can
// send it once and then refer to it by number (connectionStringTable.h);
// script holds one as its tag text, the byte 1 followed by the decimal id
// ("\x01" "12" for id 12).  Compiled code enters its tagged constants here
// through the adder this table registers with the console.
//
// Ids start at 1 (0 means no string).  An entry counts two kinds of
// references: code references (events, objects, connection maps, handles)
// and script references (addTaggedString).  It is live while either count is
// above zero and is freed, its id reused, when both reach zero.  Texts match
// case-sensitively; lookups by text go through 2128 hash buckets (the
// interned-string hash), lookups by id are array accesses.
//
// The entry array starts at 16 entries and doubles when the free list runs
// out: the id that takes the last free entry doubles it at once, so the 15th
// distinct string makes a table of 32.  Ids once given stay valid across a
// doubling.
//
// Text storage: texts live in 64 KB chunks and never move.  A freed entry's
// storage goes back to a free list of its size class and is reused, so the
// memory held stays bounded by the texts live at the busiest moment, however
// many strings a peer sends over time.  Texts longer than the largest class
// get a block of their own, freed with their entry.
//
// Script names ids by text, so every id a caller passes is checked: ids that
// are 0, beyond the table or not live read as "not live" (no text, no
// effect).  Main thread only.

#include "core/dataChunker.h"
#include "platform/types.h"

class NetStringTable
{
public:
   /// Room for a tag text: the byte 1, up to ten digits and a terminator.
   static constexpr U32 TagTextSize = 12;
   /// The byte that opens a tag text.
   static constexpr char TagPrefix = 1;

   /// The one table, made at start-up (after the string table) and freed at
   /// shutdown; null outside that span.  It is the console's table of tagged
   /// strings while it exists.
   static void create();
   static void destroy();

   /// The id of an equal text (letter case counts) with one more reference,
   /// or a new entry holding one.
   U32 addString(const char* text);
   /// One more code reference of a live entry.
   void incStringRef(U32 id);
   /// One more script reference of a live entry.
   void incStringRefScript(U32 id);
   /// Drops one reference of the kind; the entry goes when neither kind is
   /// left.  Dropping a script reference that was never taken reports an
   /// error while code still holds the entry, and changes nothing.
   void removeString(U32 id, bool script = false);
   /// The text of a live entry, or null.
   const char* lookupString(U32 id) const;
   bool isLive(U32 id) const
   {
      return id && id < mSize && (mEntries[id].refCount || mEntries[id].scriptRefCount);
   }

   /// The text of a tag as a remote command's argument: the byte 1, the id
   /// and a blank, then the entry's text with each "%1" to "%9" replaced by
   /// argv[0] to argv[8] ("<NULL>" for an id that is not live).  A pair
   /// beyond argc is dropped; an argument that is itself a tag contributes
   /// only its expanded text (what follows its first blank).  The result is
   /// cut to the buffer and always terminated.
   void expandString(U32 id, char* buffer, U32 bufferSize, U32 argc, const char** argv) const;

   /// Entries in the array, entry 0 included.
   U32 getTableSize() const { return mSize; }
   /// Bytes of text storage held (chunks and own blocks).
   U32 getStorageBytes() const { return mStorageBytes; }

   /// Writes the tag text of an id into a buffer of at least TagTextSize bytes.
   static void formatTag(char* buffer, U32 id);
   /// The id a script text names: the decimal number it holds, 0 when that
   /// is no id (negative, beyond 32 bits, no digits).
   static U32 parseId(const char* text);
   /// The id of a tag text with or without its leading byte 1.
   static U32 parseTag(const char* text);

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
      /// Size classes of text storage: 16, 32, ... 4096 bytes.
      SmallestTextBlock = 16,
      TextClasses = 9,
      StorageChunkSize = 65536,
   };

   struct Entry
   {
      char* string;
      U32 refCount;
      U32 scriptRefCount;
      U32 next;  ///< hash-bucket chain of a live entry, free-list chain of a free one
   };

   void freeEntry(U32 id);
   void grow();
   /// The size class of a text block of that many bytes, or -1 for a block of its own.
   static S32 textClass(U32 bytes);
   char* allocText(U32 bytes);
   void freeText(char* text);

   Entry* mEntries = nullptr;
   U32 mSize = 0;
   U32 mFirstFree = 1;
   U32 mBuckets[HashBuckets];
   ChunkAllocator mStorage{StorageChunkSize};
   /// Freed text blocks of each size class, chained through their first bytes.
   void* mFreeText[TextClasses] = {};
   U32 mStorageBytes = 0;
};

extern NetStringTable* gNetStringTable;

/// One code reference to a tagged string: the way code keeps a tagged
/// string it sends or received.  Copies hold references of their own.
class NetStringHandle
{
public:
   NetStringHandle() = default;
   /// Enters the text into the table.
   explicit NetStringHandle(const char* text);
   /// Takes a further reference to a live id (none for one that is not live).
   explicit NetStringHandle(U32 id);
   NetStringHandle(const NetStringHandle& other) : NetStringHandle(other.mIndex) {}
   NetStringHandle(NetStringHandle&& other) noexcept : mIndex(other.mIndex) { other.mIndex = 0; }
   ~NetStringHandle() { release(); }
   NetStringHandle& operator=(const NetStringHandle& other);
   NetStringHandle& operator=(NetStringHandle&& other) noexcept;

   /// Takes over an id whose reference the caller already holds.
   static NetStringHandle adopt(U32 id);

   U32 getIndex() const { return mIndex; }
   bool isNull() const { return mIndex == 0; }
   /// The text, or null.
   const char* getString() const;

private:
   void release();

   U32 mIndex = 0;
};
