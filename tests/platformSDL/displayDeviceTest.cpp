// The display device's mode logic and the video manager over a fake display:
// the desktop, SDL's mode list and the outcome of opening a mode are the
// test's, so every path runs without a window.  What OpenGL itself does is
// tested on Xvfb (tests/video, tests/scripts/window).
#include "platformSDL/sdlGLDevice.h"

#include "console/consoleCapture.h"
#include "console/sim.h"
#include "platform/gameInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

/// Notes the texture kills and resurrections among the console lines.
struct TextureGame : GameInterface
{
   void killTextures() override { Con::printf("(textures killed)"); }
   void resurrectTextures() override { Con::printf("(textures resurrected)"); }
};

// Replaces what lies below SDLDevice's decisions. The base class still picks modes, steps down the
// multisampling and prints its messages, while the overrides supply the desktop and mode list,
// decide whether a window opens and note what was asked.
class FakeDevice : public SDLDevice
{
public:
   Resolution desktop;
   std::vector<Resolution> sdlModes;
   S32 maxSamples = 4;     ///< opening asks for more multisampling fails
   bool driverOk = true;
   // Holds the modes that did open, as text such as "800x600x32 window"; a refused attempt leaves
   // no entry.
   std::vector<std::string> opened;
   S32 swaps = 0;
   S32 gammaReads = 0;
   std::vector<F32> gammaSets;

   FakeDevice(Resolution desktopMode, std::vector<Resolution> modes)
       : desktop(desktopMode), sdlModes(std::move(modes))
   {
      // A virtual call made while the base class is being constructed can't reach the overrides
      // below. The mode list is therefore built here, once desktop and sdlModes have their values.
      initDevice();  // again, now with the fake display
   }

   void swapBuffers() override { ++swaps; }
   bool getGammaCorrection(F32& gamma) override
   {
      ++gammaReads;
      gamma = 1.0f;
      return true;
   }
   bool setGammaCorrection(F32 gamma) override
   {
      gammaSets.push_back(gamma);
      return true;
   }

protected:
   Resolution readDesktopMode() override { return desktop; }
   void listFullScreenModes(Vector<Resolution>& modes) override
   {
      for (const Resolution& mode : sdlModes)
         modes.push_back(mode);
   }
   void restartSdl() override { Con::printf("(SDL restarted)"); }
   void keepSdlForNewMode() override { Con::printf("(SDL kept)"); }
   bool openVideoMode(S32 width, S32 height, S32 bpp, bool fullScreen, S32 samples) override
   {
      // With maxSamples at 4 the first attempt succeeds, with 2 the 4x attempt is refused, and
      // with -1 even a request for no multisampling fails.
      if (samples > maxSamples)
         return false;
      opened.push_back(std::to_string(width) + "x" + std::to_string(height) + "x" +
                       std::to_string(bpp) + (fullScreen ? " full" : " window"));
      return true;
   }
   const char* getVideoError() override { return "no such visual"; }
   bool prepareOpenGL() override { return driverOk; }
   void clearBuffers() override {}
};

const Resolution Desktop1920 = {1920, 1200, 32};
const std::vector<Resolution> SdlModes1920 = {
   {1920, 1200, 32}, {1680, 1050, 32}, {1280, 1024, 32}, {1024, 768, 32}};

// Joins the modes in the order the device returns them, so comparing the text checks the sorting
// and the absence of duplicates as well as the contents.
std::string listText(DisplayDevice& device)
{
   std::string text;
   for (const Resolution& r : device.getResolutionList())
      text += (text.empty() ? "" : " ") + std::to_string(r.w) + "x" + std::to_string(r.h) +
              "x" + std::to_string(r.bpp);
   return text;
}

std::string modeText(const Resolution& r)
{
   return std::to_string(r.w) + "x" + std::to_string(r.h) + "x" + std::to_string(r.bpp);
}

struct DisplayDevice_ : ::testing::Test
{
   TextureGame game;

   void SetUp() override
   {
      // Following init with destroy starts the test with no device installed;
      // ModeChangesNeedACurrentDevice relies on that.
      Sim::init();
      Video::init();
      Video::destroy();
   }
   void TearDown() override
   {
      Video::destroy();
      Video::init();
      Sim::shutdown();
      // The video state is a global. A mode left in it would carry over into the next test, where
      // a request for the same mode could count as no change.
      gVideoState = VideoState();
   }

