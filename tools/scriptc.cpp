// scriptc FILE [OUT]: compiles a script to its compiled file, as the compile
// script function does.  OUT defaults to FILE + ".dso" (".edso" for editor
// scripts).  The compiler's messages go to standard error; the exit status is
// 1 when the script has syntax errors or nothing could be written, 2 on bad
// usage.
#include "console/ast.h"
#include "console/basScanner.h"
#include "console/codeBlock.h"
#include "console/compiler.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void printToStderr(U32, const char* text) { std::fprintf(stderr, "%s\n", text); }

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

/// Compiled files go where asked: a relative name is taken from the working
/// folder, not the engine's user folder.
std::string absolutePath(const std::string& path)
{
   if (!path.empty() && path[0] == '/')
      return path;
   char cwd[4096];
   if (!getcwd(cwd, sizeof(cwd)))
      return path;
   return std::string(cwd) + "/" + path;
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
   // The compiler reports through the console: all of it goes to stderr.
   Con::addOutputListener(printToStderr);

   const char* script = argv[1];
   std::string text;
   if (!readWholeFile(script, text))
   {
      std::fprintf(stderr, "compile: invalid script file %s.\n", script);
      return 1;
   }
   std::string out = absolutePath(argc == 3 ? argv[2] : defaultOutputName(script));

   StringTable::create();
   registerDefaultScriptGrammar();
   registerBasScriptGrammar();
   // The output is the command line's to choose: the tool writes it itself
   // rather than through the game's writer, which keeps to the user folder.
   CodeBlock* unit = new CodeBlock;
   ByteBuffer bytes;
   bool ok = unit->compileToBuffer(script, text.c_str(), bytes);
   delete unit;
   if (ok)
   {
      FileStream file;
      ok = file.open(out.c_str(), FileStream::ModeWrite) && file.write(bytes.size(), bytes.data()) &&
           file.flush();
      if (!ok)
         std::fprintf(stderr, "scriptc: cannot write %s\n", out.c_str());
   }
   StringTable::destroy();
   return ok ? 0 : 1;
}
