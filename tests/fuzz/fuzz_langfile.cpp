// Any bytes as a language file: load them, check every string is short and
// the count is bounded by the bytes, then save into memory and load back.
#include "core/langFile.h"
#include "core/memStream.h"
#include "platform/platform.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > 1 << 20)
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   LangFile lang("fuzz");
   if (!lang.load(&stream))
   {
      if (lang.getNumStrings() != 0)
         abort();
      return 0;
   }
   // Every record takes at least its length byte; the end adds one string.
   if (lang.getNumStrings() > size + 1)
      abort();
   for (U32 i = 0; i < lang.getNumStrings(); ++i)
      if (!lang.getString(i) || strLength(lang.getString(i)) > 255)
         abort();

   std::vector<U8> saved(size + lang.getNumStrings() + 1);
   MemStream out(U32(saved.size()), saved.data(), false, true);
   if (!lang.save(&out))
      abort();
   MemStream back(out.getPosition(), saved.data(), true, false);
   LangFile again;
   if (!again.load(&back) || again.getNumStrings() < lang.getNumStrings())
      abort();
   return 0;
}
