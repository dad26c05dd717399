// The GLEW entry points of the program, each forwarding to Debian's GLEW,
// which the first of them loads (see glewLibrary.h).
#include "platformSDL/glewLibrary.h"

#include "platform/loadedLibrary.h"

#include <GL/glew.h>


namespace {

/// Debian's GLEW (package libglew2.2), by its run-time name.
constexpr const char* GlewLibraryName = "libGLEW.so.2.2";

GAME_LIBRARY_SYMBOL_FUNCTION(glewSymbol, openXlibClientLibrary, GlewLibraryName)

} // namespace

void* glewVariable(const char* name) { return glewSymbol(name); }

extern "C" GLenum GLEWAPIENTRY glewInit(void)
{
   static auto const real = reinterpret_cast<decltype(&glewInit)>(glewSymbol("glewInit"));
   return real();
}

extern "C" GLboolean GLEWAPIENTRY glewIsSupported(const char* name)
{
   static auto const real =
       reinterpret_cast<decltype(&glewIsSupported)>(glewSymbol("glewIsSupported"));
   return real(name);
}

extern "C" const GLubyte* GLEWAPIENTRY glewGetErrorString(GLenum error)
{
   static auto const real =
       reinterpret_cast<decltype(&glewGetErrorString)>(glewSymbol("glewGetErrorString"));
   return real(error);
}
