#pragma once
// The debug block allocator: heap blocks framed by guard words and kept in
// one list, so that damage past either end of a block and the blocks still
// in use can be reported.  Only blocks taken through debugAlloc are listed;
// ordinary allocation goes to the C heap (memAlloc).
//
// Fresh and freed bytes are filled with the word 0xBAADF00D.  A damaged
// guard is reported ("!!! Memory allocation %i has a clobbered guard.") when
// the block is freed or when the list is validated.

#include "platform/types.h"

/// Null for size 0 or a size above 0xFFFFFFF (reported).
void* debugAlloc(std::size_t size);
void debugFree(void* block);
/// Size 0 frees; a null block allocates; a block already large enough is
/// returned unchanged.
void* debugRealloc(void* block, std::size_t size);

struct DebugMemoryStats
{
   U32 bytesInUse;
   U32 blocksInUse;
   U32 flaggedBytes;
   U32 flaggedBlocks;
   U32 allocCalls;
   U32 freeCalls;
};
DebugMemoryStats getDebugMemoryStats();

/// Prints the statistics (the script function DumpMemoryStats).
void dumpMemoryStats();
/// Checks both guards of every listed block; gives the number damaged.
U32 validateAllocatedMemory();
/// Flags every listed block, so later reports tell old blocks from new ones.
void flagAllocatedMemory();
