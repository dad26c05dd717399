// Feeds arbitrary text to the script compiler.  Whatever it accepts must
// compile with matching size and emission passes, and the compiled file it
// writes must load back.
#include "fuzzCompile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool ready = (fuzzCompile::start(), true);
   (void)ready;
   std::string text(reinterpret_cast<const char*>(data), size);

   fuzzCompile::compileAndLoad(text, "fuzz.cs");

   CodeBlock* unit = new CodeBlock;
   unit->compileInMemory("fuzz.cs", text.c_str());
   delete unit;
   fuzzCompile::checkPasses();
   return 0;
}
