#pragma once
// What the fuzz targets that feed text to the compiler share: start-up, a
// watch for the compiler's size-pass mismatch, and a compile whose compiled
// file must load back.

#include "console/codeBlock.h"
#include "console/console.h"
#include "core/stringTable.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace fuzzCompile {

inline bool sMismatch = false;

inline void watch(U32, const char* line)
{
   // The compiler's own lines, not error contexts that quote the script.
   if (std::strcmp(line, "precompile size mismatch") == 0 ||
       std::strncmp(line, "CodeBlock::compile - precompile size mismatch", 46) == 0)
      sMismatch = true;
}

/// Silences the console's standard output, starts the string table and the
/// default grammar, and starts watching the console.
inline void start()
{
   std::freopen("/dev/null", "w", stdout);
   StringTable::create();
   registerDefaultScriptGrammar();
   Con::addOutputListener(watch);
}

/// Compiles text to a compiled file; one that compiled must load back.
inline void compileAndLoad(const std::string& text, const char* fileName)
{
   CodeBlock* unit = new CodeBlock;
   ByteBuffer bytes;
   if (unit->compileToBuffer(fileName, text.c_str(), bytes))
   {
      CodeBlock* loaded = new CodeBlock;
      if (!loaded->read(fileName, bytes.data() + 4, bytes.size() - 4))
         __builtin_trap();
      delete loaded;
   }
   delete unit;
}

/// Stops the run when the size and emission passes disagreed.
inline void checkPasses()
{
   if (sMismatch)
      __builtin_trap();
}

} // namespace fuzzCompile
