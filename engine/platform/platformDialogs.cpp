// Modal dialogs and file choosers over FLTK, with a console line and the
// default answer where no window system can show them.
#include "platform/platformSystem.h"

#include "platform/loadedLibrary.h"
#include "platform/platform.h"
#include "platform/platformLog.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>
#include <SDL/SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

/// FLTK is loaded when the first dialog shows, not at process start: its
/// libraries (fonts, X extensions) are a good part of a short run's start-up,
/// and most runs never show a dialog.  The program does not link FLTK; the
/// few FLTK functions the dialogs call are found by their C++ names in
/// Debian's libfltk.so.1.3 (package libfltk1.3), with the types of FLTK's
/// own declarations.
struct Fltk
{
   decltype(&Fl::add_timeout) addTimeout;
   decltype(&Fl::repeat_timeout) repeatTimeout;
   decltype(&Fl::remove_timeout) removeTimeout;
   Fl_Window* (*firstWindow)();
   decltype(&fl_file_chooser) fileChooser;
   decltype(&fl_alert) alert;
   decltype(&fl_choice) choice;
};

constexpr const char* FltkLibraryName = "libfltk.so.1.3";

template <typename Function>
void findFltk(void* library, const char* name, Function& function)
{
   function = reinterpret_cast<Function>(loadedLibrarySymbol(library, FltkLibraryName, name));
}

const Fltk& fltk()
{
   static const Fltk entries = [] {
      void* library = openXlibClientLibrary(FltkLibraryName);
      Fltk found;
      findFltk(library, "_ZN2Fl11add_timeoutEdPFvPvES0_", found.addTimeout);
      findFltk(library, "_ZN2Fl14repeat_timeoutEdPFvPvES0_", found.repeatTimeout);
      findFltk(library, "_ZN2Fl14remove_timeoutEPFvPvES0_", found.removeTimeout);
      findFltk(library, "_ZN2Fl12first_windowEv", found.firstWindow);
      findFltk(library, "_Z15fl_file_chooserPKcS0_S0_i", found.fileChooser);
      findFltk(library, "_Z8fl_alertPKcz", found.alert);
      findFltk(library, "_Z9fl_choicePKcS0_S0_S0_z", found.choice);
      return found;
   }();
   return entries;
}

bool gInteractive = true;

std::FILE* gConsoleEcho = nullptr;

/// Whether the two streams write to one file (a terminal, or a file both
/// are redirected to).
bool sameFile(std::FILE* a, std::FILE* b)
{
   struct stat first;
   struct stat second;
   return ::fstat(::fileno(a), &first) == 0 && ::fstat(::fileno(b), &second) == 0 &&
          first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void printDialogLine(const char* title, const char* message)
{
   const bool console = Log::isConsoleActive();
   if (console)
      Log::errorf("%s: %s", title, message);
   if (!console || !gConsoleEcho || !sameFile(gConsoleEcho, stderr))
      std::fprintf(stderr, "%s: %s\n", title, message);
}

void (*gFullScreenLeaver)() = nullptr;

/// A modal dialog runs FLTK's own loop; a quit signal closes it (with the
/// default answer) at the next poll.
constexpr double QuitSignalPollSeconds = 0.1;

/// The windows are FLTK's: the undefined-behaviour checker's look at their
/// dynamic type would need FLTK's type records at link time.
__attribute__((no_sanitize("vptr"))) void pollQuitSignal(void*)
{
   if (isQuitSignalled())
   {
      while (Fl_Window* window = fltk().firstWindow())
         window->hide();
      return;
   }
   fltk().repeatTimeout(QuitSignalPollSeconds, pollQuitSignal, nullptr);
}

/// Leaves full screen and shows the mouse cursor for the dialog's time, and
/// watches for a quit signal while it is up.
struct CursorShown
{
   bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
   CursorShown()
   {
      leaveFullScreen();
      if (video)
         SDL_ShowCursor(SDL_ENABLE);
      fltk().addTimeout(QuitSignalPollSeconds, pollQuitSignal, nullptr);
   }
   ~CursorShown()
   {
      fltk().removeTimeout(pollQuitSignal, nullptr);
      if (video)
         SDL_ShowCursor(SDL_DISABLE);
   }
};

} // namespace

/// FLTK ends the process when it cannot open its display, so the display is
/// tried first.  A run that asked for no windows (SDL's dummy video driver)
/// shows no dialogs either: nobody could answer them.
bool canShowDialogs()
{
   if (!gInteractive)
      return false;
   const char* driver = std::getenv("SDL_VIDEODRIVER");
   if (driver && strCompare(driver, "dummy") == 0)
      return false;
   static int displayOpens = -1;
   if (displayOpens < 0)
   {
      const char* name = std::getenv("DISPLAY");
      Display* display = name && name[0] ? XOpenDisplay(nullptr) : nullptr;
      displayOpens = display != nullptr;
      if (display)
         XCloseDisplay(display);
   }
   return displayOpens == 1;
}

namespace {

/// Whether the dialog prints its line instead of showing: nobody could
/// answer it, or the game is on its way out.
bool printsInstead()
{
   return !canShowDialogs() || isQuitSignalled();
}

bool chooseFile(const char* title, const char* filter, char* buffer, U32 size)
{
   if (printsInstead())
   {
      printDialogLine(title, "no file chooser is available; cancelled");
      return false;
   }
   CursorShown cursor;
   const char* chosen = fltk().fileChooser(title, filter, buffer && buffer[0] ? buffer : nullptr, 0);
   // Closed by a quit signal: cancelled, whatever the chooser held.
   if (isQuitSignalled())
      return false;
   if (!chosen || !buffer || size == 0)
      return false;
   strFormat(buffer, size, "%s", chosen);
   return true;
}

} // namespace

void setDialogsInteractive(bool interactive) { gInteractive = interactive; }

void setConsoleEchoStream(std::FILE* stream) { gConsoleEcho = stream; }

void setFullScreenLeaver(void (*leave)()) { gFullScreenLeaver = leave; }

void leaveFullScreen()
{
   if (gFullScreenLeaver)
      gFullScreenLeaver();
}

void alertDialog(const char* title, const char* message)
{
   if (printsInstead())
   {
      printDialogLine(title, message);
      return;
   }
   CursorShown cursor;
   fltk().alert("%s: %s", title, message);
}

bool confirmDialog(const char* title, const char* message)
{
   if (printsInstead())
   {
      printDialogLine(title, message);
      return false;
   }
   CursorShown cursor;
   const bool cancelled = fltk().choice("%s: %s", "Cancel", "OK", nullptr, title, message) == 0;
   // Closed by a quit signal: the default answer.
   return cancelled && !isQuitSignalled();
}

bool openFileDialog(const char* filter, char* buffer, U32 size)
{
   return chooseFile("Load file.", filter, buffer, size);
}

bool saveFileDialog(const char* filter, char* buffer, U32 size)
{
   return chooseFile("Save file.", filter, buffer, size);
}
