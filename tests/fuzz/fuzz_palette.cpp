// Any bytes as a RIFF palette and as a palette's stream form: a refused read
// leaves the palette as it was.
#include "core/memStream.h"
#include "dgl/gPalette.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > 1 << 16)
      return 0;
   std::vector<U8> bytes(data, data + size);
   GPalette palette;
   palette.setKind(7);
   palette.getColors()[5].set(1, 2, 3, 4);
   MemStream riff(U32(bytes.size()), bytes.data(), true, false);
   if (!palette.readRiffPalette(riff) &&
       (palette.getKind() != 7 || palette.getColor(5) != ColorI(1, 2, 3, 4)))
      abort();
   GPalette form;
   form.setKind(7);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   if (!form.read(stream) && form.getKind() != 7)
      abort();
   return 0;
}
