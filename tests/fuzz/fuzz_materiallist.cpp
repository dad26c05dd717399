// Any bytes as a material list: a refused counted list leaves the list
// empty; an accepted one holds file names only, each with an empty texture,
// and writes and reads back to the same names.
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/materialList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (StringTable::create(), true);
   (void)started;
   if (size > 1 << 16)
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   MaterialList list;
   list.addMaterial("left over");
   const bool counted = size > 0 && data[0] == 1;
   if (!list.read(stream))
   {
      if (!list.empty())
         abort();
      return 0;
   }
   if (list.size() > size)
      abort();
   for (U32 i = 0; i < list.size(); ++i)
   {
      const char* name = list.getMaterialName(i);
      if (std::strchr(name, '/') || std::strchr(name, '\\') || list.getMaterial(i))
         abort();
      if (counted && std::strlen(name) > 255)
         abort();
   }

   // Names of a counted list survive a round trip unless they ended in a
   // folder separator (the empty name a read refuses).
   bool anyEmpty = false;
   for (U32 i = 0; i < list.size(); ++i)
      anyEmpty |= list.getMaterialName(i)[0] == 0;
   std::vector<U8> out(size * 2 + 16);
   MemStream writer(U32(out.size()), out.data(), false, true);
   if (!list.write(writer))
      abort();
   MaterialList again;
   MemStream reader(writer.getPosition(), out.data(), true, false);
   if (again.read(reader) == anyEmpty)
      abort();
   if (!anyEmpty)
   {
      if (again.size() != list.size())
         abort();
      for (U32 i = 0; i < list.size(); ++i)
         if (std::strncmp(again.getMaterialName(i), list.getMaterialName(i), 255) != 0)
            abort();
   }
   return 0;
}
