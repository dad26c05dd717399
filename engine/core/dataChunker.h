#pragma once
// ChunkAllocator hands out many small pointer-aligned (8-byte) blocks from chunks of at
// most 4096 bytes and frees them only all together.  Requests larger than the
// chunk size get a chunk of their own that is never used again.  Requests are
// served from the first chunk with room (within a small window of the oldest
// chunks that still have useful space), so space at the end of an older chunk
// is used before a new chunk is made.
//
// FreeListChunker adds a free list of fixed-size items on top.

#include "platform/types.h"

class ChunkAllocator
{
public:
   struct Chunk
   {
      Chunk* next;
      U8* data;
      U32 used;
   };

   enum { MaxChunkSize = 4096 };
   /// Blocks start at multiples of this offset inside their chunk: pointer
   /// alignment, since the records kept in chunks hold pointers.
   enum { Alignment = 8 };

   explicit ChunkAllocator(S32 chunkSize = MaxChunkSize);
   ~ChunkAllocator();
   ChunkAllocator(const ChunkAllocator&) = delete;
   ChunkAllocator& operator=(const ChunkAllocator&) = delete;

   void* alloc(U32 size);
   void freeBlocks();

   S32 getChunkSize() const { return mChunkSize; }
   const Chunk* getFirstChunk() const { return mFirst; }

private:
   Chunk* newChunk(U32 dataSize);

   Chunk* mFirst = nullptr;
   Chunk* mLast = nullptr;
   S32 mChunkSize;
   /// Start of the window of chunks that requests are served from.
   Chunk* mSearchStart = nullptr;
};

/// Fixed-size items on a ChunkAllocator with a free list.  Freed items are
/// reused first; when the last item handed out comes back, every chunk is
/// released.
class FreeListChunker
{
public:
   /// Items are at least pointer-sized: a free item holds the next free one.
   explicit FreeListChunker(U32 itemSize);

   void* alloc();
   void free(void* item);

   U32 getItemCount() const { return mItemCount; }
   const ChunkAllocator& getChunker() const { return mChunker; }

private:
   struct FreeItem
   {
      FreeItem* next;
   };

   ChunkAllocator mChunker;
   U32 mItemCount = 0;
   U32 mItemSize;
   FreeItem* mFreeList = nullptr;
};
