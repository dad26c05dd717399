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

#include "core/dataChunker.h"
#include "platform/types.h"

class StringTable
{
public:
   struct Node
   {
      const char* val;
      Node* next;
   };

   StringTable();
   ~StringTable();

   static void create();
   static void destroy();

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

   U32 getBucketCount() const { return mNumBuckets; }
   U32 getItemCount() const { return mItemCount; }

   static StringTableEntry EmptyString;

private:
   Node** mBuckets;
   U32 mNumBuckets;
   U32 mItemCount;
   ChunkAllocator mMempool;
};

/// The global table: null before StringTable::create and after destroy.
extern class StringTable* StringTable;

/// The first entry greater than n of a fixed list of 28 primes.
U32 getNextPrime(U32 n);
