/*
 * Checks how the allocators place memory by comparing the addresses they return. ChunkAllocator
 * hands out pieces of larger chunks, and FreeListChunker reuses freed items of one size.
 */
#include "core/dataChunker.h"

#include <gtest/gtest.h>

namespace {

TEST(ChunkAllocator, BlocksAndOversizedChunks)
{
   ChunkAllocator big(10000);
   EXPECT_EQ(big.getChunkSize(), 4096);
   U8* own = static_cast<U8*>(big.alloc(5000));
   // The 600 allocations take 4800 bytes, more than one 4096-byte chunk, and none may land inside
   // the oversized block.
   for (int i = 0; i < 600; ++i)
   {
      U8* p = static_cast<U8*>(big.alloc(8));
      EXPECT_TRUE(p < own || p >= own + 5000);
   }

   ChunkAllocator small;
   U8* a = static_cast<U8*>(small.alloc(1));
   EXPECT_EQ(static_cast<U8*>(small.alloc(1)), a + 8);
   EXPECT_EQ(static_cast<U8*>(small.alloc(1)), a + 16);
   EXPECT_EQ(static_cast<U8*>(small.alloc(1)), a + 24);
}

TEST(ChunkAllocator, FillsOlderChunksBeforeMakingNew)
{
   ChunkAllocator pool;
   U8* first = static_cast<U8*>(pool.alloc(4000));
   U8* second = static_cast<U8*>(pool.alloc(200));  // no room left in the first chunk
   EXPECT_TRUE(second < first || second >= first + 4096);
   // The first chunk still has 96 bytes after the 4000, so these 50 go there although a newer
   // chunk exists.
   EXPECT_EQ(static_cast<U8*>(pool.alloc(50)), first + 4000);
}

TEST(FreeListChunker, ReusesItemsAndReleasesChunksWhenEmpty)
{
   FreeListChunker items(24);
   void* a = items.alloc();
   void* b = items.alloc();
   EXPECT_NE(a, b);
   items.free(a);
   EXPECT_EQ(items.alloc(), a);  // the freed item comes back first
   EXPECT_EQ(items.getItemCount(), 2u);

   items.free(a);
   items.free(b);
   EXPECT_EQ(items.getItemCount(), 0u);
   EXPECT_EQ(items.getChunker().getFirstChunk(), nullptr);
   // With its chunks released, the list must not hand out an old item, so this allocation needs a
   // new chunk.
   EXPECT_NE(items.alloc(), nullptr);
   EXPECT_NE(items.getChunker().getFirstChunk(), nullptr);
}

} // namespace
