#include "core/stringTable.h"

#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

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

/// Chooses a string's chain (hashString's values are fixed for the other
/// tables that use it, not for this one's chains).  hashString shifts by one bit per character,
/// so names that differ only in their last characters (array variables
/// "%mark1" to "%mark9999", numbered objects) share few values and crowd a
/// handful of chains; this one mixes every byte into every bit.  Case
/// variants must share a chain, so every byte goes in with its 0x20 bit set,
/// which makes 'A'-'Z' their lower-case letters (it also pairs a few other
/// bytes, '@' with '`' and the like, which costs a text compare at most).
/// The bytes go in eight at a time; the last (partial) word is the string's
/// last eight bytes, or its bytes alone when it is shorter.
[[gnu::always_inline]] inline U32 bucketHash(const char* s, U32 length)
{
   const U64 multiplier = 0x9E3779B97F4A7C15ull;
   auto foldCase = [](U64 word) { return word | 0x2020202020202020ull; };
   U64 h = (U64(length) + 1) * multiplier;
   U32 at = 0;
   for (; at + 8 <= length; at += 8)
   {
      U64 word;
      std::memcpy(&word, s + at, 8);
      h = (h ^ foldCase(word)) * multiplier;
      h ^= h >> 29;
   }
   if (at < length)
   {
      // A short string's bytes in place, from loads that may overlap: a
      // byte read twice lands where it was, so the word is the same.
      U64 word;
      if (length >= 8)
         std::memcpy(&word, s + length - 8, 8);
      else if (length >= 4)
      {
         U32 first, last;
         std::memcpy(&first, s, 4);
         std::memcpy(&last, s + length - 4, 4);
         word = U64(first) | U64(last) << (8 * (length - 4));
      }
      else
         word = U64(U8(s[0])) | U64(U8(s[length / 2])) << (8 * (length / 2)) |
                U64(U8(s[length - 1])) << (8 * (length - 1));
      h = (h ^ foldCase(word)) * multiplier;
   }
   h ^= h >> 33;
   h *= 0xFF51AFD7ED558CCDull;
   h ^= h >> 33;
   return U32(h);
}

/// Whether a node holds s (of the given length and bucket hash), or a case
/// variant of it when case does not count.  Case variants have the same
/// length, and most matches are exact.
template <class Node>
bool nodeMatches(const Node* node, const char* s, U32 length, U32 hash, bool caseSens)
{
   if (node->hash != hash || node->length != length)
      return false;
   if (std::memcmp(node->text(), s, length) == 0)
      return true;
   return !caseSens && strCompareNoCaseN(node->text(), s, length) == 0;
}

/// Room is taken in blocks of this size; a longer text gets a block of its own.
constexpr U32 RoomBlockSize = 16384;

const U32 primes[28] = {
   53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
   6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
   786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
   100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u,
};

} // namespace

StringTable::ElementName StringTable::sNoElements[1] = {};
U32 StringTable::sGeneration = 0;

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

StringTable::StringTable()
    : mNumBuckets(29), mItemCount(0), mBlocks(nullptr), mRoom(nullptr), mRoomLeft(0),
      mElements(sNoElements), mElementMask(0), mElementCount(0)
{
   mBuckets = static_cast<Node**>(memAlloc(mNumBuckets * sizeof(Node*)));
   if (!mBuckets)
   {
      printToStdout("Fatal: out of memory creating the string table\n");
      std::abort();
   }
   memFill(mBuckets, 0, mNumBuckets * sizeof(Node*));
   EmptyString = insert("");
   sGeneration++;
}

