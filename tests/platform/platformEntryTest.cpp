/*
 * Checks the platform's entry, start-up and quit handling. runPlatformEntry reads flags from the
 * arguments into the global gPlatformState, then calls the game's main and passes its result back.
 * The start-up sections are checked by their console lines and by which SDL services run before
 * and after shutdown. Quit requests go through pumpPlatformEvents and then processEvents to reach
 * the game's handler.
 */
#include "platform/gameInterface.h"
#include "platform/platformSystem.h"
#include "platformSDL/platformInit.h"
#include "platformTestFolders.h"

#include "console/consoleCapture.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records what the platform entry hands over and every quit it is sent.
struct EntryGame : GameInterface
{
   std::vector<std::string> args;
   int quits = 0;

   int main(int argc, const char** argv) override
   {
      args.assign(argv, argv + argc);
      return 7;
   }
   void handleQuitEvent(const GameEvent*) override { ++quits; }
};

using PlatformEntry = PlatformFolders;

TEST_F(PlatformEntry, ReadsTheFlagsAndHandsOverTheArgumentsUnchanged)
{
   struct Case
   {
      std::vector<const char*> args;
      bool noUserDirectory;
      // "-NoUserDir" and "-usingQuorlen" set one flag each, while an argument with ".tmp" in it
      // sets both. The last row follows one that set both and expects neither, so a run must also
      // clear old flags.
      bool scriptDebugger;
   } cases[] = {
      {{"game"}, false, false},
      {{"game", "-NoUserDir"}, true, false},
      {{"game", "-usingQuorlen"}, false, true},
      {{"game", "a.tmp"}, true, true},
      {{"game", "x.tmpl", "-other"}, true, true},
      {{"game", "-nouserdir2", "tmp"}, false, false},
   };
   for (const Case& c : cases)
   {
      // The entry is not passed a game, so this object has to exist before the call.
      EntryGame game;
      std::vector<const char*> argv = c.args;
      argv.push_back(nullptr);
      EXPECT_EQ(runPlatformEntry(int(c.args.size()), argv.data()), 7);
      EXPECT_EQ(game.args, std::vector<std::string>(c.args.begin(), c.args.end()));
      EXPECT_EQ(gPlatformState.noUserDirectory, c.noUserDirectory) << c.args.back();
      EXPECT_EQ(gPlatformState.scriptDebugger, c.scriptDebugger) << c.args.back();
      EXPECT_EQ(std::string(getUserDirectory()), c.noUserDirectory ? mainDir : userDir)
          << c.args.back();
   }
   setNoUserDirectory(false);
}

TEST(PlatformStartUp, ProcessorAndPlatformSectionsPrintTheirSteps)
{
   ConsoleCapture capture;
   initProcessor();
   initPlatform();
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Processor Init:", "   X86 Compatible", " ", "Platform Init:", " "}));
   EXPECT_EQ(gProcessor.properties, 1u);
   EXPECT_STREQ(Con::getVariable("$platform"), "macos");
   EXPECT_STREQ(Con::getVariable("$isConsolePlatform"), "0");
   EXPECT_TRUE(isInputActive());
   // SDL_WasInit returns the subset of the asked services that are running, so nonzero proves at
   // least one of the three.
   EXPECT_NE(SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0u);
   shutdownPlatform();
   EXPECT_FALSE(isInputActive());
   EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

// A quit request becomes exactly one quit event, with or without SDL's
// video services (without them there is no SDL queue to carry it).
TEST(PlatformStartUp, QuitRequestsBecomeQuitEvents)
{
   for (bool video : {true, false})
   {
      EntryGame game;
      ASSERT_EQ(SDL_Init(video ? SDL_INIT_VIDEO : SDL_INIT_TIMER), 0) << SDL_GetError();
      pushSdlQuitEvent();
      pumpPlatformEvents();
      game.processEvents();
      // A second pump and dispatch would expose a request that was delivered twice.
      pumpPlatformEvents();
      game.processEvents();
      EXPECT_EQ(game.quits, 1) << video;
      // Ends every SDL service, so that video from the first pass is not still up in the
      // timer-only pass.
      SDL_Quit();
   }
}

} // namespace
