// The process entry of `game`.
//
// The program's two static objects are made before main runs, in this order:
// the game interface (which thereby becomes `Game`) and the network
// interface.  main prepares the argument list and hands over to the platform
// entry, which returns when the game has shut down.
#include "app/demoGame.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformSystem.h"
#include "platformSDL/platformInit.h"
#include "sim/netInterface.h"

#include <cstdio>

namespace {

DemoGame sGame;
NetInterface sNetInterface;

/// Every console line goes to standard output as well.
void printConsoleLine(U32, const char* text)
{
   std::fputs(text, stdout);
   std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
   // A launch by the desktop's file manager passes a process serial number
   // ("-psn..."): the game then sees only the program name.
   if (argc >= 2 && strCompareN(argv[1], "-psn", 4) == 0)
      argc = 1;

   std::setvbuf(stdout, nullptr, _IOLBF, 0);
   Con::addOutputListener(printConsoleLine);
   setConsoleEchoStream(stdout);
   return runPlatformEntry(argc, const_cast<const char**>(argv));
}