   /// Installs a fake device on the desktop and makes it current (its first
   /// window open) without the video manager's messages.
   FakeDevice* install(Resolution desktop, std::vector<Resolution> modes)
   {
      // The pointer goes to the video manager, and the tests don't delete it themselves. They stop
      // using it once Video::destroy has run.
      auto* device = new FakeDevice(desktop, std::move(modes));
      Video::installDevice(device);
      ConsoleCapture quiet;
      EXPECT_TRUE(Video::setDevice("OpenGL"));
      // Making the device current has opened the first window, 800x600 on a 1920x1200 desktop.
      // Forgetting that entry leaves just the modes the test itself asks for.
      device->opened.clear();
      return device;
   }
};

TEST_F(DisplayDevice_, ResolutionListKeepsUsableModesAndTheFourStandardOnes)
{
   // The edges by number: 720/480 is exactly 1.5 and stays, while 719/480 is about 1.498, too
   // narrow for 16:10 and too wide for 4:3. 1690/900 is about 1.8778 and stays; 1691/900 is about
   // 1.8789 and goes. The standard 1280x1024 has ratio 1.25, within 0.1 of 4:3.
   const struct
   {
      std::vector<Resolution> sdl;
      const char* list;
   } cases[] = {
      {SdlModes1920, "640x480x32 800x600x32 1024x768x32 1280x1024x32 1680x1050x32 1920x1200x32"},
      // SDL offering nothing (or any size): the standard modes alone.
      {{}, "640x480x32 800x600x32 1024x768x32 1280x1024x32"},
      // Too small, or farther than 0.1 from 4:3, 16:10 and 16:9; the edges
      // (720 x 480 is 16:10 - 0.1, 1690 x 900 is 16:9 + 0.1) are kept, and
      // every depth becomes 32.
      {{{2560, 1080, 24}, {720, 480, 16}, {719, 480, 16}, {1690, 900, 16}, {1691, 900, 16},
        {1920, 1080, 16}, {320, 240, 32}, {1400, 1050, 16}},
       "640x480x32 720x480x32 800x600x32 1024x768x32 1280x1024x32 1400x1050x32 1690x900x32 "
       "1920x1080x32"},
   };
   for (const auto& c : cases)
   {
      // Constructing the device is enough to build its list, so this one lives on the stack and
      // isn't handed to the video manager.
      FakeDevice device(Desktop1920, c.sdl);
      EXPECT_EQ(listText(device), c.list);
      EXPECT_STREQ(device.getName(), "OpenGL");
      EXPECT_FALSE(device.isFullScreenOnly());
   }
}

TEST_F(DisplayDevice_, ModeRequestsPickTheExactOrNearestEntry)
{
   // The 1820x1100 row also depends on how nearness is measured. By summed side differences
   // 1680x1050 is 140 + 50 = 190 away and 1920x1200 is 100 + 100 = 200, so the smaller wins;
   // straight-line distance would favour the larger. The INT_MIN rows would overflow a plain
   // 32-bit subtraction such as 640 - INT_MIN, and two INT_MAX differences would overflow when
   // summed.
   const struct
   {
      S32 w, h, bpp;
      bool fullScreen;
      const char* opened;
   } cases[] = {
      {1024, 768, 32, false, "1024x768x32 window"},
      // A window keeps 100 pixels of the desktop free: 1820 x 1100, then the
      // nearest entry.
      {1920, 1200, 32, false, "1680x1050x32 window"},
      {1920, 1200, 32, true, "1920x1200x32 full"},
      {1000, 700, 32, false, "1024x768x32 window"},
      // Every entry has depth 32, whatever was asked.
      {1280, 1024, 16, true, "1280x1024x32 full"},
      {1280, 1024, 24, true, "1280x1024x32 full"},
      {0, 0, 32, false, "640x480x32 window"},
      {-5, -700, 32, true, "640x480x32 full"},
      {INT_MAX, INT_MAX, 32, false, "1680x1050x32 window"},
      {INT_MAX, INT_MAX, 32, true, "1920x1200x32 full"},
      {INT_MIN, INT_MIN, 32, true, "640x480x32 full"},
   };
   for (const auto& c : cases)
   {
      // A new device per row means that each request starts from the same 800x600 window, whatever
      // the row before opened.
      FakeDevice* device = install(Desktop1920, SdlModes1920);
      ConsoleCapture quiet;
      EXPECT_TRUE(Video::setScreenMode(c.w, c.h, c.bpp, c.fullScreen)) << c.opened;
      // If nothing was opened, the empty text makes the comparison fail; calling back() on an
      // empty vector would be undefined.
      EXPECT_EQ(device->opened.empty() ? "" : device->opened.back(), c.opened);
      Video::destroy();
      gVideoState = VideoState();
   }
}

