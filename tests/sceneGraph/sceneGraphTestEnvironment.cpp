// Starts the string table and the console once for the whole test program.
#include "console/consoleEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
