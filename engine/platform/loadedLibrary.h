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

/// Defines `void* function(const char* name)`: the address of `name` in the
/// library of that run-time name, which `opener` (openLoadedLibrary or
/// openXlibClientLibrary) opens on the first call.
#define GAME_LIBRARY_SYMBOL_FUNCTION(function, opener, libraryName)                                 \
   void* function(const char* name)                                                                 \
   {                                                                                                \
      static void* const library = opener(libraryName);                                             \
      return loadedLibrarySymbol(library, libraryName, name);                                       \
   }

/// Defines the C entry point `name` (of an X-macro list's row: result, name,
/// parameter list, argument list) as a forwarder to the function of that
/// name that `lookup(const char*)` finds, once, on the first call.
#define GAME_FORWARD_ENTRY_POINT(lookup, result, name, parameters, arguments)                      \
   extern "C" result name parameters                                                                \
   {                                                                                                \
      static auto const real = reinterpret_cast<decltype(&name)>(lookup(#name));                    \
      return real arguments;                                                                        \
   }
