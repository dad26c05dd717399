// The tool controls are script objects, so this test program starts the
// console once; the OpenGL recorder of the render tests reads back what
// they draw.
#include "console/consoleEnvironment.h"
#include "render/glRecorder.cpp"

[[maybe_unused]] static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
