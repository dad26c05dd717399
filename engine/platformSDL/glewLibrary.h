#pragma once
// GLEW is loaded when the display device starts it, not at process start.
//
// Loading and relocating GLEW's thousands of entry pointers is a large part
// of a short run's start-up, and a run that opens no window never needs
// them.  The program therefore does not link GLEW: glewInit,
// glewIsSupported and glewGetErrorString are defined in glewLibrary.cpp,
// each forwarding to the same function of Debian's libGLEW.so.2.2, which the
// first of them opens; the render device's dispatch table reads the few
// entry pointers it uses from GLEW's own variables (glewVariable), at each
// call as before, so they hold what glewInit found.
//
// Main thread only, like every OpenGL call of the program.

/// The address of GLEW's variable of that name (an entry pointer such as
/// "__glewActiveTextureARB"), GLEW loaded first if it is not yet.
void* glewVariable(const char* name);
