// Opening addresses, the quit request, quit signals and input activation.
#include "platform/platformSystem.h"

#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformLog.h"

#include <SDL/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool gInputActive = false;
InputSwitch gInputSwitch;

volatile std::sig_atomic_t gQuitSignal = 0;

void noteQuitSignal(int)
{
   gQuitSignal = 1;
}

} // namespace

void installQuitSignals()
{
   struct sigaction action = {};
   action.sa_handler = noteQuitSignal;
   sigemptyset(&action.sa_mask);
   // The handler is reset by its first signal: a second one ends the
   // process with the signal's own default.
   action.sa_flags = SA_RESETHAND | SA_RESTART;
   ::sigaction(SIGTERM, &action, nullptr);
   ::sigaction(SIGINT, &action, nullptr);
}

bool isQuitSignalled() { return gQuitSignal != 0; }

bool takeQuitSignal()
{
   if (!gQuitSignal)
      return false;
   gQuitSignal = 0;
   return true;
}

bool openUrl(const char* address)
{
   if (!address || !address[0])
      return false;

   // The opener runs as a grandchild so that nothing is left to reap; the
   // pipe closes on a successful exec and carries errno when exec fails.
   int fds[2];
   if (::pipe2(fds, O_CLOEXEC) != 0)
      return false;
   pid_t child = ::fork();
   if (child < 0)
   {
      ::close(fds[0]);
      ::close(fds[1]);
      return false;
   }
   if (child == 0)
   {
      ::close(fds[0]);
      pid_t opener = ::fork();
      if (opener != 0)
         ::_exit(opener < 0 ? 1 : 0);
      ::setsid();
      char program[] = "xdg-open";
      char* const argv[] = {program, const_cast<char*>(address), nullptr};
      ::execvp(program, argv);
      int error = errno;
      ssize_t ignored = ::write(fds[1], &error, sizeof(error));
      (void)ignored;
      ::_exit(127);
   }

   ::close(fds[1]);
   int status = 0;
   while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
   {
   }
   int error = 0;
   ssize_t got;
   do
      got = ::read(fds[0], &error, sizeof(error));
   while (got < 0 && errno == EINTR);
   ::close(fds[0]);

   bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
   if (!started)
      Log::errorf("openUrl: could not start xdg-open for %s", address);
   leaveFullScreen();
   return started;
}

void platformDebugOutput(const char*) {}

const char* platformExecutableName() { return "main"; }

void postQuitEvent()
{
   if (!Game)
      return;
   QuitEvent quit = {{QuitEventType, sizeof(QuitEvent)}};
   Game->postEvent(&quit.header);
}

void pushSdlQuitEvent()
{
   // SDL's event queue runs with its video services; without them the
   // request goes to the game interface at once, so a game that could not
   // start video can still quit.
   if (!SDL_WasInit(SDL_INIT_VIDEO))
   {
      postQuitEvent();
      return;
   }
   SDL_Event event = {};
   event.type = SDL_QUIT;
   SDL_PushEvent(&event);
}

bool isInputActive() { return gInputSwitch.isActive ? gInputSwitch.isActive() : gInputActive; }

void activateInput()
{
   if (gInputSwitch.activate)
      gInputSwitch.activate();
   else
      gInputActive = true;
}

void deactivateInput()
{
   if (gInputSwitch.deactivate)
      gInputSwitch.deactivate();
   else
      gInputActive = false;
}

void setInputSwitch(const InputSwitch& inputSwitch) { gInputSwitch = inputSwitch; }

bool fillSecureRandom(void* buffer, U32 size)
{
   U8* out = static_cast<U8*>(buffer);
   U32 filled = 0;
   while (filled < size)
   {
      const ssize_t got = getrandom(out + filled, size - filled, 0);
      if (got < 0)
      {
         if (errno == EINTR)
            continue;
         memset(buffer, 0, size);
         return false;
      }
      filled += U32(got);
   }
   return true;
}
