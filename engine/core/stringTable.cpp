#include "core/stringTable.h"

#include "platform/platform.h"

#include <cstdlib>

class StringTable* StringTable = nullptr;
StringTableEntry StringTable::EmptyString = nullptr;

namespace {

// Entry b is the low 8 bits of f(b) * f(b), where f folds 'A'-'Z' to
// lower case and leaves every other byte alone.  Built once per process.
struct HashTable
{
   U8 table[256];
   HashTable()
   {
      for (U32 b = 0; b < 256; ++b)
      {
         U32 f = (b >= 'A' && b <= 'Z') ? b + 32 : b;
         table[b] = U8(f * f);
      }
   }
};

const U8* hashTable()
{
   static const HashTable instance;
   return instance.table;
}

bool namesEqual(const char* a, const char* b, bool caseSens)
{
   return caseSens ? strCompare(a, b) == 0 : strCompareNoCase(a, b) == 0;
}

const U32 primes[28] = {
   53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
   6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
   786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
   100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u,
};

} // namespace

U32 getNextPrime(U32 n)
{
   for (U32 p : primes)
      if (p > n)
         return p;
   return primes[27];
}

U32 StringTable::hashString(const char* s)
{
   const U8* t = hashTable();
   U32 h = 0;
   for (const U8* p = reinterpret_cast<const U8*>(s); *p; ++p)
      h = (h << 1) ^ t[*p];
   return h;
}

U32 StringTable::hashStringn(const char* s, S32 n)
{
   const U8* t = hashTable();
   U32 h = 0;
   for (const U8* p = reinterpret_cast<const U8*>(s); n > 0 && *p; ++p, --n)
      h = (h << 1) ^ t[*p];
   return h;
}

StringTable::StringTable() : mNumBuckets(29), mItemCount(0), mMempool(ChunkAllocator::MaxChunkSize)
{
   mBuckets = static_cast<Node**>(memAlloc(mNumBuckets * sizeof(Node*)));
   if (!mBuckets)
   {
      printToStdout("Fatal: out of memory creating the string table\n");
      std::abort();
   }
   memFill(mBuckets, 0, mNumBuckets * sizeof(Node*));
   EmptyString = insert("");
}

StringTable::~StringTable()
{
   memFree(mBuckets);
   mBuckets = nullptr;
}

void StringTable::create()
{
   // Inside the class, StringTable names the class; ::StringTable is the table.
   if (!::StringTable)
      ::StringTable = new class StringTable;
}

void StringTable::destroy()
{
   delete ::StringTable;
   ::StringTable = nullptr;
   EmptyString = nullptr;
}

StringTableEntry StringTable::insert(const char* s, bool caseSens)
{
   Node** walk = &mBuckets[hashString(s) % mNumBuckets];
   for (; *walk; walk = &(*walk)->next)
      if (namesEqual((*walk)->val, s, caseSens))
         return (*walk)->val;

   U32 len = U32(strLength(s)) + 1;
   Node* node = static_cast<Node*>(mMempool.alloc(sizeof(Node)));
   char* copy = static_cast<char*>(mMempool.alloc(len));
   memCopy(copy, s, len);
   node->val = copy;
   node->next = nullptr;
   *walk = node;  // chains keep insertion order

   if (++mItemCount > 2 * mNumBuckets)
      resize(4 * mNumBuckets - 1);
   return copy;
}

StringTableEntry StringTable::insertn(const char* s, S32 len, bool caseSens)
{
   // The scratch buffer holds 255 characters and the terminator: longer
   // requests are cut to 255 rather than written past the buffer.
   char scratch[256];
   if (len < 0)
      len = 0;
   if (len > 255)
      len = 255;
   S32 i = 0;
   for (; i < len && s[i]; ++i)
      scratch[i] = s[i];
   scratch[i] = 0;
   return insert(scratch, caseSens);
}

StringTableEntry StringTable::lookup(const char* s, bool caseSens)
{
   for (Node* n = mBuckets[hashString(s) % mNumBuckets]; n; n = n->next)
      if (namesEqual(n->val, s, caseSens))
         return n->val;
   return nullptr;
}

StringTableEntry StringTable::lookupn(const char* s, S32 len, bool caseSens)
{
   if (len < 0)
      return nullptr;
   for (Node* n = mBuckets[hashStringn(s, len) % mNumBuckets]; n; n = n->next)
   {
      bool same = caseSens ? strCompareN(n->val, s, std::size_t(len)) == 0
                           : strCompareNoCaseN(n->val, s, std::size_t(len)) == 0;
      if (same && strLength(n->val) == std::size_t(len))
         return n->val;
   }
   return nullptr;
}

void StringTable::resize(U32 newBucketCount)
{
   // Detach every node onto one list (in reverse walk order), then push each
   // onto the front of its new chain: every chain keeps the order in which
   // its nodes were met.
   Node* all = nullptr;
   for (U32 i = 0; i < mNumBuckets; ++i)
   {
      Node* n = mBuckets[i];
      while (n)
      {
         Node* next = n->next;
         n->next = all;
         all = n;
         n = next;
      }
   }
   Node** buckets = static_cast<Node**>(memRealloc(mBuckets, newBucketCount * sizeof(Node*)));
   if (!buckets)
   {
      printToStdout("Fatal: out of memory growing the string table to %u buckets\n", newBucketCount);
      std::abort();
   }
   mBuckets = buckets;
   mNumBuckets = newBucketCount;
   memFill(mBuckets, 0, newBucketCount * sizeof(Node*));
   while (all)
   {
      Node* next = all->next;
      Node** head = &mBuckets[hashString(all->val) % newBucketCount];
      all->next = *head;
      *head = all;
      all = next;
   }
}
