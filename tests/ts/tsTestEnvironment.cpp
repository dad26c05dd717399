// Shapes intern their names and report through the console, so this test
// program starts the console once.
#include "console/consoleEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