TEST_F(DisplayDevice_, ShallowDesktopRefusesEveryMode)
{
   // Installed by hand because install() expects the activation to succeed, and here it must fail.
   FakeDevice* device = new FakeDevice({1920, 1200, 16}, SdlModes1920);
   Video::installDevice(device);
   ConsoleCapture capture;
   EXPECT_FALSE(Video::setDevice("OpenGL"));
   // The fifth argument forces the change, yet forcing doesn't get past the depth check. The depth
   // message is thus counted twice, once for this call and once for the activation, while the
   // general failure line appears once in total.
   EXPECT_FALSE(device->setScreenMode(1024, 768, 32, true, true, false, false));
   EXPECT_TRUE(device->opened.empty());
   EXPECT_EQ(gVideoState.current, Resolution());
   std::vector<std::string> lines = capture.texts();
   EXPECT_EQ(std::count(lines.begin(), lines.end(),
                        "  ! Desktop bit depth must be at least 32, current depth: 16."),
             2);
   EXPECT_EQ(std::count(lines.begin(), lines.end(), "  ! Unable to set screen mode."), 1);
}

TEST_F(DisplayDevice_, SameModeIsKeptUnlessForcedAndLaterChangesRestartSdl)
{
   FakeDevice* device = install(Desktop1920, SdlModes1920);
   ConsoleCapture capture;
   // install() has already opened 800x600 in a window, so this request matches the current mode.
   // It is announced and reported as a success, but nothing is opened.
   EXPECT_TRUE(device->setScreenMode(800, 600, 32, false, false, false, false));
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Setting screen mode: window 800x600x32"});
   EXPECT_TRUE(device->opened.empty());

   // Without a shown frame the forced change below would keep SDL running, and the expected
   // restart line would be missing.
   Video::swapBuffers();  // the window has shown a frame
   capture.clear();
   EXPECT_TRUE(device->setScreenMode(800, 600, 32, false, true, false, false));
   // The order matters as much as the lines: the textures go before SDL restarts, since they
   // belong to the OpenGL context that is lost with it, and they return after the new window is
   // open and cleared.
   std::vector<std::string> expected = {
      "Setting screen mode: window 800x600x32",
      "  > Setting actual display mode: window 800x600x32",
      "  > Killing the texture manager.",
      "(textures killed)",
      "(SDL restarted)",
      "  > Trying 4x multisample video mode.",
      "  > Clearing front and back buffers.",
      "  > Resurrecting the texture manager.",
      "(textures resurrected)",
   };
   EXPECT_EQ(capture.texts(), expected);
   EXPECT_EQ(device->opened, std::vector<std::string>{"800x600x32 window"});
}

TEST_F(DisplayDevice_, AWindowThatShowedNoFrameChangesSizeInPlace)
{
   // SDL is kept when three things hold together: no frame was shown, the target is a window, and
   // the first window got the full 4x multisampling. Each later row breaks one of these conditions
   // and expects a restart.
   const struct
   {
      const char* what;
      S32 firstSamples;  ///< what the first window got
      bool frameShown;
      bool toFullScreen;
      const char* sdl;
   } cases[] = {
      {"no frame yet", 4, false, false, "(SDL kept)"},
      {"a frame shown", 4, true, false, "(SDL restarted)"},
      {"to full screen", 4, false, true, "(SDL restarted)"},
      {"first window with 2x", 2, false, false, "(SDL restarted)"},
   };
   // The logs below are compared line for line. Should the video manager call resetCanvas, it
   // finds a function that prints nothing.
   Con::evaluate("function resetCanvas() {}");
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      auto* device = new FakeDevice(Desktop1920, SdlModes1920);
      // Must be set before the activation, which opens the first window. In the last row the 4x
      // attempt is refused there and the window gets 2x.
      device->maxSamples = c.firstSamples;
      Video::installDevice(device);
      {
         ConsoleCapture quiet;
         ASSERT_TRUE(Video::setDevice("OpenGL"));
      }
      // Raising the limit again lets the change below get 4x in each row, so the rows differ in
      // how they began and not in how the new window opens.
      device->maxSamples = 4;
      if (c.frameShown)
         Video::swapBuffers();
      ConsoleCapture capture;
      EXPECT_TRUE(Video::setScreenMode(1280, 1024, 32, c.toFullScreen));
      // Either way the change reads the same in the log but for the SDL line.
      std::vector<std::string> expected = {
         "Setting screen mode: window 1280x1024x32",
         "  > Setting actual display mode: window 1280x1024x32",
         "  > Killing the texture manager.",
         "(textures killed)",
         c.sdl,
         "  > Trying 4x multisample video mode.",
         "  > Clearing front and back buffers.",
         "  > Resurrecting the texture manager.",
         "(textures resurrected)",
      };
      EXPECT_EQ(capture.texts(), expected);
      EXPECT_EQ(modeText(gVideoState.current), "1280x1024x32");
      Video::destroy();
      gVideoState = VideoState();
   }
}

