/*
 * Checks the platform's contacts with the desktop and its start-up steps: dialogs, opening an
 * address, the quit request, math setup and the input flag. Printed output is read back through
 * ConsoleCapture. The address test puts a small script named xdg-open in a temporary folder at the
 * front of PATH, and waits for the file that script writes.
 */
#include "platform/platformSystem.h"
#include "platformSDL/platformInit.h"

#include "console/consoleCapture.h"
#include "math/mMathFn.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

TEST(Dialogs, GiveTheirDefaultAnswersWithoutADisplay)
{
   // The text shows that a declined file dialog leaves the caller's buffer alone.
   char buffer[16] = "keep";
   ConsoleCapture capture;
   EXPECT_FALSE(openFileDialog("*.cs", buffer, sizeof(buffer)));
   EXPECT_FALSE(saveFileDialog("*.cs", buffer, sizeof(buffer)));
   EXPECT_FALSE(confirmDialog("Title", "Question"));
   alertDialog("Title", "Alert");
   EXPECT_STREQ(buffer, "keep");
   std::vector<std::string> shown = capture.texts();
   ASSERT_EQ(shown.size(), 4u);
   EXPECT_EQ(shown[2], "Title: Question");
   EXPECT_EQ(shown[3], "Title: Alert");
}

// The opener gets the address as one argument, never through a shell.
TEST(OpenUrl, PassesTheAddressUnchangedToTheOpener)
{
   char pattern[] = "/tmp/openUrlTestXXXXXX";
   ASSERT_NE(::mkdtemp(pattern), nullptr);
   std::string dir = pattern;
   std::string opener = dir + "/xdg-open";
   std::string record = dir + "/record";
   {
      // Writes the argument count and the first argument to a temporary name, then renames it, so
      // the wait below cannot see a half-written record. The inner block closes the script file
      // before it is run.
      std::ofstream script(opener);
      script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << record << ".tmp\"\nmv \""
             << record << ".tmp\" \"" << record << "\"\n";
   }
   std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

   std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
   ::setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
   // A shell would split this at the space and the semicolon and run the parts; the record must
   // hold it unchanged.
   const char* address = "http://example.com/a b;touch " "pwned$(id)";
   bool started = openUrl(address);
   ::setenv("PATH", oldPath.c_str(), 1);
   ASSERT_TRUE(started);

   // The opener runs on its own, so its record may come later; the wait ends after about 5
   // seconds.
   for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   std::stringstream text;
   text << std::ifstream(record).rdbuf();
   EXPECT_EQ(text.str(), std::string("1|") + address);
   EXPECT_FALSE(std::filesystem::exists("pwned"));

   ::setenv("PATH", dir.c_str(), 1);
   // PATH now names just this folder, so removing the script leaves no opener to find.
   std::filesystem::remove(opener);
   EXPECT_FALSE(openUrl("http://example.com"));  // no opener to start
   ::setenv("PATH", oldPath.c_str(), 1);
   EXPECT_FALSE(openUrl(""));
   std::filesystem::remove_all(dir);
}

TEST(QuitRequest, ReachesTheWindowSystemQueueOnceItRuns)
{
   pushSdlQuitEvent();  // before SDL runs, without a game interface: lost, harmlessly
   ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
   pushSdlQuitEvent();
   SDL_Event event;
   bool quit = false;
   // Empties the queue, since other events may surround the quit.
   while (SDL_PollEvent(&event))
      quit = quit || event.type == SDL_QUIT;
   SDL_Quit();
   EXPECT_TRUE(quit);
}

TEST(MathInit, PrintsItsHeaderAndInstallsTheRoutineTable)
{
   // Cleared first, so that a pointer found afterwards was set by initMath().
   mulDivS32 = nullptr;
   ConsoleCapture capture;
   initMath();
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Math Init:",
                                                        "   Installing Standard C extensions", " "}));
   ASSERT_NE(mulDivS32, nullptr);
   EXPECT_EQ(mulDivS32(6, 7, 2), 21);
}

TEST(Input, ActivationFlag)
{
   deactivateInput();
   EXPECT_FALSE(isInputActive());
   activateInput();
   EXPECT_TRUE(isInputActive());
   deactivateInput();
}

} // namespace
