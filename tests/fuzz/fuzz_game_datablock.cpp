// Any bytes as the datablock stream of a game datablock arriving at a
// client: the first byte picks the class, the rest is read by its
// unpackData, and the block is then preloaded as a client preloads it.
#include "console/console.h"
#include "core/bitStream.h"
#include "game/staticShape.h"
#include "sim/contextInterface.h"

#include "fuzzNet.h"

#include <cstdint>
#include <vector>

namespace {

void quiet(U32, const char*) {}

SimDataBlock* make(U8 kind)
{
   switch (kind % 5)
   {
   case 0: return new GameBaseData;
   case 1: return new ShapeBaseData;
   case 2: return new StaticShapeData;
   case 3: return new ScopeAlwaysShapeData;
   default: return new ContextDatablock;
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (startNetFuzzing(), Con::addOutputListener(quiet), true);
   (void)started;
   if (size == 0)
      return 0;

   std::vector<U8> bytes(data + 1, data + size);
   BitStream stream(bytes.data(), S32(bytes.size()));
   SimDataBlock* block = make(data[0]);
   block->unpackData(&stream);
   char error[SimDataBlock::PreloadErrorSize] = {};
   block->preload(false, error);
   delete block;
   return 0;
}
