// The platform entry, the start-up steps of processor, math and platform, the
// per-frame SDL pump and the platform's shutdown, and the script functions
// that stand in for services of console platforms.
#include "platformSDL/platformInit.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "math/mMathFn.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformSystem.h"
#include "platformSDL/glCapabilities.h"
#include "platformSDL/loadingAdjunct.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/platformVideo.h"
#include "platformSDL/x11Clipboard_local.h"
#include "platform/sdlLibrary.h"
#include "platform/x11Library.h"

#include <SDL/SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <unistd.h>

PlatformState gPlatformState;
ProcessorInfo gProcessor;

namespace {

/// A dialog is easier to answer in a window; the video manager refuses while
/// the loading screen runs.
void leaveFullScreenForDialog()
{
   if (Video::isFullScreen())
      Video::toggleFullScreen();
}

} // namespace

int runPlatformEntry(int argc, const char** argv)
{
   gPlatformState = PlatformState();
   gGLCaps = GLCapabilities();
   // Nobody answers a dialog in a run without a terminal or in the scripted
   // demo: dialogs print their text and take their default answer.
   bool interactive = ::isatty(STDIN_FILENO) == 1;
   for (int i = 1; i < argc; ++i)
   {
      if (strCompareNoCase(argv[i], "-demo") == 0)
         interactive = false;
      else if (strCompareNoCase(argv[i], "-nouserdir") == 0)
         gPlatformState.noUserDirectory = true;
      else if (strCompareNoCase(argv[i], "-usingquorlen") == 0)
         gPlatformState.scriptDebugger = true;
      else if (strFindStringConst(argv[i], ".tmp"))
         gPlatformState.noUserDirectory = gPlatformState.scriptDebugger = true;
   }
   setDialogsInteractive(interactive);
   installQuitSignals();
   setNoUserDirectory(gPlatformState.noUserDirectory);
   resetDirectories();
   return Game ? Game->main(argc, argv) : 0;
}

void initProcessor()
{
   Con::printf("Processor Init:");
   gProcessor.type = 0;
   gProcessor.mhz = 0;
   gProcessor.properties = 1;
   gProcessor.name = StringTable->insert("X86 Compatible");
   Con::printf("   %s", gProcessor.name);
   Con::printf(" ");
}

void initMath()
{
   Con::printf("Math Init:");
   Con::printf("   Installing Standard C extensions");
   installMathRoutines();
   Con::printf(" ");
}

namespace {

/// Why SDL's video services last failed to start ("" once they run).
char gVideoFailure[256] = "";

/// SDL's text cells in a terminal and its framebuffer console give no
/// OpenGL window, and a terminal they take over is garbled: the X11 driver
/// is the only one the game can draw with, so SDL falls back to no other.
/// SDL_VIDEODRIVER still chooses one on purpose (dummy for runs that open
/// no window).
void useX11UnlessChosen() { ::setenv("SDL_VIDEODRIVER", "x11", 0); }

bool talksToX()
{
   const char* driver = std::getenv("SDL_VIDEODRIVER");
   const char* display = std::getenv("DISPLAY");
   return driver && strCompare(driver, "x11") == 0 && display && display[0];
}

} // namespace

bool startVideoServices(bool waitForDisplay)
{
   if (SDL_WasInit(SDL_INIT_VIDEO))
      return true;
   // An X server that has just started, or that a loaded machine keeps
   // busy, may refuse the first connections: the tries spread over about
   // three seconds.  Without a display to wait for, one try tells.
   const U32 waitsMs[] = {0, 100, 200, 400, 800, 1500};
   for (U32 waitMs : waitsMs)
   {
      if (waitMs)
      {
         if (!waitForDisplay || !talksToX())
            break;
         SDL_Delay(waitMs);
      }
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      {
         gVideoFailure[0] = 0;
         return true;
      }
      strFormat(gVideoFailure, sizeof(gVideoFailure), "%s", SDL_GetError());
   }
   return false;
}

void describeVideoFailure(char* buffer, U32 size)
{
   const char* driver = std::getenv("SDL_VIDEODRIVER");
   const char* display = std::getenv("DISPLAY");
   const char* reason = gVideoFailure[0] ? gVideoFailure : "unknown";
   if (driver && strCompare(driver, "x11") != 0)
      strFormat(buffer, size, "SDL's video driver \"%s\" did not start; SDL says: %s.", driver,
                reason);
   else if (!display || !display[0])
      strFormat(buffer, size, "No X display is set (DISPLAY is empty); SDL says: %s.", reason);
   else
      strFormat(buffer, size, "The X display \"%s\" could not be opened; SDL says: %s.", display,
                reason);
}

