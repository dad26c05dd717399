// Starts the string table and the console once for the whole test program,
// as the game has them when platform services report through the console.
#include "console/consoleEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
