// Preloaded (LD_PRELOAD) into the game and into the floor program by
// bench_first_frame: writes one line for every window opened and every
// buffer swap to the descriptor named by FIRST_FRAME_PROBE_FD, each with the
// CLOCK_MONOTONIC time in nanoseconds, which the bench compares with the time
// it started the process at:
//
//   samples N          SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, N)
//   mode W H FLAGS NS  SDL_SetVideoMode returned (a window of W x H)
//   swap NS            SDL_GL_SwapBuffers returned (the frame is shown)
//
// The game opens SDL itself on first use and finds its entry points with
// dlsym, so the probe answers dlsym for those three names with its own
// wrappers; the floor program links SDL, so the probe's definitions of the
// same names come first there.  A call made from inside another wrapped call
// is not written.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

namespace {

using DlsymFn = void* (*)(void*, const char*);
using SwapFn = void (*)();
using ModeFn = SDL_Surface* (*)(int, int, int, Uint32);
using AttributeFn = int (*)(SDL_GLattr, int);

SwapFn gRealSwap = nullptr;
ModeFn gRealMode = nullptr;
AttributeFn gRealAttribute = nullptr;
thread_local int gDepth = 0;

DlsymFn realDlsym()
{
   static DlsymFn real = nullptr;
   if (!real)
      real = reinterpret_cast<DlsymFn>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34"));
   if (!real)
      real = reinterpret_cast<DlsymFn>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5"));
   return real;
}

long long nowNs()
{
   timespec t;
   clock_gettime(CLOCK_MONOTONIC, &t);
   return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void note(const char* line)
{
   static int fd = -2;
   if (fd == -2)
   {
      const char* name = std::getenv("FIRST_FRAME_PROBE_FD");
      fd = name ? std::atoi(name) : -1;
   }
   if (fd >= 0 && write(fd, line, std::strlen(line)) < 0)
      fd = -1;
}

void wrappedSwap()
{
   ++gDepth;
   gRealSwap();
   --gDepth;
   if (gDepth == 0)
   {
      char line[64];
      std::snprintf(line, sizeof(line), "swap %lld\n", nowNs());
      note(line);
   }
}

SDL_Surface* wrappedMode(int width, int height, int bpp, Uint32 flags)
{
   ++gDepth;
   SDL_Surface* surface = gRealMode(width, height, bpp, flags);
   --gDepth;
   if (gDepth == 0 && surface)
   {
      char line[96];
      std::snprintf(line, sizeof(line), "mode %d %d %u %lld\n", width, height, unsigned(flags),
                    nowNs());
      note(line);
   }
   return surface;
}

int wrappedAttribute(SDL_GLattr attribute, int value)
{
   if (gDepth == 0 && attribute == SDL_GL_MULTISAMPLESAMPLES)
   {
      char line[32];
      std::snprintf(line, sizeof(line), "samples %d\n", value);
      note(line);
   }
   return gRealAttribute(attribute, value);
}

template <typename Fn>
void findNext(Fn& slot, const char* name)
{
   if (!slot)
      slot = reinterpret_cast<Fn>(realDlsym()(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void* dlsym(void* handle, const char* name) noexcept
{
   void* found = realDlsym()(handle, name);
   if (!found)
      return found;
   if (std::strcmp(name, "SDL_GL_SwapBuffers") == 0)
   {
      gRealSwap = reinterpret_cast<SwapFn>(found);
      return reinterpret_cast<void*>(&wrappedSwap);
   }
   if (std::strcmp(name, "SDL_SetVideoMode") == 0)
   {
      gRealMode = reinterpret_cast<ModeFn>(found);
      return reinterpret_cast<void*>(&wrappedMode);
   }
   if (std::strcmp(name, "SDL_GL_SetAttribute") == 0)
   {
      gRealAttribute = reinterpret_cast<AttributeFn>(found);
      return reinterpret_cast<void*>(&wrappedAttribute);
   }
   return found;
}

void SDL_GL_SwapBuffers()
{
   findNext(gRealSwap, "SDL_GL_SwapBuffers");
   wrappedSwap();
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
   findNext(gRealMode, "SDL_SetVideoMode");
   return wrappedMode(width, height, bpp, flags);
}

int SDL_GL_SetAttribute(SDL_GLattr attribute, int value)
{
   findNext(gRealAttribute, "SDL_GL_SetAttribute");
   return wrappedAttribute(attribute, value);
}

}  // extern "C"
