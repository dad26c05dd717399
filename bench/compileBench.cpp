// Compile speed against Lua's compiler.  Generates a 20,000-line script and a
// Lua script of the same shape (functions with loops, conditions, arithmetic,
// concatenation and calls), then times compiling ours to a compiled file in
// memory against `luac5.4 -p` (parse and compile, no output) on the Lua one.
// luac runs as a process, so its time on an empty file is subtracted.  Both
// sides are measured in CPU time (best of several runs), which a busy machine
// disturbs less than wall time.
//
//   bench_compile [LINES [RUNS]]   (needs luac5.4: scripts/deps.sh --bench)
//   bench_compile --repeat FILE N  (compiles FILE N times: for profiling)
#include "console/codeBlock.h"
#include "core/stringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double processCpuSeconds()
{
   timespec t;
   clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
   return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double childrenCpuSeconds()
{
   rusage usage;
   getrusage(RUSAGE_CHILDREN, &usage);
   return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void generate(int lines, std::string& script, std::string& lua)
{
   for (int f = 0; script.size() == 0 || lines > 0; ++f, lines -= 12)
   {
      char buffer[1024];
      std::snprintf(buffer, sizeof(buffer),
                    "function bench_f%d(%%a, %%b)\n"
                    "{\n"
                    "   %%sum = 0;\n"
                    "   for (%%i = 0; %%i < %%a; %%i++)\n"
                    "   {\n"
                    "      if (%%i %% 3 == %d)\n"
                    "         %%sum = %%sum + %%i * 2.5 - helper(%%b, \"text%d\");\n"
                    "      else\n"
                    "         %%sum = %%sum @ \"x\" SPC %%b.name;\n"
                    "   }\n"
                    "   return %%sum;\n"
                    "}\n",
                    f, f % 3, f);
      script += buffer;
      std::snprintf(buffer, sizeof(buffer),
                    "function bench_f%d(a, b)\n"
                    "   local sum = 0\n"
                    "   for i = 0, a - 1 do\n"
                    "      --\n"
                    "      if i %% 3 == %d then\n"
                    "         sum = sum + i * 2.5 - helper(b, \"text%d\")\n"
                    "      else\n"
                    "         sum = sum .. \"x\" .. \" \" .. b.name\n"
                    "      end\n"
                    "      --\n"
                    "   end\n"
                    "   return sum\n"
                    "end\n",
                    f, f % 3, f);
      lua += buffer;
   }
}

/// Best CPU time of several runs of a program on a file, in seconds.
double timeProcess(const char* program, const char* option, const std::string& file, int runs)
{
   double best = 1e9;
   for (int i = 0; i < runs; ++i)
   {
      double before = childrenCpuSeconds();
      pid_t child = fork();
      if (child == 0)
      {
         execlp(program, program, option, file.c_str(), static_cast<char*>(nullptr));
         _exit(127);
      }
      int status = 0;
      if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
          WEXITSTATUS(status) != 0)
         return -1;
      best = std::min(best, childrenCpuSeconds() - before);
   }
   return best;
}

/// Compiles one file `times` times and exits: the process measurement, and a
/// loop to profile.
int compileFile(const char* path, int times)
{
   FILE* in = std::fopen(path, "rb");
   if (!in)
      return 1;
   std::string text;
   char chunk[65536];
   size_t n;
   while ((n = std::fread(chunk, 1, sizeof(chunk), in)) > 0)
      text.append(chunk, n);
   std::fclose(in);
   StringTable::create();
   registerDefaultScriptGrammar();
   for (int i = 0; i < times; ++i)
   {
      CodeBlock unit;
      ByteBuffer out;
      if (!unit.compileToBuffer(path, text.c_str(), out) && !text.empty())
         return 1;
   }
   return 0;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc == 3 && std::string(argv[1]) == "--once")
      return compileFile(argv[2], 1);
   if (argc == 4 && std::string(argv[1]) == "--repeat")
      return compileFile(argv[2], std::atoi(argv[3]));
   const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
   std::string script, lua;
   generate(lines, script, lua);

   StringTable::create();
   registerDefaultScriptGrammar();

   const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
   double best = 1e9;
   U32 bytes = 0;
   for (int i = 0; i < runs; ++i)
   {
      CodeBlock unit;
      ByteBuffer out;
      double start = processCpuSeconds();
      if (!unit.compileToBuffer("bench.cs", script.c_str(), out))
      {
         std::fprintf(stderr, "the generated script did not compile\n");
         return 1;
      }
      best = std::min(best, processCpuSeconds() - start);
      bytes = out.size();
   }
   std::printf("script: %d lines, %zu bytes; compiled file %u bytes\n", lines, script.size(), bytes);
   std::printf("compile:    %8.3f ms CPU (best of %d, in process)\n", best * 1e3, runs);

   char dir[] = "/tmp/compileBenchXXXXXX";
   if (!mkdtemp(dir))
      return 1;
   std::string luaFile = std::string(dir) + "/bench.lua";
   std::string scriptFile = std::string(dir) + "/bench.cs";
   std::string emptyFile = std::string(dir) + "/empty";
   FILE* out = std::fopen(luaFile.c_str(), "w");
   std::fwrite(lua.data(), 1, lua.size(), out);
   std::fclose(out);
   out = std::fopen(scriptFile.c_str(), "w");
   std::fwrite(script.data(), 1, script.size(), out);
   std::fclose(out);
   std::fclose(std::fopen(emptyFile.c_str(), "w"));

   // Our compiler in a process of its own, like luac: start-up subtracted.
   const double ours = timeProcess(argv[0], "--once", scriptFile, runs);
   const double oursStartup = timeProcess(argv[0], "--once", emptyFile, runs);
   double luac = timeProcess("luac5.4", "-p", luaFile, runs);
   double startup = timeProcess("luac5.4", "-p", emptyFile, runs);
   std::system((std::string("rm -rf ") + dir).c_str());
   if (ours > 0 && oursStartup > 0)
      std::printf("compile:    %8.3f ms CPU (in a process of its own, start-up %.3f ms)\n",
                  (ours - oursStartup) * 1e3, oursStartup * 1e3);
   if (luac < 0 || startup < 0)
   {
      std::printf("luac5.4 not available (scripts/deps.sh --bench installs it)\n");
      return 0;
   }
   const double luacWork = std::max(luac - startup, 1e-9);
   std::printf("luac5.4 -p: %8.3f ms CPU (process %.3f ms, startup %.3f ms)\n", luacWork * 1e3,
               luac * 1e3, startup * 1e3);
   std::printf("ratio compile / luac: %.2f in process, %.2f as processes (target: at most 1)\n",
               best / luacWork, std::max(ours - oursStartup, 1e-9) / luacWork);
   return 0;
}
