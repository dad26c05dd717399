// The shader system reads its preference through the console, and captures
// report through it, so this test program starts the console once.
#include "console/consoleEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
