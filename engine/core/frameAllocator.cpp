/*
 * Hands out scratch from one arena by moving a mark up, and from the heap when the rest of the
 * arena is too small. init must run first, since alloc returns null without an arena. Heap blocks
 * are recorded with the current mark and a rising sequence number, and freeSysAllocs releases
 * those that a test selects: setWaterMark tests the mark, restoreScope the sequence, and destroy
 * takes them all.
 */
#include "core/frameAllocator.h"

#include "platform/platform.h"
#include "platform/tVector.h"

#include <cstdlib>

U8* FrameAllocator::smBuffer = nullptr;
U32 FrameAllocator::smWaterMark = 0;
U32 FrameAllocator::smHighWaterMark = 0;
U32 FrameAllocator::smMaxAllocation = 0;
U64 FrameAllocator::smNextSequence = 0;

namespace {

// Heap blocks taken beyond the arena, in the order they were taken.  Whatever
// is still held at process exit is freed then.
struct SysAllocList
{
   Vector<FrameAllocator::SysAlloc> records;
   ~SysAllocList()
   {
      for (const FrameAllocator::SysAlloc& r : records)
         memFree(r.block);
   }
};
SysAllocList gSysAllocs;

template <class Doomed>
void freeSysAllocs(Doomed doomed)
{
   // Kept records move down over freed ones, so the list stays in order of taking.
   Vector<FrameAllocator::SysAlloc>& list = gSysAllocs.records;
   U32 kept = 0;
   for (U32 i = 0; i < list.size(); ++i)
   {
      if (doomed(list[i]))
         memFree(list[i].block);
      else
         list[kept++] = list[i];
   }
   list.setSize(kept);
}

} // namespace

void FrameAllocator::init()
{
   if (smBuffer)
      return;
   smBuffer = static_cast<U8*>(memAlloc(ArenaSize));
   if (!smBuffer)
   {
      printToStdout("Fatal: out of memory allocating the frame allocator's arena\n");
      std::abort();
   }
   smHighWaterMark = ArenaSize;
   smWaterMark = 0;
   smMaxAllocation = 0;
}

void FrameAllocator::destroy()
{
   if (!smBuffer)
      return;
   freeSysAllocs([](const SysAlloc&) { return true; });
   gSysAllocs.records.compact();
   memFree(smBuffer);
   smBuffer = nullptr;
   smHighWaterMark = 0;
   smWaterMark = 0;
}

void* FrameAllocator::alloc(U32 size)
{
   if (!smBuffer)
      return nullptr;
   // Rounds up in 64 bits: 13 becomes 20 and then 16, and a size near the U32 limit fails the test
   // below instead of wrapping to a low mark.
   U64 newMark = U64(smWaterMark) + ((U64(size) + Alignment - 1) & ~U64(Alignment - 1));
   if (newMark > smHighWaterMark)
   {
      void* block = memAlloc(size ? size : 1);
      if (!block)
      {
         printToStdout("Fatal: out of memory taking %u bytes of frame scratch\n", size);
         std::abort();
      }
      gSysAllocs.records.push_back(SysAlloc{block, smWaterMark, smNextSequence++});
      return block;
   }
   void* block = smBuffer + smWaterMark;
   smWaterMark = U32(newMark);
   // The peak covers the arena only; heap blocks do not raise it.
   if (smWaterMark > smMaxAllocation)
      smMaxAllocation = smWaterMark;
   return block;
}

void FrameAllocator::setWaterMark(U32 mark)
{
   // With a mark of 64, a block recorded at 64 is freed and one recorded at 56 is kept.
   freeSysAllocs([mark](const SysAlloc& r) { return r.waterMark >= mark; });
   smWaterMark = mark;
}

void FrameAllocator::restoreScope(U32 mark, U64 firstSequence)
{
   // A scope that began at sequence 5 frees blocks 5 and up and keeps 0 to 4, even if they share
   // its mark.
   freeSysAllocs([firstSequence](const SysAlloc& r) { return r.sequence >= firstSequence; });
   smWaterMark = mark;
}

U32 FrameAllocator::getSysAllocCount() { return gSysAllocs.records.size(); }
