#pragma once
// FrameAllocator: the per-frame scratch allocator.
//
// One fixed arena of 131072 bytes with a watermark.  Scratch buffers are
// taken by moving the watermark up (8-byte steps) and given back by setting
// it back, normally through a FrameAllocatorMarker scope:
//
//   FrameAllocatorMarker marker;
//   UTF16* scratch = static_cast<UTF16*>(marker.alloc(bytes));
//   ...                                  // freed when marker goes out of scope
//
// A request that does not fit in the rest of the arena is served from the
// heap instead and recorded with the watermark current at that moment; the
// watermark does not move.  Setting the watermark back to w frees every such
// heap block recorded at w or above.
//
// A marker frees exactly the heap blocks taken while it was the innermost
// live marker or inside nested scopes, never those of an enclosing scope: an
// outer scope that overflowed the arena at watermark w and then opened a
// nested marker (also at w) keeps its block until its own scope ends.
//
// Main thread only; no lock.

#include "platform/types.h"

class FrameAllocator
{
public:
   enum : U32
   {
      ArenaSize = 0x20000,
      Alignment = 8,
   };

   /// A heap block taken beyond the arena.
   struct SysAlloc
   {
      void* block;
      U32 waterMark;  ///< the watermark when the block was taken
      U64 sequence;   ///< order of taking; markers free by it
   };

   /// Allocates the arena; a second call does nothing.
   static void init();
   /// Frees every heap block and the arena.  The peak use is kept.
   static void destroy();

   /// Scratch of at least size bytes; null only when there is no arena.
   static void* alloc(U32 size);

   static U32 getWaterMark() { return smWaterMark; }
   /// Sets the watermark back to mark, freeing every heap block taken at
   /// mark or above.
   static void setWaterMark(U32 mark);
   /// The arena size (0 before init).
   static U32 getHighWaterMark() { return smHighWaterMark; }
   /// The highest watermark reached since start.
   static U32 getMaxAllocation() { return smMaxAllocation; }

   /// Number of heap blocks currently held beyond the arena.
   static U32 getSysAllocCount();

private:
   friend class FrameAllocatorMarker;

   /// The sequence number the next heap block will get.
   static U64 nextSequence() { return smNextSequence; }
   /// Sets the watermark back to mark and frees the heap blocks taken since
   /// the sequence number firstSequence.
   static void restoreScope(U32 mark, U64 firstSequence);

   static U8* smBuffer;
   static U32 smWaterMark;
   static U32 smHighWaterMark;
   static U32 smMaxAllocation;
   static U64 smNextSequence;
};

/// A scope of frame-allocator use: it saves the watermark when created and
/// restores it, freeing its own heap fallbacks, when destroyed.
class FrameAllocatorMarker
{
public:
   FrameAllocatorMarker()
       : mSavedWaterMark(FrameAllocator::getWaterMark()),
         mFirstSequence(FrameAllocator::nextSequence())
   {
   }
   ~FrameAllocatorMarker() { FrameAllocator::restoreScope(mSavedWaterMark, mFirstSequence); }
   FrameAllocatorMarker(const FrameAllocatorMarker&) = delete;
   FrameAllocatorMarker& operator=(const FrameAllocatorMarker&) = delete;

   void* alloc(U32 size) { return FrameAllocator::alloc(size); }

private:
   U32 mSavedWaterMark;
   U64 mFirstSequence;
};
