// scriptrun [--window | --display] [--frame-ms N] [--set NAME=VALUE]... FILE
//
// Runs one script file the way the game runs its main script: the console,
// the simulation, the platform (SDL and input), the game's scene graphs and
// the other services scripts need are started, the file's folder becomes the main folder (the user folder is
// under $HOME as for the game), every console message is printed to standard
// output as it was printed (one line per line of the message), the file runs
// through exec, and then frames run until no timed event is left: each frame
// goes through the game's own time handler (the server and client passes,
// the connections' sends, the simulation's events), at most 32 ms of it, so
// a script keeps connections talking by keeping an event scheduled; quit()
// ends the run after the frame that handles it.  Every
// frame pumps the platform's events first, as the game's frame loop does.
// With --frame-ms N every frame is a time event of exactly N milliseconds
// (1 to 1024), and the real clock is pinned to the sum of the frames run so
// far (0 while the file runs): effects timed on the wall clock, the virtual
// clock or the per-frame advance then give the same numbers on every run.
// Script text posted with yield runs between frames.  Each --set gives a
// global variable a value before the file runs.
//
// Without --window or --display nothing needs a display (SDL's dummy video
// driver).  With --window the display device opens its OpenGL window first,
// as the canvas's creation does in the game (its start-up lines go to
// standard error with the other start-up messages); a display that cannot
// run the game ends the run with status 1.  With --display the script opens
// the window itself, through createCanvas as the game's scripts do.  Dialogs
// never wait for an answer: their text is printed.  Tests put input events
// into SDL's queue with the script function pushSdlEvent, which only this
// tool has.
//
// Exit status: 0 when the file ran, 1 when it could not be run or a fatal
// assertion fired, 2 on bad usage.
#include "app/demoGame.h"
#include "app/engineStartup.h"
#include "app/gameGlue.h"
#include "console/console.h"
#include "console/sim.h"
#include "editor/showTSCtrl.h"
#include "game/gameTSCtrl.h"
#include "game/shapeBase.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformNet.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInit.h"
#include "platformSDL/platformVideo.h"
#include "sim/netInterface.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

/// Simulated time after which queued events are left unrun: scripts that
/// keep rescheduling themselves end here.
constexpr SimTime TimeCap = 60 * 60 * 1000;

/// The longest frame: about one 32 ms tick, as the game runs at.
constexpr U32 FrameStep = 32;

/// The longest frame --frame-ms accepts: the game's own cap on a frame.
constexpr long MaxFrameMs = 1024;

/// Received packets go to the connections through it, as in the game.
NetInterface sNetInterface;

void printToStdout(U32, const char* text)
{
   std::fputs(text, stdout);
   std::fputc('\n', stdout);
}

// Standard error is unbuffered: one call writes the line in one piece.
void printToStderr(U32, const char* text) { std::fprintf(stderr, "%s\n", text); }

/// The game's handlers; notes whether a frame ran script text that yield posted.
class ScriptRunGame : public DemoGame
{
public:
   bool ranScript = false;
   /// --frame-ms: every frame's length (0: up to the next timed event).
   U32 fixedFrameMs = 0;
   /// The real clock's pinned value with --frame-ms: the frames run so far.
   S64 realClock = 0;

   void handleScriptEvent(const GameEvent* event) override
   {
      ranScript = true;
      DemoGame::handleScriptEvent(event);
   }

   /// One frame of `elapsed` milliseconds: the packets the device holds,
   /// then the time event through the game's handler.
   void runFrame(U32 elapsed)
   {
      if (fixedFrameMs)
         pinRealMilliseconds(realClock += elapsed);
      drainLoopback();
      pumpPlatformEvents();
      TimeEvent event = {{TimeEventType, sizeof(TimeEvent)}, elapsed};
      postEvent(&event.header);
      processEvents();
   }
};

