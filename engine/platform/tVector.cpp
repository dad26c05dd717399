#include "platform/tVector.h"

#include <cstdlib>

bool resizeVectorStorage(U32* capacity, U32* count, void** array, U32 newCount, U32 elementSize)
{
   if (newCount == 0)
   {
      memFree(*array);
      *array = nullptr;
      *capacity = 0;
      *count = 0;
      return true;
   }
   if (newCount > U32_MAX - 15)
   {
      // The capacity would not fit in 32 bits; treat it like exhausted memory.
      printToStdout("Fatal: a vector cannot hold %u elements\n", newCount);
      std::abort();
   }
   U32 blocks = (newCount + 15) / 16;
   U32 newCapacity = blocks * 16;
   if (newCapacity != *capacity || !*array)
   {
      std::size_t bytes = std::size_t(newCapacity) * elementSize;
      void* grown = *array ? memRealloc(*array, bytes) : memAlloc(bytes);
      if (!grown)
      {
         // Out of memory is not recoverable for an engine container.
         printToStdout("Fatal: out of memory growing a vector to %u elements\n", newCapacity);
         std::abort();
      }
      *array = grown;
      *capacity = newCapacity;
   }
   *count = newCount;
   return true;
}
