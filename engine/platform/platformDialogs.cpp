// Modal dialogs and file choosers over FLTK, with a console line and the
// default answer where no window system can show them.
#include "platform/platformSystem.h"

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

void pollQuitSignal(void*)
{
   if (isQuitSignalled())
   {
      while (Fl_Window* window = Fl::first_window())
         window->hide();
      return;
   }
   Fl::repeat_timeout(QuitSignalPollSeconds, pollQuitSignal);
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
      Fl::add_timeout(QuitSignalPollSeconds, pollQuitSignal);
   }
   ~CursorShown()
   {
      Fl::remove_timeout(pollQuitSignal);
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
   const char* chosen = fl_file_chooser(title, filter, buffer && buffer[0] ? buffer : nullptr);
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
   fl_alert("%s: %s", title, message);
}

bool confirmDialog(const char* title, const char* message)
{
   if (printsInstead())
   {
      printDialogLine(title, message);
      return false;
   }
   CursorShown cursor;
   const bool cancelled = fl_choice("%s: %s", "Cancel", "OK", nullptr, title, message) == 0;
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