void usage()
{
   std::fprintf(stderr, "usage: scriptrun [--window | --display] [--frame-ms N] "
                        "[--set NAME=VALUE]... FILE\n");
}

/// Posted script text and timed events, until neither is left or the game
/// stops running (quit(), or a signal SDL turned into a quit event): a
/// stopped game drops every event, so waiting for the queue to empty would
/// never end.
void runQueuedWork(ScriptRunGame& game)
{
   for (;;)
   {
      if (!game.isRunning())
         return;
      game.ranScript = false;
      game.processEvents();
      SimTime next;
      if (Sim::getNextEventTime(next))
      {
         if (next > TimeCap)
         {
            std::fprintf(stderr, "scriptrun: events still queued after %u ms; not run\n",
                         unsigned(TimeCap));
            return;
         }
         SimTime now = Sim::getCurrentTime();
         U32 elapsed = next > now ? next - now : 1;
         if (game.fixedFrameMs)
            elapsed = game.fixedFrameMs;
         else if (elapsed > FrameStep)
            elapsed = FrameStep;
         game.runFrame(elapsed);
         continue;
      }
      if (!game.ranScript)
      {
         // A last look: the final event may have posted script text.
         game.processEvents();
         if (!game.ranScript && !Sim::getNextEventTime(next))
            return;
      }
   }
}

} // namespace

// --- test hooks: script functions of this tool alone -------------------------------------

/// Puts one event into SDL's queue as the window system would; the next
/// frame's pump hands it to the input manager.  Kinds and arguments:
///   "keydown" / "keyup" SYMBOL [CHARACTER]   (an SDL key symbol number)
///   "mousedown" / "mouseup" BUTTON           (1 left, 2 middle, 3 right, 4-5 wheel)
///   "motion" X Y DX DY
///   "joyaxis" PAD AXIS VALUE                 (VALUE from -32768 to 32767)
///   "joydown" / "joyup" PAD BUTTON
///   "quit"
/// False, with an error, for an unknown kind or a wrong argument count.
ConsoleFunction(pushSdlEvent, bool, 2, 6, "pushSdlEvent(kind, ...)")
{
   const char* kind = argv[1];
   S32 count = argc - 2;
   auto arg = [&](S32 i) { return i < count ? strToInt(argv[2 + i]) : 0; };
   SDL_Event event = {};
   bool ok = true;
   if (!strCompare(kind, "keydown") || !strCompare(kind, "keyup"))
   {
      bool down = kind[3] == 'd';
      ok = count == 1 || count == 2;
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      S32 symbol = arg(0);
      ok = ok && symbol >= 0 && symbol < SDLK_LAST;
      event.key.keysym.sym = SDLKey(ok ? symbol : 0);
      event.key.keysym.unicode = U16(arg(1));
   }
   else if (!strCompare(kind, "mousedown") || !strCompare(kind, "mouseup"))
   {
      bool down = kind[5] == 'd';
      ok = count == 1;
      event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.button = U8(arg(0));
      event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
   }
   else if (!strCompare(kind, "motion"))
   {
      ok = count == 4;
      event.type = SDL_MOUSEMOTION;
      event.motion.x = U16(arg(0));
      event.motion.y = U16(arg(1));
      event.motion.xrel = S16(arg(2));
      event.motion.yrel = S16(arg(3));
   }
   else if (!strCompare(kind, "joyaxis"))
   {
      ok = count == 3;
      event.type = SDL_JOYAXISMOTION;
      event.jaxis.which = U8(arg(0));
      event.jaxis.axis = U8(arg(1));
      event.jaxis.value = S16(arg(2));
   }
   else if (!strCompare(kind, "joydown") || !strCompare(kind, "joyup"))
   {
      bool down = kind[3] == 'd';
      ok = count == 2;
      event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      event.jbutton.which = U8(arg(0));
      event.jbutton.button = U8(arg(1));
      event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
   }
   else if (!strCompare(kind, "quit"))
   {
      ok = count == 0;
      event.type = SDL_QUIT;
   }
   else
      ok = false;
   if (!ok)
   {
      Con::errorf("pushSdlEvent: bad event %s with %d argument(s)", kind, count);
      return false;
   }
   return SDL_PushEvent(&event) == 0;
}

