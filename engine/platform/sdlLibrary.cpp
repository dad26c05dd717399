// The SDL entry points of the program, each forwarding to Debian's SDL,
// which the first of them loads (see sdlLibrary.h).  The list below holds
// every SDL function the program calls: a call of one missing from it fails
// at link time, since nothing else defines SDL's names.
#include "platform/sdlLibrary.h"

#include "platform/loadedLibrary.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <csignal>

// X(result, name, (parameters), (arguments))
#define GAME_SDL_FUNCTIONS(X)                                                                      \
   X(int, SDL_Init, (Uint32 flags), (flags))                                                        \
   X(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                               \
   X(Uint32, SDL_WasInit, (Uint32 flags), (flags))                                                  \
   X(char*, SDL_GetError, (void), ())                                                               \
   X(void, SDL_Delay, (Uint32 ms), (ms))                                                            \
   X(int, SDL_ShowCursor, (int toggle), (toggle))                                                   \
   X(int, SDL_EnableUNICODE, (int enable), (enable))                                                \
   X(int, SDL_EnableKeyRepeat, (int delay, int interval), (delay, interval))                        \
   X(int, SDL_JoystickEventState, (int state), (state))                                             \
   X(void, SDL_PumpEvents, (void), ())                                                              \
   X(int, SDL_PeepEvents, (SDL_Event * events, int count, SDL_eventaction action, Uint32 mask),     \
     (events, count, action, mask))                                                                 \
   X(int, SDL_PushEvent, (SDL_Event * event), (event))                                              \
   X(int, SDL_PollEvent, (SDL_Event * event), (event))                                              \
   X(Uint8, SDL_EventState, (Uint8 type, int state), (type, state))                                 \
   X(int, SDL_GetWMInfo, (SDL_SysWMinfo * info), (info))                                            \
   X(int, SDL_NumJoysticks, (void), ())                                                             \
   X(SDL_Joystick*, SDL_JoystickOpen, (int index), (index))                                         \
   X(Uint8, SDL_GetMouseState, (int* x, int* y), (x, y))                                            \
   X(SDL_GrabMode, SDL_WM_GrabInput, (SDL_GrabMode mode), (mode))                                   \
   X(void, SDL_WarpMouse, (Uint16 x, Uint16 y), (x, y))                                             \
   X(const SDL_VideoInfo*, SDL_GetVideoInfo, (void), ())                                            \
   X(SDL_Rect**, SDL_ListModes, (SDL_PixelFormat * format, Uint32 flags), (format, flags))          \
   X(SDL_Surface*, SDL_SetVideoMode, (int w, int h, int bpp, Uint32 flags), (w, h, bpp, flags))     \
   X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))                         \
   X(void, SDL_GL_SwapBuffers, (void), ())                                                          \
   X(int, SDL_WM_IconifyWindow, (void), ())                                                         \
   X(void, SDL_WM_SetCaption, (const char* title, const char* icon), (title, icon))

namespace {

/// Debian's SDL 1.2 (package libsdl1.2debian), by its run-time name.
constexpr const char* SdlLibraryName = "libSDL-1.2.so.0";

void* gLibrary = nullptr;
void (*gPendingStart)() = nullptr;

/// The quit signals noted before SDL started, and the ones whose handler
/// stands in for SDL's (those that had none when the platform started).
volatile std::sig_atomic_t gNotedQuits = 0;
bool gStandIn[2] = {};
constexpr int QuitSignals[2] = {SIGINT, SIGTERM};

extern "C" void noteQuitForSdl(int) { gNotedQuits = gNotedQuits + 1; }

/// Handlers for the quit signals that SDL would take, until it does.
void standInForSdlSignals()
{
   for (int i = 0; i < 2; ++i)
   {
      struct sigaction old = {};
      ::sigaction(QuitSignals[i], nullptr, &old);
      if (old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO))
         continue;
      struct sigaction action = {};
      action.sa_handler = noteQuitForSdl;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      ::sigaction(QuitSignals[i], &action, nullptr);
      gStandIn[i] = true;
   }
}

/// Gives the quit signals that have a stand-in their default handlers back.
void dropStandIns()
{
   for (int i = 0; i < 2; ++i)
      if (gStandIn[i])
      {
         gStandIn[i] = false;
         struct sigaction action = {};
         action.sa_handler = SIG_DFL;
         sigemptyset(&action.sa_mask);
         ::sigaction(QuitSignals[i], &action, nullptr);
      }
}

void* sdlSymbol(const char* name)
{
   if (!gLibrary)
      gLibrary = openXlibClientLibrary(SdlLibraryName);
   return loadedLibrarySymbol(gLibrary, SdlLibraryName, name);
}

/// The deferred start, before the first call goes through.  SDL's own
/// handlers go in with its start (the stand-ins are put back to the default,
/// which is where SDL installs its own), with the signals held meanwhile so
/// that none is lost; each noted signal becomes SDL's quit event, as SDL's
/// handler would have made it.
void startIfPending()
{
   if (!gPendingStart)
      return;
   void (*start)() = gPendingStart;
   gPendingStart = nullptr;
   sigset_t quits, previous;
   sigemptyset(&quits);
   for (int signal : QuitSignals)
      sigaddset(&quits, signal);
   ::sigprocmask(SIG_BLOCK, &quits, &previous);
   dropStandIns();
   start();
   for (int quits = gNotedQuits; quits > 0; --quits)
   {
      SDL_Event event = {};
      event.type = SDL_QUIT;
      SDL_PushEvent(&event);
   }
   gNotedQuits = 0;
   ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace

void deferSdlStart(void (*start)())
{
   if (gLibrary)
   {
      start();
      return;
   }
   gPendingStart = start;
   standInForSdlSignals();
}

#define GAME_SDL_FORWARD(result, name, parameters, arguments)                                      \
   extern "C" result name parameters                                                                \
   {                                                                                                \
      static auto const real = reinterpret_cast<decltype(&name)>(sdlSymbol(#name));                 \
      startIfPending();                                                                             \
      return real arguments;                                                                        \
   }
GAME_SDL_FUNCTIONS(GAME_SDL_FORWARD)
#undef GAME_SDL_FORWARD

/// Nothing to shut down while SDL never loaded: the pending start is
/// dropped, and the quit signals get their default handlers back.
extern "C" void SDL_Quit(void)
{
   if (!gLibrary)
   {
      gPendingStart = nullptr;
      dropStandIns();
      return;
   }
   static auto const real = reinterpret_cast<decltype(&SDL_Quit)>(sdlSymbol("SDL_Quit"));
   startIfPending();
   real();
}
