// scriptc FILE [OUT]: compiles a script to its compiled file, as the compile
// script function does.  OUT defaults to FILE + ".dso" (".edso" for editor
// scripts).  The compiler's messages go to standard error; the exit status is
// 1 when the script has syntax errors or nothing could be written, 2 on bad
// usage.
#include "console/ast.h"
#include "console/codeBlock.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool readWholeFile(const char* path, std::string& text)
{
   FILE* file = std::fopen(path, "rb");
   if (!file)
      return false;
   char chunk[65536];
   size_t n;
   while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
      text.append(chunk, n);
   bool ok = !std::ferror(file);
   std::fclose(file);
   return ok;
}

std::string defaultOutputName(const char* script)
{
   const char* dot = strFindCharConst(script, '.');
   bool editor = dot && (strCompareNoCase(dot, ".ed.cs") == 0 || strCompareNoCase(dot, ".ed.gui") == 0);
   return std::string(script) + (editor ? ".edso" : ".dso");
}

} // namespace

int main(int argc, char** argv)
{
   if (argc < 2 || argc > 3)
   {
      std::fprintf(stderr, "usage: scriptc FILE [OUT]\n");
      return 2;
   }
   // Console output is the compiler's report: send all of it to stderr.
   dup2(STDERR_FILENO, STDOUT_FILENO);

   const char* script = argv[1];
   std::string text;
   if (!readWholeFile(script, text))
   {
      std::fprintf(stderr, "compile: invalid script file %s.\n", script);
      return 1;
   }
   std::string out = argc == 3 ? argv[2] : defaultOutputName(script);

   StringTable::create();
   registerDefaultScriptGrammar();
   CodeBlock* unit = new CodeBlock;
   bool ok = unit->compile(out.c_str(), script, text.c_str());
   delete unit;
   if (!ok && !gSyntaxError)
      std::fprintf(stderr, "scriptc: cannot write %s\n", out.c_str());
   StringTable::destroy();
   return ok ? 0 : 1;
}