TEST_F(DisplayDevice_, FirstModeOpensOnTheRunningSdl)
{
   auto* device = new FakeDevice(Desktop1920, SdlModes1920);
   Video::installDevice(device);
   ConsoleCapture capture;
   EXPECT_TRUE(Video::setDevice("OpenGL"));
   std::vector<std::string> lines = capture.texts();
   // Stops the test before the indexing below if lines are missing. Further lines may follow the
   // fifth and aren't compared. A first mode has no window to take down, so the five hold no
   // texture kill and no SDL restart.
   ASSERT_GE(lines.size(), 5u);
   EXPECT_EQ(lines[0], "Activating the OpenGL display device...");
   EXPECT_EQ(lines[1], "Setting screen mode: window 800x600x32");
   EXPECT_EQ(lines[2], "  > Setting actual display mode: window 800x600x32");
   EXPECT_EQ(lines[3], "  > Trying 4x multisample video mode.");
   EXPECT_EQ(lines[4], "  > Clearing front and back buffers.");
   EXPECT_EQ(modeText(gVideoState.current), "800x600x32");
   EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "OpenGL");
}

TEST_F(DisplayDevice_, MultisamplingFallsBackStepByStep)
{
   FakeDevice* device = install(Desktop1920, SdlModes1920);
   // Lowered after install(), so the first window had 4x and just the change below has to step
   // down.
   device->maxSamples = 2;
   ConsoleCapture capture;
   EXPECT_TRUE(Video::setScreenMode(1024, 768, 32, false));
   std::vector<std::string> lines = capture.texts();
   auto first = std::find(lines.begin(), lines.end(), "  > Trying 4x multisample video mode.");
   ASSERT_LE(first + 4, lines.end());
   EXPECT_EQ(std::vector<std::string>(first, first + 4),
             (std::vector<std::string>{"  > Trying 4x multisample video mode.",
                                       "  ! Failed. SDL error: no such visual",
                                       "  > Trying 2x multisample video mode.",
                                       "  > Clearing front and back buffers."}));
   // Texts and lines share their indexes, so the position of the failure message in one finds its
   // level in the other. The message directly after the first attempt must be logged as an error.
   EXPECT_EQ(capture.lines()[first - lines.begin() + 1].level, U32(Con::Error));

   // No mode at all: three failures, false, and the old mode stays recorded.
   device->maxSamples = -1;
   capture.clear();
   EXPECT_FALSE(Video::setScreenMode(1280, 1024, 32, false));
   lines = capture.texts();
   EXPECT_EQ(std::count(lines.begin(), lines.end(), "  ! Failed. SDL error: no such visual"), 3);
   ASSERT_GE(lines.size(), 3u);
   // The failed change ends by bringing the textures back after the last attempt, so the game
   // isn't left without them although no window opened.
   EXPECT_EQ(lines[lines.size() - 3], "  ! Failed. SDL error: no such visual");
   EXPECT_EQ(lines[lines.size() - 2], "  > Resurrecting the texture manager.");
   EXPECT_EQ(lines.back(), "(textures resurrected)");
   EXPECT_EQ(modeText(gVideoState.current), "1024x768x32");
}

