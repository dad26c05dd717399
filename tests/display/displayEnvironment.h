#pragma once
// The environment of a GoogleTest program whose tests open OpenGL windows.
// Before the first test it points DISPLAY at the build folder's Xvfb (the
// file display/display in the build folder, which xvfb.sh writes) and
// selects SDL's X11 video driver.  Without one, each test skips itself with
// a note: every fixture's SetUp begins with SKIP_WITHOUT_DISPLAY() and its
// TearDown (which runs all the same) with `if (IsSkipped()) return;`, so
// that the test reports as skipped (a skip in the environment's own SetUp
// would be counted as passed).  A program registers it in exactly one of
// its files, and its folder is listed in display_test_folders of
// tests/CMakeLists.txt:
//
//    [[maybe_unused]] ::testing::Environment* const sDisplay =
//        ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
//
// Such programs run without leak checking (tests/CMakeLists.txt): at exit
// Mesa unloads its driver, after which LeakSanitizer can no longer tell the
// driver's allocations from ours (see display/with_display.sh).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

class DisplayEnvironment : public ::testing::Environment
{
public:
   void SetUp() override
   {
      std::string display;
      std::ifstream in(GAME_BINARY_DIR "/display/display");
      std::getline(in, display);
      sAvailable = !display.empty();
      if (!sAvailable)
         return;
      ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("SDL_VIDEODRIVER", "x11", 1);
   }
   /// The build's Xvfb was found.
   static bool available() { return sAvailable; }

private:
   static inline bool sAvailable = false;
};

/// Skips the running test when there is no display (first in a fixture's
/// SetUp or a test's body).
#define SKIP_WITHOUT_DISPLAY()                                                                     \
   if (!DisplayEnvironment::available())                                                           \
   GTEST_SKIP() << "no Xvfb display: run through ctest (the fixture display.start)"

