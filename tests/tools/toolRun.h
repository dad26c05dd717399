#pragma once
// Running a tool of the build (build/.../tools/NAME) from a test: its exit
// status and what it wrote to one of its output streams.

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ToolRun
{
   int status;
   std::string output; ///< what the tool wrote to the stream asked for
};

enum class ToolOutput
{
   Errors, ///< standard error
   Listing ///< standard output
};

inline ToolRun runTool(const char* tool, const std::string& arguments,
                       ToolOutput output = ToolOutput::Errors)
{
   const std::string command = std::string(GAME_BINARY_DIR) + "/tools/" + tool + " " + arguments +
                               (output == ToolOutput::Errors ? " 2>&1 1>/dev/null" : " 2>/dev/null");
   FILE* pipe = popen(command.c_str(), "r");
   ToolRun run{-1, ""};
   char chunk[512];
   size_t n;
   while ((n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
      run.output.append(chunk, n);
   const int status = pclose(pipe);
   run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   return run;
}

inline void writeFile(const std::string& path, const char* text)
{
   FILE* f = std::fopen(path.c_str(), "wb");
   std::fputs(text, f);
   std::fclose(f);
}