StringTable::~StringTable()
{
   memFree(mBuckets);
   mBuckets = nullptr;
   while (mBlocks)
   {
      RoomBlock* previous = mBlocks->previous;
      memFree(mBlocks);
      mBlocks = previous;
   }
   if (mElements != sNoElements)
      memFree(mElements);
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

void* StringTable::takeRoomBlock(U32 size)
{
   // What is left of the block in use stays unused; a text longer than a
   // block gets one of its own, and the block in use keeps its room.
   const bool own = size > RoomBlockSize - sizeof(RoomBlock);
   const U32 blockSize = own ? U32(sizeof(RoomBlock)) + size : RoomBlockSize;
   RoomBlock* block = static_cast<RoomBlock*>(memAlloc(blockSize));
   if (!block)
   {
      printToStdout("Fatal: out of memory growing the string table's text room\n");
      std::abort();
   }
   block->previous = mBlocks;
   mBlocks = block;
   char* room = reinterpret_cast<char*>(block + 1);
   if (own)
      return room;
   mRoom = room + size;
   mRoomLeft = blockSize - U32(sizeof(RoomBlock)) - size;
   return room;
}

StringTableEntry StringTable::insert(const char* s, bool caseSens)
{
   const U32 length = U32(strLength(s));
   const U32 hash = bucketHash(s, length);
   Node** walk = &mBuckets[hash % mNumBuckets];
   for (; *walk; walk = &(*walk)->next)
      if (nodeMatches(*walk, s, length, hash, caseSens))
         return (*walk)->text();

   const U32 size = (U32(sizeof(Node)) + length + 1 + 7) & ~7u;
   Node* node;
   if (size <= mRoomLeft)
   {
      node = reinterpret_cast<Node*>(mRoom);
      mRoom += size;
      mRoomLeft -= size;
   }
   else
      node = static_cast<Node*>(takeRoomBlock(size));
   node->next = nullptr;
   node->hash = hash;
   node->length = length;
   char* copy = reinterpret_cast<char*>(node + 1);
   memCopy(copy, s, length + 1);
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
   const U32 length = U32(strLength(s));
   const U32 hash = bucketHash(s, length);
   for (Node* n = mBuckets[hash % mNumBuckets]; n; n = n->next)
      if (nodeMatches(n, s, length, hash, caseSens))
         return n->text();
   return nullptr;
}

StringTableEntry StringTable::lookupn(const char* s, S32 len, bool caseSens)
{
   if (len < 0)
      return nullptr;
   // A terminator within the first len characters: no stored string (which
   // holds none) is that long and equal to them.
   if (std::memchr(s, 0, std::size_t(len)))
      return nullptr;
   const U32 length = U32(len);
   const U32 hash = bucketHash(s, length);
   for (Node* n = mBuckets[hash % mNumBuckets]; n; n = n->next)
      if (nodeMatches(n, s, length, hash, caseSens))
         return n->text();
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
      Node** head = &mBuckets[all->hash % newBucketCount];
      all->next = *head;
      *head = all;
      all = next;
   }
}

StringTableEntry StringTable::addElement(StringTableEntry prefix, S32 index, bool& exact)
{
   // The name as the interpreter spells it: the prefix, then "%d" of index.
   const U32 prefixLength = lengthOf(prefix);
   char digits[12];
   U32 digitCount = 0;
   U32 magnitude = index < 0 ? 0u - U32(index) : U32(index);
   do
   {
      digits[digitCount++] = char('0' + magnitude % 10);
      magnitude /= 10;
   } while (magnitude);
   if (index < 0)
      digits[digitCount++] = '-';
   char stack[128];
   const U32 nameLength = prefixLength + digitCount;
   char* text = nameLength < sizeof(stack) ? stack : static_cast<char*>(memAlloc(nameLength + 1));
   memCopy(text, prefix, prefixLength);
   for (U32 i = 0; i < digitCount; ++i)
      text[prefixLength + i] = digits[digitCount - 1 - i];
   text[nameLength] = 0;
   const StringTableEntry name = insert(text);
   exact = std::memcmp(name, text, nameLength) == 0;
   if (text != stack)
      memFree(text);

   // Half full at most; past a million names (a script numbering without
   // end) the remembered ones are dropped rather than the table grown.
   enum { InitialSlots = 1024, MaxSlots = 1 << 21 };
   if ((mElementCount + 1) * 2 > mElementMask + 1)
   {
      const U32 oldSlots = mElementMask + 1;
      ElementName* const old = mElements;
      U32 slots = old == sNoElements ? U32(InitialSlots) : oldSlots * 2;
      const bool keep = slots <= MaxSlots;
      if (!keep)
         slots = oldSlots;
      mElements = static_cast<ElementName*>(memAlloc(slots * sizeof(ElementName)));
      memFill(mElements, 0, slots * sizeof(ElementName));
      mElementMask = slots - 1;
      mElementCount = 0;
      if (keep && old != sNoElements)
      {
         for (U32 i = 0; i < oldSlots; ++i)
         {
            if (!old[i].prefix)
               continue;
            U32 slot = elementSlot(old[i].prefix, old[i].index) & mElementMask;
            while (mElements[slot].prefix)
               slot = (slot + 1) & mElementMask;
            mElements[slot] = old[i];
            ++mElementCount;
         }
      }
      if (old != sNoElements)
         memFree(old);
   }
   U32 slot = elementSlot(prefix, index) & mElementMask;
   while (mElements[slot].prefix)
      slot = (slot + 1) & mElementMask;
   mElements[slot] = {prefix, name, index, exact};
   ++mElementCount;
   return name;
}