int main(int argc, char** argv)
{
   std::vector<std::pair<std::string, std::string>> settings;
   const char* file = nullptr;
   bool window = false;
   bool display = false;
   long frameMs = 0;
   for (int i = 1; i < argc; ++i)
   {
      std::string arg = argv[i];
      if (arg == "--window")
         window = display = true;
      else if (arg == "--display")
         display = true;
      else if (arg == "--frame-ms" && i + 1 < argc)
      {
         char* end = nullptr;
         frameMs = std::strtol(argv[++i], &end, 10);
         if (*end || frameMs < 1 || frameMs > MaxFrameMs)
         {
            usage();
            return 2;
         }
      }
      else if (arg == "--set" && i + 1 < argc)
      {
         std::string setting = argv[++i];
         size_t eq = setting.find('=');
         if (eq == std::string::npos || eq == 0)
         {
            usage();
            return 2;
         }
         settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
      }
      else if (!file && arg.size() && arg[0] != '-')
         file = argv[i];
      else
      {
         usage();
         return 2;
      }
   }
   if (!file)
   {
      usage();
      return 2;
   }

   // The file's folder is the main folder: scripts name their files relative to it.
   std::string path = file;
   std::string scriptName = path;
   size_t slash = path.find_last_of('/');
   if (slash != std::string::npos)
   {
      std::string folder = slash ? path.substr(0, slash) : "/";
      scriptName = path.substr(slash + 1);
      if (::chdir(folder.c_str()) != 0)
      {
         std::fprintf(stderr, "scriptrun: cannot enter %s\n", folder.c_str());
         return 1;
      }
   }

   if (!display)
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
   setDialogsInteractive(false);

   // Start-up messages (the math header, the platform's sections, the
   // window's opening) are not the script's output: they go to standard
   // error, and so do the shutdown's.
   Con::addOutputListener(printToStderr);
   setConsoleEchoStream(stderr);
   if (!startEngine())
      return 1;
   Sim::init();
   createGameWorld();
   // The game's initialisation, which scriptrun does not run, seeds the viewer.
   ShowTSCtrl::initViewer();
   // The game view looks and draws through the glue, as in the game.
   GameTSCtrl::setCameraQueryFiller(fillCameraQuery);
   GameTSCtrl::setWorldDrawer(drawWorld);
   // Shapes follow toggleTranslucents and shadow with the frame's stencil bit.
   ShapeBase::setTranslucencyQuery(areTranslucentsOn);
   ShapeBase::setShadowStencilBitQuery(getWorldStencilBit);
   getMainDirectory();
   getUserDirectory();

   ScriptRunGame game;
   if (frameMs)
   {
      game.fixedFrameMs = U32(frameMs);
      pinRealMilliseconds(0);
   }
   if (window)
      initVideo(Point2I(800, 600), "scriptrun");
   Con::removeOutputListener(printToStderr);
   Con::addOutputListener(printToStdout);
   setConsoleEchoStream(stdout);
   // A fatal assertion ends the run with status 1 instead of asking.
   Con::setBoolVariable("$FP::DisableAsserts", true);
   for (const auto& [name, value] : settings)
      Con::setVariable(name.c_str(), value.c_str());

   bool ran = strToBool(Con::executef("exec", scriptName.c_str()));
   runQueuedWork(game);

   shutdownGameWorld();
   std::fflush(stdout);
   Con::removeOutputListener(printToStdout);
   Con::addOutputListener(printToStderr);
   setConsoleEchoStream(stderr);
   shutdownEngine();
   Con::removeOutputListener(printToStderr);
   std::fflush(stdout);
   return ran ? 0 : 1;
}