namespace {

/// SDL's own start: the first call of SDL runs it (see platform/sdlLibrary.h).
void startSdl()
{
   // Without video no window can open later (the display device says why
   // when a script asks for one); the game still runs, and a quit request
   // then reaches the game interface directly.
   const U32 services = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
   if (SDL_Init(services) != 0)
   {
      SDL_Init(SDL_INIT_TIMER | SDL_INIT_JOYSTICK);
      startVideoServices(true);
   }
   SDL_ShowCursor(SDL_DISABLE);
   SDL_EnableUNICODE(1);
   SDL_EnableKeyRepeat(500, 50);
   SDL_JoystickEventState(SDL_ENABLE);
}

} // namespace

void initSdl()
{
   // The loading screen's thread draws and swaps on SDL's display while the
   // main thread may use it: Xlib must be made thread-safe before its first
   // call.
   initXlibThreads();
   // No fixed window position: SDL centres the window.
   static char noPosition[] = "SDL_VIDEO_WINDOW_POS";
   static char centered[] = "SDL_VIDEO_CENTERED=1";
   ::putenv(noPosition);
   ::putenv(centered);
   useX11UnlessChosen();
   deferSdlStart(startSdl);
}

void initPlatform()
{
   Con::printf("Platform Init:");
   Con::setVariable("$platform", "macos");
   Con::setBoolVariable("$isConsolePlatform", false);
   initSdl();
   initInput();
   activateInput();
   Video::destroy();
   setFullScreenLeaver(leaveFullScreenForDialog);
   Con::printf(" ");
}

void pumpPlatformEvents()
{
   if (takeQuitSignal())
      postQuitEvent();
   if (!SDL_WasInit(SDL_INIT_VIDEO))
      return;
   SDL_PumpEvents();
   if (InputManager* input = getInputManager())
      input->process();
   // What the input manager left (or did not take while inactive) is dropped;
   // a quit request becomes the game's quit event, and requests for the
   // clipboard's selection are answered.  No second pump: input
   // arriving meanwhile waits for the next frame.
   SDL_Event events[16];
   S32 count;
   while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_ALLEVENTS)) > 0)
   {
      for (S32 i = 0; i < count; ++i)
      {
         if (events[i].type == SDL_SYSWMEVENT)
            X11Clipboard::handleEvent(events[i]);
         if (events[i].type == SDL_QUIT)
            postQuitEvent();
      }
   }
}

void shutdownPlatform()
{
   // The loading screen's thread draws on the window: it ends before the
   // display devices go.
   releaseLoadingAdjunct(true);
   Video::destroy();
   shutdownInput();
   SDL_Quit();
}

bool canCreateWindow() { return true; }

// --- script functions ----------------------------------------------------------

// A desktop has no user to sign in and no storage device to choose: the
// completion script runs at once.
ConsoleFunction(PlatformSignInUser, void, 3, 3, "PlatformSignInUser(user, completionScript)")
{
   Con::evaluate(argv[2], false, nullptr);
}

ConsoleFunction(PlatformIsSignInUserSuccess, bool, 1, 1, "PlatformIsSignInUserSuccess()")
{
   return true;
}

ConsoleFunction(PlatformSelectSaveGameDevice, void, 2, 3,
                "PlatformSelectSaveGameDevice(completionScript, [force])")
{
   Con::evaluate(argv[1], false, nullptr);
}

ConsoleFunction(PlatformIsSelectSaveGameDeviceSuccess, bool, 1, 1,
                "PlatformIsSelectSaveGameDeviceSuccess()")
{
   return true;
}

ConsoleFunction(PlatformShowAchievements, void, 1, 1, "PlatformShowAchievements()") {}

ConsoleFunction(DumpPhaseInfo, void, 1, 1, "DumpPhaseInfo()") {}

ConsoleFunction(UnpauseGameplay, void, 1, 1, "UnpauseGameplay()") {}

ConsoleFunction(EnableControllerDetection, void, 1, 1, "EnableControllerDetection()") {}

ConsoleFunction(ReadCachedXenonUserSettings, void, 1, 1, "ReadCachedXenonUserSettings()") {}

ConsoleFunction(mathInit, void, 1, 10, "mathInit(...)") { initMath(); }
