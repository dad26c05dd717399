// Breaking into a debugger.
#include "platform/platformAssert.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// True when a tracer (a debugger) is attached to this process.
bool isDebuggerAttached()
{
   std::FILE* status = std::fopen("/proc/self/status", "re");
   if (!status)
      return false;
   char line[256];
   long tracer = 0;
   while (std::fgets(line, sizeof(line), status))
   {
      if (std::strncmp(line, "TracerPid:", 10) == 0)
      {
         tracer = std::strtol(line + 10, nullptr, 10);
         break;
      }
   }
   std::fclose(status);
   return tracer != 0;
}

} // namespace

void debugBreak()
{
   // Without a debugger the trap signal would end the process.
   if (isDebuggerAttached())
      std::raise(SIGTRAP);
}
