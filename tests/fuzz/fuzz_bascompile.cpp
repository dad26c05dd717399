// Feeds arbitrary text to the compiler as a "bas" script.  Whatever it
// accepts must compile with matching size and emission passes, and the
// compiled file it writes must load back.
#include "console/basScanner.h"
#include "console/codeBlock.h"
#include "console/console.h"
#include "core/stringTable.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool sMismatch = false;

void watch(U32, const char* line)
{
   if (std::strcmp(line, "precompile size mismatch") == 0 ||
       std::strncmp(line, "CodeBlock::compile - precompile size mismatch", 46) == 0)
      sMismatch = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool ready = [] {
      std::freopen("/dev/null", "w", stdout);
      StringTable::create();
      registerDefaultScriptGrammar();
      registerBasScriptGrammar();
      Con::addOutputListener(watch);
      return true;
   }();
   (void)ready;
   std::string text(reinterpret_cast<const char*>(data), size);

   CodeBlock* unit = new CodeBlock;
   ByteBuffer bytes;
   if (unit->compileToBuffer("fuzz.bas", text.c_str(), bytes))
   {
      CodeBlock* loaded = new CodeBlock;
      if (!loaded->read("fuzz.bas", bytes.data() + 4, bytes.size() - 4))
         __builtin_trap();
      delete loaded;
   }
   delete unit;
   if (sMismatch)
      __builtin_trap();
   return 0;
}
