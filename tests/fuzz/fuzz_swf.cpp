// Any bytes as a Flash movie: loaded, instanced, played a few frames with
// input and displayed on the recording handlers, then played through by the
// cache precomputation and written to a cache.
#include "fuzzFlash.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   fuzzFlashStart();
   if (size > (256u << 10))
      return 0;
   gameswf::movie_definition* def = gameswf::create_movie_from_memory(data, U32(size));
   if (!def)
      return 0;
   fuzzFlashPlay(def);
   gameswf::precompute_cached_data(def);
   def->drop_ref();
   return 0;
}
