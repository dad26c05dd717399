// The debug block allocator.
//
// A block is one raw heap allocation laid out as
//
//   [BlockHeader, ending in the head guard][the caller's bytes, padded to a
//   multiple of 4][tail guard]
//
// The header is a multiple of 16 bytes so the caller's bytes keep the heap's
// alignment.  The padding after the caller's bytes keeps the fill pattern and
// is checked with the tail guard, so even a single byte written past the end
// is caught.  Blocks form one doubly linked list in allocation order; list and
// statistics are guarded by one mutex, since blocks may be taken and freed on
// any thread.
#include "platform/platformMemory.h"

#include "platform/platform.h"
#include "platform/platformLog.h"
#include "platform/platformMutex.h"

namespace {

constexpr U32 GuardWord = 0xDEADBEEF;
constexpr U32 FillWord = 0xBAADF00D;
constexpr std::size_t MaxBlockSize = 0xFFFFFFF;
constexpr U32 MaxPathWords = 7;

struct BlockHeader
{
   BlockHeader* prev;
   BlockHeader* next;
   U32 number;      ///< the allocation-call count when the block was made
   U32 size;        ///< the size asked for
   U32 flagged;     ///< set by flagAllocatedMemory
   U32 pathLength;  ///< entries of path in use; this platform records none
   void* path[MaxPathWords];
   U32 reserved;
   U32 headGuard;
};
static_assert(sizeof(BlockHeader) % 16 == 0, "the caller's bytes keep the heap's alignment");

struct DebugHeap
{
   BlockHeader* first = nullptr;
   BlockHeader* last = nullptr;
   DebugMemoryStats stats = {};
};
DebugHeap gHeap;

PlatformMutex* heapMutex()
{
   static PlatformMutex* mutex = mutexCreate();
   return mutex;
}

U32 roundedSize(U32 size) { return (size + 3u) & ~3u; }

U8* userBytes(BlockHeader* header) { return reinterpret_cast<U8*>(header + 1); }

BlockHeader* headerOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

void fillPattern(U8* bytes, std::size_t count)
{
   for (std::size_t i = 0; i < count; i += 4)
   {
      U32 word = FillWord;
      memCopy(bytes + i, &word, count - i < 4 ? count - i : 4);
   }
}

/// The tail guard and the padding before it are intact, and so is the head guard.
bool guardsIntact(BlockHeader* header)
{
   if (header->headGuard != GuardWord)
      return false;
   U8* bytes = userBytes(header);
   U32 rounded = roundedSize(header->size);
   for (U32 i = header->size; i < rounded; ++i)
   {
      U32 word = FillWord;
      if (bytes[i] != reinterpret_cast<const U8*>(&word)[i & 3])
         return false;
   }
   U32 tail;
   memCopy(&tail, bytes + rounded, sizeof(tail));
   return tail == GuardWord;
}

void reportClobbered(BlockHeader* header)
{
   Log::errorf("!!! Memory allocation %i has a clobbered guard.", S32(header->number));
}

} // namespace

void* debugAlloc(std::size_t size)
{
   if (size == 0)
      return nullptr;
   if (size > MaxBlockSize)
   {
      Log::errorf("!!! Memory allocation size %i is too large.", S32(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
      return nullptr;
   }
   U32 rounded = roundedSize(U32(size));
   std::size_t total = sizeof(BlockHeader) + rounded + sizeof(U32);
   BlockHeader* header = static_cast<BlockHeader*>(memAllocRaw(total));
   if (!header)
   {
      Log::errorf("!!! Failed to allocate %i bytes.", S32(total));
      return nullptr;
   }
   memFill(header, 0, sizeof(BlockHeader));

   mutexLock(heapMutex(), true);
   header->prev = gHeap.last;
   header->next = nullptr;
   if (gHeap.last)
      gHeap.last->next = header;
   else
      gHeap.first = header;
   gHeap.last = header;
   header->number = gHeap.stats.allocCalls++;
   gHeap.stats.blocksInUse++;
   gHeap.stats.bytesInUse += U32(size);
   mutexUnlock(heapMutex());

   header->size = U32(size);
   header->headGuard = GuardWord;
   U8* bytes = userBytes(header);
   fillPattern(bytes, rounded);
   U32 tail = GuardWord;
   memCopy(bytes + rounded, &tail, sizeof(tail));
   return bytes;
}

void debugFree(void* block)
{
   if (!block)
      return;
   BlockHeader* header = headerOf(block);
   if (!guardsIntact(header))
      reportClobbered(header);

   mutexLock(heapMutex(), true);
   if (header->prev)
      header->prev->next = header->next;
   else
      gHeap.first = header->next;
   if (header->next)
      header->next->prev = header->prev;
   else
      gHeap.last = header->prev;
   gHeap.stats.freeCalls++;
   gHeap.stats.blocksInUse--;
   gHeap.stats.bytesInUse -= header->size;
   if (header->flagged)
   {
      gHeap.stats.flaggedBlocks--;
      gHeap.stats.flaggedBytes -= header->size;
   }
   mutexUnlock(heapMutex());

   fillPattern(reinterpret_cast<U8*>(header),
               sizeof(BlockHeader) + roundedSize(header->size) + sizeof(U32));
   memFreeRaw(header);
}

void* debugRealloc(void* block, std::size_t size)
{
   if (size == 0)
   {
      debugFree(block);
      return nullptr;
   }
   if (!block)
      return debugAlloc(size);
   U32 oldSize = headerOf(block)->size;
   if (oldSize >= size)
      return block;
   void* grown = debugAlloc(size);
   if (!grown)
      return nullptr;
   memCopy(grown, block, oldSize);
   debugFree(block);
   return grown;
}

DebugMemoryStats getDebugMemoryStats()
{
   mutexLock(heapMutex(), true);
   DebugMemoryStats stats = gHeap.stats;
   mutexUnlock(heapMutex());
   return stats;
}

void dumpMemoryStats()
{
   DebugMemoryStats stats = getDebugMemoryStats();
   char size[64];
   formatByteSize(size, sizeof(size), stats.bytesInUse);
   Log::printf("> %s in %i allocations", size, S32(stats.blocksInUse));
   Log::printf("> %i flagged, %i unflagged", S32(stats.flaggedBlocks),
               S32(stats.blocksInUse - stats.flaggedBlocks));
   Log::printf("> %i alloc calls, %i free calls", S32(stats.allocCalls), S32(stats.freeCalls));
}

U32 validateAllocatedMemory()
{
   U32 damaged = 0;
   mutexLock(heapMutex(), true);
   for (BlockHeader* header = gHeap.first; header; header = header->next)
   {
      if (!guardsIntact(header))
      {
         reportClobbered(header);
         ++damaged;
      }
   }
   mutexUnlock(heapMutex());
   return damaged;
}

void flagAllocatedMemory()
{
   mutexLock(heapMutex(), true);
   for (BlockHeader* header = gHeap.first; header; header = header->next)
   {
      if (header->flagged)
         continue;
      header->flagged = 1;
      gHeap.stats.flaggedBlocks++;
      gHeap.stats.flaggedBytes += header->size;
   }
   mutexUnlock(heapMutex());
}
