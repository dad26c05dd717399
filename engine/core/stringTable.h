#pragma once
// StringTable: the one global table of interned strings.
//
// Interning returns a pointer to a single stored copy, so names interned once
// are compared by pointer.  Case-sensitive and case-insensitive interning share
// one store: a string and all its case variants hash alike and share a chain,
// and a case-insensitive call returns the first node of the chain that matches
// without regard to case.  Chains keep insertion order across resizes, so which
// variant that is stays fixed for the table's life.  Strings are never removed
// until the table is destroyed.
//
// The hash function's values are part of the system: other tables (tagged
// strings, inventories) use StringTable::hashString directly.

#include "platform/types.h"

class StringTable
{
public:
   StringTable();
   ~StringTable();
   StringTable(const StringTable&) = delete;
   StringTable& operator=(const StringTable&) = delete;

   static void create();
   static void destroy();
   /// Goes up by one whenever a table is made: a cache keyed by interned
   /// pointers keeps it beside them, since a later table may put a
   /// different string at a freed one's address.
   static U32 generation() { return sGeneration; }

   static U32 hashString(const char* s);
   /// Hash of at most the first n characters.
   static U32 hashStringn(const char* s, S32 n);

   StringTableEntry insert(const char* s, bool caseSens = false);
   /// Interns the first len characters of s (len at most 255; longer is cut).
   StringTableEntry insertn(const char* s, S32 len, bool caseSens = false);
   StringTableEntry lookup(const char* s, bool caseSens = false);
   /// The interned string equal to the first len characters of s, exactly len long.
   StringTableEntry lookupn(const char* s, S32 len, bool caseSens = false);
   void resize(U32 newBucketCount);

   /// strlen of an interned string (kept with it).
   static U32 lengthOf(StringTableEntry s)
   {
      U32 length;
      __builtin_memcpy(&length, s - sizeof(U32), sizeof(U32));
      return length;
   }

   /// The interned name of an array element: prefix (an interned name)
   /// followed by the "%d" text of index, as insert(text) gives it (which
   /// may be a case variant of that text: exact tells whether it is not).  Names made this way are remembered by (prefix, index),
   /// so that a script walking an array interns no text after the first walk:
   /// strings are never removed, so a remembered name stays valid for the
   /// table's life.
   StringTableEntry insertElement(StringTableEntry prefix, S32 index, bool& exact)
   {
      const U32 mask = mElementMask;
      for (U32 slot = elementSlot(prefix, index) & mask;; slot = (slot + 1) & mask)
      {
         const ElementName& known = mElements[slot];
         if (known.prefix == prefix && known.index == index)
         {
            exact = known.exact;
            return known.name;
         }
         if (!known.prefix)
            return addElement(prefix, index, exact);
      }
   }

   U32 getBucketCount() const { return mNumBuckets; }
   U32 getItemCount() const { return mItemCount; }

   static StringTableEntry EmptyString;

private:
   /// A stored string: its chain link, its bucket hash and length, then its
   /// text with the terminator, all in one piece of the table's room.
   struct Node
   {
      Node* next;
      U32 hash;
      U32 length;
      const char* text() const { return reinterpret_cast<const char*>(this + 1); }
   };
   static_assert(sizeof(Node) == 16, "the length must be the four bytes before the text");
   /// Room for nodes, taken in blocks and freed only with the table.
   struct RoomBlock
   {
      RoomBlock* previous;
   };

   struct ElementName
   {
      StringTableEntry prefix;  ///< none: an empty slot
      StringTableEntry name;
      S32 index;
      bool exact;
   };
   /// Runs of eight indices share a slot group, so a walk along an array
   /// stays within few cache lines, and the groups of different arrays and
   /// index ranges are spread by the mix.
   static U32 elementSlot(StringTableEntry prefix, S32 index)
   {
      const U64 key = (U64(reinterpret_cast<std::uintptr_t>(prefix)) >> 3) ^
                      (U64(U32(index) >> 3) * 0x9E3779B97F4A7C15ull);
      return U32((key * 0xFF51AFD7ED558CCDull) >> 40) * 8 + (U32(index) & 7);
   }
   StringTableEntry addElement(StringTableEntry prefix, S32 index, bool& exact);
   /// Room of that size (a multiple of eight) from a new block, when the
   /// one in use has too little left.
   void* takeRoomBlock(U32 size);
   /// The element table before its first name: one slot, never written.
   static ElementName sNoElements[1];
   static U32 sGeneration;

   Node** mBuckets;
   U32 mNumBuckets;
   U32 mItemCount;
   RoomBlock* mBlocks;
   char* mRoom;
   U32 mRoomLeft;
   /// Open addressing, at most half full; starts as one empty shared slot.
   ElementName* mElements;
   U32 mElementMask;
   U32 mElementCount;
};

/// The global table: null before StringTable::create and after destroy.
extern class StringTable* StringTable;

/// The first entry greater than n of a fixed list of 28 primes.
U32 getNextPrime(U32 n);
