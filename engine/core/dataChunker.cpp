/*
 * Hands out memory from a linked list of chunks that is released only as a whole, and builds a
 * recycler of fixed-size items on top of it. Small requests share chunks, while one larger than
 * the chunk size gets a chunk to itself. The recycler takes returned items first and falls back on
 * the chunks.
 */
#include "core/dataChunker.h"

#include "platform/platform.h"

#include <cstdlib>

ChunkAllocator::ChunkAllocator(S32 chunkSize)
    : mChunkSize(chunkSize > MaxChunkSize ? MaxChunkSize : chunkSize)
{
}

ChunkAllocator::~ChunkAllocator() { freeBlocks(); }

ChunkAllocator::Chunk* ChunkAllocator::newChunk(U32 dataSize)
{
   Chunk* chunk = static_cast<Chunk*>(memAlloc(sizeof(Chunk)));
   U8* data = static_cast<U8*>(memAlloc(dataSize ? dataSize : 1));
   if (!chunk || !data)
   {
      printToStdout("Fatal: out of memory allocating a %u-byte chunk\n", dataSize);
      std::abort();
   }
   chunk->next = nullptr;
   chunk->data = data;
   chunk->used = 0;
   if (mLast)
      mLast->next = chunk;
   else
      mFirst = chunk;
   mLast = chunk;
   return chunk;
}

void* ChunkAllocator::alloc(U32 size)
{
   // Rounding up keeps the next block's offset in the chunk a multiple of Alignment.
   U32 aligned = (size + Alignment - 1) & ~U32(Alignment - 1);
   if (S64(size) > mChunkSize)
   {
      Chunk* big = newChunk(size);
      big->used = aligned;
      return big->data;
   }

   // Serve from the first chunk with room, looking at a bounded window of
   // chunks so that a long-lived allocator (the string table holds thousands
   // of chunks) never walks them all.  Chunks left with less than MinUseful
   // free bytes drop out of the window; what they waste is bounded.
   enum { Window = 8, MinUseful = 16 };
   // With 1000-byte chunks, one with 990 used is passed over, since 990 + 16 > 1000. Stopping at
   // the last chunk keeps the start linked to chunks appended later.
   while (mSearchStart && S64(mSearchStart->used) + MinUseful > mChunkSize &&
          mSearchStart->next)
      mSearchStart = mSearchStart->next;
   // The start is still null while only oversized chunks have been made.
   if (!mSearchStart)
      mSearchStart = mFirst;

   U32 looked = 0;
   for (Chunk* c = mSearchStart; c && looked < Window; c = c->next, ++looked)
   {
      if (S64(c->used) + size <= mChunkSize)
      {
         void* block = c->data + c->used;
         c->used += aligned;
         return block;
      }
   }
   // A full window without room moves on by one chunk, so repeated misses cannot get stuck on the
   // same eight.
   if (looked == Window)
      mSearchStart = mSearchStart->next;

   Chunk* chunk = newChunk(U32(mChunkSize));
   if (!mSearchStart)
      mSearchStart = chunk;
   void* block = chunk->data;
   chunk->used = aligned;
   return block;
}

void ChunkAllocator::freeBlocks()
{
   Chunk* c = mFirst;
   while (c)
   {
      Chunk* next = c->next;
      memFree(c->data);
      memFree(c);
      c = next;
   }
   mFirst = mLast = mSearchStart = nullptr;
}

// A freed item stores the list link in its own bytes, so it must be at least that big.
FreeListChunker::FreeListChunker(U32 itemSize)
    : mChunker(ChunkAllocator::MaxChunkSize),
      mItemSize(itemSize < sizeof(FreeItem) ? U32(sizeof(FreeItem)) : itemSize)
{
}

void* FreeListChunker::alloc()
{
   ++mItemCount;
   if (mFreeList)
   {
      FreeItem* item = mFreeList;
      mFreeList = item->next;
      return item;
   }
   return mChunker.alloc(mItemSize);
}

void FreeListChunker::free(void* item)
{
   FreeItem* freed = static_cast<FreeItem*>(item);
   freed->next = mFreeList;
   mFreeList = freed;
   // When the last live item returns, the chunks go too, and the list pointing into them must be
   // emptied.
   if (--mItemCount == 0)
   {
      mChunker.freeBlocks();
      mFreeList = nullptr;
   }
}
