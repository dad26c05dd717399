// The console for the whole program, and the build's Xvfb for its windows.
#include "console/consoleEnvironment.h"
#include "display/displayEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const sDisplay =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
[[maybe_unused]] static ::testing::Environment* const sConsole =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
