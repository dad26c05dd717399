// Feeds arbitrary bytes to the compiled-script loader (as the bytes after the
// version word).  The loader must refuse what it cannot use with one console
// error; it must never crash, hang or read out of bounds.
#include "console/codeBlock.h"
#include "core/stringTable.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool ready = [] {
      std::freopen("/dev/null", "w", stdout);  // console lines of refused files
      StringTable::create();
      return true;
   }();
   (void)ready;
   CodeBlock* unit = new CodeBlock;
   unit->read("fuzz.cs", data, U32(size));
   delete unit;
   return 0;
}