TEST_F(DisplayDevice_, RefusedDriverLeavesTheNewModeRecorded)
{
   FakeDevice* device = install(Desktop1920, SdlModes1920);
   // The window opens but preparing OpenGL fails. By then the new mode has been recorded, unlike
   // in a change where no window opens, so a false result alone doesn't tell which mode is
   // current.
   device->driverOk = false;
   ConsoleCapture quiet;
   EXPECT_FALSE(Video::setScreenMode(1024, 768, 32, false));
   EXPECT_EQ(modeText(gVideoState.current), "1024x768x32");
}

TEST_F(DisplayDevice_, LowResolutionIsBelow720Lines)
{
   // The two modes differ by a single line, and both are close enough to 16:9 to stay in the list.
   FakeDevice* device = install(Desktop1920, {{1280, 719, 32}, {1280, 720, 32}});
   ConsoleCapture quiet;
   const struct
   {
      S32 h;
      bool low;
   } cases[] = {{719, true}, {720, false}};
   for (const auto& c : cases)
   {
      ASSERT_TRUE(Video::setScreenMode(1280, c.h, 32, true));
      // Confirms that the exact entry was taken. Had the nearest-entry search chosen the other
      // mode, the answer about low resolution would say nothing about this height.
      EXPECT_EQ(gVideoState.current.h, c.h);
      EXPECT_EQ(Video::lowResDisplayDevice(), c.low) << c.h;
      EXPECT_EQ(device->lowResDisplayDevice(), c.low);
   }
}

TEST_F(DisplayDevice_, FirstWindowFollowsTheDesktopSize)
{
   // In the last two rows, 640x600 is 120 from 640x480 and 160 from 800x600 by summed differences,
   // and 800x480 is 160 and 120 from them. The second choice is as high as its desktop, because
   // the nearest entry is taken after the sides have been limited.
   const struct
   {
      Resolution desktop;
      const char* first;
   } cases[] = {
      {{1280, 800, 32}, "800x600x32"},
      {{1920, 1200, 32}, "800x600x32"},
      {{800, 600, 32}, "640x480x32"},
      // Each side judged alone: 640 x 600 asked for on a desktop 800 wide,
      // 800 x 480 on one 600 high, and the nearest entry taken.
      {{800, 1200, 32}, "640x480x32"},
      {{1024, 600, 32}, "800x600x32"},
   };
   for (const auto& c : cases)
   {
      // With no modes from SDL the list holds the four standard ones, so the result depends on the
      // desktop alone.
      auto* device = new FakeDevice(c.desktop, {});
      Video::installDevice(device);
      ConsoleCapture quiet;
      EXPECT_TRUE(Video::setDevice("OpenGL"));
      EXPECT_EQ(modeText(gVideoState.current), c.first) << modeText(c.desktop);
      Video::destroy();
      gVideoState = VideoState();
   }
}

TEST_F(DisplayDevice_, SettingTheDeviceAgainRestartsItAroundTheTextures)
{
   install(Desktop1920, SdlModes1920);
   Con::evaluate("function resetCanvas() { echo(\"resetCanvas\"); }");
   ConsoleCapture capture;
   EXPECT_TRUE(Video::setDevice("OpenGL"));
   std::vector<std::string> lines = capture.texts();
   ASSERT_GE(lines.size(), 4u);
   EXPECT_EQ(lines[0], "Deactivating the previous display device...");
   EXPECT_EQ(lines[1], "(textures killed)");
   EXPECT_EQ(lines[2], "Activating the OpenGL display device...");
   // The textures return before the script's resetCanvas runs, so the canvas is reset with its
   // textures in place.
   EXPECT_EQ(lines[lines.size() - 2], "(textures resurrected)");
   EXPECT_EQ(lines.back(), "resetCanvas");
   // Replaces the echoing function, which would otherwise remain defined and could add a line to a
   // later test's log.
   Con::evaluate("function resetCanvas() {}");
}

