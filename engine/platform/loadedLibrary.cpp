// Opening the libraries loaded on first use (see loadedLibrary.h).
#include "platform/loadedLibrary.h"

#include "platform/x11Library.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

void* openLoadedLibrary(const char* libraryName)
{
   // RTLD_NOW resolves the library's undefined functions here, so an unusable library fails at
   // this point and not in a later call.
   void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
   if (!library)
   {
      std::fprintf(stderr, "cannot load %s: %s\n", libraryName, ::dlerror());
      std::exit(127);
   }
   return library;
}

void* openXlibClientLibrary(const char* libraryName)
{
   startXlib();
   return openLoadedLibrary(libraryName);
}

void* loadedLibrarySymbol(void* library, const char* libraryName, const char* name)
{
   // A null address counts as missing and ends the program, so callers need not test the result.
   void* symbol = ::dlsym(library, name);
   if (!symbol)
   {
      std::fprintf(stderr, "%s has no %s\n", libraryName, name);
      std::exit(127);
   }
   return symbol;
}
