#pragma once
// Libraries the program loads on first use (SDL, GLEW, OpenGL, GLU, FLTK,
// Xlib) instead of linking them: opened by their Debian run-time names,
// their entry points found by name.  A library or entry point that is missing ends the program
// with exit status 127, the loader's own status for a missing library, and
// a line on stderr naming it: nothing can go on without it.

/// Opens the library of that run-time name (e.g. "libSDL-1.2.so.0").
void* openLoadedLibrary(const char* libraryName);
/// openLoadedLibrary for a library that may call Xlib (SDL, FLTK, OpenGL,
/// GLEW): Xlib is started first (platform/x11Library.h).
void* openXlibClientLibrary(const char* libraryName);
/// The address of `name` in a library openLoadedLibrary gave.
void* loadedLibrarySymbol(void* library, const char* libraryName, const char* name);