TEST_F(DisplayDevice_, TheCurrentDeviceSetAgainAfterAModeChangeKillsAndResurrectsOnce)
{
   FakeDevice* device = install(Desktop1920, SdlModes1920);
   Con::evaluate("function resetCanvas() {}");
   ConsoleCapture capture;
   // Fetches the texts anew on every call, so the count covers what was captured since the last
   // clear.
   auto count = [&](const char* text) {
      const std::vector<std::string> lines = capture.texts();
      return std::count(lines.begin(), lines.end(), text);
   };
   // Setting the device again kills the textures when it deactivates the old one, and the mode
   // change inside the activation has its own kill and resurrection. Counts of one show that the
   // inner change leaves both to the outer one, even when the activation fails.
   const struct
   {
      const char* what;
      S32 maxSamples;
      bool result;
   } cases[] = {{"the same device again", 4, true}, {"an activation that fails", -1, false}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      // A mode change first: the activation's own change then restarts SDL.
      device->maxSamples = 4;
      ASSERT_TRUE(Video::setScreenMode(1024, 768, 32, false));
      // A shown frame rules out the resize in place, so the activation's mode change has to
      // restart SDL.
      Video::swapBuffers();
      device->maxSamples = c.maxSamples;
      capture.clear();
      EXPECT_EQ(Video::setDevice("OpenGL"), c.result);
      EXPECT_EQ(count("(textures killed)"), 1);
      EXPECT_EQ(count("(textures resurrected)"), 1);
      EXPECT_EQ(count("(SDL restarted)"), 1);
      EXPECT_EQ(capture.texts().back(), "(textures resurrected)");
      EXPECT_FALSE(Video::areTexturesKilled());
   }

   // A mode change that fails brings back what it took down.
   capture.clear();
   // The device still has maxSamples at -1 from the last row above, which is what makes this
   // change fail. Reordering the rows would break it.
   EXPECT_FALSE(Video::setScreenMode(1280, 1024, 32, false));
   EXPECT_EQ(count("(textures killed)"), 1);
   EXPECT_EQ(capture.texts().back(), "(textures resurrected)");
}

TEST_F(DisplayDevice_, ModeChangesNeedACurrentDevice)
{
   // No device is installed in this test, so the calls must give their refusals from the manager
   // itself, and without printing.
   ConsoleCapture capture;
   EXPECT_FALSE(Video::setScreenMode(800, 600, 32, false));
   EXPECT_FALSE(Video::setResolution(800, 600, 32));
   EXPECT_FALSE(Video::toggleFullScreen());
   EXPECT_FALSE(Video::nextResolution());
   EXPECT_FALSE(Video::prevResolution());
   EXPECT_FALSE(Video::setVerticalSync(true));
   EXPECT_FALSE(Video::lowResDisplayDevice());
   EXPECT_EQ(Video::getDriverInfo(), nullptr);
   EXPECT_EQ(Video::getDeviceList(), nullptr);
   EXPECT_TRUE(capture.texts().empty());
   // Comes after the silence check, so messages from these two refusals are not ruled out.
   EXPECT_FALSE(Video::installDevice(nullptr));
   EXPECT_FALSE(Video::setDevice("OpenGL"));
}

TEST_F(DisplayDevice_, EverySwapCountsAFrame)
{
   // The counter isn't reset between tests, so the test compares against its starting value. Three
   // swaps are counted, while the device sees the two made after it was installed.
   U32 before = Video::getFrameCount();
   Video::swapBuffers();  // without a device too
   FakeDevice* device = install(Desktop1920, SdlModes1920);
   Video::swapBuffers();
   Video::swapBuffers();
   EXPECT_EQ(Video::getFrameCount(), before + 3);
   EXPECT_EQ(device->swaps, 2);
}

TEST_F(DisplayDevice_, GammaSliderTellsTheDeviceOnlyChanges)
{
   FakeDevice* device = install(Desktop1920, SdlModes1920);
   // The slider's setting starts at 0.5; the device's base (1.0 here) is
   // read at the first change and added to every setting it is told.
   const struct
   {
      F32 slider;
      F32 told;  ///< 0: the device hears nothing
   } steps[] = {
      {0.5f, 1.0f},   // 0.5 - 0.5
      {0.0f, 1.5f},   // anything not above 0 is 0.5
      {2.0f, 0.5f},   // above 1 is -0.5
      {7.0f, 0.0f},   // -0.5 again
      {0.25f, 1.25f},
   };
   for (const auto& step : steps)
   {
      device->gammaSets.clear();
      Video::setGammaSlider(step.slider);
      std::vector<F32> told;
      // Zero can mark silence because no row expects the device to be told 0.
      if (step.told != 0.0f)
         told.push_back(step.told);
      EXPECT_EQ(device->gammaSets, told) << step.slider;
   }
   // The base must be read once and kept. A later reading from a real device would include the
   // slider's own earlier setting, and the offsets would pile up.
   EXPECT_EQ(device->gammaReads, 1);
}

} // namespace
