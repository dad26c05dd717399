// Feeds arbitrary text to the compiler as a "bas" script.  Whatever it
// accepts must compile with matching size and emission passes, and the
// compiled file it writes must load back.
#include "fuzzCompile.h"

#include "console/basScanner.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool ready = (fuzzCompile::start(), registerBasScriptGrammar(), true);
   (void)ready;
   std::string text(reinterpret_cast<const char*>(data), size);

   fuzzCompile::compileAndLoad(text, "fuzz.bas");
   fuzzCompile::checkPasses();
   return 0;
}
